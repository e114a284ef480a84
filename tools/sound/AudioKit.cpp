/*
 * Turns WAV files into plain mono float samples and such samples into Ogg Vorbis, and starts
 * outside programs. Samples at kRate are the common form: the reader averages channels and
 * resamples to get there, and the writer takes its input to be in that form. The writer pushes
 * blocks through the Vorbis analysis, collects the packets into Ogg pages and renames a finished
 * temporary file into place. Failures come back as exceptions.
 */
#include "tools/sound/AudioKit.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace audio {
namespace {

constexpr int kSerial = 0x566f6c76;  // any fixed number
constexpr int kBlock = 1024;

// WAV numbers are little-endian and are put together byte by byte, so the host's byte order does
// not matter. The caller checks that the bytes are there.
std::uint32_t u32(const std::vector<unsigned char>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t u16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Without flush only pages that have filled up are written; with it the remaining packets are
// forced out as well.
void writePages(ogg_stream_state& os, std::ofstream& out, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  }
}

}  // namespace

std::vector<float> readWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(&b[8], "WAVE", 4) != 0) {
    throw std::runtime_error(path + " is no WAV file");
  }
  int channels = 0, rate = 0, bits = 0;
  std::size_t dataAt = 0, dataSize = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = u32(b, at + 4);
    const std::size_t body = at + 8;
    // A format chunk that is too short is passed over, which leaves bits at 0 and is caught by the
    // check after the loop.
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16 && body + 16 <= b.size()) {
      if (u16(b, body) != 1) throw std::runtime_error(path + " is not PCM");
      channels = u16(b, body + 2);
      rate = static_cast<int>(u32(b, body + 4));
      bits = u16(b, body + 14);
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      dataAt = body;
      // Streaming writers leave the size open; take what the file holds.
      dataSize = std::min<std::size_t>(size, b.size() - body);
    }
    // Chunks are padded to an even length: a size of 5 moves on by 6.
    at = body + size + (size & 1);
  }
  // Checked after the loop because the chunks may come in either order.
  if (bits != 16 || channels < 1 || rate <= 0 || dataAt == 0) {
    throw std::runtime_error(path + ": only 16-bit PCM is read");
  }
  // An incomplete last frame is dropped: 10 bytes of stereo give 2 frames.
  const std::size_t frames = dataSize / (2 * channels);
  std::vector<float> mono(frames);
  for (std::size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) {
      // The cast brings back the sign: 0xC000 becomes -16384, and so -0.5.
      sum += static_cast<std::int16_t>(u16(b, dataAt + (f * channels + c) * 2)) / 32768.0f;
    }
    mono[f] = sum / channels;
  }
  if (rate == kRate || mono.empty()) return mono;
  const double step = static_cast<double>(rate) / kRate;
  // From 44100 Hz the step is 2, so 1000 samples become 500.
  std::vector<float> out(static_cast<std::size_t>(mono.size() / step));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double at = i * step;
    const std::size_t k = static_cast<std::size_t>(at);
    const double frac = at - k;
    // The last sample has no neighbour and is blended with itself.
    const float next = k + 1 < mono.size() ? mono[k + 1] : mono[k];
    out[i] = static_cast<float>(mono[k] * (1 - frac) + next * frac);
  }
  return out;
}

void writeOgg(const std::vector<float>& samples, const std::string& path, float quality) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kRate, quality) != 0) {
    vorbis_info_clear(&vi);
    throw std::runtime_error("the Vorbis encoder refused its settings");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, kSerial);

  const std::filesystem::path target(path);
  // A bare file name has no folder to make, so the call is skipped for it.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
  const std::string temp = path + ".tmp";
  std::ofstream out(temp, std::ios::binary);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // Forces the three headers out, so that the audio starts on a page of its own as Ogg Vorbis
  // requires.
  writePages(os, out, true);

  for (std::size_t at = 0;; at += kBlock) {
    // 2500 samples go in as 1024, 1024 and 452, then a round of 0 marks the end. Empty input goes
    // straight to that last round.
    const std::size_t n =
        at < samples.size() ? std::min<std::size_t>(kBlock, samples.size() - at) : 0;
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (std::size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        writePages(os, out, false);
      }
    }
    // Leaves only after the encoder has been drained, or the last packets would be lost.
    if (n == 0) break;
  }
  writePages(os, out, true);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  out.close();
  // Tested after close, which may be the first to notice a failed write. The rename happens only
  // then, so a half-written file does not replace a good one.
  if (!out) throw std::runtime_error("cannot write " + path);
  std::filesystem::rename(temp, path);
}

// The name depends only on the process and the suffix, so two calls with the same suffix name the
// same file.
std::string scratchFile(const std::string& suffix) {
  return (std::filesystem::temp_directory_path() /
          ("vantorel_" + std::to_string(getpid()) + suffix))
      .string();
}

// The first entry is the program, looked up on the PATH, so the list must not be empty. The
// pointers borrow the caller's strings, which outlive the call.
void runProgram(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + argv[0]);
  }
  int status = 0;
  // A program ended by a signal counts as failed, just like one with a non-zero exit code.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(argv[0] + " failed");
  }
}

}  // namespace audio
