// The four volumes with counted muting: while any mute is outstanding the managers hear 0.
#include <algorithm>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundManager.h"

namespace Plumo {

namespace {

std::int32_t Effective(std::int32_t volume, std::int32_t muteCount) {
  return muteCount > 0 ? 0 : volume;
}

}  // namespace

void PlumoAppBase::SetMusicVolume(std::int32_t volume) {
  mMusicVolume = volume;
  if (!mMusicManager) return;
  const std::int32_t effective = Effective(volume, mMuteCount);
  // Also writes the effective volume back into mMusicVolume.
  MusicSoundBase::SetGlobalMusicVolume(effective);
  if (mMusicManager->IsFileMusicOn()) KMiscTools::setMusicVolume(effective);
}

void PlumoAppBase::SetSfxVolume(std::int32_t volume) {
  mSfxVolume = volume;
  if (mSoundManager) MusicSoundBase::SetGlobalSoundVolume(Effective(volume, mMuteCount));
}

void PlumoAppBase::SetVoiceVolume(std::int32_t volume) {
  mVoiceVolume = volume;
  if (mSoundManager) MusicSoundBase::SetVoiceVolume(Effective(volume, mMuteCount));
}

void PlumoAppBase::SetLocalSoundVolume(std::int32_t volume) {
  mLocalSoundVolume = volume;
  if (mSoundManager) MusicSoundBase::SetLocalSound(Effective(volume, mMuteCount));
}

void PlumoAppBase::Mute(bool automatic) {
  ++mMuteCount;
  if (automatic) ++mAutoMuteCount;
  if (mSoundManager) mSoundManager->MuteLoopingSamples(true);
  SetMusicVolume(mMusicVolume);
  SetSfxVolume(mSfxVolume);
  SetVoiceVolume(mVoiceVolume);
  SetLocalSoundVolume(mLocalSoundVolume);
}

void PlumoAppBase::Unmute(bool automatic) {
  if (mMuteCount > 0) {
    --mMuteCount;
    if (automatic && mAutoMuteCount > 0) --mAutoMuteCount;
  }
  // Automatic mutes are a part of all mutes: never fewer than none, never more than all.
  mAutoMuteCount = std::clamp(mAutoMuteCount, 0, mMuteCount);
  if (mSoundManager) mSoundManager->MuteLoopingSamples(false);
  SetMusicVolume(mMusicVolume);
  SetSfxVolume(mSfxVolume);
  SetVoiceVolume(mVoiceVolume);
  SetLocalSoundVolume(mLocalSoundVolume);
}

}  // namespace Plumo
