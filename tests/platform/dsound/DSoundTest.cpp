#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/dsound/AudioOutput.h"
#include "platform/dsound/DSound.h"

namespace {

using platform::dsound::OutputKind;

// Includes the three control flags, without which the volume, pan and frequency calls are refused.
constexpr DWORD kVoiceFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS |
                              DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY |
                              DSBCAPS_LOCSOFTWARE;

// Derives the dependent fields: stereo at 16 bits and 44100 Hz gives a block of 4 bytes and 176400
// bytes per second. Nothing is checked here, so the creation test can also build formats that must
// be refused.
WAVEFORMATEX pcmFormat(int channels, int bits, DWORD rate) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = static_cast<WORD>(channels);
  f.nSamplesPerSec = rate;
  f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  // Uses the block size set just above, so the order of the two lines matters.
  f.nAvgBytesPerSec = f.nBlockAlign * rate;
  f.wBitsPerSample = static_cast<WORD>(bits);
  f.cbSize = 0;
  return f;
}

// Gives the samples as raw bytes, two per sample in the machine's own order, because buffers are
// sized and written in bytes.
std::vector<std::uint8_t> pcm16(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> bytes(samples.size() * 2);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

class DSound : public testing::Test {
 protected:
  void SetUp() override {
    // The kind has to be chosen before DirectSoundCreate, which fails when there is no output.
    platform::dsound::setOutputKind(OutputKind::Virtual);
    ASSERT_EQ(DirectSoundCreate(nullptr, &mDevice, nullptr), DS_OK);
    ASSERT_EQ(mDevice->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
  }
  void TearDown() override {
    // Buffers are released before the device that made them.
    for (IDirectSoundBuffer* b : mBuffers) b->Release();
    mDevice->Release();
    // Drops losses that were asked for but not used, so they cannot hit a Play in a later test.
    platform::dsound::loseBuffersOnNextPlays(0);
  }

  // Makes a buffer exactly as long as the samples and fills it. The fixture keeps the reference
  // and releases it in TearDown, so a test must not release the result itself. The result is null
  // when creation fails.
  IDirectSoundBuffer* make(int channels, int bits, DWORD rate, const std::vector<std::uint8_t>& pcm,
                           DWORD flags = kVoiceFlags) {
    WAVEFORMATEX format = pcmFormat(channels, bits, rate);
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), flags, static_cast<DWORD>(pcm.size()), 0, &format};
    IDirectSoundBuffer* buffer = nullptr;
    EXPECT_EQ(mDevice->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    if (!buffer) return nullptr;
    mBuffers.push_back(buffer);
    write(buffer, pcm);
    return buffer;
  }

  // Overwrites the whole buffer, so the samples must match its length exactly. A failed check here
  // ends only this helper, and the calling test goes on.
  static void write(IDirectSoundBuffer* buffer, const std::vector<std::uint8_t>& pcm) {
    void* p = nullptr;
    DWORD n = 0;
    // With DSBLOCK_ENTIREBUFFER the offset and size are not used, so both can be 0.
    ASSERT_EQ(buffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    ASSERT_EQ(n, pcm.size());
    std::memcpy(p, pcm.data(), n);
    ASSERT_EQ(buffer->Unlock(p, n, nullptr, 0), DS_OK);
  }

  // Mixes the next frames and moves the playing voices on by the same time. The result alternates
  // left and right: frame i is at 2 * i and 2 * i + 1.
  static std::vector<std::int16_t> pull(std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    platform::dsound::pullFrames(out.data(), frames);
    return out;
  }

  // The play cursor counts bytes, not frames, so tests multiply frames by the block size.
  static DWORD playCursor(IDirectSoundBuffer* b) {
    DWORD play = 0, write = 0;
    EXPECT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
    return play;
  }

  static DWORD status(IDirectSoundBuffer* b) {
    DWORD s = 0;
    EXPECT_EQ(b->GetStatus(&s), DS_OK);
    return s;
  }

  IDirectSound* mDevice = nullptr;
  std::vector<IDirectSoundBuffer*> mBuffers;
};

// The buffer has the output's rate and plays at full volume, so neither resampling nor gain may
// change a sample. The mono voice must appear equally on both sides.
TEST_F(DSound, SineAtFullVolumeComesOutUnchangedOnBothChannels) {
  constexpr int kFrames = 4410;
  std::vector<std::int16_t> sine(kFrames);
  for (int i = 0; i < kFrames; ++i)
    sine[i] =
        static_cast<std::int16_t>(std::lround(20000.0 * std::sin(2 * M_PI * 440.0 * i / 44100)));
  IDirectSoundBuffer* b = make(1, 16, 44100, pcm16(sine));
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);

  const auto out = pull(kFrames);
  int peak = 0;
  for (int i = 0; i < kFrames; ++i) {
    ASSERT_EQ(out[2 * i], sine[i]) << i;
    ASSERT_EQ(out[2 * i + 1], sine[i]) << i;
    peak = std::max(peak, std::abs(static_cast<int>(out[2 * i])));
  }
  // Guards against a comparison of silence with silence; the sine is built with a peak of 20000.
  EXPECT_GE(peak, 19990);
}

TEST_F(DSound, VolumeAndPanAttenuateInHundredthsOfADecibel) {
  const std::vector<std::int16_t> level(64, 10000);
  IDirectSoundBuffer* b = make(1, 16, 44100, pcm16(level));
  struct Case {
    LONG volume, pan;
    int left, right;
  };
  // The gain is 10 to the power of hundredths / 2000: -600 gives 0.5012, so 10000 becomes 5012,
  // and -2000 gives 0.1. A positive pan lowers the left side and leaves the right at full level,
  // as the last case shows.
  const Case cases[] = {
      {0, 0, 10000, 10000},       {-600, 0, 5012, 5012},  // -6 dB is about half
      {-2000, 0, 1000, 1000},     {-10000, 0, 0, 0},     {0, DSBPAN_RIGHT, 0, 10000},
      {0, DSBPAN_LEFT, 10000, 0}, {0, 600, 5012, 10000},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
    ASSERT_EQ(b->SetPan(c.pan), DS_OK);
    // Puts the cursor back to the start, since the previous case has moved it on by 8 frames.
    ASSERT_EQ(b->SetCurrentPosition(0), DS_OK);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    const auto out = pull(8);
    EXPECT_NEAR(out[0], c.left, 1) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[1], c.right, 1) << c.volume << " " << c.pan;
    // Starts at 1, a value no case sets, so a getter that wrote nothing would be noticed.
    LONG v = 1, p = 1;
    EXPECT_EQ(b->GetVolume(&v), DS_OK);
    EXPECT_EQ(b->GetPan(&p), DS_OK);
    EXPECT_EQ(v, c.volume);
    EXPECT_EQ(p, c.pan);
  }
  // Volume runs from -10000 to 0 and pan up to 10000, so these values lie one step outside.
  EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetPan(10001), DSERR_INVALIDPARAM);
}

TEST_F(DSound, VoicesAddAndClipInsteadOfWrapping) {
  IDirectSoundBuffer* a = make(1, 16, 44100, pcm16(std::vector<std::int16_t>(32, 30000)));
  // 64 samples are 32 stereo frames, as long as the mono voices.
  IDirectSoundBuffer* b = make(2, 16, 44100, pcm16(std::vector<std::int16_t>(64, 10000)));
  IDirectSoundBuffer* c = make(1, 16, 44100, pcm16(std::vector<std::int16_t>(32, -30000)));
  a->Play(0, 0, 0);
  b->Play(0, 0, 0);
  auto out = pull(4);
  // The sum is 40000 and is held at 32767; wrapping in 16 bits would give -25536 instead.
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], 32767);

  // The loud voices must be silent for the negative check, or they would cancel the two voices at
  // -30000. Those add up to -60000, held at -32768.
  a->Stop();
  b->Stop();
  c->Play(0, 0, 0);
  IDirectSoundBuffer* d = make(1, 16, 44100, pcm16(std::vector<std::int16_t>(32, -30000)));
  d->Play(0, 0, 0);
  out = pull(4);
  EXPECT_EQ(out[0], -32768);
  EXPECT_EQ(out[1], -32768);
}

TEST_F(DSound, EightBitAndOtherRatesAreConverted) {
  // 8-bit PCM is unsigned around 128; 22050 Hz voices advance half a frame per output frame.
  const std::vector<std::uint8_t> ramp = {128, 160, 192, 224, 255};
  IDirectSoundBuffer* b = make(1, 8, 22050, ramp);
  b->Play(0, 0, 0);
  const auto out = pull(12);
  // A byte v becomes (v - 128) * 256, so 160 gives 8192. The odd entries lie halfway between
  // neighbours: 28544 is the mean of 24576 and 32512. After the last sample there is nothing to
  // blend with, so it is held for one more frame before silence.
  const int expected[] = {0, 4096, 8192, 12288, 16384, 20480, 24576, 28544, 32512, 32512, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(out[2 * i], expected[i]) << i;
  // One-shot: the voice has stopped at its end.
  EXPECT_EQ(status(b) & DSBSTATUS_PLAYING, 0u);

  // A stereo 11025 Hz voice: the cursor advances a quarter frame per output frame.
  IDirectSoundBuffer* s = make(2, 16, 11025, pcm16(std::vector<std::int16_t>(2000, 0)));
  s->Play(0, 0, DSBPLAY_LOOPING);
  pull(400);
  // 400 output frames at a quarter step are 100 source frames of 4 bytes.
  EXPECT_EQ(playCursor(s), 100u * 4);

  ASSERT_EQ(s->SetFrequency(22050), DS_OK);
  pull(400);
  // The new rate applies from the current position: 400 frames at a half step add 200 to the 100
  // already played.
  EXPECT_EQ(playCursor(s), 300u * 4);
  DWORD rate = 0;
  EXPECT_EQ(s->GetFrequency(&rate), DS_OK);
  EXPECT_EQ(rate, 22050u);
  // 50 Hz is below the accepted range, as it is when a buffer is created.
  EXPECT_EQ(s->SetFrequency(50), DSERR_INVALIDPARAM);
}

TEST_F(DSound, LoopingWrapsAndOneShotStops) {
  std::vector<std::int16_t> samples(10);
  // No sample is 0, so the silence after the end of a one-shot voice cannot be mistaken for data.
  for (int i = 0; i < 10; ++i) samples[i] = static_cast<std::int16_t>(100 * (i + 1));
  IDirectSoundBuffer* loop = make(1, 16, 44100, pcm16(samples));
  loop->Play(0, 0, DSBPLAY_LOOPING);
  EXPECT_EQ(status(loop), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  auto out = pull(25);
  for (int i = 0; i < 25; ++i) ASSERT_EQ(out[2 * i], samples[i % 10]) << i;
  // 25 frames go twice through the 10-frame buffer and end at frame 5, which is byte 10.
  EXPECT_EQ(playCursor(loop), 5u * 2);
  loop->Stop();
  EXPECT_EQ(status(loop), 0u);
  EXPECT_EQ(playCursor(loop), 5u * 2);  // Stop keeps the position

  IDirectSoundBuffer* once = make(1, 16, 44100, pcm16(samples));
  once->Play(0, 0, 0);
  EXPECT_EQ(status(once), DSBSTATUS_PLAYING);
  out = pull(25);
  for (int i = 0; i < 25; ++i) ASSERT_EQ(out[2 * i], i < 10 ? samples[i] : 0) << i;
  EXPECT_EQ(status(once), 0u);

  // The buffer holds 20 bytes, so 21 lies outside it, while 8 is the start of frame 4.
  EXPECT_EQ(once->SetCurrentPosition(21), DSERR_INVALIDPARAM);
  EXPECT_EQ(once->SetCurrentPosition(8), DS_OK);
  EXPECT_EQ(playCursor(once), 8u);
}

// A duplicate takes over the volume at the time it is made. After that its volume and cursor are
// its own, while the sample memory stays common to both.
TEST_F(DSound, DuplicatesShareMemoryButNotCursors) {
  IDirectSoundBuffer* original = make(1, 16, 44100, pcm16(std::vector<std::int16_t>(100, 0)));
  original->SetVolume(-300);
  IDirectSoundBuffer* copy = nullptr;
  ASSERT_EQ(mDevice->DuplicateSoundBuffer(original, &copy), DS_OK);
  // This buffer was not made through make(), so it has to be added by hand to be released in
  // TearDown.
  mBuffers.push_back(copy);
  LONG volume = 0;
  copy->GetVolume(&volume);
  EXPECT_EQ(volume, -300);

  write(original, pcm16(std::vector<std::int16_t>(100, 1234)));
  original->SetVolume(0);
  // The copy took over -300, which would lower the 1234 expected below.
  copy->SetVolume(0);
  copy->SetCurrentPosition(100);
  copy->Play(0, 0, 0);
  auto out = pull(10);
  EXPECT_EQ(out[0], 1234);  // the copy plays what was written through the original
  EXPECT_EQ(playCursor(original), 0u);
  // It started at byte 100 and played 10 frames of 2 bytes, ending at 120. The original was never
  // played and stays at 0.
  EXPECT_EQ(playCursor(copy), 120u);
}

TEST_F(DSound, LockAcrossTheEndReturnsTwoRegions) {
  IDirectSoundBuffer* b = make(1, 16, 44100, std::vector<std::uint8_t>(16, 0));
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  // Eight bytes from offset 12 of a 16-byte buffer cover bytes 12 to 15 and then 0 to 3, so each
  // region has 4 bytes.
  ASSERT_EQ(b->Lock(12, 8, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 4u);
  EXPECT_EQ(n2, 4u);
  ASSERT_NE(p2, nullptr);
  std::memset(p1, 0x11, n1);
  std::memset(p2, 0x22, n2);
  // Nothing reaches the buffer before Unlock; a second lock meanwhile is refused.
  void* q = nullptr;
  DWORD m = 0;
  EXPECT_EQ(b->Lock(0, 4, &q, &m, nullptr, nullptr, 0), DSERR_INVALIDCALL);
  ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);

  ASSERT_EQ(b->Lock(0, 0, &q, &m, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  const auto* bytes = static_cast<const std::uint8_t*>(q);
  EXPECT_EQ(bytes[0], 0x22);
  EXPECT_EQ(bytes[3], 0x22);
  // Byte 4 is the first one behind the wrapped region and must be untouched.
  EXPECT_EQ(bytes[4], 0);
  EXPECT_EQ(bytes[12], 0x11);
  EXPECT_EQ(bytes[15], 0x11);
  b->Unlock(q, m, nullptr, 0);

  // Offset 16 is already past the last byte, and 17 bytes are more than the buffer has.
  EXPECT_EQ(b->Lock(16, 4, &q, &m, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->Lock(0, 17, &q, &m, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(DSound, BuffersAreCheckedAtCreation) {
  struct Case {
    const char* what;
    WAVEFORMATEX format;
    DWORD bytes;
    HRESULT expected;
  };
  WAVEFORMATEX badAlign = pcmFormat(2, 16, 44100);
  // Two channels of 16 bits need a block of 4 bytes, so 2 contradicts the other fields.
  badAlign.nBlockAlign = 2;
  WAVEFORMATEX notPcm = pcmFormat(1, 16, 44100);
  notPcm.wFormatTag = 3;
  const Case cases[] = {
      {"mono 8", pcmFormat(1, 8, 8000), 100, DS_OK},
      {"empty", pcmFormat(1, 16, 44100), 0, DSERR_INVALIDPARAM},
      {"three channels", pcmFormat(3, 16, 44100), 600, DSERR_BADFORMAT},
      {"24 bits", pcmFormat(2, 24, 44100), 600, DSERR_BADFORMAT},
      {"rate 50", pcmFormat(1, 16, 50), 600, DSERR_BADFORMAT},
      {"block align", badAlign, 600, DSERR_BADFORMAT},
      {"not pcm", notPcm, 600, DSERR_BADFORMAT},
  };
  for (const Case& c : cases) {
    // Copied because the description takes a pointer to a format that is not const, while the
    // cases are const.
    WAVEFORMATEX format = c.format;
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), kVoiceFlags, c.bytes, 0, &format};
    IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(mDevice->CreateSoundBuffer(&desc, &b, nullptr), c.expected) << c.what;
    // A refused creation must also leave the pointer null.
    EXPECT_EQ(b != nullptr, c.expected == DS_OK) << c.what;
    // These buffers are not in the fixture's list, so they are released here.
    if (b) b->Release();
  }

  // The primary buffer takes the output format once the level allows it.
  DSBUFFERDESC primary{
      sizeof(DSBUFFERDESC),
      DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2, 0, 0,
      nullptr};
  IDirectSoundBuffer* p = nullptr;
  // A primary buffer is described with no size and no format; it gets its format through SetFormat
  // afterwards.
  ASSERT_EQ(mDevice->CreateSoundBuffer(&primary, &p, nullptr), DS_OK);
  WAVEFORMATEX out = pcmFormat(2, 16, 44100);
  EXPECT_EQ(p->SetFormat(&out), DS_OK);
  EXPECT_EQ(p->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(status(p) & DSBSTATUS_PLAYING, DSBSTATUS_PLAYING);
  p->Release();
}

// The buffer is made with the position flag alone. The values passed would otherwise be in range,
// so the refusals come from the missing flags.
TEST_F(DSound, ControlsNeedTheirCapabilityFlags) {
  IDirectSoundBuffer* b =
      make(1, 16, 44100, std::vector<std::uint8_t>(16, 0), DSBCAPS_GETCURRENTPOSITION2);
  LONG v = 0;
  EXPECT_EQ(b->SetVolume(-100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(b->GetVolume(&v), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(b->SetPan(100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(b->SetFrequency(22050), DSERR_CONTROLUNAVAIL);
}

TEST_F(DSound, InjectedLossLastsUntilRestore) {
  IDirectSoundBuffer* b = make(1, 16, 44100, pcm16(std::vector<std::int16_t>(100, 500)));
  IDirectSoundBuffer* other = make(1, 16, 44100, pcm16(std::vector<std::int16_t>(100, 500)));
  // One loss is armed for the next Play on whichever buffer comes first.
  platform::dsound::loseBuffersOnNextPlays(1);
  EXPECT_EQ(b->Play(0, 0, 0), DSERR_BUFFERLOST);
  EXPECT_EQ(status(b), DSBSTATUS_BUFFERLOST);
  // The armed loss is used up, yet this fails again, because the buffer itself stays lost until
  // Restore.
  EXPECT_EQ(b->Play(0, 0, 0), DSERR_BUFFERLOST);
  void* p = nullptr;
  DWORD n = 0;
  EXPECT_EQ(b->Lock(0, 4, &p, &n, nullptr, nullptr, 0), DSERR_BUFFERLOST);
  EXPECT_EQ(other->Play(0, 0, 0), DS_OK);  // only the next play was lost
  EXPECT_EQ(b->Restore(), DS_OK);
  EXPECT_EQ(b->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(status(b), DSBSTATUS_PLAYING);
}

TEST(DSoundOutput, NoOutputMeansNoDevice) {
  platform::dsound::setOutputKind(OutputKind::None);
  // A non-null start value, so the null below shows that the failed call cleared the pointer.
  IDirectSound* device = reinterpret_cast<IDirectSound*>(1);
  EXPECT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(device, nullptr);
  EXPECT_FALSE(platform::dsound::outputOpen());
  // The kind outlasts this test, so the virtual output is chosen again.
  platform::dsound::setOutputKind(OutputKind::Virtual);
}

// SDL's dummy driver (set by the test main) pulls the mixer from its own thread.
TEST(DSoundOutput, TheAudioDevicePullsTheMixer) {
  platform::dsound::setOutputKind(OutputKind::Device);
  IDirectSound* device = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
  EXPECT_TRUE(platform::dsound::outputOpen());
  WAVEFORMATEX format = pcmFormat(2, 16, 44100);
  // 4410 stereo frames of 4 bytes last a tenth of a second. The samples are not filled in, because
  // only the end of playback is checked.
  DSBUFFERDESC desc{sizeof(DSBUFFERDESC), kVoiceFlags, 4410 * 4, 0, &format};
  IDirectSoundBuffer* b = nullptr;
  ASSERT_EQ(device->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  // Starts as playing so that the loop is entered. It polls every 10 ms and gives up after 10
  // seconds, so a device that never pulls fails the check below instead of hanging.
  DWORD s = DSBSTATUS_PLAYING;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((s & DSBSTATUS_PLAYING) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    b->GetStatus(&s);
  }
  EXPECT_EQ(s & DSBSTATUS_PLAYING, 0u);  // a tenth of a second was played through
  b->Release();
  device->Release();
  // Checked after both releases and before the kind is changed, so it shows that the releases
  // closed the output.
  EXPECT_FALSE(platform::dsound::outputOpen());
  platform::dsound::setOutputKind(OutputKind::Virtual);
}

}  // namespace
