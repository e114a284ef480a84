/*
 * Puts a video behind the image interface: OpenFile hands the file to KVideo, Update steps it
 * until it ends, and size and picture come from the video. Once the movie is finished, Update does
 * nothing until Rewind.
 */
#include "framework/images/PlumoMovie.h"

#include "engine/core/KMiscTools.h"
#include "engine/video/KVideo.h"
#include "framework/util/ScopedLock.h"
#include "framework/util/StringUtils.h"

namespace Plumo {

PlumoMovie::PlumoMovie() : mVideo(std::make_unique<KVideo>()) {}

PlumoMovie::~PlumoMovie() {
  if (mVideo) mVideo->closeVideo();
}

// Until a video is open, the size is the base image's, which starts at 0.
std::int32_t PlumoMovie::GetWidth() {
  if (mVideo && mVideo->isOpen()) return mVideo->getWidth();
  return PlumoImage::GetWidth();
}

std::int32_t PlumoMovie::GetHeight() {
  if (mVideo && mVideo->isOpen()) return mVideo->getHeight();
  return PlumoImage::GetHeight();
}

// Replaces the base version, so pixels or settings queued on the base image are not applied
// through this call.
KGraphic* PlumoMovie::GetGraphic() {
  return mVideo && mVideo->hasPicture() ? mVideo->getKGraphic() : nullptr;
}

// A caller holding a PlumoImage pointer passes its lookForAlpha argument here as preload.
bool PlumoMovie::LoadFromFile(const std::string& fileName, bool preload) {
  return OpenFile(fileName, preload);
}

bool PlumoMovie::LoadFromFile(const std::wstring& fileName, bool preload) {
  return OpenFile(fileName, preload);
}

// The argument is ignored: asking for 4 rows still stores 1.
void PlumoMovie::SetNumRows(std::int32_t) { PlumoImage::SetNumRows(1); }

void PlumoMovie::SetNumCols(std::int32_t) { PlumoImage::SetNumCols(1); }

bool PlumoMovie::OpenFile(const std::string& fileName, bool preload) {
  return OpenFile(StringToWString(fileName), preload);
}

bool PlumoMovie::OpenFile(const std::wstring& fileName, bool preload) {
  const std::string path = WStringToUtf8(fileName);
  // A failed open returns before mFilePath changes.
  if (!mVideo || !mVideo->openVideo(path.c_str(), preload, nullptr, nullptr, false, false)) {
    engineLog("Plumo::PlumoMovie::OpenFile: Error opening Movie File: %s", path.c_str());
    return false;
  }
  // GetFilePath reads the path under this lock.
  ScopedLock hold(GetLock());
  mFilePath = fileName;
  return true;
}

void PlumoMovie::Update() {
  if (mFinished || !mVideo) return;
  mVideo->updateFrame();
  mFinished = mVideo->isEnded();
}

bool PlumoMovie::IsFinished() { return mFinished; }

void PlumoMovie::SetFinished() { mFinished = true; }

void PlumoMovie::Rewind() {
  if (mVideo) mVideo->rewind();
  mFinished = false;
}

}  // namespace Plumo
