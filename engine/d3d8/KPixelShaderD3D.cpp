/*
 * Keeps shader records listed for their lifetime; construction makes no device shader, so the
 * handle stays 0 until one is made elsewhere.
 */
#include "engine/d3d8/KPixelShaderD3D.h"

#include "engine/core/KList.h"
#include "engine/d3d8/KWindowD3D.h"

KPixelShaderD3D::KPixelShaderD3D(const DWORD* programCode) : mProgramCode(programCode) {
  KList<KPixelShaderD3D>::instance().append(this);
}

KPixelShaderD3D::~KPixelShaderD3D() {
  KList<KPixelShaderD3D>::instance().remove(this);
  const auto* window = D3DModule<Direct3D8Traits>::currentWindow;
  // Without a current window the null device makes releasePixelShader only zero the handle.
  if (mShaderHandle)
    Direct3D8Traits::releasePixelShader(window ? window->device() : nullptr, mShaderHandle);
}
