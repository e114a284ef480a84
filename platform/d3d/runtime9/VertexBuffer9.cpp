/*
 * Forwards the Direct3D 9 vertex buffer calls to the shared core buffer and records each result.
 * Lock passes the caller's pointer straight on, null included, so the core judges it.
 */
#include "platform/d3d/runtime9/VertexBuffer9.h"

#include "platform/d3d/core/FaceSupport.h"
#include "platform/d3d/runtime9/Device9.h"

namespace platform::d3d {

HRESULT VertexBuffer9::GetDevice(IDirect3DDevice9** device) {
  return record("GetDevice", deviceOut<Device9>(core().device(), device));
}

HRESULT VertexBuffer9::Lock(UINT offset, UINT size, void** data, DWORD flags) {
  return record("Lock", core().lock(offset, size, data, flags), offset, size, Flags{flags});
}

HRESULT VertexBuffer9::Unlock() { return record("Unlock", core().unlock()); }

}  // namespace platform::d3d
