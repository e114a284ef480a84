/*
 * Locks give out a pointer straight into the buffer's own bytes, so an unlock has nothing to copy
 * back. One lock can be open at a time, and the device's lock count moves together with mLocked,
 * whether the lock ends in unlock() or in the application's release.
 */
#include "platform/d3d/core/VertexBuffer.h"

#include <cstring>

#include "platform/d3d/D3DRecorder.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/d3d/core/Device.h"

namespace platform::d3d {

VertexBuffer::VertexBuffer(Device& device, UINT length, DWORD usage, DWORD fvf)
    : Resource(device, ObjectKind::VertexBuffer, D3DPOOL_DEFAULT),
      mVertices(length, 0),
      mUsage(usage),
      mFvf(fvf) {}

void VertexBuffer::onApplicationReleased() {
  if (!mLocked) return;
  recordFault(id(), "released while locked");
  mLocked = false;
  device().countLock(false);
}

HRESULT VertexBuffer::lock(UINT offset, UINT size, void** data, DWORD flags) {
  if (!data) return D3DERR_INVALIDCALL;
  *data = nullptr;
  if (!device().usable() || mLocked) return D3DERR_INVALIDCALL;
  const DWORD ring = D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE;
  // Discard and no-overwrite belong to dynamic buffers, and one lock takes one of them.
  if ((flags & ~ring) != 0 || flags == ring) return D3DERR_INVALIDCALL;
  if (flags != 0 && !(mUsage & D3DUSAGE_DYNAMIC)) return D3DERR_INVALIDCALL;
  // This also refuses every lock of an empty buffer, and it keeps length() - offset below from
  // wrapping.
  if (offset >= length()) return D3DERR_INVALIDCALL;
  if (size == 0) size = length() - offset;
  // The sum needs 64 bits: offset 16 with size 0xFFFFFFF8 would wrap to 8 in 32 bits and pass.
  if (std::uint64_t{offset} + size > length()) return D3DERR_INVALIDCALL;
  if ((flags & D3DLOCK_DISCARD) && d3dSeams().poisonDiscarded)
    std::memset(mVertices.data(), kPoisonByte, mVertices.size());
  mLocked = true;
  device().countLock(true);
  *data = mVertices.data() + offset;
  return D3D_OK;
}

HRESULT VertexBuffer::unlock() {
  if (!mLocked || !device().usable()) return D3DERR_INVALIDCALL;
  mLocked = false;
  device().countLock(false);
  return D3D_OK;
}

}  // namespace platform::d3d
