/*
 * Runs the sound effects and voices from a fixed table of slots. Public calls load, play and
 * adjust samples under mLock, while work that depends on time goes into lists: delayed plays,
 * chained plays, samples to free, and loops. Update takes these in that order, so the loop of a
 * sample freed in the same step is gone before UpdateLoops walks the rest. Chains and loops hold
 * raw pointers to the slots' sounds, which is why ReleaseSample clears both before it frees one.
 */
#include "framework/sound/SoundManager.h"

#include <algorithm>

#include "engine/core/KMiscTools.h"
#include "framework/sound/AppLink.h"
#include "framework/util/ScopedLock.h"
#include "framework/util/StringUtils.h"

namespace Plumo {

namespace {

constexpr const char* kInvalidSampleId = "Invalid sample ID.";
constexpr const char* kNoSampleSound = "No sound instance for specified sample ID.";
constexpr const char* kNegativeSpeed = "Fade out speed is < 0.";
constexpr std::int16_t kVoicesPerSample = 2;

void WarnSound(const char* op, const char* text) {
  engineLog("Plumo::SoundManager::%s: WARNING : %s", op, text);
}

}  // namespace

SoundManager::SoundManager() : mSlots(kSampleCount) {}

SoundManager::~SoundManager() {
  ScopedLock lock(mLock);
  for (std::uint32_t id = 0; id < kSampleCount; ++id) ReleaseSample(id);
}

// A negative number passed as id turns into a huge unsigned one and fails the same range test.
// Callers hold mLock while they use the slot.
SampleSlot* SoundManager::CheckedSlot(const char* op, std::uint32_t id) {
  if (id >= kSampleCount) {
    WarnSound(op, kInvalidSampleId);
    return nullptr;
  }
  SampleSlot& slot = mSlots[id];
  if (!slot.sound) {
    WarnSound(op, kNoSampleSound);
    return nullptr;
  }
  return &slot;
}

// Checks nothing: the caller has already made sure that the slot holds a sound. The update number
// noted here is what the minInterval form of PlaySample compares against.
void SoundManager::Play(std::uint32_t id) {
  mSlots[id].sound->playSample();
  mLastPlays[id] = mUpdateCount;
}

void SoundManager::PlayFromUpdate(std::uint32_t id) {
  if (CheckedSlot("Update", id)) Play(id);
}

void SoundManager::NoteForRelease(std::uint32_t id) {
  // One entry per id: a kept sample played often would otherwise grow the list for ever.
  if (std::find(mReleaseList.begin(), mReleaseList.end(), id) == mReleaseList.end()) {
    mReleaseList.push_back(id);
  }
}

std::int32_t SoundManager::LoopVolume(std::int32_t volume) const {
  return mMuteCount > 0 ? 0 : volume;
}

// currentVolume keeps the wanted volume even while loops are muted: setting a loop to 60 then
// stores 60 but sends 0 to the engine, and unmuting later brings back the 60.
void SoundManager::ApplyVolume(std::uint32_t id, std::int32_t volume) {
  SampleSlot& slot = mSlots[id];
  slot.currentVolume = volume;
  const auto loop = mLoops.find(id);
  if (loop != mLoops.end()) {
    loop->second.sound->setVolume(LoopVolume(volume));
  } else {
    slot.sound->setVolume(volume);
  }
}

bool SoundManager::LoadSample(std::uint32_t id, const std::wstring& path, std::int32_t volume) {
  if (AppLink::IsSoundDisabled()) return false;
  if (id >= kSampleCount) {
    WarnSound("LoadSample", kInvalidSampleId);
    return false;
  }
  volume = ClampVolume(volume);
  ScopedLock lock(mLock);
  ReleaseSample(id);
  const std::string narrow = WStringToString(path);
  const std::string names[] = {narrow, narrow + ".ogg", narrow + ".wav"};
  SampleSlot& slot = mSlots[id];
  slot.sound = std::make_unique<KSound>();
  slot.paused = false;
  KSound::resumeAll();
  bool loaded = false;
  for (const std::string& name : names) {
    loaded = slot.sound->loadSample(name.c_str(), volume, false, kVoicesPerSample);
    if (loaded) break;
  }
  if (!AppLink::IsForeground()) KSound::pauseAll();
  if (!loaded) {
    slot.sound.reset();
    return false;
  }
  // The path is stored as asked for, without the extension that matched, so AutoLoadSample finds
  // it again under the same name.
  slot.path = path;
  slot.initialVolume = volume;
  slot.currentVolume = volume;
  return true;
}

std::int32_t SoundManager::AutoLoadSample(const std::wstring& path, std::int32_t volume) {
  if (AppLink::IsSoundDisabled()) return -1;
  // Held across the search and the load, so that two threads never take the same id.
  ScopedLock lock(mLock);
  // A sample found here is shared as it is; the volume argument counts only for a new load.
  for (std::uint32_t id = 0; id < kSampleCount; ++id) {
    if (mSlots[id].sound && mSlots[id].path == path) return static_cast<std::int32_t>(id);
  }
  const std::int32_t id = GetFreeSampleId();
  if (id < 0) return -1;
  return LoadSample(static_cast<std::uint32_t>(id), path, volume) ? id : -1;
}

void SoundManager::ReleaseAllSamples() {
  ScopedLock lock(mLock);
  for (std::uint32_t id = 0; id < kSampleCount; ++id) ReleaseSample(id);
}

void SoundManager::ReleaseSample(std::uint32_t id) {
  if (id >= kSampleCount) return;
  ScopedLock lock(mLock);
  SampleSlot& slot = mSlots[id];
  // Nothing may keep the engine sound once it is gone.
  mLoops.erase(id);
  // Only chains that start with this sample hold its pointer. Delayed plays and chains that end
  // with it stay queued, and PlayFromUpdate checks the slot again when they fall due.
  std::erase_if(mChainedPlays, [id](const ChainedPlay& play) { return play.first == id; });
  if (slot.sound) {
    slot.sound->stopSample();
    slot.sound->freeSound();
    slot.voice = false;
    slot.fixedVolume = false;
    slot.keep = false;
    slot.sound.reset();
  }
  slot.path.clear();
  slot.fadeLevel = 0.0f;
  slot.initialVolume = 0;
  slot.currentVolume = 0;
  slot.paused = false;
}

void SoundManager::PlaySample(std::uint32_t id, std::uint32_t minInterval) {
  ScopedLock lock(mLock);
  if (!CheckedSlot("PlaySample", id)) return;
  const auto last = mLastPlays.find(id);
  // With a last play at update 100 and a minInterval of 5, update 105 is refused and 106 plays.
  // The subtraction is unsigned, so it still gives the right distance after mUpdateCount wraps
  // round to 0.
  if (last == mLastPlays.end() || mUpdateCount - last->second > minInterval) {
    SetSampleVolume(id, GetLocalSoundVolume());
    Play(id);
  }
  NoteForRelease(id);
}

void SoundManager::PlaySample(std::uint32_t id) {
  ScopedLock lock(mLock);
  if (!CheckedSlot("PlaySample", id)) return;
  SetSampleVolume(id, GetLocalSoundVolume());
  Play(id);
  NoteForRelease(id);
}

void SoundManager::PlayVoiceSample(std::uint32_t id) {
  if (AppLink::IsSoundDisabled()) return;
  ScopedLock lock(mLock);
  SetSampleVolume(id, GetVoiceVolume());
  SampleSlot* slot = CheckedSlot("PlaySample", id);
  if (!slot) return;
  slot->voice = true;
  Play(id);
  NoteForRelease(id);
}

// The type of the second argument picks the overload: PlaySample(id, 50) plays at volume 50, while
// PlaySample(id, 50u) asks for a minimum interval of 50 updates.
void SoundManager::PlaySample(std::uint32_t id, std::int32_t volume) {
  if (AppLink::IsSoundDisabled()) return;
  ScopedLock lock(mLock);
  SetSampleVolume(id, volume);
  SampleSlot* slot = CheckedSlot("PlaySample", id);
  if (!slot) return;
  // A slot already fixed by an earlier explicit play takes the volume asked for now.
  if (slot->fixedVolume) ApplyVolume(id, ClampVolume(volume));
  // From now on SetSampleVolume skips this slot, until ReleaseSample clears the flag.
  // IncSampleVolume still changes its volume.
  slot->fixedVolume = true;
  Play(id);
  NoteForRelease(id);
}

void SoundManager::PlaySampleDelayed(std::uint32_t id, std::uint32_t countdown) {
  ScopedLock lock(mLock);
  mDelayedPlays.push_back({id, countdown});
}

void SoundManager::SetSampleVolume(std::uint32_t id, std::int32_t volume) {
  // Puts the framework-wide sound volume back to 100 on each call, before the id is checked, so a
  // lower value set through SetGlobalSoundVolume lasts only until the next call.
  SetGlobalSoundVolume(kMaxVolume);
  ScopedLock lock(mLock);
  SampleSlot* slot = CheckedSlot("SetSampleVolume", id);
  if (!slot || slot->fixedVolume) return;
  ApplyVolume(id, ClampVolume(volume));
}

void SoundManager::IncSampleVolume(std::uint32_t id, std::int32_t change) {
  ScopedLock lock(mLock);
  SampleSlot* slot = CheckedSlot("IncSampleVolume", id);
  if (!slot) return;
  ApplyVolume(id, ClampVolume(std::int64_t{slot->currentVolume} + change));
}

void SoundManager::PauseSample(std::uint32_t id) {
  ScopedLock lock(mLock);
  SampleSlot* slot = CheckedSlot("PauseSample", id);
  if (!slot) return;
  slot->sound->pauseSample();
  // The flag keeps Update from freeing the sample through the release list while it is paused.
  slot->paused = true;
}

void SoundManager::ResumeSample(std::uint32_t id) {
  if (id >= kSampleCount) return;
  ScopedLock lock(mLock);
  SampleSlot& slot = mSlots[id];
  if (!slot.sound) return;
  slot.sound->resumeSample();
  slot.paused = false;
}

std::int32_t SoundManager::GetInitialSampleVolume(std::uint32_t id) {
  ScopedLock lock(mLock);
  const SampleSlot* slot = CheckedSlot("GetInitialSampleVolume", id);
  return slot ? slot->initialVolume : 0;
}

std::int32_t SoundManager::GetCurrentSampleVolume(std::uint32_t id) {
  ScopedLock lock(mLock);
  const SampleSlot* slot = CheckedSlot("GetCurrentSampleVolume", id);
  return slot ? slot->currentVolume : 0;
}

void SoundManager::PlaySamplesChained(std::uint32_t first, std::uint32_t second,
                                      std::uint32_t countdown) {
  if (first >= kSampleCount || second >= kSampleCount) {
    WarnSound("PlaySamplesChained", kInvalidSampleId);
    return;
  }
  ScopedLock lock(mLock);
  SampleSlot& slot = mSlots[first];
  if (!slot.sound || !mSlots[second].sound) {
    WarnSound("PlaySamplesChained", kNoSampleSound);
    return;
  }
  slot.sound->playSample();
  // A countdown of 0 would first wrap round to the largest count; it means "at once" as 1 does.
  mChainedPlays.push_back({first, second, std::max<std::uint32_t>(countdown, 1), slot.sound.get()});
}

// Ends the current play only. A looping sample keeps its entry in mLoops and is started again by
// UpdateLoops; StopLoopingSample ends the loop itself.
void SoundManager::StopSample(std::uint32_t id) {
  ScopedLock lock(mLock);
  SampleSlot* slot = CheckedSlot("StopSample", id);
  if (slot) slot->sound->stopSample();
}

void SoundManager::StopAllSamples() {
  ScopedLock lock(mLock);
  // The test comes before the decrement, so the body sees 1023 down to 0. A test of id >= 0 would
  // hold for every unsigned id and never end the loop.
  for (std::uint32_t id = kSampleCount; id-- > 0;) {
    if (mSlots[id].sound) StopSample(id);
  }
}

std::int32_t SoundManager::GetFreeSampleId() {
  ScopedLock lock(mLock);
  for (std::uint32_t id = kSampleCount; id-- > 0;) {
    if (!mSlots[id].sound) return static_cast<std::int32_t>(id);
  }
  return -1;
}

void SoundManager::PauseSample(std::uint32_t id, bool pause) {
  ScopedLock lock(mLock);
  SampleSlot* slot = CheckedSlot("PauseSample", id);
  if (slot) slot->sound->setStreamPaused(pause);
}

bool SoundManager::IsSamplePlaying(std::uint32_t id) {
  if (id >= kSampleCount) {
    WarnSound("IsSamplePlaying", kInvalidSampleId);
    return false;
  }
  ScopedLock lock(mLock);
  const SampleSlot& slot = mSlots[id];
  return slot.sound && slot.sound->isPlaying();
}

void SoundManager::LoopSample(std::uint32_t id, float fadeInSpeed) {
  SetGlobalSoundVolume(kMaxVolume);
  if (id >= kSampleCount) {
    WarnSound("LoopSample", kInvalidSampleId);
    return;
  }
  ScopedLock lock(mLock);
  if (mLoops.count(id) != 0) return;
  if (fadeInSpeed < 0.0f) {
    WarnSound("LoopSample", kNegativeSpeed);
    return;
  }
  SampleSlot* slot = CheckedSlot("LoopSample", id);
  if (!slot) return;
  SetSampleVolume(id, GetLocalSoundVolume());
  // SetSampleVolume may just have sent the full volume, as the id is not in mLoops yet, so 0 or
  // the muted volume has to replace it before the sample starts.
  if (fadeInSpeed != 0.0f) {
    slot->fadeLevel = 0.0f;
    slot->sound->setVolume(0);
  } else {
    slot->sound->setVolume(LoopVolume(slot->currentVolume));
  }
  slot->sound->playSample();
  mLoops[id] = {slot->sound.get(), fadeInSpeed};
}

void SoundManager::StopLoopingSample(std::uint32_t id) {
  ScopedLock lock(mLock);
  const auto loop = mLoops.find(id);
  if (loop == mLoops.end()) return;
  loop->second.sound->stopSample();
  mLoops.erase(loop);
}

void SoundManager::StopAllLoopingSamples() {
  ScopedLock lock(mLock);
  for (auto& [id, entry] : mLoops) entry.sound->stopSample();
  mLoops.clear();
}

void SoundManager::MuteLoopingSamples(bool mute) {
  ScopedLock lock(mLock);
  // Two mutes need two unmutes: the count goes 1, 2, then 1 with the loops still silent, then 0
  // and the volumes return. An unmute too many leaves it at 0, so the next mute still works.
  mMuteCount = std::max(mMuteCount + (mute ? 1 : -1), 0);
  if (!mute && mMuteCount > 0) return;
  for (auto& [id, entry] : mLoops) entry.sound->setVolume(mute ? 0 : mSlots[id].currentVolume);
}

void SoundManager::FadeOutLoopingSample(std::uint32_t id, float fadeOutSpeed) {
  ScopedLock lock(mLock);
  const auto loop = mLoops.find(id);
  if (loop == mLoops.end()) {
    WarnSound("FadeOutLoopingSample", "Trying to fade out a not looping sample.");
    return;
  }
  if (fadeOutSpeed < 0.0f) {
    WarnSound("FadeOutLoopingSample", kNegativeSpeed);
    return;
  }
  mSlots[id].fadeLevel = static_cast<float>(mSlots[id].currentVolume);
  loop->second.speed = -fadeOutSpeed;
}

void SoundManager::SetSampleVolumesByKind(std::int32_t effects, std::int32_t voice) {
  effects = ClampVolume(effects);
  voice = ClampVolume(voice);
  ScopedLock lock(mLock);
  for (std::uint32_t id = 0; id < kSampleCount; ++id) {
    const SampleSlot& slot = mSlots[id];
    if (!slot.sound) continue;
    // Voices change even when kept, while other kept samples are left alone. Slots with a fixed
    // volume are skipped inside SetSampleVolume.
    if (slot.voice) {
      SetSampleVolume(id, voice);
    } else if (!slot.keep) {
      SetSampleVolume(id, effects);
    }
  }
}

void SoundManager::KeepSample(std::uint32_t id) {
  if (id >= kSampleCount) return;
  ScopedLock lock(mLock);
  // May be set before the sample is loaded: ReleaseSample clears the flag only from a slot that
  // holds a sound, so it survives into the first load.
  mSlots[id].keep = true;
}

void SoundManager::Update() {
  ScopedLock lock(mLock);
  ++mUpdateCount;

  std::vector<DelayedPlay> delayed;
  // The list is swapped into a local vector so that entries not yet due can be pushed back without
  // disturbing the walk. The two lists below work the same way.
  delayed.swap(mDelayedPlays);
  for (DelayedPlay& play : delayed) {
    // A countdown of 2 is seen as 2, 1 and 0 by three updates and plays on the third.
    if (play.countdown-- == 0) {
      PlayFromUpdate(play.id);
    } else {
      mDelayedPlays.push_back(play);
    }
  }

  std::vector<ChainedPlay> chained;
  chained.swap(mChainedPlays);
  for (ChainedPlay& play : chained) {
    // The countdown moves only while the first sample is silent. If that sample plays again, the
    // count waits and later goes on from where it was rather than starting over.
    if (!play.firstSound->isPlaying() && --play.countdown == 0) {
      PlayFromUpdate(play.second);
    } else {
      mChainedPlays.push_back(play);
    }
  }

  std::vector<std::uint32_t> waiting;
  waiting.swap(mReleaseList);
  for (std::uint32_t id : waiting) {
    SampleSlot& slot = mSlots[id];
    if (!slot.sound) continue;
    if (!slot.sound->isPlaying() && !slot.paused && !slot.keep) {
      ReleaseSample(id);
    } else {
      mReleaseList.push_back(id);
    }
  }

  UpdateLoops();
}

// Runs under Update's lock. At volume 50 a fade-in by 20 goes 20, 40, then 60, which is cut to 50;
// the entry stays with speed 0 and keeps looping. A fade-out that falls below 0 drops the entry
// without stopping the sample: the play in progress runs out at volume 0 and is not started again.
void SoundManager::UpdateLoops() {
  for (auto loop = mLoops.begin(); loop != mLoops.end(); ++loop) {
    const std::uint32_t id = loop->first;
    LoopEntry& entry = loop->second;
    SampleSlot& slot = mSlots[id];
    if (entry.speed != 0.0f) {
      float level = slot.fadeLevel + entry.speed;
      const bool fadedOut = level < 0.0f;
      bool fadedIn = false;
      if (fadedOut) {
        level = 0.0f;
      } else if (static_cast<std::int32_t>(level) > slot.currentVolume) {
        level = static_cast<float>(slot.currentVolume);
        fadedIn = true;
      }
      slot.fadeLevel = level;
      entry.sound->setVolume(LoopVolume(static_cast<std::int32_t>(level)));
      // One ended fade per update; the walk stops there.
      if (fadedOut) {
        mLoops.erase(loop);
        return;
      }
      if (fadedIn) {
        entry.speed = 0.0f;
        return;
      }
    }
    if (!entry.sound->isPlaying()) PlayFromUpdate(id);
  }
}

}  // namespace Plumo
