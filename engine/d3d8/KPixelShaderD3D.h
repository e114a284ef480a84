// A Direct3D 8 pixel shader: the program's tokens and the device's shader handle made from them.
// Every one sits in KList<KPixelShaderD3D>, which the window walks to delete the shaders before a
// device reset and to make them again afterwards.
#pragma once

#include "engine/graphics/KPixelShader.h"
#include "platform/d3d/D3D8.h"

class KPixelShaderD3D : public KPixelShader {
 public:
  // The tokens stay the caller's and must outlive the record; without them the record never gets
  // a device shader.
  explicit KPixelShaderD3D(const DWORD* programCode = nullptr);
  // Deletes the device shader on the current window's device.
  ~KPixelShaderD3D() override;

  DWORD mShaderHandle = 0;
  const DWORD* mProgramCode = nullptr;
};
