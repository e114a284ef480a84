// The texel formats of the runtimes: sizes, kinds and which usages the adapter offers them for.
#pragma once

#include "platform/d3d/D3DCommon.h"

namespace platform::d3d {

// Bytes of one texel of a colour format (R8G8B8: 3); 0 for any other format.
int bytesPerTexel(D3DFORMAT format);
// A row of a locked level: width x bytes, rounded up to 4.
int rowPitch(D3DFORMAT format, int width);
bool isColorFormat(D3DFORMAT format);
bool isDepthFormat(D3DFORMAT format);
bool hasStencil(D3DFORMAT format);

// The adapter's format table (with the seams' refusals and offers): D3D_OK, D3DERR_NOTAVAILABLE,
// or D3DERR_INVALIDCALL for a usage or resource type outside the runtime.
HRESULT checkDeviceFormat(D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE resourceType,
                          D3DFORMAT format);
HRESULT checkDepthStencilMatch(D3DFORMAT adapterFormat, D3DFORMAT targetFormat,
                               D3DFORMAT depthFormat);
// A format the display (and so a full-screen back buffer) can have.
bool isDisplayFormat(D3DFORMAT format);

}  // namespace platform::d3d
