/*
 * Plays music over two separate paths, both stepped by Update. Streams live in a fixed table of
 * slots: a load fills a slot, a play or fade-out may add an entry to mFades, and later updates
 * move its level and hand it to the engine until the fade ends. File music runs through the
 * engine's media player, with a master level that goes to the listener instead. mLock guards
 * slots, fades and reservations, and must be re-entrant because methods call one another while
 * holding it.
 */
#include "framework/sound/MusicManager.h"

#include <algorithm>

#include "engine/core/KMiscTools.h"
#include "framework/sound/AppLink.h"
#include "framework/util/ScopedLock.h"
#include "framework/util/StringUtils.h"

namespace Plumo {

namespace {

constexpr const char* kInvalidStreamId = "Invalid stream ID.";
constexpr const char* kNoStreamSound = "No sound instance for specified stream ID.";

void WarnMusic(const char* op, const char* text) {
  engineLog("Plumo::MusicManager::%s: WARNING : %s", op, text);
}

bool IsValidId(std::int32_t id) { return id >= 0 && id < MusicManager::kStreamCount; }

}  // namespace

// The table gets its full size here and is never resized, so the slot pointers CheckedSlot hands
// out stay valid.
MusicManager::MusicManager() : mSlots(kStreamCount) {}

MusicManager::~MusicManager() {
  ScopedLock lock(mLock);
  mReserved.clear();
  for (std::int32_t id = 0; id < kStreamCount; ++id) ReleaseStream(id);
}

// Callers hold mLock for as long as they use the returned slot, since another thread could
// otherwise release its sound. The range is tested first because id indexes the table.
SampleSlot* MusicManager::CheckedSlot(const char* op, std::int32_t id, bool needSound) {
  if (!IsValidId(id)) {
    WarnMusic(op, kInvalidStreamId);
    return nullptr;
  }
  SampleSlot& slot = mSlots[static_cast<std::size_t>(id)];
  if (needSound && !slot.sound) {
    WarnMusic(op, kNoStreamSound);
    return nullptr;
  }
  return &slot;
}

bool MusicManager::LoadStream(std::int32_t id, const std::wstring& path) {
  if (!IsValidId(id)) {
    WarnMusic("LoadStream", kInvalidStreamId);
    return false;
  }
  ScopedLock lock(mLock);
  // The old stream goes before the new one is tried, so a failed load leaves the id empty rather
  // than with its former music.
  ReleaseStream(id);
  SampleSlot& slot = mSlots[static_cast<std::size_t>(id)];
  slot.sound = std::make_unique<KSound>();
  KSound::resumeAll();
  const bool loaded = slot.sound->loadStream(WStringToString(path).c_str());
  if (!AppLink::IsForeground()) KSound::pauseAll();
  if (!loaded) {
    slot.sound.reset();
    return false;
  }
  slot.path = path;
  slot.initialVolume = kLoadedStreamVolume;
  slot.currentVolume = kLoadedStreamVolume;
  return true;
}

std::int32_t MusicManager::AutoLoadStream(const std::wstring& path, bool forceLoad) {
  // Held across the search and the load, so that two threads never take the same id.
  ScopedLock lock(mLock);
  if (!forceLoad) {
    for (std::int32_t id = 0; id < kStreamCount; ++id) {
      const SampleSlot& slot = mSlots[static_cast<std::size_t>(id)];
      if (slot.sound && slot.path == path) return id;
    }
  }
  const std::int32_t id = GetFreeStreamId();
  if (id < 0) {
    WarnMusic("AutoLoadStream", "No valid stream ID left.");
    return -1;
  }
  return LoadStream(id, path) ? id : -1;
}

std::int32_t MusicManager::GetFreeStreamId() {
  ScopedLock lock(mLock);
  // Counts down from 255: with nothing loaded or reserved, the first automatic load gets 255 and
  // the next 254.
  for (std::int32_t id = kStreamCount - 1; id >= 0; --id) {
    if (!mSlots[static_cast<std::size_t>(id)].sound && mReserved.count(id) == 0) return id;
  }
  return -1;
}

// A reservation only hides the id from GetFreeStreamId; LoadStream still fills it when asked for
// it by number.
void MusicManager::ReserveStreamId(std::int32_t id) {
  ScopedLock lock(mLock);
  mReserved.insert(id);
}

void MusicManager::UnreserveStreamId(std::int32_t id) {
  ScopedLock lock(mLock);
  mReserved.erase(id);
}

void MusicManager::SetStreamVolume(std::int32_t id, std::int32_t volume) {
  ScopedLock lock(mLock);
  SampleSlot* slot = CheckedSlot("SetStreamVolume", id);
  if (!slot) return;
  slot->currentVolume = ClampVolume(volume);
  slot->sound->setVolume(slot->currentVolume);
}

void MusicManager::IncStreamVolume(std::int32_t id, std::int32_t change) {
  ScopedLock lock(mLock);
  SampleSlot* slot = CheckedSlot("IncStreamVolume", id);
  if (!slot) return;
  // Summed in 64 bits so that a huge change cannot overflow before the clamp: 25 + 90 gives 100,
  // and 25 - 40 gives 0.
  slot->currentVolume = ClampVolume(std::int64_t{slot->currentVolume} + change);
  slot->sound->setVolume(slot->currentVolume);
}

std::int32_t MusicManager::GetCurrentStreamVolume(std::int32_t id) {
  ScopedLock lock(mLock);
  const SampleSlot* slot = CheckedSlot("GetCurrentStreamVolume", id);
  if (!slot) return 0;
  if (mFades.count(id) != 0) return static_cast<std::int32_t>(slot->fadeLevel);
  return slot->currentVolume;
}

void MusicManager::StopStream(std::int32_t id) {
  ScopedLock lock(mLock);
  SampleSlot* slot = CheckedSlot("StopStream", id);
  if (slot) slot->sound->stopStream();
}

void MusicManager::PauseStream(std::int32_t id, bool pause) {
  ScopedLock lock(mLock);
  SampleSlot* slot = CheckedSlot("PauseStream", id);
  if (slot) slot->sound->setStreamPaused(pause);
}

// An empty slot gives null without a warning here. The slot keeps ownership, so the pointer dies
// with the next release or load of this id.
KSound* MusicManager::GetSoundInstance(std::int32_t id) {
  ScopedLock lock(mLock);
  SampleSlot* slot = CheckedSlot("GetSoundInstance", id, false);
  return slot ? slot->sound.get() : nullptr;
}

bool MusicManager::IsStreamPlaying(std::int32_t id) {
  ScopedLock lock(mLock);
  if (!IsValidId(id)) {
    WarnMusic("IsStreamPlaying", kInvalidStreamId);
    return false;
  }
  const auto fade = mFades.find(id);
  if (fade != mFades.end() && fade->second.sound) return true;
  SampleSlot* slot = CheckedSlot("IsStreamPlaying", id);
  return slot && slot->sound->isPlaying();
}

void MusicManager::PlayStream(std::int32_t id, bool loop, float speed) {
  if (!IsValidId(id)) {
    WarnMusic("PlayStream", kInvalidStreamId);
    return;
  }
  if (speed < 0.0f) {
    WarnMusic("PlayStream", "Invalid fade speed (must be > 0).");
    return;
  }
  ScopedLock lock(mLock);
  SampleSlot* slot = CheckedSlot("PlayStream", id);
  if (!slot) return;
  if (speed != 0.0f) {
    // Silenced before playStream below, so that the stream does not start at its old volume and
    // then jump down. The assignment to mFades replaces a fade already running for this id.
    slot->fadeLevel = 0.0f;
    slot->sound->setVolume(0);
    mFades[id] = {slot->sound.get(), speed};
  }
  slot->sound->playStream(loop);
}

void MusicManager::PlayMusic(std::int32_t id, std::int32_t, double speed, bool noLoop) {
  PlayStream(id, !noLoop, static_cast<float>(speed));
}

void MusicManager::FadeOutStream(std::int32_t id, float speed) {
  ScopedLock lock(mLock);
  SampleSlot* slot = CheckedSlot("FadeOutStream", id);
  if (!slot) return;
  if (!slot->sound->isPlaying()) {
    WarnMusic("FadeOutStream", "Trying to fade out a not playing stream.");
    return;
  }
  if (speed < 0.0f) {
    WarnMusic("FadeOutStream", "Fade out speed is < 0.");
    return;
  }
  slot->fadeLevel = static_cast<float>(slot->currentVolume);
  mFades[id] = {slot->sound.get(), -speed};
}

void MusicManager::FadeOutAllStreams(std::int32_t, double speed) {
  {
    ScopedLock lock(mLock);
    for (std::int32_t id = 0; id < kStreamCount; ++id) {
      const SampleSlot& slot = mSlots[static_cast<std::size_t>(id)];
      if (slot.sound && slot.sound->isPlaying()) FadeOutStream(id, static_cast<float>(speed));
    }
  }
  // The two master flags are never both set, since FadeOutAllStreams and PlayMusicFile each clear
  // the other's. The fade-out starts from the global music volume.
  mFadingIn = false;
  mFadeOutSpeed = static_cast<float>(speed);
  mFadingOut = true;
  mMasterLevel = static_cast<float>(GetGlobalMusicVolume());
  mTargetLevel = 0.0f;
}

void MusicManager::PlayMusicFile(const std::wstring& path, float speed) {
  if (AppLink::HasRunLoopEnded()) return;
  KMiscTools::playMusic(WStringToString(path).c_str(), 0, true, true);
  mFadeInSpeed = speed;
  mFileMusicOn = true;
  mFadingIn = true;
  mFadingOut = false;
  // The level is not reset: the fade goes on from where it stands.
  mTargetLevel = static_cast<float>(mTargetProvider ? mTargetProvider() : kDefaultTargetLevel);
}

// Tells where a fade is heading, not where it stands: while fading in towards 25 it returns 25
// from the start, and 0 throughout a fade-out.
std::int32_t MusicManager::GetMusicVolume() {
  if (mFadingIn || mFadingOut) return static_cast<std::int32_t>(mTargetLevel);
  return GetGlobalMusicVolume();
}

void MusicManager::ReleaseStream(std::int32_t id) {
  if (!IsValidId(id)) {
    WarnMusic("ReleaseStream", kInvalidStreamId);
    return;
  }
  ScopedLock lock(mLock);
  SampleSlot& slot = mSlots[static_cast<std::size_t>(id)];
  // The fade holds a raw pointer to the slot's sound, so it must go before the sound is destroyed.
  mFades.erase(id);
  if (slot.sound) {
    slot.sound->stopStream();
    slot.sound->freeSound();
    slot.sound.reset();
  }
  slot.path.clear();
  slot.fadeLevel = 0.0f;
  slot.initialVolume = 0;
  slot.currentVolume = 0;
}

void MusicManager::ReleaseAllStreams() {
  ScopedLock lock(mLock);
  for (std::int32_t id = 0; id < kStreamCount; ++id) ReleaseStream(id);
}

void MusicManager::Update() {
  UpdateStreamFades();
  UpdateMasterFade();
}

// At volume 25 a fade-in by 10 runs 10, 20, then 30, which is cut to 25 and ends it; a fade-out by
// 10 runs 15, 5, then -5, which becomes 0 and stops the stream. A level that lands exactly on 25
// or 0 needs at least one more update to end.
void MusicManager::UpdateStreamFades() {
  ScopedLock lock(mLock);
  for (auto fade = mFades.begin(); fade != mFades.end(); ++fade) {
    if (fade->second.speed == 0.0f) continue;
    SampleSlot& slot = mSlots[static_cast<std::size_t>(fade->first)];
    float level = slot.fadeLevel + fade->second.speed;
    const bool endedDown = level < 0.0f;
    bool endedUp = false;
    if (endedDown) {
      level = 0.0f;
    } else if (static_cast<std::int32_t>(level) > slot.currentVolume) {
      level = static_cast<float>(slot.currentVolume);
      endedUp = true;
    }
    slot.fadeLevel = level;
    if (fade->second.sound) fade->second.sound->setVolume(static_cast<std::int32_t>(level));
    // One ended fade per update; the walk stops there.
    if (endedDown || endedUp) {
      if (endedDown && slot.sound) slot.sound->stopStream();
      mFades.erase(fade);
      return;
    }
  }
}

void MusicManager::UpdateMasterFade() {
  // The master fade-in waits while the application is muted.
  if (mFadingIn && !AppLink::IsMuted()) {
    // The test comes before the step, so from 0 with target 25 and speed 5 the level reaches 25 on
    // the fifth update and the fade ends on the sixth. A level that starts above the target drops
    // to it at once.
    if (mTargetLevel <= mMasterLevel) {
      mMasterLevel = mTargetLevel;
      mFadingIn = false;
    } else {
      mMasterLevel += mFadeInSpeed;
    }
    if (mLevelListener) mLevelListener(mMasterLevel / 100.0f);
  }
  if (mFadingOut) {
    // From 25 by 10 the level goes 15, 5, then -5, which finishes the fade: the player is stopped
    // and the level set to 0 before the listener hears of it.
    bool finished = mTargetLevel > mMasterLevel;
    if (!finished) {
      mMasterLevel -= mFadeOutSpeed;
      finished = mMasterLevel < mTargetLevel;
    }
    if (finished) {
      KMiscTools::stopMusic();
      mMasterLevel = mTargetLevel;
      mFadingOut = false;
      mFileMusicOn = false;
    }
    if (mLevelListener) mLevelListener(mMasterLevel / 100.0f);
  }
}

}  // namespace Plumo
