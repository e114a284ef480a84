/*
 * Answers what a format is and what the adapter takes it for, from fixed lists of formats and the
 * switches in d3dSeams(). bytesPerTexel is the base: rowPitch multiplies by it, and isColorFormat
 * is true where it gives a non-zero size. checkDeviceFormat joins the lists with the seams, and
 * checkDepthStencilMatch runs it once for the target and once for the depth format. Nothing is
 * stored here, so a changed seam shows in the next call.
 */
#include "platform/d3d/core/Formats.h"

#include <algorithm>

#include "platform/d3d/D3DSeams.h"

namespace platform::d3d {
namespace {

constexpr DWORD kKnownUsages = D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL;

bool refusedBySeam(D3DFORMAT format, DWORD usage, D3DRESOURCETYPE resourceType) {
  const auto& refusals = d3dSeams().refusedFormats;
  return std::any_of(refusals.begin(), refusals.end(), [&](const FormatRefusal& refusal) {
    return refusal.format == format && refusal.usage == usage &&
           refusal.resourceType == resourceType;
  });
}

// Narrower than isDepthFormat: D15S1 and D24X4S4 are depth formats but are not offered.
bool offeredDepthFormat(D3DFORMAT format) {
  return format == D3DFMT_D16 || format == D3DFMT_D24X8 || format == D3DFMT_D24S8 ||
         format == D3DFMT_D32;
}

}  // namespace

int bytesPerTexel(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_R8G8B8:
      return 3;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
      return 2;
    default:
      return 0;
  }
}

// Adding 3 and clearing the two low bits rounds up to a multiple of 4: five R8G8B8 texels take 15
// bytes and give 16. Depth formats give 0, as their texel size is 0.
int rowPitch(D3DFORMAT format, int width) { return (width * bytesPerTexel(format) + 3) & ~3; }

bool isColorFormat(D3DFORMAT format) { return bytesPerTexel(format) != 0; }

bool isDepthFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_D32:
    case D3DFMT_D15S1:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
    case D3DFMT_D16:
      return true;
    default:
      return false;
  }
}

bool hasStencil(D3DFORMAT format) {
  return format == D3DFMT_D15S1 || format == D3DFMT_D24S8 || format == D3DFMT_D24X4S4;
}

bool isDisplayFormat(D3DFORMAT format) {
  if (format == D3DFMT_R8G8B8) return d3dSeams().r8g8b8Offered;
  return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5;
}

HRESULT checkDeviceFormat(D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE resourceType,
                          D3DFORMAT format) {
  // One known usage or none is accepted; both together, or a further bit, are a bad call. Bad
  // arguments are refused before availability is looked at.
  if ((usage & ~kKnownUsages) != 0 || usage == kKnownUsages) return D3DERR_INVALIDCALL;
  if (resourceType != D3DRTYPE_TEXTURE && resourceType != D3DRTYPE_SURFACE)
    return D3DERR_INVALIDCALL;
  if (!isDisplayFormat(adapterFormat)) return D3DERR_NOTAVAILABLE;
  if (refusedBySeam(format, usage, resourceType)) return D3DERR_NOTAVAILABLE;
  if (usage & D3DUSAGE_DEPTHSTENCIL)
    return resourceType == D3DRTYPE_SURFACE && offeredDepthFormat(format) ? D3D_OK
                                                                          : D3DERR_NOTAVAILABLE;
  if (!isColorFormat(format)) return D3DERR_NOTAVAILABLE;
  if (format == D3DFMT_R8G8B8 && !d3dSeams().r8g8b8Offered) return D3DERR_NOTAVAILABLE;
  return D3D_OK;
}

HRESULT checkDepthStencilMatch(D3DFORMAT adapterFormat, D3DFORMAT targetFormat,
                               D3DFORMAT depthFormat) {
  // Whatever the reason the target is refused, the caller gets D3DERR_NOTAVAILABLE; the depth
  // format's own result is passed on unchanged.
  if (checkDeviceFormat(adapterFormat, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, targetFormat) !=
      D3D_OK)
    return D3DERR_NOTAVAILABLE;
  return checkDeviceFormat(adapterFormat, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, depthFormat);
}

}  // namespace platform::d3d
