// The sound tool: synthesises the sound effects of a recipe, has espeak-ng speak the lines of a
// voice, or encodes a WAV file, always to Ogg Vorbis at 22050 Hz mono.
// Usage: vantorel_sound synth <recipe> <output folder> [stamp]
//        vantorel_sound voices <lines> <output folder> [stamp]
//        vantorel_sound encode <in.wav> <out.ogg>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/art/RecipeReader.h"
#include "tools/sound/AudioKit.h"

namespace {

using art::number;
using art::RecipeLine;
using art::word;

constexpr double kAttack = 0.005;
constexpr float kPeak = 0.85f;

// A fixed noise source, so every build writes the same bytes.
class Noise {
 public:
  float next() {
    mState = mState * 1664525u + 1013904223u;
    return static_cast<float>(mState >> 8) / 8388608.0f - 1.0f;
  }

 private:
  std::uint32_t mState = 0x2545f491u;
};

// One layer: "<wave> <from Hz> <to Hz> <start s> <length s> <level> [decay]": the pitch glides
// exponentially; the level rises over 5 ms and then falls by exp(-decay * t / length) (decay 4
// unless given; 0 holds it, with a short fade at the end). For noise the two frequencies are
// the low-pass filter's cutoff.
void addLayer(std::vector<float>& out, const RecipeLine& l, Noise& noise) {
  const std::string& wave = word(l, 0);
  const double f0 = number(l, 1), f1 = number(l, 2), start = number(l, 3), length = number(l, 4);
  const double level = number(l, 5);
  const double decay = l.words.size() > 6 ? number(l, 6) : 4.0;
  if (f0 <= 0 || f1 <= 0 || length <= 0 || start < 0) throw std::runtime_error("bad layer");
  const std::size_t first = static_cast<std::size_t>(start * audio::kRate);
  const std::size_t count = static_cast<std::size_t>(length * audio::kRate);
  if (out.size() < first + count) out.resize(first + count);
  double phase = 0, low = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / audio::kRate;
    const double f = f0 * std::pow(f1 / f0, t / length);
    phase += f / audio::kRate;
    phase -= std::floor(phase);
    double v = 0;
    if (wave == "sine") {
      v = std::sin(2 * M_PI * phase);
    } else if (wave == "square") {
      v = phase < 0.5 ? 0.6 : -0.6;
    } else if (wave == "tri") {
      v = 4 * std::abs(phase - 0.5) - 1;
    } else if (wave == "saw") {
      v = 0.7 * (2 * phase - 1);
    } else if (wave == "noise") {
      const double a = 1 - std::exp(-2 * M_PI * f / audio::kRate);
      low += a * (noise.next() - low);
      v = low * 1.5;
    } else {
      throw std::runtime_error("unknown wave " + wave);
    }
    double env = t < kAttack ? t / kAttack : 1.0;
    if (decay > 0) {
      env *= std::exp(-decay * t / length);
    } else if (length - t < 0.02) {
      env *= (length - t) / 0.02;
    }
    out[first + i] += static_cast<float>(v * env * level);
  }
}

void normalise(std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  if (peak > 0) {
    for (float& s : samples) s *= kPeak / peak;
  }
}

// "effect <file> ..." starts an effect; the layer lines below it add up.
void synth(const std::string& recipe, const std::string& folder) {
  Noise noise;
  std::string file;
  std::vector<float> samples;
  auto flush = [&] {
    if (file.empty()) return;
    if (samples.empty()) throw std::runtime_error(file + " has no layers");
    normalise(samples);
    audio::writeOgg(samples, folder + "/" + file);
    samples.clear();
  };
  for (const RecipeLine& l : art::readRecipe(recipe)) {
    try {
      if (l.words[0] == "effect") {
        flush();
        file = word(l, 1);
      } else {
        if (file.empty()) throw std::runtime_error("layer before an effect");
        addLayer(samples, l, noise);
      }
    } catch (const std::exception& e) {
      throw std::runtime_error("line " + std::to_string(l.number) + ": " + e.what());
    }
  }
  flush();
}

// "voice <espeak voice> <pitch> <words per minute>", "folder <path>", then "<name> <text>".
void voices(const std::string& lines, const std::string& folder) {
  std::string voice = "en", pitch = "50", speed = "160", sub;
  for (const RecipeLine& l : art::readRecipe(lines)) {
    try {
      if (l.words[0] == "voice") {
        voice = word(l, 1);
        pitch = std::to_string(static_cast<int>(number(l, 2)));
        speed = std::to_string(static_cast<int>(number(l, 3)));
      } else if (l.words[0] == "folder") {
        sub = word(l, 1);
      } else {
        const std::string out = folder + "/" + sub + "/" + word(l, 0) + ".ogg";
        std::filesystem::create_directories(folder + "/" + sub);
        const std::string wav = audio::scratchFile(".wav");
        audio::runProgram(
            {"espeak-ng", "-v", voice, "-p", pitch, "-s", speed, "-w", wav, word(l, 1)});
        std::vector<float> samples = audio::readWav(wav);
        std::filesystem::remove(wav);
        normalise(samples);
        audio::writeOgg(samples, out);
      }
    } catch (const std::exception& e) {
      throw std::runtime_error("line " + std::to_string(l.number) + ": " + e.what());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  if (argc < 4) {
    std::cerr << "usage: vantorel_sound synth|voices <recipe> <output folder> [stamp]\n"
                 "       vantorel_sound encode <in.wav> <out.ogg>\n";
    return 2;
  }
  try {
    if (args[1] == "synth") {
      synth(args[2], args[3]);
    } else if (args[1] == "voices") {
      voices(args[2], args[3]);
    } else if (args[1] == "encode") {
      audio::writeOgg(audio::readWav(args[2]), args[3]);
    } else {
      throw std::runtime_error("unknown mode " + args[1]);
    }
    if (argc > 4 && args[1] != "encode") std::ofstream(args[4]) << "done\n";
  } catch (const std::exception& e) {
    std::cerr << args[2] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
