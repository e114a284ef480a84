/*
 * Implements the texture calls that hand out Direct3D 9 interfaces, asking the shared core and
 * recording the results.
 */
#include "platform/d3d/runtime9/Texture9.h"

#include "platform/d3d/core/FaceSupport.h"
#include "platform/d3d/runtime9/Device9.h"
#include "platform/d3d/runtime9/Surface9.h"

namespace platform::d3d {

HRESULT Texture9::GetDevice(IDirect3DDevice9** device) {
  return record("GetDevice", deviceOut<Device9>(core().device(), device));
}

HRESULT Texture9::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
  // Receives the core surface for the record, while the caller gets its Surface9 face.
  Surface* held = nullptr;
  const HRESULT hr =
      faceOut<Surface9>(surface, &held, [&] { return core().surfaceLevel(level, &held); });
  return record("GetSurfaceLevel", hr, level, Named{held});
}

}  // namespace platform::d3d
