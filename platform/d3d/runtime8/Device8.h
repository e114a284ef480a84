// IDirect3DDevice8 over the shared device: the vertex format set as the vertex shader, filters and
// addressing as stage states, target and depth bound in one call, CopyRects, and pixel shaders
// named by handle.
#pragma once

#include "platform/d3d/D3D8.h"
#include "platform/d3d/core/DeviceFace.h"
#include "platform/d3d/runtime8/PixelShaderHandles.h"

namespace platform::d3d {

// Keeps no state but the pixel shader handles; bindings, stage states and resources live in the
// core device, to which the calls are forwarded.
class Device8 final : public DeviceFace<IDirect3DDevice8> {
 public:
  explicit Device8(Device& core) : DeviceFace(core, "IDirect3DDevice8") {}

  // Overridden only to let the shader handles go before the last application reference does.
  ULONG Release() override;
  HRESULT Reset(d3d8::D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) override;
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                        D3DPOOL pool, IDirect3DTexture8** texture) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** buffer) override;
  HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                    D3DMULTISAMPLE_TYPE multiSample,
                                    IDirect3DSurface8** surface) override;
  // Takes whole surfaces only: both arrays must be null and count 0.
  HRESULT CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, UINT count,
                    IDirect3DSurface8* destination, const POINT* destinationPoints) override;
  HRESULT SetRenderTarget(IDirect3DSurface8* renderTarget,
                          IDirect3DSurface8* depthStencil) override;
  HRESULT GetRenderTarget(IDirect3DSurface8** surface) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface8** surface) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT SetVertexShader(DWORD handle) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
  // Needs a non-null handle pointer, and writes 0 through it when creation fails.
  HRESULT CreatePixelShader(const DWORD* function, DWORD* handle) override;
  HRESULT DeletePixelShader(DWORD handle) override;
  HRESULT SetPixelShader(DWORD handle) override;

 private:
  // Owns one reference for each live handle. PixelShaderHandles has no destructor that gives them
  // back, so they end only through DeletePixelShader or through releaseAll in Release. A shader
  // bound in the core can therefore outlive its handle.
  PixelShaderHandles mPixelShaders;
};

}  // namespace platform::d3d
