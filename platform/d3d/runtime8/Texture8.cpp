/*
 * Implements the texture calls that hand out Direct3D 8 interfaces, passing them to the shared
 * core and recording the results.
 */
#include "platform/d3d/runtime8/Texture8.h"

#include "platform/d3d/core/FaceSupport.h"
#include "platform/d3d/runtime8/Device8.h"
#include "platform/d3d/runtime8/Surface8.h"

namespace platform::d3d {

HRESULT Texture8::GetDevice(IDirect3DDevice8** device) {
  return record("GetDevice", deviceOut<Device8>(core().device(), device));
}

HRESULT Texture8::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
  // Starts null, so the record gets a null surface if the core call sets none.
  Surface* held = nullptr;
  const HRESULT hr =
      faceOut<Surface8>(surface, &held, [&] { return core().surfaceLevel(level, &held); });
  return record("GetSurfaceLevel", hr, level, Named{held});
}

}  // namespace platform::d3d
