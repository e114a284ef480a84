/*
 * Checks the random number generator, the global functions built on it, the colour type and the
 * scoped lock. The generator is compared with fixed draws and with std::mt19937 as an independent
 * reference. The global range function also mixes in the clock, so its test replaces the clock and
 * predicts each result from a copy of the global generator.
 */
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "engine/core/KMiscTools.h"
#include "framework/util/Color.h"
#include "framework/util/MTRand.h"
#include "framework/util/Random.h"
#include "framework/util/ScopedLock.h"
#include "platform/seams/Seams.h"

namespace Plumo {
namespace {

TEST(MTRand, MatchesMt19937WithTheTopBitCleared) {
  MTRand generator;
  const std::uint32_t first[] = {2146374468u, 699692587u, 1213834231u, 1920714022u, 994957275u};
  for (const std::uint32_t expected : first) EXPECT_EQ(generator.Next(), expected);

  // Past several regenerations of the state, against the standard library's engine.
  MTRand ours;
  std::mt19937 reference(4357);
  // The state holds 624 words, so 5000 draws run through it about eight times. The mask clears the
  // top bit of the reference to match our 31-bit draws.
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(ours(), reference() & 0x7FFFFFFFu) << "draw " << i;
}

TEST(MTRand, SeedZeroIsTheDefaultSeedAndRangesAndFloatsFollowTheDraws) {
  MTRand zero;
  zero.SRand(0);
  MTRand standard;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(zero.Next(), standard.Next());

  MTRand ranged;
  // The first two draws end in 8 and 7, so the range is the remainder: 2146374468 % 10 = 8.
  EXPECT_EQ(ranged.Next(10), 8u);
  EXPECT_EQ(ranged.Next(10), 7u);

  MTRand floats;
  // Dividing by 2^31 - 1, the largest possible draw, means that the upper bound itself can be
  // returned.
  EXPECT_EQ(floats.NextFloat(1.0f), static_cast<float>(2146374468.0 / 2147483647.0));
  EXPECT_EQ(floats.NextFloat(0.0f), 0.0f);
}

TEST(Random, GlobalGeneratorAndClockMixedRange) {
  GetGlobalRand().SRand(MTRand::kDefaultSeed);
  EXPECT_EQ(Rand(), 2146374468u);

  // A fixed clock makes the range function's clock half known.
  platform::setClockSource([] { return std::int64_t{123456789012345}; });
  KMiscTools::initTimer();
  // One reading serves the whole loop because the clock stands still.
  const std::uint32_t ms = KMiscTools::getMilliseconds();
  for (const std::uint32_t n : {0u, 1u, 2u, 7u, 1000u, 1u << 30, 1u << 31, 0xFFFFFFFFu}) {
    // The copy makes the same draw that RandRange is about to make, without advancing the global
    // generator.
    MTRand copy = GetGlobalRand();
    const std::uint32_t m = n == 0 ? 1 : n;
    // The result is the average of two values below m. Their sum can pass 32 bits for the largest
    // m, hence the 64-bit addition.
    const auto expected =
        static_cast<std::int32_t>((static_cast<std::uint64_t>(copy.Next(m)) + ms % m) / 2);
    const std::int32_t result = RandRange(n);
    EXPECT_EQ(result, expected) << n;
    // Above 2^31 the average may not fit in int32_t and can turn negative, so the bounds are
    // checked only up to there.
    if (n <= (1u << 31)) {
      EXPECT_GE(result, 0);
      EXPECT_LT(static_cast<std::uint32_t>(result), m);
    }
  }
  EXPECT_EQ(RandRange(0), 0);
  EXPECT_EQ(RandRange(1), 0);
  platform::setClockSource(nullptr);

  EXPECT_EQ(RandFloat(0.0f), 0.0f);
  for (int i = 0; i < 100; ++i) {
    const float f = RandFloat(2.5f);
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 2.5f);
  }
}

TEST(Color, ConstructorsAndPacking) {
  const Color black;
  EXPECT_EQ(black, Color(0, 0, 0, 255));
  EXPECT_EQ(Color(1, 2, 3).GetAlpha(), 255);

  // A packed value whose alpha byte is 0 is taken as opaque, while 0x80 below is kept as 128. An
  // alpha given separately wins over the packed byte, even when it is 0, and is not clamped.
  const Color packed(static_cast<std::int32_t>(0x00FF8040));
  EXPECT_EQ(packed, Color(255, 128, 64, 255));
  EXPECT_EQ(Color(static_cast<std::int32_t>(0x80FF8040)).GetAlpha(), 128);
  EXPECT_EQ(Color(static_cast<std::int32_t>(0x00FF8040), 0).GetAlpha(), 0);
  EXPECT_EQ(Color(static_cast<std::int32_t>(0xFFFF8040), 300).GetAlpha(), 300);

  EXPECT_TRUE(Color(1, 2, 3, 4) != Color(1, 2, 3, 5));
  EXPECT_FALSE(Color(1, 2, 3, 4) != Color(1, 2, 3, 4));
  EXPECT_EQ(Color(255, 128, 64, 255).ToInt(), 0xFFFF8040u);
  // Channels are not masked: red 256 shifted left by 16 spills into the alpha byte and gives
  // 0x01000000, plus 1 for blue.
  EXPECT_EQ(Color(256, 0, 1, 0).ToInt(), 0x01000001u);

  // Copies keep their transparency.
  const Color seeThrough(10, 20, 30, 40);
  const Color copy = seeThrough;
  EXPECT_EQ(copy.GetAlpha(), 40);
  EXPECT_EQ(Color::White, Color(255, 255, 255, 255));
  EXPECT_EQ(Color::Black, black);
}

TEST(ScopedLock, ReleasesAtTheEndOfItsScope) {
  KSysLock lock;
  {
    ScopedLock guard(lock);
    // A null lock is accepted and nothing is held.
    ScopedLock none(nullptr);
  }
  bool acquired = false;
  // A second thread is used because a lock that its owner may take again would hide a missed
  // release. If the guard failed to release, the join below would hang.
  std::thread other([&] {
    lock.acquire();
    acquired = true;
    lock.release();
  });
  other.join();
  EXPECT_TRUE(acquired);
}

}  // namespace
}  // namespace Plumo
