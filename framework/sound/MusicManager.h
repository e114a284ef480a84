// The framework's music: 256 stream ids, each a slot that holds at most one engine stream with
// its volume and fade, and one music file played through the engine's media player with a master
// level that fades in towards the player's music volume or out to silence. The game installs two
// hooks: where the master level goes (0..1) and the level it fades in towards.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/KSysLock.h"
#include "framework/sound/MusicSoundBase.h"
#include "framework/sound/SampleSlot.h"

namespace Plumo {

class MusicManager : public MusicSoundBase {
 public:
  static constexpr std::int32_t kStreamCount = 256;
  // The file music's target level without a target provider.
  static constexpr std::int32_t kDefaultTargetLevel = 25;
  static constexpr std::int32_t kLoadedStreamVolume = 25;

  using LevelListener = std::function<void(float level)>;
  using TargetProvider = std::function<std::int32_t()>;

  MusicManager();
  ~MusicManager() override;

  void Update() override;
  virtual void SetStreamVolume(std::int32_t id, std::int32_t volume);
  virtual void IncStreamVolume(std::int32_t id, std::int32_t change);
  // The fade's level while the stream fades, else its volume.
  virtual std::int32_t GetCurrentStreamVolume(std::int32_t id);
  virtual void StopStream(std::int32_t id);
  virtual void PauseStream(std::int32_t id, bool pause);
  virtual bool IsStreamPlaying(std::int32_t id);
  virtual void FadeOutStream(std::int32_t id, float speed);
  virtual void PlayMusic(std::int32_t id, std::int32_t unused, double speed, bool noLoop);
  // Fades out every playing stream and the file music.
  virtual void FadeOutAllStreams(std::int32_t unused, double speed);
  // The highest free id that is not reserved; -1 when none.
  virtual std::int32_t GetFreeStreamId();
  virtual KSound* GetSoundInstance(std::int32_t id);
  virtual void ReserveStreamId(std::int32_t id);
  virtual void UnreserveStreamId(std::int32_t id);

  bool LoadStream(std::int32_t id, const std::wstring& path);
  // The lowest id already holding path (unless forceLoad), else a new one; -1 on failure.
  std::int32_t AutoLoadStream(const std::wstring& path, bool forceLoad);
  // A speed above 0 fades the stream in from 0 by that much per update.
  void PlayStream(std::int32_t id, bool loop, float speed);
  void ReleaseStream(std::int32_t id);
  void ReleaseAllStreams();
  // The file music's target while it fades, else the global music volume.
  std::int32_t GetMusicVolume();
  // Starts the file at level 0 through the media player and fades it in.
  void PlayMusicFile(const std::wstring& path, float speed);

  // True once a music file was started and until its fade-out ends.
  bool IsFileMusicOn() const { return mFileMusicOn; }
  void SetLevelListener(LevelListener listener) { mLevelListener = std::move(listener); }
  void SetTargetProvider(TargetProvider provider) { mTargetProvider = std::move(provider); }

 private:
  struct Fade {
    KSound* sound;
    float speed;  // per update; above 0 in, below 0 out
  };

  // The id check (and, with needSound, the empty-slot check) with op's warnings.
  SampleSlot* CheckedSlot(const char* op, std::int32_t id, bool needSound = true);
  void UpdateStreamFades();
  void UpdateMasterFade();

  std::vector<SampleSlot> mSlots;
  std::map<std::int32_t, Fade> mFades;
  std::set<std::int32_t> mReserved;
  KSysLock mLock;
  // The file music; changed on the main thread only.
  float mMasterLevel = 0.0f;
  float mTargetLevel = 0.0f;
  bool mFadingIn = false;
  bool mFadingOut = false;
  float mFadeInSpeed = 0.0f;
  float mFadeOutSpeed = 0.0f;
  bool mFileMusicOn = false;
  LevelListener mLevelListener;
  TargetProvider mTargetProvider;
};

}  // namespace Plumo
