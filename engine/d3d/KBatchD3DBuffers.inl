// KBatchD3DBase: buffers, the open and close cycle, the static mesh and the device walks.
#pragma once

#include <cstring>
#include <limits>

#include "engine/core/KMiscTools.h"
#include "engine/d3d/D3DDrawState.h"
#include "engine/d3d/KBatchD3DBase.h"
#include "engine/d3d/KGraphicD3DBase.h"
#include "engine/d3d/KWindowD3DBase.h"

namespace d3dbatch {

// One kind's vertex buffer: format, stride, usage and the name the log gives it.
struct BufferKind {
  DWORD format;
  UINT stride;
  DWORD usage;
  const char* logName;
};

inline constexpr BufferKind kBufferKinds[3] = {
    {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, 28, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC,
     "DYNTL"},
    {D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 24, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, "DYNL"},
    {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 32, D3DUSAGE_WRITEONLY, "STAT3D"}};

// A dynamic buffer takes at least one rectangle, or the flush could not make room for it.
inline constexpr std::int32_t kMinDynamicVertices = 6;

}  // namespace d3dbatch

template <class Traits>
KBatchD3DBase<Traits>::~KBatchD3DBase() {
  KBatchD3DBase::freeBuffer();
}

template <class Traits>
bool KBatchD3DBase<Traits>::allocateBuffer(std::int32_t vertexCount, std::int32_t kind) {
  freeBuffer();
  if (kind < kScreenKind || kind > kMeshKind) return false;
  const std::int64_t bytes = std::int64_t{vertexCount} * d3dbatch::kBufferKinds[kind].stride;
  const std::int32_t least = kind == kMeshKind ? 0 : d3dbatch::kMinDynamicVertices;
  if (vertexCount < least || bytes > std::numeric_limits<std::uint32_t>::max()) return false;
  const auto count = static_cast<std::size_t>(vertexCount);
  if (kind == kScreenKind) mScreenVertices.resize(count);
  if (kind == kWorldKind) mWorldVertices.resize(count);
  mVertexCapacity = vertexCount;
  mBufferKind = kind;
  mRingStart = 0;
  mBatchVertexCount = 0;
  mInBatch = false;
  createVertexBuffer();
  return true;
}

// The capacity and kind go too: a device reset must not make a buffer again for system copies
// that are gone.
template <class Traits>
void KBatchD3DBase<Traits>::freeBuffer() {
  releaseVertexBuffer();
  mScreenVertices = {};
  mWorldVertices = {};
  mVertexCapacity = 0;
  mBufferKind = kNoBuffer;
  mInBatch = false;
}

template <class Traits>
void KBatchD3DBase<Traits>::releaseVertexBuffer() {
  if (mEditVertices) {
    mVertexBuffer->Unlock();
    mEditVertices = nullptr;
  }
  if (mVertexBuffer) {
    mVertexBuffer->Release();
    mVertexBuffer = nullptr;
  }
}

template <class Traits>
bool KBatchD3DBase<Traits>::createVertexBuffer() {
  if (mVertexCapacity == 0) return true;
  releaseVertexBuffer();
  if (mBufferKind < kScreenKind || mBufferKind > kMeshKind || !Module::batchDevice) return false;
  const d3dbatch::BufferKind& kind = d3dbatch::kBufferKinds[mBufferKind];
  const HRESULT result = Traits::createVertexBuffer(
      Module::batchDevice, mVertexCapacity * kind.stride, kind.usage, kind.format, &mVertexBuffer);
  if (result == D3D_OK && mVertexBuffer) return true;
  mVertexBuffer = nullptr;
  engineLog("%sCreateVertexBuffer returned 0x%X for %d %s vertices, error", Traits::kPrefix,
            static_cast<unsigned>(result), mVertexCapacity, kind.logName);
  return false;
}

// Only the dynamic kinds have a system copy to build in, and texture coordinates are divided by
// texture 0's size.
template <class Traits>
void KBatchD3DBase<Traits>::beginBatch(KGraphic* picture) {
  auto* d3dPicture = dynamic_cast<Picture*>(picture);
  if (!d3dPicture || !mVertexBuffer || mBufferKind == kMeshKind) return;
  const d3ddraw::PictureState<Traits> texture = d3dPicture->drawState(0);
  if (!texture.texture || texture.textureWidth == 0.0f || texture.textureHeight == 0.0f) return;
  mCurrentPicture = d3dPicture;
  mTextureWidth = texture.textureWidth;
  mTextureHeight = texture.textureHeight;
  mBatchVertexCount = 0;
  mInBatch = true;
}

template <class Traits>
void KBatchD3DBase<Traits>::endBatch() {
  if (!mInBatch || mBatchVertexCount <= 0) return;
  mInBatch = false;
  d3ddraw::resetWorld<Traits>();
  d3ddraw::applyBlendedTextureState<Traits>(mCurrentPicture->drawState(0));
  Device* device = Module::batchDevice;
  if (!mVertexBuffer || !device || !Module::batchWindow || Module::batchWindow->isDeviceLost())
    return;
  const d3dbatch::BufferKind& kind = d3dbatch::kBufferKinds[mBufferKind];
  void* locked = nullptr;
  Traits::lockVertexBuffer(mVertexBuffer, &locked,
                           mRingStart == 0 ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE);
  if (!locked) return;
  const void* source = mBufferKind == kScreenKind
                           ? static_cast<const void*>(mScreenVertices.data() + mRingStart)
                           : static_cast<const void*>(mWorldVertices.data() + mRingStart);
  std::memcpy(static_cast<char*>(locked) + std::size_t{kind.stride} * mRingStart, source,
              std::size_t{kind.stride} * mBatchVertexCount);
  mVertexBuffer->Unlock();
  Traits::setVertexFormat(device, kind.format);
  Traits::setStreamSource(device, mVertexBuffer, kind.stride);
  device->DrawPrimitive(D3DPT_TRIANGLELIST, mRingStart, mBatchVertexCount / 3);
  mRingStart = (mRingStart + mBatchVertexCount) % mVertexCapacity;
  mBatchVertexCount = 0;
}

template <class Traits>
void KBatchD3DBase<Traits>::beginEdit() {
  if (mBufferKind != kMeshKind || mEditVertices || !mVertexBuffer) return;
  void* locked = nullptr;
  Traits::lockVertexBuffer(mVertexBuffer, &locked, 0);
  mEditVertices = static_cast<MeshVertex*>(locked);
}

// Within each triangle the first and third vertices trade places (the winding turns over); an
// index whose place falls past the end of a buffer that is not whole triangles is not written.
template <class Traits>
void KBatchD3DBase<Traits>::setVertex(std::int32_t index, float x, float y, float z, float normalX,
                                      float normalY, float normalZ, float u, float v) {
  if (!mEditVertices || index < 0 || index >= mVertexCapacity) return;
  const std::int32_t place = 3 * (index / 3) + 2 - index % 3;
  if (place >= mVertexCapacity) return;
  mEditVertices[place] = {x, y, z, normalX, normalY, normalZ, u, v};
}

template <class Traits>
void KBatchD3DBase<Traits>::endEdit() {
  if (!mEditVertices) return;
  mVertexBuffer->Unlock();
  mEditVertices = nullptr;
}

// The device's current transforms and lights apply, as the window's 3-D mode left them.
template <class Traits>
void KBatchD3DBase<Traits>::drawBuffer(std::int32_t firstVertex, std::int32_t vertexCount,
                                       KGraphic* picture) {
  auto* d3dPicture = dynamic_cast<Picture*>(picture);
  if (!d3dPicture || !mVertexBuffer || mBufferKind != kMeshKind) return;
  const std::int32_t first = firstVertex < 0 ? 0 : firstVertex;
  if (first >= mVertexCapacity) return;
  std::int64_t count = vertexCount;
  if (first + count >= mVertexCapacity) count = mVertexCapacity - first;
  Device* device = Module::batchDevice;
  // One or two vertices past the last whole triangle are not drawn.
  const auto triangles = static_cast<UINT>(count < 0 ? 0 : count / 3);
  if (!device || !Module::batchWindow || Module::batchWindow->isDeviceLost() || mEditVertices ||
      triangles == 0)
    return;
  d3ddraw::applyBlendedTextureState<Traits>(d3dPicture->drawState(0));
  const d3dbatch::BufferKind& kind = d3dbatch::kBufferKinds[kMeshKind];
  Traits::setVertexFormat(device, kind.format);
  Traits::setStreamSource(device, mVertexBuffer, kind.stride);
  device->DrawPrimitive(D3DPT_TRIANGLELIST, first, triangles);
}

template <class Traits>
bool KBatchD3DBase<Traits>::isBufferLost() {
  const bool lost = mBufferLost;
  mBufferLost = false;
  return lost;
}

template <class Traits>
void KBatchD3DBase<Traits>::releaseBuffers() {
  KList<typename Traits::Batch>::instance().forEach([](KBatchD3DBase* batch) {
    batch->mBufferLost = true;
    batch->releaseVertexBuffer();
  });
}

template <class Traits>
void KBatchD3DBase<Traits>::restoreBuffers() {
  KList<typename Traits::Batch>::instance().forEach(
      [](KBatchD3DBase* batch) { batch->createVertexBuffer(); });
}

template <class Traits>
void KBatchD3DBase<Traits>::restartRings() {
  KList<typename Traits::Batch>::instance().forEach([](KBatchD3DBase* batch) {
    batch->mRingStart = 0;
    batch->mInBatch = false;
  });
}
