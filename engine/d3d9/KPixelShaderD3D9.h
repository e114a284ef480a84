// A Direct3D 9 pixel shader: the program's tokens and the device's shader made from them. Every
// one sits in KList<KPixelShaderD3D9>, which the window walks to release the shaders before a
// device reset and to make them again afterwards.
#pragma once

#include "engine/graphics/KPixelShader.h"
#include "platform/d3d/D3D9.h"

class KPixelShaderD3D9 : public KPixelShader {
 public:
  // The tokens stay the caller's and must outlive the record; without them the record never gets
  // a device shader.
  explicit KPixelShaderD3D9(const DWORD* programCode = nullptr);
  // Releases the device shader.
  ~KPixelShaderD3D9() override;

  IDirect3DPixelShader9* mShaderHandle = nullptr;
  const DWORD* mProgramCode = nullptr;
};
