/*
 * Turns the text of an effects file into emitter definitions and a list of problems.
 * readPyroEffects cuts the text into lines and feeds them in order to a Reader, which holds the
 * state between lines: whether the format line was accepted, the section being filled and the
 * indices already taken. A header closes the section before it and opens the next, and key lines
 * write into the open definition through range-checked helpers. finish has to follow the last
 * line, because only then is the last section handed over.
 */
#include "platform/particles/PyroEffectReader.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

namespace PyroParticles {
namespace {

constexpr int kFormatVersion = 1;
constexpr float kMaxRate = 1000.0f;
// Above zero because PyroEmitterInstance divides a particle's age by its life; it is also the
// shortest finite duration.
constexpr float kMinLife = 0.01f;
constexpr float kMaxLife = 10.0f;
constexpr float kMaxDuration = 60.0f;
constexpr float kMaxSpeed = 2000.0f;
constexpr float kMaxGravity = 5000.0f;
constexpr float kMinSize = 1.0f;
constexpr float kMaxSize = 256.0f;
constexpr float kMaxSpin = 3600.0f;
constexpr float kMaxSpread = 200.0f;

// In the order of PyroSprite, since key casts the position of a matching name straight to the
// enum.
constexpr std::array<std::string_view, static_cast<std::size_t>(PyroSprite::Count)> kSpriteNames = {
    "disc", "glow", "star", "spark", "ring", "puff", "flake"};

// The carriage return counts as space so that files with CRLF line ends read the same; the line
// feed never gets here, being cut off by readPyroEffects.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  while (true) {
    s = trim(s);
    if (s.empty()) return out;
    std::size_t end = 0;
    while (end < s.size() && !isSpace(s[end])) ++end;
    out.push_back(s.substr(0, end));
    s.remove_prefix(end);
  }
}

std::optional<float> parseFloat(std::string_view s) {
  float value = 0.0f;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The end check refuses trailing characters, as in "5px". NaN must be caught here because it
  // compares false with both bounds and would pass the check in range; infinity is left for that
  // check to refuse.
  if (error != std::errc() || end != s.data() + s.size() || value != value) return std::nullopt;
  return value;
}

std::optional<std::int32_t> parseInt(std::string_view s) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::optional<std::uint32_t> parseColor(std::string_view s) {
  // Exactly eight hex digits fill 32 bits, so the value cannot overflow, and a short one such as
  // "FFFFFF" is refused rather than read with alpha 0.
  if (s.size() != 8) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, 16);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// One section being read.
struct Section {
  PyroEmitterDef def;
  bool bad = false;
};

class Reader {
 public:
  Reader(const std::string& fileName, PyroEffects& out) : mFileName(fileName), mOut(out) {}

  void line(std::string_view text, int number) {
    mLine = number;
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos)
      text = text.substr(0, hash);
    text = trim(text);
    if (text.empty()) return;
    // Until the format line is accepted nothing else is read: the first line with content decides,
    // and if it is wrong the remaining lines are dropped without further problems.
    if (!mOut.formatKnown) {
      if (!mFormatSeen) readFormat(text);
      return;
    }
    if (text.front() == '[') {
      finishSection();
      openSection(text);
      return;
    }
    if (!mSection) {
      // Lines under a refused header stay silent, as the header itself has already been reported.
      if (!mSkipping) problem("a key outside an emitter section");
      return;
    }
    const std::vector<std::string_view> parts = words(text);
    // Reading goes on after a bad line so that the section's other mistakes are reported in the
    // same run.
    if (!key(parts)) mSection->bad = true;
  }

  void finish() {
    if (!mFormatSeen) problem("no \"format 1\" line");
    finishSection();
  }

 private:
  void problem(std::string_view what) { problemAt(mLine, what); }
  void problemAt(int line, std::string_view what) {
    mOut.problems.push_back(mFileName + ":" + std::to_string(line) + ": " + std::string(what));
  }

  void readFormat(std::string_view text) {
    mFormatSeen = true;
    const std::vector<std::string_view> parts = words(text);
    if (parts.size() == 2 && parts[0] == "format" && parseInt(parts[1]) == kFormatVersion) {
      mOut.formatKnown = true;
      return;
    }
    problem("the file must start with \"format 1\"");
  }

  void openSection(std::string_view text) {
    // Set first so that every early return below leaves the section's lines skipped; only an
    // accepted header clears it.
    mSkipping = true;
    if (text.back() != ']') {
      problem("a section header without \"]\"");
      return;
    }
    // The text begins with "[" and ends with "]" here, so it has at least two characters and the
    // length cannot wrap.
    const std::vector<std::string_view> parts = words(text.substr(1, text.size() - 2));
    if (parts.size() != 2 || parts[0] != "emitter") {
      problem("an unknown section; expected \"[emitter N]\"");
      return;
    }
    const std::optional<std::int32_t> index = parseInt(parts[1]);
    if (!index || *index < 0 || *index > kMaxEmitterIndex) {
      problem("an emitter index outside 0..255");
      return;
    }
    if (mSeen[static_cast<std::size_t>(*index)]) {
      problem("emitter " + std::to_string(*index) + " is defined twice; this one is left out");
      return;
    }
    // The index is taken as soon as the header is accepted, so a section later left out for a bad
    // line still makes a second one with its number a duplicate.
    mSeen[static_cast<std::size_t>(*index)] = true;
    mSkipping = false;
    mSection = Section{};
    mSection->def.index = *index;
    mSectionLine = mLine;
  }

  void finishSection() {
    if (!mSection) return;
    const Section section = *mSection;
    mSection.reset();
    if (section.bad) {
      // Reported at the header's line, since mLine has by now moved on to the next header or the
      // end of the file.
      problemAt(mSectionLine, "emitter " + std::to_string(section.def.index) + " is left out");
      return;
    }
    mOut.emitters.push_back(section.def);
  }

  // One or two numbers within [low, high]; the second defaults to the first.
  bool range(const std::vector<std::string_view>& parts, float low, float high, float& first,
             float& second) {
    if (parts.size() < 2 || parts.size() > 3) {
      problem("\"" + std::string(parts[0]) + "\" takes one or two numbers");
      return false;
    }
    const std::optional<float> a = parseFloat(parts[1]);
    const std::optional<float> b = parts.size() == 3 ? parseFloat(parts[2]) : a;
    if (!a || !b) {
      problem("\"" + std::string(parts[0]) + "\" needs numbers");
      return false;
    }
    if (*a < low || *a > high || *b < low || *b > high) {
      problem("\"" + std::string(parts[0]) + "\" out of range");
      return false;
    }
    // Written only once both numbers have passed, so a refused line leaves the two fields as they
    // were.
    first = *a;
    second = *b;
    return true;
  }

  bool single(const std::vector<std::string_view>& parts, float low, float high, float& value) {
    if (parts.size() != 2) {
      problem("\"" + std::string(parts[0]) + "\" takes one number");
      return false;
    }
    float unused = 0.0f;
    return range(parts, low, high, value, unused);
  }

  bool count(const std::vector<std::string_view>& parts, std::int32_t low, std::int32_t high,
             std::int32_t& value) {
    const std::optional<std::int32_t> n = parts.size() == 2 ? parseInt(parts[1]) : std::nullopt;
    if (!n) {
      problem("\"" + std::string(parts[0]) + "\" takes one whole number");
      return false;
    }
    if (*n < low || *n > high) {
      problem("\"" + std::string(parts[0]) + "\" out of range");
      return false;
    }
    value = *n;
    return true;
  }

  bool key(const std::vector<std::string_view>& parts) {
    PyroEmitterDef& d = mSection->def;
    const std::string_view k = parts[0];
    if (k == "sprite") {
      for (std::size_t i = 0; parts.size() == 2 && i < kSpriteNames.size(); ++i) {
        if (parts[1] == kSpriteNames[i]) {
          d.sprite = static_cast<PyroSprite>(i);
          return true;
        }
      }
      problem("an unknown sprite");
      return false;
    }
    if (k == "blend") {
      if (parts.size() == 2 && (parts[1] == "add" || parts[1] == "alpha")) {
        d.additive = parts[1] == "add";
        return true;
      }
      problem("\"blend\" is \"add\" or \"alpha\"");
      return false;
    }
    if (k == "rate") return single(parts, 0.0f, kMaxRate, d.rate);
    if (k == "burst") return count(parts, 0, kMaxParticles, d.burst);
    if (k == "duration") {
      // Only the exact text "-1" means endless; "-1.0" falls through to single and is out of
      // range.
      if (parts.size() == 2 && parts[1] == "-1") {
        d.duration = -1.0f;
        return true;
      }
      return single(parts, kMinLife, kMaxDuration, d.duration);
    }
    if (k == "life") return range(parts, kMinLife, kMaxLife, d.lifeMin, d.lifeMax);
    if (k == "speed") return range(parts, 0.0f, kMaxSpeed, d.speedMin, d.speedMax);
    if (k == "angle") {
      float arc = d.arc;
      if (!range(parts, -360.0f, 360.0f, d.angle, arc)) return false;
      // With one number, range copies the angle into arc, so that copy is dropped: "angle -90"
      // gives arc 0, a single direction, while "angle -90 30" gives arc 30. The shared lower bound
      // of -360 lets a negative arc through, hence the test that follows.
      d.arc = parts.size() == 3 ? arc : 0.0f;
      if (d.arc < 0.0f) {
        problem("\"angle\" needs an arc of 0..360 degrees");
        return false;
      }
      return true;
    }
    if (k == "gravity") return single(parts, -kMaxGravity, kMaxGravity, d.gravity);
    if (k == "size") return range(parts, kMinSize, kMaxSize, d.sizeStart, d.sizeEnd);
    if (k == "spin") return range(parts, -kMaxSpin, kMaxSpin, d.spinMin, d.spinMax);
    if (k == "color") {
      const std::optional<std::uint32_t> birth =
          parts.size() >= 2 && parts.size() <= 3 ? parseColor(parts[1]) : std::nullopt;
      const std::optional<std::uint32_t> death = parts.size() == 3 ? parseColor(parts[2]) : birth;
      if (!birth || !death) {
        problem("\"color\" takes one or two AARRGGBB values");
        return false;
      }
      d.colorBirth = *birth;
      d.colorDeath = *death;
      return true;
    }
    if (k == "spread") return single(parts, 0.0f, kMaxSpread, d.spread);
    if (k == "max") return count(parts, 1, kMaxParticles, d.maxParticles);
    problem("an unknown key \"" + std::string(k) + "\"");
    return false;
  }

  const std::string& mFileName;
  PyroEffects& mOut;
  std::optional<Section> mSection;
  int mLine = 0;
  int mSectionLine = 0;
  bool mFormatSeen = false;
  bool mSkipping = false;  // inside a section that is already left out
  std::array<bool, kMaxEmitterIndex + 1> mSeen{};
};

}  // namespace

PyroEffects readPyroEffects(std::string_view text, const std::string& fileName) {
  PyroEffects out;
  Reader reader(fileName, out);
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Without a line feed end is npos, and end + 1 would wrap to 0 and hand back the same text
    // forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    reader.line(line, number);
  }
  reader.finish();
  return out;
}

}  // namespace PyroParticles
