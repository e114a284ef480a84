// The copy-in vertex buffer of the particle library over a plain-memory vertex buffer.
#pragma once

#include <memory>

#include "game/shell/particles/CVertexBuffer_Dalo.h"
#include "platform/particles/PyroGraphics.h"

namespace PyroParticles::PyroGraphics {

class CVertexBuffer2Adaptor : public IVertexBuffer2 {
 public:
  explicit CVertexBuffer2Adaptor(std::unique_ptr<CVertexBuffer_Dalo> inner);

  std::int32_t OnDeviceLost() override { return 0; }
  std::int32_t OnDeviceRestored() override { return 0; }
  // Copies byteCount bytes to byteOffset; refused (non-zero) unless they fit in the buffer.
  std::int32_t Write(const void* source, std::int32_t flags, std::int32_t byteCount,
                     std::int32_t byteOffset) override;

  CVertexBuffer_Dalo* GetInner() const { return mInner.get(); }

 private:
  std::unique_ptr<CVertexBuffer_Dalo> mInner;
};

}  // namespace PyroParticles::PyroGraphics
