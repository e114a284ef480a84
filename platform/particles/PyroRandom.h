// The particle library's own generator (xorshift32 over a splitmix seed), one per instance, so
// that effects draw nothing from the program's generator and replay the same for the same calls.
#pragma once

#include <cstdint>

namespace PyroParticles {

class PyroRandom {
 public:
  explicit PyroRandom(std::uint64_t seed) {
    seed += 0x9E3779B97F4A7C15ull;
    seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9ull;
    seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBull;
    mState = static_cast<std::uint32_t>(seed ^ (seed >> 31));
    if (mState == 0) mState = 0x6D2B79F5u;
  }

  std::uint32_t next() {
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    return mState;
  }

  // low..high, both possible.
  float range(float low, float high) {
    constexpr float kScale = 1.0f / 16777215.0f;
    return low + (high - low) * static_cast<float>(next() >> 8) * kScale;
  }

 private:
  std::uint32_t mState;
};

}  // namespace PyroParticles
