// A vertex buffer of the particle library kept in plain memory.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/particles/PyroGraphics.h"

namespace PyroParticles {

class CVertexBuffer_Dalo : public PyroGraphics::IVertexBuffer {
 public:
  // The caller checks the sizes (CGraphics_Dalo::CreateVertexBuffer).
  CVertexBuffer_Dalo(std::int32_t vertexCount, std::int32_t vertexSize, std::int32_t format);

  std::int32_t OnDeviceLost() override { return 0; }
  std::int32_t OnDeviceRestored() override { return 0; }
  std::int32_t Lock() override { return 0; }
  std::int32_t Unlock() override { return 0; }
  void* GetData() override { return mData.data(); }

  std::int32_t GetVertexSize() const { return mVertexSize; }
  std::size_t GetByteSize() const { return mData.size(); }

 private:
  std::vector<std::uint8_t> mData;
  std::int32_t mFormat;
  std::int32_t mVertexSize;
};

}  // namespace PyroParticles
