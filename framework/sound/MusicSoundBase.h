// Base of the sound and music managers: the framework-wide volumes (music, sound, voice and
// local sound, 0..100), handed on to the engine's global stream and sample volumes, and the
// engine sound whose construction starts the engine's sound system.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

class KSound;

namespace Plumo {

class MusicSoundBase {
 public:
  static constexpr std::int32_t kMaxVolume = 100;
  static constexpr std::int32_t kInitialMusicVolume = 25;
  static constexpr std::int32_t kInitialSoundVolume = 100;
  static constexpr std::int32_t kInitialVoiceVolume = 50;
  static constexpr std::int32_t kInitialLocalSoundVolume = 50;

  MusicSoundBase();
  virtual ~MusicSoundBase();
  MusicSoundBase(const MusicSoundBase&) = delete;
  MusicSoundBase& operator=(const MusicSoundBase&) = delete;

  // The manager's step, once per fixed update.
  virtual void Update() = 0;

  // Each refuses a volume above 100 taken as unsigned (every negative value too) with a warning.
  static void SetGlobalMusicVolume(std::int32_t volume);
  static void SetGlobalSoundVolume(std::int32_t volume);
  static void SetVoiceVolume(std::int32_t volume);
  static void SetLocalSound(std::int32_t volume);
  static std::int32_t GetGlobalMusicVolume() { return sMusicVolume; }
  static std::int32_t GetGlobalSoundVolume() { return sSoundVolume; }
  static std::int32_t GetVoiceVolume() { return sVoiceVolume; }
  static std::int32_t GetLocalSoundVolume() { return sLocalSoundVolume; }

  static void PauseAll();
  static void ResumeAll();
  static void ShutdownSound();

 protected:
  static bool IsValidVolume(std::int32_t volume) {
    return static_cast<std::uint32_t>(volume) <= static_cast<std::uint32_t>(kMaxVolume);
  }
  // The volume brought into 0..kMaxVolume.
  static std::int32_t ClampVolume(std::int64_t volume) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(volume, 0, kMaxVolume));
  }

 private:
  std::unique_ptr<KSound> mSound;

  static std::atomic<std::int32_t> sMusicVolume;
  static std::atomic<std::int32_t> sSoundVolume;
  static std::atomic<std::int32_t> sVoiceVolume;
  static std::atomic<std::int32_t> sLocalSoundVolume;
};

}  // namespace Plumo
