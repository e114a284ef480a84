// A pixel shader: a copy of its tokens, kept for binding and recording; nothing runs it.
#pragma once

#include <vector>

#include "platform/d3d/core/Counted.h"

namespace platform::d3d {

class Device;

// The token that ends a shader.
constexpr DWORD kShaderEndToken = 0x0000FFFF;
// The longest shader the runtimes take, in tokens.
constexpr std::size_t kMaxShaderTokens = 65536;

class PixelShader final : public Counted {
 public:
  PixelShader(Device& device, std::vector<DWORD> tokens);

  // Copies the tokens (size in bytes), or tells their size when data is null.
  HRESULT function(void* data, UINT* size) const;
  const std::vector<DWORD>& tokens() const { return mTokens; }
  Device& device() const { return mDevice; }

 protected:
  ~PixelShader() override;

 private:
  Device& mDevice;
  std::vector<DWORD> mTokens;
};

}  // namespace platform::d3d
