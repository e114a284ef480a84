// Sound files made by the tests: RIFF WAVE from PCM, Ogg Vorbis through libvorbisenc, and the
// decoder's own view of a Vorbis file to compare streamed sound with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TempDataHome.h"

namespace soundtest {

// Interleaved 16-bit samples as bytes.
std::string pcmBytes(const std::vector<std::int16_t>& samples);

// A 16-bit sine (amplitude, frequency), the same on every channel.
std::vector<std::int16_t> sine(int channels, int rate, int frames, double frequency,
                               double amplitude);

// A RIFF WAVE file: "fmt " then "data".
std::string waveFile(int channels, int bits, std::uint32_t rate, const std::string& pcm);

// An Ogg Vorbis file of interleaved 16-bit samples.
std::string vorbisFile(int channels, int rate, const std::vector<std::int16_t>& samples);

// Decodes a whole Vorbis file as the engine asks for it (16-bit little-endian signed).
std::vector<std::int16_t> decodeVorbis(const std::string& file);

// Every test starts the sound system on the virtual output and ends it again.
class SoundTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file into the test's folder and returns its path.
  std::string write(const std::string& name, const std::string& bytes) const {
    return mFolder.write(name, bytes);
  }
  // Pulls stereo frames from the virtual output.
  static std::vector<std::int16_t> pull(std::size_t frames);
  // Pulls in steps of a quarter half-buffer, with a refill pass after each step, as the sound
  // thread would have run.
  static std::vector<std::int16_t> pullStreaming(std::size_t frames);

  testsupport::TempFolder mFolder;
};

}  // namespace soundtest
