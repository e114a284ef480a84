// The particle sprites the library draws with: white pictures whose alpha holds the shape,
// in the engine's R, G, B, A byte order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/particles/PyroEmitterDef.h"

namespace PyroParticles {

constexpr std::int32_t kSpriteSize = 32;

// kSpriteSize x kSpriteSize pixels, row by row.
std::vector<std::uint8_t> makeSpritePixels(PyroSprite sprite);

}  // namespace PyroParticles
