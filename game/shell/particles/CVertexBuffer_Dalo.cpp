/*
 * Reserves vertexCount times vertexSize zeroed bytes once, multiplying in size_t so the product is
 * not formed in 32-bit int.
 */
#include "game/shell/particles/CVertexBuffer_Dalo.h"

namespace PyroParticles {

CVertexBuffer_Dalo::CVertexBuffer_Dalo(std::int32_t vertexCount, std::int32_t vertexSize,
                                       std::int32_t format)
    : mData(static_cast<std::size_t>(vertexCount) * static_cast<std::size_t>(vertexSize)),
      mFormat(format),
      mVertexSize(vertexSize) {}

}  // namespace PyroParticles
