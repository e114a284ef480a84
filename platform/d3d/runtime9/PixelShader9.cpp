/*
 * Forwards GetFunction to the core shader and records its result.
 */
#include "platform/d3d/runtime9/PixelShader9.h"

namespace platform::d3d {

HRESULT PixelShader9::GetFunction(void* data, UINT* size) {
  return record("GetFunction", core().function(data, size), data);
}

}  // namespace platform::d3d
