#include "framework/util/Random.h"

#include "engine/core/KMiscTools.h"
#include "framework/util/MTRand.h"

namespace Plumo {

std::uint32_t Rand() { return GetGlobalRand().Next(); }

std::int32_t RandRange(std::uint32_t n) {
  const std::uint32_t m = n == 0 ? 1 : n;
  const std::uint64_t a = GetGlobalRand().Next(m);
  const std::uint64_t b = KMiscTools::getMilliseconds() % m;
  // Summed in 64 bits so that a range above 2^30 cannot wrap into a negative result.
  return static_cast<std::int32_t>((a + b) / 2);
}

float RandFloat(float maximum) { return GetGlobalRand().NextFloat(maximum); }

}  // namespace Plumo
