// What the particle system and its emitter groups agree on: the time one update moves the
// effects on, and the flag with which a destroyed emitter gives back its memory.
#pragma once

#include <cstdint>

namespace particleshared {

inline constexpr float kStep = 0.01f;
inline constexpr std::int32_t kFreeMemory = 1;

}  // namespace particleshared
