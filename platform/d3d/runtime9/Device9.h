// IDirect3DDevice9 over the shared device.
#pragma once

#include "platform/d3d/D3D9.h"
#include "platform/d3d/core/DeviceFace.h"

namespace platform::d3d {

// Holds the device calls that need Direct3D 9 types or their own translation; the remaining
// interface methods come from DeviceFace. The class adds no fields of its own, so device state
// belongs in the core or the base.
class Device9 final : public DeviceFace<IDirect3DDevice9> {
 public:
  explicit Device9(Device& core) : DeviceFace(core, "IDirect3DDevice9") {}

  // Reads the parameters and, on success, completes the same structure, so the caller must pass
  // writable memory. Null gives D3DERR_INVALIDCALL.
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
                        IDirect3DSurface9** surface) override;
  // A non-null shared handle is refused here and in the two creation calls below.
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                        D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* shared) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer9** buffer, HANDLE* shared) override;
  HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                    D3DMULTISAMPLE_TYPE multiSample, DWORD quality, BOOL discard,
                                    IDirect3DSurface9** surface, HANDLE* shared) override;
  // Both arguments must be Surface9 faces, since they are unwrapped as such.
  HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget,
                              IDirect3DSurface9* destination) override;
  HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
  HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
  HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  // Accepts the U and V address modes and the three filters; other types fail with
  // D3DERR_INVALIDCALL.
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
  HRESULT SetFVF(DWORD fvf) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                          UINT stride) override;
  HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) override;
  HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) override;
  HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;
  // The count is in registers of four floats, so a count of 2 covers eight floats.
  HRESULT SetPixelShaderConstantF(UINT startRegister, const float* data,
                                  UINT vector4fCount) override;
};

}  // namespace platform::d3d
