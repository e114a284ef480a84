// The device's scenes, clears and draws.
#include <algorithm>
#include <vector>

#include "platform/d3d/D3DRecorder.h"
#include "platform/d3d/core/Device.h"
#include "platform/d3d/core/Formats.h"
#include "platform/d3d/core/Surface.h"
#include "platform/d3d/core/Texture.h"
#include "platform/d3d/core/VertexBuffer.h"
#include "platform/d3d/core/VertexFormats.h"

namespace platform::d3d {
namespace {

// Opens and closes scenes, checks clears and draws, and passes the good ones to the executor. The
// flag that beginScene sets and endScene takes back is what both draw methods test, while clear
// works without a scene. Every method frees retired objects first and refuses an unusable device.
// A clear or draw that passes its checks still returns D3D_OK without reaching the executor when
// the device is lost or the caller is on another thread.
constexpr DWORD kClearFlags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
constexpr DWORD kMaxClearRects = 4096;

// The range check comes first, so the vertex count is worked out for at most 1,048,576 primitives.
// A type that yields no vertices is refused too.
bool validPrimitive(D3DPRIMITIVETYPE type, UINT primitiveCount) {
  return primitiveCount > 0 && primitiveCount <= kMaxPrimitivesPerDraw &&
         verticesForPrimitives(type, primitiveCount) > 0;
}

}  // namespace

HRESULT Device::beginScene() {
  freeRetired();
  if (!usable()) return D3DERR_INVALIDCALL;
  if (mInScene) {
    recordFault(id(), "BeginScene inside a scene");
    return D3DERR_INVALIDCALL;
  }
  mInScene = true;
  return D3D_OK;
}

HRESULT Device::endScene() {
  freeRetired();
  if (!usable()) return D3DERR_INVALIDCALL;
  if (!mInScene) {
    recordFault(id(), "EndScene outside a scene");
    return D3DERR_INVALIDCALL;
  }
  mInScene = false;
  return D3D_OK;
}

HRESULT Device::clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD stencil) {
  freeRetired();
  if (!usable()) return D3DERR_INVALIDCALL;
  // Count and pointer must agree: zero with null means the whole viewport, anything else needs
  // both. The upper limit also keeps the later cast to int in range.
  if ((count == 0) != (rects == nullptr) || count > kMaxClearRects) return D3DERR_INVALIDCALL;
  if (flags == 0 || (flags & ~kClearFlags) != 0) return D3DERR_INVALIDCALL;
  // This has to come before the stencil check, which reads the format through mDepth.
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !mDepth) return D3DERR_INVALIDCALL;
  if ((flags & D3DCLEAR_STENCIL) && !hasStencil(mDepth->format())) return D3DERR_INVALIDCALL;
  // Written as a negated range so that a NaN depth is refused as well, since its comparisons are
  // false.
  if ((flags & D3DCLEAR_ZBUFFER) && !(z >= 0.0f && z <= 1.0f)) return D3DERR_INVALIDCALL;
  // Comes after the argument checks, so a bad call fails the same way whether or not the device is
  // lost.
  if (lost() || !onDeviceThread()) return D3D_OK;
  const D3DVIEWPORT9& view = mState.viewport;
  const D3DRECT viewRect{static_cast<LONG>(view.X), static_cast<LONG>(view.Y),
                         static_cast<LONG>(view.X + view.Width),
                         static_cast<LONG>(view.Y + view.Height)};
  std::vector<D3DRECT> clipped;
  if (count == 0) clipped.push_back(viewRect);
  // Cuts each rectangle to the viewport. With a viewport of 640 by 480 at the origin, (600, -10,
  // 700, 50) becomes (600, 0, 640, 50); one starting at x 640 ends up with no width and is
  // dropped.
  for (DWORD i = 0; i < count; ++i) {
    const D3DRECT inside{std::max(rects[i].x1, viewRect.x1), std::max(rects[i].y1, viewRect.y1),
                         std::min(rects[i].x2, viewRect.x2), std::min(rects[i].y2, viewRect.y2)};
    if (inside.x1 < inside.x2 && inside.y1 < inside.y2) clipped.push_back(inside);
  }
  if (!clipped.empty())
    mExecutor->clear(clipped.data(), static_cast<int>(clipped.size()), flags, color, z, stencil);
  return D3D_OK;
}

// Records a fault for every locked resource the draw would read instead of stopping at the first.
// Stages whose colour operation is disabled are skipped even with a texture bound. With fromStream
// set, the caller must have checked that a stream is bound.
bool Device::drawReadsLockedResource(bool fromStream) {
  bool locked = false;
  for (int stage = 0; stage < kStages; ++stage) {
    const Texture* texture = mTextures[stage].get();
    if (texture && mState.stages[stage].colorOp != D3DTOP_DISABLE && texture->locked()) {
      recordFault(texture->id(), "drawn while locked");
      locked = true;
    }
  }
  if (fromStream && mStream->locked()) {
    recordFault(mStream->id(), "drawn while locked");
    locked = true;
  }
  return locked;
}

HRESULT Device::drawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                UINT stride) {
  freeRetired();
  if (!usable() || !vertices || !validPrimitive(type, primitiveCount)) return D3DERR_INVALIDCALL;
  // currentStride is 0 when no vertex format is set, so refusing a zero stride also refuses
  // drawing without a format.
  if (stride == 0 || stride != currentStride()) return D3DERR_INVALIDCALL;
  if (!mInScene) {
    recordFault(id(), "draw outside a scene");
    return D3DERR_INVALIDCALL;
  }
  // The count of locks spares the usual draw the walk over all stages.
  if (mLockedResources.load(std::memory_order_relaxed) != 0) drawReadsLockedResource(false);
  if (lost() || !onDeviceThread()) return D3D_OK;
  mExecutor->draw(mState, type, primitiveCount, vertices, stride);
  return D3D_OK;
}

HRESULT Device::drawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
  freeRetired();
  if (!usable() || !validPrimitive(type, primitiveCount) || !mStream) return D3DERR_INVALIDCALL;
  if (mStreamStride == 0 || mStreamStride != currentStride()) return D3DERR_INVALIDCALL;
  // Computed in 64 bits because a large start vertex times the stride would wrap in 32. With
  // offset 0, start vertex 4, 6 vertices and a stride of 20, the end is (4 + 6) * 20 = 200, so the
  // buffer needs at least 200 bytes.
  const std::uint64_t end =
      mStreamOffset +
      (std::uint64_t{startVertex} + verticesForPrimitives(type, primitiveCount)) * mStreamStride;
  if (end > mStream->length()) return D3DERR_INVALIDCALL;
  if (!mInScene) {
    recordFault(id(), "draw outside a scene");
    return D3DERR_INVALIDCALL;
  }
  if (mLockedResources.load(std::memory_order_relaxed) != 0) drawReadsLockedResource(true);
  if (lost() || !onDeviceThread()) return D3D_OK;
  // Points into the buffer's own memory; the end check above keeps the vertices read from here
  // inside it.
  const std::uint8_t* first =
      mStream->vertices() + mStreamOffset + std::uint64_t{startVertex} * mStreamStride;
  mExecutor->drawInPlace(mState, type, primitiveCount, first, mStreamStride);
  return D3D_OK;
}

}  // namespace platform::d3d
