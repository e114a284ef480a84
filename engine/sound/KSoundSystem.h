// The sound system's engine-wide state, shared by the sample and stream halves of KSound. Only
// KSound's sources include this.
#pragma once

#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/KList.h"
#include "engine/core/KSysLock.h"
#include "engine/core/KSysThread.h"
#include "engine/sound/KSound.h"
#include "platform/dsound/DSound.h"

struct KSoundDecoder {
  OggVorbis_File file{};
  bool open = false;
};

struct KSoundSystem {
  bool initialised = false;
  bool soundCard = true;
  std::atomic<bool> suspended{false};
  IDirectSound* directSound = nullptr;
  IDirectSoundBuffer* primary = nullptr;
  std::int32_t volumeTable[KSound::kVolumeSteps] = {};
  std::int32_t streamVolume = 100;
  std::int32_t sampleVolume = 100;
  KList<KSound> sounds;
  KList<KSound> streams;
  std::unique_ptr<KSysLock> lock;
  std::unique_ptr<KSysThread> refillThread;
  std::atomic<bool> stopRefill{false};
  ov_callbacks callbacks{};
};

KSoundSystem& soundSystem();

// A DirectSound PCM format: block align and bytes per second follow from the three values.
inline WAVEFORMATEX makePcmFormat(std::uint32_t channels, std::uint32_t bits, std::uint32_t rate) {
  constexpr WORD kExtraFormatSize = 18;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(channels);
  format.nSamplesPerSec = rate;
  format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  format.nAvgBytesPerSec = format.nBlockAlign * rate;
  format.wBitsPerSample = static_cast<WORD>(bits);
  format.cbSize = kExtraFormatSize;
  return format;
}

// Holds the sound lock for a scope; the lock exists from the system's start to its shutdown.
class KSoundLockHold {
 public:
  KSoundLockHold() : mLock(soundSystem().lock.get()) {
    if (mLock) mLock->acquire();
  }
  ~KSoundLockHold() {
    if (mLock) mLock->release();
  }
  KSoundLockHold(const KSoundLockHold&) = delete;
  KSoundLockHold& operator=(const KSoundLockHold&) = delete;

 private:
  KSysLock* mLock;
};
