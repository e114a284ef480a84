/*
 * Keeps the framework-wide volumes in statics shared by every manager and passes the music and
 * sound volumes on to the engine, while the voice and local sound volumes are only stored for
 * SoundManager to read when it plays a sample.
 */
#include "framework/sound/MusicSoundBase.h"

#include "engine/core/KMiscTools.h"
#include "engine/sound/KSound.h"
#include "framework/sound/AppLink.h"

namespace Plumo {

std::atomic<std::int32_t> MusicSoundBase::sMusicVolume{kInitialMusicVolume};
std::atomic<std::int32_t> MusicSoundBase::sSoundVolume{kInitialSoundVolume};
std::atomic<std::int32_t> MusicSoundBase::sVoiceVolume{kInitialVoiceVolume};
std::atomic<std::int32_t> MusicSoundBase::sLocalSoundVolume{kInitialLocalSoundVolume};

// mSound is built before the body runs, so the engine's sound system has been started when
// hasSoundCard is asked.
MusicSoundBase::MusicSoundBase() : mSound(std::make_unique<KSound>()) {
  AppLink::SetNoSoundDevice(!KSound::hasSoundCard());
}

// Defined here because the header only forward-declares KSound, and unique_ptr needs the whole
// type to delete it.
MusicSoundBase::~MusicSoundBase() = default;

void MusicSoundBase::SetGlobalMusicVolume(std::int32_t volume) {
  if (!IsValidVolume(volume)) {
    engineLog("Plumo::MusicSoundBase::SetGlobalMusicVolume: WARNING : Invalid music volume.");
    return;
  }
  // The engine takes both volumes in one call, so the unchanged one is passed along from its
  // stored value.
  KSound::setGlobalVolumes(volume, sSoundVolume);
  sMusicVolume = volume;
  AppLink::StoreMusicVolume(volume);
}

void MusicSoundBase::SetGlobalSoundVolume(std::int32_t volume) {
  if (!IsValidVolume(volume)) {
    engineLog("Plumo::MusicSoundBase::SetGlobalSoundVolume: WARNING : Invalid sound volume.");
    return;
  }
  KSound::setGlobalVolumes(sMusicVolume, volume);
  sSoundVolume = volume;
}

void MusicSoundBase::SetVoiceVolume(std::int32_t volume) {
  if (!IsValidVolume(volume)) {
    engineLog("Plumo::MusicSoundBase::SetVoiceVolume: WARNING : Invalid sound volume.");
    return;
  }
  sVoiceVolume = volume;
}

void MusicSoundBase::SetLocalSound(std::int32_t volume) {
  if (!IsValidVolume(volume)) {
    engineLog("Plumo::MusicSoundBase::SetLocalSound: WARNING : Invalid sound volume.");
    return;
  }
  sLocalSoundVolume = volume;
}

void MusicSoundBase::PauseAll() { KSound::pauseAll(); }

void MusicSoundBase::ResumeAll() { KSound::resumeAll(); }

void MusicSoundBase::ShutdownSound() { KSound::shutdown(); }

}  // namespace Plumo
