/*
 * Adapts the Direct3D 8 vertex buffer calls to the shared core buffer and records each result.
 */
#include "platform/d3d/runtime8/VertexBuffer8.h"

#include "platform/d3d/core/FaceSupport.h"
#include "platform/d3d/runtime8/Device8.h"

namespace platform::d3d {

HRESULT VertexBuffer8::GetDevice(IDirect3DDevice8** device) {
  return record("GetDevice", deviceOut<Device8>(core().device(), device));
}

HRESULT VertexBuffer8::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
  // The core fills a void*, so a local stands between it and the caller's BYTE**; it starts null.
  void* vertices = nullptr;
  const HRESULT hr = data ? core().lock(offset, size, &vertices, flags) : D3DERR_INVALIDCALL;
  if (data) *data = static_cast<BYTE*>(vertices);
  return record("Lock", hr, offset, size, Flags{flags});
}

HRESULT VertexBuffer8::Unlock() { return record("Unlock", core().unlock()); }

}  // namespace platform::d3d
