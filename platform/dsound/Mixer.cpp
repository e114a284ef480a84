/*
 * Turns the PCM of playing voices into the output stream. Mixer::mix walks the registered voices,
 * and mixVoice picks sample kernels by format, moves the voice's 32.32 fixed-point position by its
 * step, and adds into a float accumulator that is rounded and clipped once at the end. Voices over
 * plain memory wrap or stop at its end, while source voices hold one decoded chunk that
 * refillFromSource replaces. Voice state and PCM bytes are guarded by the single, non-recursive
 * Mixer::mMutex, so the private helpers run with it held and must not call the public Voice
 * methods that lock it.
 */
#include "platform/dsound/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::dsound {
namespace {

// Positions and steps count frames in 32.32 fixed point: the high 32 bits are the frame index, the
// low 32 the fraction, so one whole frame is 1 << 32.
constexpr std::uint64_t kUnitStep = 1ull << 32;
constexpr std::uint64_t kFractionMask = kUnitStep - 1;
constexpr float kFractionScale = 1.0f / 4294967296.0f;
// Frames a source voice decodes at a time.
constexpr std::size_t kSourceChunkFrames = 4096;

// One frame as left and right levels on the 16-bit scale; 8-bit PCM is unsigned.
template <int Channels, int Bits>
inline void frameAt(const std::uint8_t* data, std::size_t index, float& left, float& right) {
  // memcpy lets the 16-bit samples sit at any byte alignment. A mono frame gives the same level to
  // both sides.
  if constexpr (Bits == 16) {
    std::int16_t s[Channels];
    std::memcpy(s, data + index * Channels * 2, sizeof(s));
    left = s[0];
    if constexpr (Channels == 2)
      right = s[1];
    else
      right = left;
  } else {
    const std::uint8_t* p = data + index * Channels;
    // Moves the unsigned midpoint to zero and widens to the 16-bit scale: 0 becomes -32768, 128
    // becomes 0 and 255 becomes 32512.
    left = static_cast<float>((static_cast<int>(p[0]) - 128) * 256);
    if constexpr (Channels == 2)
      right = static_cast<float>((static_cast<int>(p[1]) - 128) * 256);
    else
      right = left;
  }
}

// The voice's rate equals the output's and the position is on a frame: a straight copy.
template <int Channels, int Bits>
void mixExact(const std::uint8_t* data, std::size_t first, std::size_t count, float gainLeft,
              float gainRight, float* out) {
  for (std::size_t i = 0; i < count; ++i) {
    float l, r;
    frameAt<Channels, Bits>(data, first + i, l, r);
    out[2 * i] += l * gainLeft;
    out[2 * i + 1] += r * gainRight;
  }
}

// Linear interpolation between neighbouring frames; the caller keeps index + 1 inside the data.
template <int Channels, int Bits>
void mixInterpolated(const std::uint8_t* data, std::uint64_t position, std::uint64_t step,
                     std::size_t count, float gainLeft, float gainRight, float* out) {
  for (std::size_t i = 0; i < count; ++i) {
    // With position 5.25 the index is 5 and f is 0.25, so the result is three quarters of frame 5
    // plus one quarter of frame 6.
    const std::size_t index = static_cast<std::size_t>(position >> 32);
    const float f = static_cast<float>(static_cast<std::uint32_t>(position)) * kFractionScale;
    float l0, r0, l1, r1;
    frameAt<Channels, Bits>(data, index, l0, r0);
    frameAt<Channels, Bits>(data, index + 1, l1, r1);
    out[2 * i] += (l0 + (l1 - l0) * f) * gainLeft;
    out[2 * i + 1] += (r0 + (r1 - r0) * f) * gainRight;
    position += step;
  }
}

// One output frame between two given frames (the end of the memory, where the next frame wraps).
template <int Channels, int Bits>
void mixPair(const std::uint8_t* data, std::size_t first, std::size_t second, float f,
             float gainLeft, float gainRight, float* out) {
  float l0, r0, l1, r1;
  frameAt<Channels, Bits>(data, first, l0, r0);
  frameAt<Channels, Bits>(data, second, l1, r1);
  out[0] += (l0 + (l1 - l0) * f) * gainLeft;
  out[1] += (r0 + (r1 - r0) * f) * gainRight;
}

// The channel and bit counts are template arguments that do not appear in the signatures, so the
// <1, 8> pointer types fit the other three formats too.
struct Kernels {
  decltype(&mixExact<1, 8>) exact;
  decltype(&mixInterpolated<1, 8>) interpolated;
  decltype(&mixPair<1, 8>) pair;
};

template <int Channels, int Bits>
constexpr Kernels kernelsFor() {
  return {&mixExact<Channels, Bits>, &mixInterpolated<Channels, Bits>, &mixPair<Channels, Bits>};
}

const Kernels& kernelsFor(const PcmFormat& format) {
  static constexpr Kernels table[4] = {kernelsFor<1, 8>(), kernelsFor<1, 16>(), kernelsFor<2, 8>(),
                                       kernelsFor<2, 16>()};
  // Stereo adds 2 and 16-bit adds 1, so the table order must stay mono 8, mono 16, stereo 8,
  // stereo 16.
  return table[(format.channels == 2 ? 2 : 0) + (format.bitsPerSample == 16 ? 1 : 0)];
}

}  // namespace

float gainFromHundredthsDb(std::int32_t hundredthsDb) {
  if (hundredthsDb <= kVolumeSilent) return 0.0f;
  if (hundredthsDb >= 0) return 1.0f;
  // An amplitude ratio is 10^(dB/20), and hundredths of a decibel make the divisor 2000: -2000
  // gives 0.1 and -600 about 0.5.
  return std::pow(10.0f, static_cast<float>(hundredthsDb) / 2000.0f);
}

// ---- Voice ----

Voice::Voice(std::shared_ptr<PcmBuffer> buffer) : mBuffer(std::move(buffer)) {
  // No lock is needed yet, because the mixer cannot see the voice until it is pushed. Registration
  // comes last so that mix never meets a voice with an unset step.
  updateStep();
  Mixer& mixer = Mixer::instance();
  std::lock_guard lock(mixer.mMutex);
  mixer.mVoices.push_back(this);
}

Voice::Voice(const PcmFormat& format, VoiceSource* source)
    : mBuffer(std::make_shared<PcmBuffer>()), mSource(source) {
  mBuffer->format = format;
  // Reserving a full chunk here means the later clear and resize calls stay within capacity, so
  // refilling during a mix does not reallocate.
  mBuffer->bytes.reserve(kSourceChunkFrames * format.blockAlign());
  updateStep();
  Mixer& mixer = Mixer::instance();
  std::lock_guard lock(mixer.mMutex);
  mixer.mVoices.push_back(this);
}

// The mixer holds raw pointers, so the voice must leave the list before its members go. Taking the
// lock also waits for a mix in progress to finish with it.
Voice::~Voice() {
  Mixer& mixer = Mixer::instance();
  std::lock_guard lock(mixer.mMutex);
  auto& voices = mixer.mVoices;
  voices.erase(std::remove(voices.begin(), voices.end(), this), voices.end());
}

std::size_t Voice::sizeBytes() const {
  std::lock_guard lock(Mixer::instance().mMutex);
  return mBuffer->bytes.size();
}

// Leaves the position alone, so a stopped voice resumes where it was. The looping flag matters
// only for voices over memory; a source decides by itself whether to repeat.
void Voice::play(bool looping) {
  std::lock_guard lock(Mixer::instance().mMutex);
  mPlaying = true;
  mLooping = looping;
}

void Voice::stop() {
  std::lock_guard lock(Mixer::instance().mMutex);
  mPlaying = false;
}

bool Voice::playing() const {
  std::lock_guard lock(Mixer::instance().mMutex);
  return mPlaying;
}

bool Voice::looping() const {
  std::lock_guard lock(Mixer::instance().mMutex);
  return mLooping;
}

// The fraction is dropped, so the cursor is on a frame boundary. For a source voice it counts
// within the chunk now held, not from the start of the stream.
std::uint32_t Voice::playCursor() const {
  std::lock_guard lock(Mixer::instance().mMutex);
  return static_cast<std::uint32_t>((mPosition >> 32) * mBuffer->format.blockAlign());
}

bool Voice::setPlayCursor(std::uint32_t bytes) {
  std::lock_guard lock(Mixer::instance().mMutex);
  if (bytes > mBuffer->bytes.size()) return false;
  // Rounds down to a whole frame: byte 7 with 4-byte frames gives frame 1. An offset equal to the
  // size is accepted, and the next mix treats it as the end.
  mPosition = static_cast<std::uint64_t>(bytes / mBuffer->format.blockAlign()) << 32;
  return true;
}

void Voice::setVolume(std::int32_t hundredthsDb) {
  std::lock_guard lock(Mixer::instance().mMutex);
  mVolume = std::clamp(hundredthsDb, kVolumeSilent, kVolumeFull);
  updateGains();
}

std::int32_t Voice::volume() const {
  std::lock_guard lock(Mixer::instance().mMutex);
  return mVolume;
}

void Voice::setPan(std::int32_t pan) {
  std::lock_guard lock(Mixer::instance().mMutex);
  mPan = std::clamp(pan, kPanLeft, kPanRight);
  updateGains();
}

std::int32_t Voice::pan() const {
  std::lock_guard lock(Mixer::instance().mMutex);
  return mPan;
}

void Voice::setFrequency(std::uint32_t rate) {
  std::lock_guard lock(Mixer::instance().mMutex);
  // Zero must bypass the clamp, which would turn it into the minimum rate instead of the buffer's
  // own.
  mFrequency = rate == 0 ? 0 : std::clamp(rate, kFrequencyMin, kFrequencyMax);
  updateStep();
}

std::uint32_t Voice::frequency() const {
  std::lock_guard lock(Mixer::instance().mMutex);
  return mFrequency ? mFrequency : mBuffer->format.sampleRate;
}

void Voice::read(std::size_t offset, std::uint8_t* out, std::size_t bytes) const {
  std::lock_guard lock(Mixer::instance().mMutex);
  const auto& data = mBuffer->bytes;
  // Also keeps the subtraction below from wrapping round when the offset is past the end.
  if (offset >= data.size()) return;
  std::memcpy(out, data.data() + offset, std::min(bytes, data.size() - offset));
}

void Voice::write(std::size_t offset, const std::uint8_t* in, std::size_t bytes) {
  std::lock_guard lock(Mixer::instance().mMutex);
  auto& data = mBuffer->bytes;
  if (offset >= data.size()) return;
  std::memcpy(data.data() + offset, in, std::min(bytes, data.size() - offset));
}

// Emptying the chunk and zeroing the position makes the next mix refill with no carried frame.
// Voices without a source are left untouched.
void Voice::dropSourceData() {
  std::lock_guard lock(Mixer::instance().mMutex);
  if (!mSource) return;
  mBuffer->bytes.clear();
  mPosition = 0;
}

// Pan only attenuates the side it moves away from: pan 1000 leaves the right at the base level and
// cuts the left by 10 dB, to about 0.316 of it.
void Voice::updateGains() {
  const float base = gainFromHundredthsDb(mVolume);
  mGainLeft = base * (mPan > 0 ? gainFromHundredthsDb(-mPan) : 1.0f);
  mGainRight = base * (mPan < 0 ? gainFromHundredthsDb(mPan) : 1.0f);
}

void Voice::updateStep() {
  const std::uint64_t rate = mFrequency ? mFrequency : mBuffer->format.sampleRate;
  // Input frames per output frame: 22050 Hz gives exactly half a unit, and 44100 Hz gives
  // kUnitStep, which allows the straight copy.
  mStep = (rate << 32) / kOutputRate;
}

// ---- Mixer ----

Mixer& Mixer::instance() {
  // Never destroyed: the audio thread may still pull while the process exits.
  static Mixer* mixer = new Mixer;
  return *mixer;
}

// Holds the lock for the whole pass, so a voice cannot change or vanish midway. The output is
// fully written even when nothing plays, giving silence.
void Mixer::mix(std::int16_t* out, std::size_t frames) {
  std::lock_guard lock(mMutex);
  mAccumulator.assign(frames * kOutputChannels, 0.0f);
  for (Voice* voice : mVoices) {
    if (voice->mPlaying) mixVoice(*voice, mAccumulator.data(), frames);
  }
  for (std::size_t i = 0; i < frames * kOutputChannels; ++i) {
    // Clamping only after all voices are summed lets loud voices cancel out, and it must precede
    // the narrowing to 16 bits.
    const float s = std::clamp(mAccumulator[i], -32768.0f, 32767.0f);
    out[i] = static_cast<std::int16_t>(std::lrint(s));
  }
}

// Keeps the last frame (already heard, or needed to interpolate) in front of the next chunk.
bool Mixer::refillFromSource(Voice& voice) {
  PcmBuffer& buffer = *voice.mBuffer;
  const std::size_t block = static_cast<std::size_t>(buffer.format.blockAlign());
  const std::size_t frames = buffer.bytes.size() / block;
  std::size_t carry = 0;
  if (frames > 0) {
    std::memmove(buffer.bytes.data(), buffer.bytes.data() + (frames - 1) * block, block);
    // Renumbers the position for the shifted data: with 4096 frames held, 4095.5 becomes 0.5 and
    // 4096 becomes 1, the first newly read frame. Callers refill only at or past the last frame,
    // so this cannot underflow.
    voice.mPosition -= static_cast<std::uint64_t>(frames - 1) << 32;
    carry = 1;
  }
  buffer.bytes.resize(kSourceChunkFrames * block);
  std::size_t got =
      voice.mSource->read(buffer.bytes.data() + carry * block, kSourceChunkFrames - carry);
  // Caps a source that reports more than it was asked for, keeping the resize within the chunk.
  got = std::min(got, kSourceChunkFrames - carry);
  buffer.bytes.resize((carry + got) * block);
  return got > 0;
}

void Mixer::mixVoice(Voice& voice, float* acc, std::size_t frames) {
  PcmBuffer& buffer = *voice.mBuffer;
  const Kernels& kernels = kernelsFor(buffer.format);
  const std::size_t block = static_cast<std::size_t>(buffer.format.blockAlign());
  // A muted voice skips the kernels but still advances, so its cursor and end stay on time.
  const bool silent = voice.mGainLeft == 0.0f && voice.mGainRight == 0.0f;
  const float gainLeft = voice.mGainLeft;
  const float gainRight = voice.mGainRight;
  const std::uint64_t step = voice.mStep;

  std::size_t done = 0;
  while (done < frames && voice.mPlaying) {
    const std::size_t count = buffer.bytes.size() / block;
    const std::uint64_t position = voice.mPosition;
    const std::size_t index = static_cast<std::size_t>(position >> 32);
    const bool exact = step == kUnitStep && (position & kFractionMask) == 0;

    if (voice.mSource) {
      // A straight copy needs just the current frame, interpolation also the next. After a refill
      // the loop checks again, since a large step may have passed several frames.
      if (exact ? index >= count : index + 1 >= count) {
        if (!refillFromSource(voice)) voice.mPlaying = false;
        continue;
      }
    } else if (index >= count) {
      if (!voice.mLooping || count == 0) {
        voice.mPlaying = false;
        voice.mPosition = 0;
        break;
      }
      // Keeps the overshoot so that loops do not drift: with 100 frames, 100.25 becomes 0.25. The
      // modulo covers steps longer than the buffer.
      voice.mPosition =
          (static_cast<std::uint64_t>(index % count) << 32) | (position & kFractionMask);
      continue;
    }

    const std::uint8_t* data = buffer.bytes.data();
    float* out = acc + done * kOutputChannels;
    std::size_t mixed;
    if (exact) {
      mixed = std::min(frames - done, count - index);
      if (!silent) kernels.exact(data, index, mixed, gainLeft, gainRight, out);
      voice.mPosition = position + (static_cast<std::uint64_t>(mixed) << 32);
    } else if (index + 1 < count) {
      // Counts, rounding up, the steps that start before the last frame. With 4 frames, position
      // 1.5 and step 0.5 that is 3 (1.5, 2.0, 2.5), so index + 1 stays in range.
      const std::uint64_t limit = static_cast<std::uint64_t>(count - 1) << 32;
      mixed = static_cast<std::size_t>(
          std::min<std::uint64_t>(frames - done, (limit - position + step - 1) / step));
      if (!silent) kernels.interpolated(data, position, step, mixed, gainLeft, gainRight, out);
      voice.mPosition = position + mixed * step;
    } else {
      // The last frame of memory: it leads into the first frame when looping.
      mixed = 1;
      const float f = static_cast<float>(static_cast<std::uint32_t>(position)) * kFractionScale;
      // Without looping the last frame is paired with itself, which holds its level. Source voices
      // do not get here, as they refill first.
      if (!silent)
        kernels.pair(data, index, voice.mLooping ? 0 : index, f, gainLeft, gainRight, out);
      voice.mPosition = position + step;
    }
    done += mixed;
  }
}

}  // namespace platform::dsound
