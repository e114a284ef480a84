/*
 * Keeps a shader's tokens for reading back, and holds the device from construction to destruction.
 */
#include "platform/d3d/core/PixelShader.h"

#include <cstring>

#include "platform/d3d/core/Device.h"

namespace platform::d3d {

PixelShader::PixelShader(Device& device, std::vector<DWORD> tokens)
    : Counted(ObjectKind::PixelShader, kNoPool), mDevice(device), mTokens(std::move(tokens)) {
  mDevice.holdInternally();
}

PixelShader::~PixelShader() { mDevice.dropInternal(); }

HRESULT PixelShader::function(void* data, UINT* size) const {
  if (!size || !mDevice.usable()) return D3DERR_INVALIDCALL;
  const UINT bytes = static_cast<UINT>(mTokens.size() * sizeof(DWORD));
  if (data) {
    // On entry size is the buffer's capacity: three tokens need 12 bytes. A refusal leaves it
    // unchanged.
    if (*size < bytes) return D3DERR_INVALIDCALL;
    std::memcpy(data, mTokens.data(), bytes);
  }
  *size = bytes;
  return D3D_OK;
}

}  // namespace platform::d3d
