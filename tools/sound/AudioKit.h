// Shared audio kit of the sound and music tools: WAV reading, Ogg Vorbis writing and running
// the outside speech and synthesis programs.
#pragma once

#include <string>
#include <vector>

namespace audio {

// Every sound of the tree is 22050 Hz mono.
constexpr int kRate = 22050;

// Reads a 16-bit PCM WAV file as mono samples at kRate (channels averaged, other rates
// resampled linearly); throws std::runtime_error on anything else.
std::vector<float> readWav(const std::string& path);

// Writes mono samples at kRate as Ogg Vorbis (quality 0..1). The stream serial number is fixed
// so the same samples always give the same bytes.
void writeOgg(const std::vector<float>& samples, const std::string& path, float quality = 0.3f);

// A file name for a scratch file of this process outside the data tree (the voice scan would
// take a stray file there for a line).
std::string scratchFile(const std::string& suffix);

// Runs a program with the arguments as given (no shell) and waits; throws unless it exits 0.
void runProgram(const std::vector<std::string>& argv);

}  // namespace audio
