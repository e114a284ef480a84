// IDirect3DPixelShader9 over the shared pixel shader.
#pragma once

#include "platform/d3d/D3D9.h"
#include "platform/d3d/core/FaceOf.h"
#include "platform/d3d/core/PixelShader.h"

namespace platform::d3d {

// A face over the core shader; Device9 unwraps it again in SetPixelShader, so shaders bound there
// must be of this class.
class PixelShader9 final : public FaceOf<IDirect3DPixelShader9, PixelShader> {
 public:
  explicit PixelShader9(PixelShader& core) : FaceOf(core, "IDirect3DPixelShader9") {}

  HRESULT GetFunction(void* data, UINT* size) override;
};

}  // namespace platform::d3d
