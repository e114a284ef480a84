#include "engine/graphics/KBatch.h"

#include <limits>

namespace {
constexpr std::int32_t kVerticesPerQuad = 6;
constexpr std::int32_t kTriangleBuffer = 1;
}  // namespace

bool KBatch::allocateQuads(std::int32_t quadCount) {
  // A count whose vertices do not fit in 32 bits cannot be allocated.
  if (quadCount < 0 || quadCount > std::numeric_limits<std::int32_t>::max() / kVerticesPerQuad)
    return false;
  return allocateBuffer(kVerticesPerQuad * quadCount, kTriangleBuffer);
}
