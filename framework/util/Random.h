// The program's random numbers, all drawn from the one global generator.
#pragma once

#include <cstdint>

namespace Plumo {

// 0..2147483647.
std::uint32_t Rand();
// The mean of a draw below n and the millisecond clock modulo n: 0..n-1 (0 for n 0 and 1).
std::int32_t RandRange(std::uint32_t n);
// 0..maximum, both included.
float RandFloat(float maximum);

}  // namespace Plumo
