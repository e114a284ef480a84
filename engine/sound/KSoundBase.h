// The engine sound's virtual interface: the stream operations and pausing, which the video player
// and the framework's managers call through it.
#pragma once

#include <cstdint>

// Writes at most `bytes` bytes of PCM and returns how many; 0 means no more data, negative an
// error.
using KSoundFillFunction = std::int32_t (*)(void* userData, void* destination, std::int32_t bytes);
// Called when a PCM stream starts and when a looping one wraps; its result is not used.
using KSoundRewindFunction = std::int32_t (*)(void* userData);

class KSoundBase {
 public:
  virtual ~KSoundBase() = default;

  virtual void playStream(bool loop) = 0;
  virtual void stopStream() = 0;
  virtual void createPcmStream(std::int32_t channels, std::int32_t bitsPerSample,
                               std::int32_t samplesPerSecond, KSoundRewindFunction rewind,
                               KSoundFillFunction fill, void* userData,
                               std::int32_t halfBufferBytes) = 0;
  virtual void setStreamPaused(bool pause) = 0;
};
