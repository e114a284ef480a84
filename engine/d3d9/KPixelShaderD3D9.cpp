/*
 * Lists each shader record for its lifetime and releases its device shader, if any, at
 * destruction.
 */
#include "engine/d3d9/KPixelShaderD3D9.h"

KPixelShaderD3D9::KPixelShaderD3D9(const DWORD* programCode) : mProgramCode(programCode) {
  KList<KPixelShaderD3D9>::instance().append(this);
}

KPixelShaderD3D9::~KPixelShaderD3D9() {
  KList<KPixelShaderD3D9>::instance().remove(this);
  if (mShaderHandle) mShaderHandle->Release();
}
