// The software mixer behind DirectSound's secondary buffers: voices, each in its own PCM format
// (8 or 16 bits, mono or stereo, any rate), mixed into 44100 Hz 16-bit stereo for the output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::dsound {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;

// Attenuation in hundredths of a decibel: -10000 is silence, 0 full level.
constexpr std::int32_t kVolumeSilent = -10000;
constexpr std::int32_t kVolumeFull = 0;
constexpr std::int32_t kPanLeft = -10000;
constexpr std::int32_t kPanRight = 10000;
constexpr std::uint32_t kFrequencyMin = 100;
constexpr std::uint32_t kFrequencyMax = 200000;

struct PcmFormat {
  int channels = kOutputChannels;
  int bitsPerSample = 16;
  std::uint32_t sampleRate = kOutputRate;

  int blockAlign() const { return channels * bitsPerSample / 8; }
  bool valid() const {
    return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
           sampleRate >= kFrequencyMin && sampleRate <= kFrequencyMax;
  }
};

// PCM memory; duplicated voices share one.
struct PcmBuffer {
  PcmFormat format;
  std::vector<std::uint8_t> bytes;
};

// Feeds a voice whose PCM is produced while it plays. Called by the mixer with its lock held, so it
// must not call back into any voice.
class VoiceSource {
 public:
  virtual ~VoiceSource() = default;
  // Writes at most `frames` frames in the voice's format; 0 ends the voice.
  virtual std::size_t read(std::uint8_t* out, std::size_t frames) = 0;
};

// One playing position over PCM memory, registered with the mixer for its whole life. Every
// operation takes the mixer's lock, so voices may be driven from any thread.
class Voice {
 public:
  explicit Voice(std::shared_ptr<PcmBuffer> buffer);
  // A voice fed by a source (not owned), in the given format.
  Voice(const PcmFormat& format, VoiceSource* source);
  ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  const std::shared_ptr<PcmBuffer>& buffer() const { return mBuffer; }
  std::size_t sizeBytes() const;

  void play(bool looping);
  void stop();
  bool playing() const;
  bool looping() const;

  // Cursors are in bytes of the voice's own format.
  std::uint32_t playCursor() const;
  bool setPlayCursor(std::uint32_t bytes);

  void setVolume(std::int32_t hundredthsDb);
  std::int32_t volume() const;
  void setPan(std::int32_t pan);
  std::int32_t pan() const;
  // 0 restores the buffer's own rate.
  void setFrequency(std::uint32_t rate);
  std::uint32_t frequency() const;

  // Copies between the PCM memory and the caller, clipped to the memory.
  void read(std::size_t offset, std::uint8_t* out, std::size_t bytes) const;
  void write(std::size_t offset, const std::uint8_t* in, std::size_t bytes);

  // A source voice forgets what it has read ahead, so that the next mix starts afresh (after the
  // source was rewound).
  void dropSourceData();

 private:
  friend class Mixer;
  void updateGains();
  void updateStep();

  std::shared_ptr<PcmBuffer> mBuffer;
  VoiceSource* mSource = nullptr;
  std::uint64_t mPosition = 0;  // frames, 32.32 fixed point
  std::uint64_t mStep = 1ull << 32;
  bool mPlaying = false;
  bool mLooping = false;
  std::int32_t mVolume = kVolumeFull;
  std::int32_t mPan = 0;
  std::uint32_t mFrequency = 0;
  float mGainLeft = 1.0f;
  float mGainRight = 1.0f;
};

// Converts an attenuation to a linear gain (0 for silence and below).
float gainFromHundredthsDb(std::int32_t hundredthsDb);

class Mixer {
 public:
  static Mixer& instance();

  // Mixes the next frames of every playing voice into interleaved 16-bit stereo, clipping.
  void mix(std::int16_t* out, std::size_t frames);

 private:
  friend class Voice;
  Mixer() = default;
  void mixVoice(Voice& voice, float* acc, std::size_t frames);
  bool refillFromSource(Voice& voice);

  mutable std::mutex mMutex;
  std::vector<Voice*> mVoices;
  std::vector<float> mAccumulator;
};

}  // namespace platform::dsound
