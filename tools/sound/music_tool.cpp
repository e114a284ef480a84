// The music tool: turns one of our scores into MIDI, has FluidSynth render it with a General
// MIDI sound font, and encodes the result to MP3 with lame (and to Ogg Vorbis on request).
// Usage: vantorel_music <score> <soundfont> <out.mp3> [--ogg <out.ogg>] [--midi <out.mid>]
//
// A score names its tempo, its length in bars, one chord a bar (repeated to the length) and
// the instruments (General MIDI programs) of up to five parts; the parts' patterns are 16 steps
// a bar. The melody is a two-bar motif of scale steps drawn from the score's seed and moved
// onto each bar's chord.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/art/RecipeReader.h"
#include "tools/sound/AudioKit.h"

namespace {

using art::number;
using art::RecipeLine;
using art::word;

constexpr int kTicksPerBeat = 480;
// A step is a sixteenth note of 120 ticks, which makes a bar 1920 ticks.
constexpr int kStepTicks = kTicksPerBeat / 4;
constexpr int kStepsPerBar = 16;
// Channels count from 0 here; this is channel 10 of General MIDI, the one kept for percussion.
constexpr int kDrumChannel = 9;

// The defaults stand for whatever the score leaves out. The three maps get their keys together
// from each part line, so a name found in one is in the others.
struct Score {
  double tempo = 110;
  int bars = 16;
  std::vector<std::string> chords{"C"};
  std::map<std::string, int> programs;  // part -> General MIDI program
  std::map<std::string, int> volumes;   // part -> 0..127
  std::map<std::string, std::string> patterns;
  std::uint32_t seed = 1;
};

// Ticks are counted from the start of the piece and become differences only when written. The
// order is -1 for channel set-up, 0 for note-offs and 1 for note-ons.
struct Event {
  int tick;
  int order;  // note-offs before note-ons at the same tick
  std::vector<std::uint8_t> bytes;
};

// "C", "F#m", "Bb7", "Am": root semitone from C and the chord's tones above the root.
std::vector<int> chordTones(const std::string& name, int& root) {
  static const std::map<char, int> kRoots = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                             {'G', 7}, {'A', 9}, {'B', 11}};
  if (name.empty() || !kRoots.count(name[0])) throw std::runtime_error("bad chord " + name);
  root = kRoots.at(name[0]);
  std::size_t i = 1;
  if (i < name.size() && name[i] == '#') root += 1, ++i;
  if (i < name.size() && name[i] == 'b') root -= 1, ++i;
  const std::string kind = name.substr(i);
  if (kind == "") return {0, 4, 7, 12};
  if (kind == "m") return {0, 3, 7, 12};
  if (kind == "7") return {0, 4, 7, 10};
  if (kind == "m7") return {0, 3, 7, 10};
  if (kind == "maj7") return {0, 4, 7, 11};
  if (kind == "sus") return {0, 5, 7, 12};
  throw std::runtime_error("bad chord " + name);
}

Score readScore(const std::string& path) {
  Score s;
  for (const RecipeLine& l : art::readRecipe(path)) {
    const std::string& k = l.words[0];
    if (k == "tempo") {
      s.tempo = number(l, 1);
    } else if (k == "bars") {
      s.bars = static_cast<int>(number(l, 1));
    } else if (k == "seed") {
      s.seed = static_cast<std::uint32_t>(number(l, 1));
    } else if (k == "chords") {
      // Replaces the default chord. A line without names leaves the list empty, and the check at
      // the end refuses it.
      s.chords.assign(l.words.begin() + 1, l.words.end());
    } else if (k == "part") {
      // part <name> <program> <volume> "<pattern>"
      const std::string& name = word(l, 1);
      s.programs[name] = static_cast<int>(number(l, 2));
      s.volumes[name] = static_cast<int>(number(l, 3));
      s.patterns[name] = word(l, 4);
      // The arranger reads steps 0 to 15 without checking, so the length is settled here.
      if (s.patterns[name].size() != kStepsPerBar) {
        throw std::runtime_error("line " + std::to_string(l.number) + ": patterns have 16 steps");
      }
    } else {
      throw std::runtime_error("line " + std::to_string(l.number) + ": unknown " + k);
    }
  }
  // An empty chord list would make the arranger divide by zero when it picks a bar's chord, and
  // the slowest tempo allowed still fits the three bytes MIDI has for it.
  if (s.tempo < 40 || s.tempo > 240 || s.bars < 1 || s.bars > 64 || s.chords.empty()) {
    throw std::runtime_error("tempo, bars or chords out of range");
  }
  return s;
}

class Writer {
 public:
  // Queues the start and the end as separate events, in no particular order, as write sorts them.
  // Velocity is held at 1 or more because a note-on with velocity 0 means note-off in MIDI.
  void note(int channel, int tick, int length, int pitch, int velocity) {
    pitch = std::clamp(pitch, 0, 127);
    mEvents.push_back({tick,
                       1,
                       {static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(pitch),
                        static_cast<std::uint8_t>(std::clamp(velocity, 1, 127))}});
    mEvents.push_back(
        {tick + length,
         0,
         {static_cast<std::uint8_t>(0x80 | channel), static_cast<std::uint8_t>(pitch), 0}});
  }
  void control(int channel, int program, int volume) {
    // On the drum channel the keys choose the instruments, so the part's program number is not
    // sent.
    if (channel != kDrumChannel) {
      mEvents.push_back(
          {0, -1, {static_cast<std::uint8_t>(0xC0 | channel), static_cast<std::uint8_t>(program)}});
    }
    // Controller 7 is the channel volume.
    mEvents.push_back({0,
                       -1,
                       {static_cast<std::uint8_t>(0xB0 | channel), 7,
                        static_cast<std::uint8_t>(std::clamp(volume, 0, 127))}});
  }
  void write(const std::string& path, double tempo, int endTick) {
    // At equal ticks the note-off must come first, or a drum hit that lasts a full step would cut
    // off the same drum struck on the next. The stable sort keeps equal events as they were added.
    std::stable_sort(mEvents.begin(), mEvents.end(), [](const Event& a, const Event& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<std::uint8_t> track;
    // MIDI stores the tempo as microseconds per beat in three bytes, highest first: 110 gives
    // 545454, or 08 52 AE.
    const auto usPerBeat = static_cast<std::uint32_t>(60000000.0 / tempo);
    track.insert(track.end(),
                 {0, 0xFF, 0x51, 3, static_cast<std::uint8_t>(usPerBeat >> 16),
                  static_cast<std::uint8_t>(usPerBeat >> 8), static_cast<std::uint8_t>(usPerBeat)});
    int last = 0;
    for (const Event& e : mEvents) {
      delta(track, e.tick - last);
      last = e.tick;
      track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    // Puts the end mark at the full length of the piece, so rests in the last bar still count.
    delta(track, std::max(0, endTick - last));
    track.insert(track.end(), {0xFF, 0x2F, 0});
    std::ofstream out(path, std::ios::binary);
    // Header data of 6 bytes: format 0, one track, and 480 ticks per beat split into 0x01 and
    // 0xE0.
    const std::uint8_t header[] = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, kTicksPerBeat >> 8, kTicksPerBeat & 0xFF};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    const std::uint32_t n = static_cast<std::uint32_t>(track.size());
    const std::uint8_t chunk[] = {'M',
                                  'T',
                                  'r',
                                  'k',
                                  static_cast<std::uint8_t>(n >> 24),
                                  static_cast<std::uint8_t>(n >> 16),
                                  static_cast<std::uint8_t>(n >> 8),
                                  static_cast<std::uint8_t>(n)};
    out.write(reinterpret_cast<const char*>(chunk), sizeof chunk);
    out.write(reinterpret_cast<const char*>(track.data()), track.size());
    if (!out) throw std::runtime_error("cannot write " + path);
  }

 private:
  // Writes a time difference as MIDI's variable-length number, 7 bits a byte, with the high bit
  // set on all but the last. The groups come out lowest first and are stored in reverse: 480
  // becomes 0x83 0x60. The value must not be negative.
  static void delta(std::vector<std::uint8_t>& out, int value) {
    std::uint8_t bytes[5];
    int n = 0;
    auto v = static_cast<std::uint32_t>(value);
    bytes[n++] = v & 0x7F;
    while (v >>= 7) bytes[n++] = static_cast<std::uint8_t>(0x80 | (v & 0x7F));
    while (n > 0) out.push_back(bytes[--n]);
  }
  std::vector<Event> mEvents;
};

// Length in steps of the note starting at step i: up to the next non-hold step.
int holdLength(const std::string& p, int i) {
  int n = 1;
  while (i + n < kStepsPerBar && p[i + n] == '=') ++n;
  return n;
}

void arrange(const Score& s, Writer& w) {
  int channel = 0;
  std::map<std::string, int> channels;
  for (const auto& [part, program] : s.programs) {
    // Parts come in alphabetical order: with all five, arp gets 0, bass 1, lead 2 and pad 3, and
    // drums always 9. The line below keeps other parts off the drum channel.
    const int ch = part == "drums" ? kDrumChannel : channel++;
    if (channel == kDrumChannel) ++channel;
    channels[part] = ch;
    w.control(ch, program, s.volumes.at(part));
  }
  // The melody: scale steps of a two-bar motif, drawn once from the seed.
  std::uint32_t r = s.seed * 2654435761u + 12345u;
  std::vector<int> motif(2 * kStepsPerBar);
  int degree = 2;
  for (int& m : motif) {
    r = r * 1664525u + 1013904223u;
    // Moves by -2 to 2 scale steps and stays within 0 to 7, the valid indexes of kScale. A top
    // byte of 131 gives 131 % 5 - 2 = -1. The same seed always gives the same melody.
    degree = std::clamp(degree + static_cast<int>((r >> 24) % 5) - 2, 0, 7);
    m = degree;
  }
  static const int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};  // a pentatonic walk above the root
  for (int bar = 0; bar < s.bars; ++bar) {
    int root = 0;
    // The chords start over when they run out: with four chords, bar 5 uses the second.
    const std::vector<int> tones = chordTones(s.chords[bar % s.chords.size()], root);
    const int barTick = bar * kStepsPerBar * kStepTicks;
    for (const auto& [part, pattern] : s.patterns) {
      const int ch = channels.at(part);
      for (int i = 0; i < kStepsPerBar; ++i) {
        const char c = pattern[i];
        const int tick = barTick + i * kStepTicks;
        // Ends 10 ticks early so that repeated notes stay apart: three steps last 350 ticks.
        const int len = holdLength(pattern, i) * kStepTicks - 10;
        // Steps 0, 4, 8 and 12 fall on the beat and are played louder.
        const int accent = (i % 4 == 0) ? 100 : 82;
        if (part == "drums") {
          static const std::map<char, int> kDrums = {{'k', 36}, {'s', 38}, {'h', 42}, {'o', 46},
                                                     {'c', 39}, {'t', 70}, {'r', 51}};
          // Other characters are rests. A hit always lasts one step, so holds do not lengthen it.
          if (kDrums.count(c)) w.note(ch, tick, kStepTicks, kDrums.at(c), accent);
        } else if (part == "bass") {
          // The letters choose root, fifth and octave: on an A chord, 45, 52 and 57.
          const int base = 36 + root;
          if (c == 'r') w.note(ch, tick, len, base, accent + 10);
          if (c == 'f') w.note(ch, tick, len, base + 7, accent);
          if (c == 'o') w.note(ch, tick, len, base + 12, accent);
        } else if (part == "pad") {
          if (c == 'x') {
            for (int t : tones) w.note(ch, tick, len, 60 + root + t, 60);
          }
        } else if (part == "arp") {
          // Picks a chord tone by digit: '3' on Am is 72 + 9 + 7 = 88.
          if (c >= '1' && c <= '4') w.note(ch, tick, len, 72 + root + tones[c - '1'], accent - 10);
        } else if (part == "lead") {
          if (c == 'x') {
            // Even bars use the first half of the motif and odd bars the second. The pattern only
            // decides which steps sound, so a rest skips its degree.
            const int step = motif[(bar % 2) * kStepsPerBar + i];
            // Roots above F go down an octave to keep the tune in one range: F starts from 77, but
            // G from 67.
            w.note(ch, tick, len, 72 + root % 12 - (root > 5 ? 12 : 0) + kScale[step], accent);
          }
        } else {
          throw std::runtime_error("unknown part " + part);
        }
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: vantorel_music <score> <soundfont> <out.mp3> [--ogg <out.ogg>]"
                 " [--midi <out.mid>]\n";
    return 2;
  }
  const std::string score = argv[1], font = argv[2], mp3 = argv[3];
  std::string ogg, midi;
  for (int i = 4; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--ogg") ogg = argv[i + 1];
    if (std::string(argv[i]) == "--midi") midi = argv[i + 1];
  }
  try {
    // Has to be noted before midi is given a scratch name, as it decides whether the file is
    // removed at the end.
    const bool keepMidi = !midi.empty();
    if (!keepMidi) midi = audio::scratchFile(".mid");
    const Score s = readScore(score);
    Writer w;
    arrange(s, w);
    std::filesystem::create_directories(std::filesystem::path(mp3).parent_path());
    w.write(midi, s.tempo, s.bars * kStepsPerBar * kStepTicks);
    const std::string wav = audio::scratchFile(".wav");
    // Renders to a file without MIDI input or a shell, with reverb and chorus off, at the rate the
    // rest of the kit uses.
    audio::runProgram({"fluidsynth", "-n", "-i", "-q", "-R", "0", "-C", "0", "-g", "0.7", "-r",
                       std::to_string(audio::kRate), "-F", wav, font, midi});
    // Encoded under another name first, so the MP3 appears only once lame has succeeded.
    const std::string temp = mp3 + ".tmp";
    audio::runProgram(
        {"lame", "--silent", "-m", "m", "-b", "64", "--resample", "22.05", wav, temp});
    std::filesystem::rename(temp, mp3);
    // Made from the rendered WAV and not from the MP3, so the sound is compressed with loss only
    // once. It must come before the WAV is removed.
    if (!ogg.empty()) audio::writeOgg(audio::readWav(wav), ogg);
    std::filesystem::remove(wav);
    if (!keepMidi) std::filesystem::remove(midi);
  } catch (const std::exception& e) {
    std::cerr << score << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
