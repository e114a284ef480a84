// The framework's sound effects and voices: 1024 sample ids, each a slot that holds at most one
// engine sample. Plays by kind of volume, frees finished samples, throttles repeats, delays and
// chains plays, and loops samples with fades. The loading thread loads while the main thread
// plays; one re-entrant lock guards everything, taken before the engine's sound lock.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/KSysLock.h"
#include "framework/sound/MusicSoundBase.h"
#include "framework/sound/SampleSlot.h"

namespace Plumo {

class SoundManager : public MusicSoundBase {
 public:
  static constexpr std::uint32_t kSampleCount = 1024;

  SoundManager();
  ~SoundManager() override;

  void Update() override;
  // The highest free id, loaded from path (then path + ".ogg", then path + ".wav"); the lowest id
  // already holding exactly that path is shared. -1 when sound is off, nothing is free or the
  // load fails.
  virtual std::int32_t AutoLoadSample(const std::wstring& path, std::int32_t volume);
  virtual bool LoadSample(std::uint32_t id, const std::wstring& path, std::int32_t volume);
  virtual void ReleaseAllSamples();
  virtual void ReleaseSample(std::uint32_t id);
  // At the local-sound volume, unless the same id played no more than minInterval updates ago.
  virtual void PlaySample(std::uint32_t id, std::uint32_t minInterval);
  // At the local-sound volume.
  virtual void PlaySample(std::uint32_t id);
  virtual void PlayVoiceSample(std::uint32_t id);
  // At an explicit volume that later volume changes by kind leave alone.
  virtual void PlaySample(std::uint32_t id, std::int32_t volume);
  // Plays at the (countdown + 1)-th update from now.
  virtual void PlaySampleDelayed(std::uint32_t id, std::uint32_t countdown);
  virtual void SetSampleVolume(std::uint32_t id, std::int32_t volume);
  virtual void IncSampleVolume(std::uint32_t id, std::int32_t change);
  virtual void PauseSample(std::uint32_t id);
  virtual void ResumeSample(std::uint32_t id);
  virtual std::int32_t GetInitialSampleVolume(std::uint32_t id);
  virtual std::int32_t GetCurrentSampleVolume(std::uint32_t id);
  // Plays first now and second once first has been silent for countdown updates (0 counts as 1).
  virtual void PlaySamplesChained(std::uint32_t first, std::uint32_t second,
                                  std::uint32_t countdown);
  virtual void StopSample(std::uint32_t id);
  virtual void StopAllSamples();
  virtual std::int32_t GetFreeSampleId();
  virtual void PauseSample(std::uint32_t id, bool pause);
  virtual bool IsSamplePlaying(std::uint32_t id);
  // Replays the sample whenever it ends; a speed above 0 fades it in by that much per update.
  virtual void LoopSample(std::uint32_t id, float fadeInSpeed);
  virtual void StopLoopingSample(std::uint32_t id);
  virtual void StopAllLoopingSamples();
  // Counted: loops stay silent until every mute has been matched.
  virtual void MuteLoopingSamples(bool mute);
  virtual void FadeOutLoopingSample(std::uint32_t id, float fadeOutSpeed);

  void SetSampleVolumesByKind(std::int32_t effects, std::int32_t voice);
  void KeepSample(std::uint32_t id);
  // The resource manager's name for AutoLoadSample.
  std::int32_t LoadSample(const std::wstring& path, std::int32_t volume) {
    return AutoLoadSample(path, volume);
  }

 private:
  struct DelayedPlay {
    std::uint32_t id;
    std::uint32_t countdown;
  };
  struct ChainedPlay {
    std::uint32_t first;
    std::uint32_t second;
    std::uint32_t countdown;
    KSound* firstSound;
  };
  struct LoopEntry {
    KSound* sound;
    float speed;
  };

  // The id check and the free-slot check with op's warnings; the slot, or null.
  SampleSlot* CheckedSlot(const char* op, std::uint32_t id);
  void Play(std::uint32_t id);
  // The shared play of Update's lists: checks, warnings, play.
  void PlayFromUpdate(std::uint32_t id);
  void NoteForRelease(std::uint32_t id);
  // A loop's volume: 0 while its sounds are muted.
  std::int32_t LoopVolume(std::int32_t volume) const;
  void ApplyVolume(std::uint32_t id, std::int32_t volume);
  void UpdateLoops();

  std::vector<SampleSlot> mSlots;
  std::map<std::uint32_t, std::uint32_t> mLastPlays;
  std::vector<DelayedPlay> mDelayedPlays;
  std::vector<ChainedPlay> mChainedPlays;
  std::map<std::uint32_t, LoopEntry> mLoops;
  std::uint32_t mUpdateCount = 0;
  std::int32_t mMuteCount = 0;
  KSysLock mLock;
  std::vector<std::uint32_t> mReleaseList;
};

}  // namespace Plumo
