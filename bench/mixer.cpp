// Cost of the software mixer: 32 looping voices in mixed formats (8 and 16 bits, mono and stereo,
// several rates) mixed for one second of output in device-sized periods. The counter
// "fraction_of_real_time" is the mixing time per second of sound, printed as a time: 2.4ms means
// 0.24% of real time (the goal is below 1%, 10ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/dsound/AudioOutput.h"
#include "platform/dsound/DSound.h"

namespace {

constexpr int kVoices = 32;
constexpr std::size_t kPeriodFrames = 1024;
constexpr std::size_t kSecondFrames = 44100;

struct VoiceFormat {
  int channels;
  int bits;
  DWORD rate;
};

IDirectSoundBuffer* makeVoice(IDirectSound* device, const VoiceFormat& f, int index) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(f.channels);
  format.nSamplesPerSec = f.rate;
  format.wBitsPerSample = static_cast<WORD>(f.bits);
  format.nBlockAlign = static_cast<WORD>(f.channels * f.bits / 8);
  format.nAvgBytesPerSec = format.nBlockAlign * f.rate;
  // Half a second of a tone, so that voices wrap while mixing.
  const DWORD bytes = format.nAvgBytesPerSec / 2;
  DSBUFFERDESC desc{sizeof(DSBUFFERDESC),
                    DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_GETCURRENTPOSITION2, bytes, 0,
                    &format};
  IDirectSoundBuffer* buffer = nullptr;
  if (device->CreateSoundBuffer(&desc, &buffer, nullptr) != DS_OK) return nullptr;
  void* data = nullptr;
  DWORD length = 0;
  buffer->Lock(0, 0, &data, &length, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
  const DWORD samples = length / (f.bits / 8);
  for (DWORD i = 0; i < samples; ++i) {
    const double v = std::sin(0.01 * (index + 1) * i);
    if (f.bits == 16)
      static_cast<std::int16_t*>(data)[i] = static_cast<std::int16_t>(3000 * v);
    else
      static_cast<std::uint8_t*>(data)[i] = static_cast<std::uint8_t>(128 + 12 * v);
  }
  buffer->Unlock(data, length, nullptr, 0);
  buffer->SetVolume(-100 * (index % 8));
  buffer->SetPan(-4000 + 250 * index);
  buffer->Play(0, 0, DSBPLAY_LOOPING);
  return buffer;
}

void BM_MixOneSecondOf32Voices(benchmark::State& state) {
  platform::dsound::setOutputKind(platform::dsound::OutputKind::Virtual);
  IDirectSound* device = nullptr;
  if (DirectSoundCreate(nullptr, &device, nullptr) != DS_OK) {
    state.SkipWithError("no output");
    return;
  }
  const VoiceFormat formats[] = {{2, 16, 44100}, {1, 16, 22050}, {1, 8, 11025},  {2, 8, 22050},
                                 {2, 16, 48000}, {1, 16, 44100}, {2, 16, 32000}, {1, 8, 8000}};
  std::vector<IDirectSoundBuffer*> voices;
  for (int i = 0; i < kVoices; ++i) voices.push_back(makeVoice(device, formats[i % 8], i));

  std::vector<std::int16_t> out(kPeriodFrames * 2);
  for (auto _ : state) {
    for (std::size_t done = 0; done < kSecondFrames; done += kPeriodFrames) {
      platform::dsound::pullFrames(out.data(), std::min(kPeriodFrames, kSecondFrames - done));
      benchmark::DoNotOptimize(out.data());
    }
  }
  // Seconds of mixing per second of sound.
  state.counters["fraction_of_real_time"] = benchmark::Counter(
      1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

  for (IDirectSoundBuffer* v : voices) {
    if (v) v->Release();
  }
  device->Release();
}
BENCHMARK(BM_MixOneSecondOf32Voices)->Unit(benchmark::kMillisecond);

}  // namespace
