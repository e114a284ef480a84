/*
 * Produces pseudo-random numbers from a table of 624 words. SRand fills the table, Next hands out
 * one scrambled word at a time, and Regenerate renews the whole table when it is used up. The same
 * seed gives the same sequence.
 */
#include "framework/util/MTRand.h"

namespace Plumo {
namespace {

constexpr std::uint32_t kInitMultiplier = 1812433253u;
constexpr int kMiddle = 397;
constexpr std::uint32_t kMatrix = 0x9908B0DFu;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr double kMaxOutput = 2147483647.0;

}  // namespace

void MTRand::SRand(std::uint32_t seed) {
  if (seed == 0) seed = kDefaultSeed;
  mState[0] = seed;
  for (int i = 1; i < kStateSize; ++i) {
    const std::uint32_t previous = mState[i - 1];
    mState[i] = kInitMultiplier * (previous ^ (previous >> 30)) + static_cast<std::uint32_t>(i);
  }
  // Marks the table as used up, so the first Next regenerates it before returning anything.
  mIndex = kStateSize;
}

void MTRand::Regenerate() {
  for (int i = 0; i < kStateSize; ++i) {
    const std::uint32_t y = (mState[i] & kUpperMask) | (mState[(i + 1) % kStateSize] & kLowerMask);
    // The table is renewed in place, so order matters: from i = 227 on, the word 397 places ahead
    // wraps round to one already renewed.
    mState[i] = mState[(i + kMiddle) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
  }
  mIndex = 0;
}

std::uint32_t MTRand::Next() {
  if (mIndex >= kStateSize) Regenerate();
  std::uint32_t y = mState[mIndex++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y & kLowerMask;
}

// Dividing by the largest output is what lets the result reach maximum itself.
float MTRand::NextFloat(float maximum) { return static_cast<float>(Next() / kMaxOutput * maximum); }

MTRand& GetGlobalRand() {
  static MTRand generator;
  return generator;
}

}  // namespace Plumo
