/*
 * Feeds effect texts to the reader and checks both halves of its answer: the emitters it kept and
 * the problems it listed. Reading does not stop at a bad line inside a section; that emitter is
 * dropped and the rest survive, whereas a missing or unknown format line leaves no emitters at
 * all. The last test runs the same reader over the data file of the program, so a change to the
 * accepted keys or ranges can fail there too.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/particles/PyroEffectReader.h"

using namespace PyroParticles;

namespace {

// The result points into the given effects, so it is valid only while they live and stay
// unchanged. It is null when no emitter has the index.
const PyroEmitterDef* find(const PyroEffects& effects, int index) {
  for (const PyroEmitterDef& d : effects.emitters)
    if (d.index == index) return &d;
  return nullptr;
}

}  // namespace

TEST(EffectReader, ReadsEveryKeyWithCommentsAndDefaults) {
  // The text mixes a comment line, a trailing comment, a blank line and CRLF endings; none of them
  // may end up in a value or a problem.
  const PyroEffects e = readPyroEffects(
      "# effects\n"
      "format 1\n"
      "[emitter 7]   # trail\n"
      "sprite spark\nblend alpha\nrate 12.5\nburst 3\nduration 0.75\nlife 0.5 1.5\n"
      "speed 10 20\nangle 45 90\ngravity -30\nsize 4 16\nspin -90 90\n"
      "color FF102030 00405060\nspread 12\nmax 100\n"
      "\n[emitter 0]\r\nrate 5\r\n",
      "fx.pyro");
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(e.problems.empty()) << e.problems.front();
  ASSERT_EQ(e.emitters.size(), 2u);
  const PyroEmitterDef& d = *find(e, 7);
  EXPECT_EQ(d.sprite, PyroSprite::Spark);
  EXPECT_FALSE(d.additive);
  EXPECT_FLOAT_EQ(d.rate, 12.5f);
  EXPECT_EQ(d.burst, 3);
  EXPECT_FLOAT_EQ(d.duration, 0.75f);
  EXPECT_FLOAT_EQ(d.lifeMin, 0.5f);
  EXPECT_FLOAT_EQ(d.lifeMax, 1.5f);
  EXPECT_FLOAT_EQ(d.speedMax, 20.0f);
  // The two numbers of this key are a direction and an arc, not the ends of a range as with life
  // or speed.
  EXPECT_FLOAT_EQ(d.angle, 45.0f);
  EXPECT_FLOAT_EQ(d.arc, 90.0f);
  EXPECT_FLOAT_EQ(d.gravity, -30.0f);
  EXPECT_FLOAT_EQ(d.sizeEnd, 16.0f);
  EXPECT_FLOAT_EQ(d.spinMin, -90.0f);
  EXPECT_EQ(d.colorBirth, 0xFF102030u);
  EXPECT_EQ(d.colorDeath, 0x00405060u);
  EXPECT_FLOAT_EQ(d.spread, 12.0f);
  EXPECT_EQ(d.maxParticles, 100);
  // One value stands for both ends of a range; unset keys keep their defaults.
  const PyroEffects one = readPyroEffects("format 1\n[emitter 1]\nlife 2\nsize 5\n", "f");
  EXPECT_FLOAT_EQ(one.emitters[0].lifeMax, 2.0f);
  EXPECT_FLOAT_EQ(one.emitters[0].sizeEnd, 5.0f);
  EXPECT_FLOAT_EQ(find(e, 0)->duration, -1.0f);
  EXPECT_EQ(find(e, 0)->maxParticles, PyroEmitterDef{}.maxParticles);
}

// Each bad line leaves its emitter out, names the file and line, and keeps the others.
TEST(EffectReader, BadLinesLeaveTheirEmitterOut) {
  struct Case {
    const char* line;
    const char* says;
  };
  // Several values sit just past a limit: rate 1000 and max 256 are accepted elsewhere, 1001 and
  // 257 are not. "size 4 257" and "life 1 11" show that the second number is checked as well as
  // the first, and "rate nan" that text a number parser may accept still counts as no number.
  const Case cases[] = {
      {"colour FFFFFFFF", "unknown key"},
      {"rate 1001", "out of range"},
      {"rate -1", "out of range"},
      {"life 0.001", "out of range"},
      {"life 1 11", "out of range"},
      {"size 0", "out of range"},
      {"size 4 257", "out of range"},
      {"max 0", "out of range"},
      {"max 257", "out of range"},
      {"spread 201", "out of range"},
      {"burst 2.5", "whole number"},
      {"rate fast", "needs numbers"},
      {"rate nan", "needs numbers"},
      {"life 1 2 3", "one or two"},
      {"sprite comet", "unknown sprite"},
      {"blend multiply", "blend"},
      {"color FFFFFF", "AARRGGBB"},
      {"color GGFFFFFF", "AARRGGBB"},
      {"angle 10 -5", "arc"},
      {"duration 0", "out of range"},
  };
  for (const Case& c : cases) {
    const std::string text =
        std::string("format 1\n[emitter 1]\nrate 5\n[emitter 2]\nrate 5\n") + c.line + "\n";
    const PyroEffects e = readPyroEffects(text, "fx.pyro");
    SCOPED_TRACE(c.line);
    ASSERT_EQ(e.emitters.size(), 1u);
    EXPECT_EQ(e.emitters[0].index, 1);
    ASSERT_EQ(e.problems.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(e.problems[0].rfind("fx.pyro:6: ", 0), 0u) << e.problems[0];
    EXPECT_NE(e.problems[0].find(c.says), std::string::npos) << e.problems[0];
    EXPECT_EQ(e.problems[1], "fx.pyro:4: emitter 2 is left out");
  }
}

TEST(EffectReader, SectionsAndFormatProblems) {
  struct Case {
    const char* text;
    std::size_t emitters;
    const char* problem;
  };
  const Case cases[] = {
      {"format 1\n[emitter 3]\n[emitter 3]\nrate 9\n", 1, "f:3: emitter 3 is defined twice"},
      {"format 1\n[emitter 256]\nrate 9\n[emitter 4]\n", 1, "f:2: an emitter index outside"},
      {"format 1\n[emitter -1]\n", 0, "f:2: an emitter index outside"},
      {"format 1\n[emitter x]\n", 0, "f:2: an emitter index outside"},
      {"format 1\n[effect 1]\n", 0, "f:2: an unknown section"},
      {"format 1\n[emitter 1\n", 0, "f:2: a section header without"},
      {"format 1\nrate 4\n[emitter 1]\n", 1, "f:2: a key outside"},
      {"format 2\n[emitter 1]\n", 0, "f:1: the file must start with"},
      {"[emitter 1]\nformat 1\n", 0, "f:1: the file must start with"},
      {"", 0, "f:0: no \"format 1\" line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const PyroEffects e = readPyroEffects(c.text, "f");
    EXPECT_EQ(e.emitters.size(), c.emitters);
    ASSERT_FALSE(e.problems.empty());
    EXPECT_EQ(e.problems[0].rfind(c.problem, 0), 0u) << e.problems[0];
  }
  // A duplicate is left out even when the first of its index was itself left out.
  const PyroEffects twice =
      readPyroEffects("format 1\n[emitter 3]\nrate 2000\n[emitter 3]\nrate 1\n", "f");
  // Rate 2000 is over the limit and drops the first section, but index 3 stays taken, so the valid
  // second section does not replace it.
  EXPECT_TRUE(twice.emitters.empty());
}

TEST(EffectReader, TheShippedFileDefinesEveryIndexWithoutProblems) {
  std::ifstream in(VANTOREL_SOURCE_DIR "/data/particles/1.pyro", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  const PyroEffects e = readPyroEffects(text.str(), "1.pyro");
  EXPECT_TRUE(e.formatKnown);
  EXPECT_TRUE(e.problems.empty()) << e.problems.front();
  for (int i = 0; i < 48; ++i) EXPECT_NE(find(e, i), nullptr) << i;
  // At a rate of 5 the first particle is due after 0.2 s; a slower emitter needs a burst to be
  // seen in time.
  for (const PyroEmitterDef& d : e.emitters)
    EXPECT_TRUE(d.burst > 0 || d.rate >= 5.0f) << "emitter " << d.index << " shows nothing soon";
}
