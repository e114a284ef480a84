/*
 * Keeps one process-wide list of the recording pictures alive and a one-shot refusal flag, and
 * hooks a maker into the renderer's factory, so pictures created by the code under test can be
 * found and inspected.
 */
#include "tests/game/particles/RecordingGraphic.h"

#include <algorithm>

#include "engine/window/KRendererFactory.h"

namespace particletest {
namespace {

std::vector<RecordingGraphic*>& pictures() {
  static std::vector<RecordingGraphic*> live;
  return live;
}

bool& refuseNext() {
  static bool refuse = false;
  return refuse;
}

// The flag is cleared as it is copied, so one request marks one picture, which then goes on
// refusing.
KGraphic* makeGraphic() {
  auto* g = new RecordingGraphic;
  g->refuseUpload = refuseNext();
  refuseNext() = false;
  return g;
}

KBatch* makeNoBatch() { return nullptr; }

}  // namespace

RecordingGraphic::RecordingGraphic() { pictures().push_back(this); }

// Relies on the constructor's entry: erasing end() would be undefined.
RecordingGraphic::~RecordingGraphic() {
  pictures().erase(std::find(pictures().begin(), pictures().end(), this));
}

bool RecordingGraphic::makePictureFromPixels(const std::uint32_t* pixels, std::int32_t w,
                                             std::int32_t h, bool, bool, std::int32_t,
                                             const spliceRecord*) {
  if (refuseUpload || !pixels || w <= 0 || h <= 0) return false;
  width = w;
  height = h;
  keptPixels = pixels;
  return reloadPicture();
}

bool RecordingGraphic::reloadPicture() {
  if (!keptPixels) return false;
  // Widened before multiplying; 4 by 2 copies 8 pixels.
  uploaded.assign(keptPixels, keptPixels + static_cast<std::size_t>(width) * height);
  return true;
}

RecordingPictures::RecordingPictures() { setRendererFactoryOverride(&makeGraphic, &makeNoBatch); }

// Pictures still alive stay listed until deleted.
RecordingPictures::~RecordingPictures() { setRendererFactoryOverride(nullptr, nullptr); }

const std::vector<RecordingGraphic*>& RecordingPictures::live() { return pictures(); }

void RecordingPictures::refuseNextUpload() { refuseNext() = true; }

}  // namespace particletest
