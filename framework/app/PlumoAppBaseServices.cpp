// The smaller services: screen modes, cursors, volumes and muting. Clipboard, screenshots, link
// reports and debug keys do nothing yet.
#include "engine/window/KWindow.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/images/PlumoImage.h"

namespace Plumo {

bool PlumoAppBase::IsWindowed() { return mWindow ? !mWindow->isFullScreen() : mWindowed; }

void PlumoAppBase::SetWindowed(bool windowed) {
  if (windowed != mWindowed && mWindow && mWindow->toggleFullScreen(!windowed)) {
    mWindowed = windowed;
  }
}

void PlumoAppBase::ToggleScreenMode() {
  if (mWindow && mWindow->toggleFullScreen(mWindowed)) mWindowed = !mWindowed;
}

void PlumoAppBase::SwitchScreenMode(bool windowed, std::int32_t, std::int32_t) {
  SwitchScreenMode(windowed);
}

void PlumoAppBase::SwitchScreenMode(bool windowed) {
  if (windowed && mWindowed) return;
  if (mWindow && mWindow->toggleFullScreen(!windowed)) mWindowed = windowed;
}

void PlumoAppBase::SetCursor(int cursor) {
  if (static_cast<unsigned>(cursor) < kCursorCount) {
    mCursorIndex = cursor;
    if (mWindow) mWindow->setCursorIndex(cursor);
  }
}

void PlumoAppBase::SetCursorImage(int cursor, PlumoImage* image) {
  if (mWindow && image) mWindow->setCursorPicture(cursor, image->GetGraphic());
}

void PlumoAppBase::EnableCustomCursors(bool enabled) {
  mCustomCursorsEnabled = enabled;
  if (mWindow) mWindow->setHideCursorOnActivate(enabled);
  SetCursor(mCursorIndex);
}

void PlumoAppBase::SetClipboard(const std::wstring&) {}

std::wstring PlumoAppBase::GetClipboard() { return std::wstring(); }

void PlumoAppBase::TakeScreenshot() {}

void PlumoAppBase::ReportLinkError(std::int32_t) {}

bool PlumoAppBase::DebugKeyDown(std::int32_t) { return false; }

void PlumoAppBase::SetMusicVolume(std::int32_t volume) { mMusicVolume = volume; }

void PlumoAppBase::SetSfxVolume(std::int32_t volume) { mSfxVolume = volume; }

void PlumoAppBase::SetVoiceVolume(std::int32_t volume) { mVoiceVolume = volume; }

void PlumoAppBase::SetLocalSoundVolume(std::int32_t volume) { mLocalSoundVolume = volume; }

void PlumoAppBase::Mute(bool automatic) {
  ++mMuteCount;
  if (automatic) ++mAutoMuteCount;
  SetMusicVolume(mMusicVolume);
  SetSfxVolume(mSfxVolume);
  SetVoiceVolume(mVoiceVolume);
  SetLocalSoundVolume(mLocalSoundVolume);
}

void PlumoAppBase::Unmute(bool automatic) {
  if (mMuteCount > 0) {
    --mMuteCount;
    if (automatic) --mAutoMuteCount;
  }
  SetMusicVolume(mMusicVolume);
  SetSfxVolume(mSfxVolume);
  SetVoiceVolume(mVoiceVolume);
  SetLocalSoundVolume(mLocalSoundVolume);
}

}  // namespace Plumo
