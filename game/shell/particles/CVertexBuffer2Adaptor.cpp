/*
 * Checks the range, then copies the caller's bytes into the wrapped buffer between its Lock and
 * Unlock.
 */
#include "game/shell/particles/CVertexBuffer2Adaptor.h"

#include <cstring>

namespace PyroParticles::PyroGraphics {
namespace {
constexpr std::int32_t kRefused = -1;
}  // namespace

CVertexBuffer2Adaptor::CVertexBuffer2Adaptor(std::unique_ptr<CVertexBuffer_Dalo> inner)
    : mInner(std::move(inner)) {}

std::int32_t CVertexBuffer2Adaptor::Write(const void* source, std::int32_t, std::int32_t byteCount,
                                          std::int32_t byteOffset) {
  if (!mInner || byteCount < 0 || byteOffset < 0) return kRefused;
  // Widened before adding, so the sum cannot overflow: in 112 bytes, offset 84 takes 28 bytes but
  // not 29.
  if (static_cast<std::size_t>(byteOffset) + static_cast<std::size_t>(byteCount) >
      mInner->GetByteSize())
    return kRefused;
  if (byteCount > 0 && !source) return kRefused;
  // An empty write still locks and unlocks, so it reports their status.
  if (const std::int32_t status = mInner->Lock(); status != 0) return status;
  if (byteCount > 0)
    std::memcpy(static_cast<std::uint8_t*>(mInner->GetData()) + byteOffset, source,
                static_cast<std::size_t>(byteCount));
  return mInner->Unlock();
}

}  // namespace PyroParticles::PyroGraphics
