/*
 * Builds sound data in memory for the tests and reads back what the engine plays. Samples are
 * interleaved 16-bit values, which can be packed as bytes into a WAV or encoded to Ogg Vorbis; the
 * decoder turns Vorbis back into samples through callbacks that read a string like a file. The
 * test fixture switches the engine to the virtual output, pulls mixed frames from it on demand,
 * and puts the shared sound state back afterwards.
 */
#include "tests/support/sound/SoundFixtures.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "engine/sound/KSound.h"
#include "platform/dsound/AudioOutput.h"

namespace soundtest {
namespace {

// Keeps only the low 16 bits, low byte first: 44100 (0xAC44) becomes 44 AC.
void putLe16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void putLe32(std::string& out, std::uint32_t v) {
  putLe16(out, v & 0xFFFF);
  putLe16(out, v >> 16);
}

// Without flush, libogg hands out a page only once enough data has gathered; with flush, it also
// gives up a part-filled one. The page points into the stream's own buffers, so it is copied
// before the next call.
void appendPages(ogg_stream_state& stream, std::string& out, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    out.append(reinterpret_cast<const char*>(page.header), page.header_len);
    out.append(reinterpret_cast<const char*>(page.body), page.body_len);
  }
}

struct Memory {
  const std::string* bytes;
  std::size_t position = 0;
};

// The position never passes the end, as seekMemory refuses such targets, so the subtraction cannot
// wrap. At the end it returns 0, which reads as end of file.
std::size_t readMemory(void* out, std::size_t size, std::size_t count, void* source) {
  auto* m = static_cast<Memory*>(source);
  const std::size_t n = std::min(size * count, m->bytes->size() - m->position);
  std::memcpy(out, m->bytes->data() + m->position, n);
  m->position += n;
  return n;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(source);
  const auto size = static_cast<ogg_int64_t>(m->bytes->size());
  ogg_int64_t target = offset;
  if (whence == SEEK_CUR)
    target += static_cast<ogg_int64_t>(m->position);
  else if (whence == SEEK_END)
    target += size;
  // The end itself is a valid target: vorbisfile seeks there to learn the length.
  if (target < 0 || target > size) return -1;
  m->position = static_cast<std::size_t>(target);
  return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<Memory*>(source)->position); }

}  // namespace

std::string pcmBytes(const std::vector<std::int16_t>& samples) {
  std::string out(samples.size() * 2, '\0');
  std::memcpy(out.data(), samples.data(), out.size());
  return out;
}

// Every channel gets the same value; the amplitude must stay within 16 bits.
std::vector<std::int16_t> sine(int channels, int rate, int frames, double frequency,
                               double amplitude) {
  std::vector<std::int16_t> out;
  out.reserve(static_cast<std::size_t>(channels * frames));
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<std::int16_t>(
        std::lround(amplitude * std::sin(2.0 * M_PI * frequency * i / rate)));
    for (int c = 0; c < channels; ++c) out.push_back(v);
  }
  return out;
}

std::string waveFile(int channels, int bits, std::uint32_t rate, const std::string& pcm) {
  std::string out = "RIFF";
  // Counts everything after this field: "WAVE", the fmt header and body, the data header and the
  // samples. 88200 bytes of samples give 88236.
  putLe32(out, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + pcm.size()));
  out += "WAVEfmt ";
  putLe32(out, 16);
  putLe16(out, 1);
  putLe16(out, static_cast<std::uint32_t>(channels));
  putLe32(out, rate);
  // Bytes per frame: 2 channels of 16 bits give 4, and at 44100 Hz 176400 bytes per second.
  const std::uint32_t align = static_cast<std::uint32_t>(channels * bits / 8);
  putLe32(out, align * rate);
  putLe16(out, align);
  putLe16(out, static_cast<std::uint32_t>(bits));
  out += "data";
  putLe32(out, static_cast<std::uint32_t>(pcm.size()));
  return out + pcm;
}

std::string vorbisFile(int channels, int rate, const std::vector<std::int16_t>& samples) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.2f) != 0)
    throw std::runtime_error("vorbis encoder refused the format");
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1234);

  std::string out;
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Vorbis requires audio to begin on a fresh page, so the three headers are flushed out first.
  appendPages(stream, out, true);

  // Takes every block the encoder can complete from the input so far; the rest waits for more
  // samples.
  auto drain = [&] {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        appendPages(stream, out, false);
      }
    }
  };
  // An incomplete last frame is dropped: 5 stereo samples make 2 frames.
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  constexpr std::size_t kChunk = 4096;
  for (std::size_t first = 0; first < frames; first += kChunk) {
    const std::size_t n = std::min(kChunk, frames - first);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    // The encoder wants one float array per channel, so samples are separated and scaled; -32768
    // becomes -1.0.
    for (std::size_t i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c)
        buffer[c][i] = samples[(first + i) * channels + c] / 32768.0f;
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    drain();
  }
  // Zero frames mark the end of input, which lets the encoder release its last blocks.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  appendPages(stream, out, true);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::vector<std::int16_t> decodeVorbis(const std::string& file) {
  Memory memory{&file};
  // No close callback, since the caller owns the string.
  ov_callbacks callbacks{&readMemory, &seekMemory, nullptr, &tellMemory};
  OggVorbis_File vf;
  if (ov_open_callbacks(&memory, &vf, nullptr, 0, callbacks) != 0)
    throw std::runtime_error("not a vorbis file");
  std::vector<std::int16_t> out;
  char block[4096];
  int section = 0;
  long got;
  // Asks for little-endian, 16-bit, signed samples. The result counts bytes, hence the halving;
  // zero or an error ends the loop.
  while ((got = ov_read(&vf, block, sizeof(block), 0, 2, 1, &section)) > 0) {
    const std::size_t old = out.size();
    out.resize(old + static_cast<std::size_t>(got) / 2);
    std::memcpy(out.data() + old, block, static_cast<std::size_t>(got));
  }
  ov_clear(&vf);
  return out;
}

void SoundTest::SetUp() { platform::dsound::setOutputKind(platform::dsound::OutputKind::Virtual); }

// These settings are global to the process, so they are reset to keep them from reaching the next
// test.
void SoundTest::TearDown() {
  KSound::resumeAll();
  KSound::setGlobalVolumes(100, 100);
  KSound::shutdown();
  platform::dsound::loseBuffersOnNextPlays(0);
}

std::vector<std::int16_t> SoundTest::pull(std::size_t frames) {
  std::vector<std::int16_t> out(frames * 2);
  platform::dsound::pullFrames(out.data(), frames);
  return out;
}

// Refills the streams after each step, so that long sounds keep getting data: 5000 frames are
// pulled as 2048, 2048 and 904.
std::vector<std::int16_t> SoundTest::pullStreaming(std::size_t frames) {
  constexpr std::size_t kStep = 2048;
  std::vector<std::int16_t> out;
  out.reserve(frames * 2);
  for (std::size_t done = 0; done < frames;) {
    const std::size_t n = std::min(kStep, frames - done);
    const auto part = pull(n);
    out.insert(out.end(), part.begin(), part.end());
    KSound::refillStreams();
    done += n;
  }
  return out;
}

}  // namespace soundtest
