// The Mersenne twister MT19937 with its outputs' top bit cleared (0..2147483647).
#pragma once

#include <array>
#include <cstdint>

namespace Plumo {

class MTRand {
 public:
  static constexpr std::uint32_t kDefaultSeed = 4357;

  MTRand() { SRand(kDefaultSeed); }

  // A seed of 0 is taken as the default seed.
  void SRand(std::uint32_t seed);
  std::uint32_t Next();
  // n must not be 0.
  std::uint32_t Next(std::uint32_t n) { return Next() % n; }
  // From 0 to maximum, both included.
  float NextFloat(float maximum);
  std::uint32_t operator()() { return Next(); }

 private:
  static constexpr int kStateSize = 624;

  void Regenerate();

  std::array<std::uint32_t, kStateSize> mState{};
  std::int32_t mIndex = kStateSize;
};

// The program's one generator, seeded with the default seed before first use.
MTRand& GetGlobalRand();

}  // namespace Plumo
