// Direct3D 8 names pixel shaders by handle. Each live handle holds the application's reference to
// its shader; handles start at 1, and 0 (no shader) is never handed out.
#pragma once

#include <map>

#include "platform/d3d/core/PixelShader.h"

namespace platform::d3d {

class PixelShaderHandles {
 public:
  PixelShaderHandles() = default;
  PixelShaderHandles(const PixelShaderHandles&) = delete;
  PixelShaderHandles& operator=(const PixelShaderHandles&) = delete;

  // Takes over the application's reference to the shader.
  DWORD add(PixelShader* shader);
  // Null for a handle that is not live.
  PixelShader* find(DWORD handle) const;
  // Releases the handle's reference; false for a handle that is not live.
  bool remove(DWORD handle);
  // Releases every handle's reference (the device's last application reference goes).
  void releaseAll();

 private:
  std::map<DWORD, PixelShader*> mShaders;
  DWORD mNext = 1;
};

}  // namespace platform::d3d
