/*
 * Translates Direct3D 9 device calls into calls on the shared core device. Interface pointers that
 * come in are turned into core objects by coreOf. Where an object goes out, the core call sits in
 * a lambda given to faceOut, along with the caller's out-pointer and a local for the core object.
 * Each Device9 method here ends in record, which takes the call's name, its HRESULT and arguments
 * and supplies the return value. Arguments with no core counterpart, such as a shared handle or an
 * unmapped sampler state, are settled here without a core call.
 */
#include "platform/d3d/runtime9/Device9.h"

#include <optional>

#include "platform/d3d/core/FaceSupport.h"
#include "platform/d3d/runtime9/Direct3D9.h"
#include "platform/d3d/runtime9/PixelShader9.h"
#include "platform/d3d/runtime9/Query9.h"
#include "platform/d3d/runtime9/Surface9.h"
#include "platform/d3d/runtime9/Texture9.h"
#include "platform/d3d/runtime9/VertexBuffer9.h"

namespace platform::d3d {
namespace {

// Maps the Direct3D 9 sampler state types that the core knows. An empty result means the type has
// no core equivalent, and SetSamplerState turns that into an error.
std::optional<SamplerState> samplerState(D3DSAMPLERSTATETYPE type) {
  switch (type) {
    case D3DSAMP_ADDRESSU:
      return SamplerState::AddressU;
    case D3DSAMP_ADDRESSV:
      return SamplerState::AddressV;
    case D3DSAMP_MAGFILTER:
      return SamplerState::MagFilter;
    case D3DSAMP_MINFILTER:
      return SamplerState::MinFilter;
    case D3DSAMP_MIPFILTER:
      return SamplerState::MipFilter;
  }
  return std::nullopt;
}

}  // namespace

HRESULT Device9::Reset(D3DPRESENT_PARAMETERS* parameters) {
  // Stays the result when parameters is null, so the core device is not touched in that case.
  HRESULT hr = D3DERR_INVALIDCALL;
  if (parameters) {
    // The core works on a translated copy. The caller's structure is completed from that copy only
    // after D3D_OK, so a failed reset skips the write-back.
    SwapChainParameters swapChain = swapChainFrom(*parameters);
    hr = core().reset(swapChain);
    if (hr == D3D_OK) completePresentFields(swapChain, parameters);
  }
  return record("Reset", hr, parameters);
}

HRESULT Device9::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
                               IDirect3DSurface9** surface) {
  // The core object is kept apart from the caller's pointer because the record names core objects,
  // not their faces.
  Surface* held = nullptr;
  // The call is finished in its own statement before record. C++ leaves the order of argument
  // evaluation open, so nesting it there could read held while it is still null.
  const HRESULT hr = faceOut<Surface9>(
      surface, &held, [&] { return core().backBuffer(swapChain, index, type, &held); });
  return record("GetBackBuffer", hr, swapChain, index, type, Named{held});
}

HRESULT Device9::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                               D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* shared) {
  Texture* created = nullptr;
  const HRESULT hr = faceOut<Texture9>(texture, &created, [&] {
    // A shared handle is refused before the core is asked, so created stays null and no texture
    // has to be undone.
    return shared ? D3DERR_INVALIDCALL
                  : core().createTexture(width, height, levels, usage, format, pool, &created);
  });
  return record("CreateTexture", hr, width, height, levels, Flags{usage}, format, pool,
                Named{created});
}

HRESULT Device9::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                    IDirect3DVertexBuffer9** buffer, HANDLE* shared) {
  VertexBuffer* created = nullptr;
  const HRESULT hr = faceOut<VertexBuffer9>(buffer, &created, [&] {
    // Same rule as in CreateTexture: a non-null shared handle fails without creating a buffer.
    return shared ? D3DERR_INVALIDCALL
                  : core().createVertexBuffer(length, usage, fvf, pool, &created);
  });
  return record("CreateVertexBuffer", hr, length, Flags{usage}, Flags{fvf}, pool, Named{created});
}

HRESULT Device9::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                           D3DMULTISAMPLE_TYPE multiSample, DWORD quality,
                                           BOOL discard, IDirect3DSurface9** surface,
                                           HANDLE* shared) {
  Surface* created = nullptr;
  const HRESULT hr = faceOut<Surface9>(surface, &created, [&] {
    return shared ? D3DERR_INVALIDCALL
                  : core().createDepthStencilSurface(width, height, format, multiSample, quality,
                                                     &created);
  });
  // The discard flag appears in the record but is not among the arguments given to the core.
  return record("CreateDepthStencilSurface", hr, width, height, format, multiSample, quality,
                discard, Named{created});
}

HRESULT Device9::GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                     IDirect3DSurface9* destination) {
  // Both surfaces are unwrapped first, so the core call and the record refer to the same core
  // objects.
  Surface* from = coreOf<Surface9>(renderTarget);
  Surface* into = coreOf<Surface9>(destination);
  return record("GetRenderTargetData", core().renderTargetData(from, into), Named{from},
                Named{into});
}

HRESULT Device9::SetRenderTarget(DWORD index, IDirect3DSurface9* surface) {
  Surface* target = coreOf<Surface9>(surface);
  return record("SetRenderTarget", core().setRenderTarget(index, target), index, Named{target});
}

HRESULT Device9::GetRenderTarget(DWORD index, IDirect3DSurface9** surface) {
  Surface* held = nullptr;
  const HRESULT hr =
      faceOut<Surface9>(surface, &held, [&] { return core().renderTarget(index, &held); });
  return record("GetRenderTarget", hr, index, Named{held});
}

HRESULT Device9::SetDepthStencilSurface(IDirect3DSurface9* surface) {
  Surface* depth = coreOf<Surface9>(surface);
  return record("SetDepthStencilSurface", core().setDepthStencilSurface(depth), Named{depth});
}

HRESULT Device9::GetDepthStencilSurface(IDirect3DSurface9** surface) {
  Surface* held = nullptr;
  const HRESULT hr =
      faceOut<Surface9>(surface, &held, [&] { return core().depthStencilSurface(&held); });
  return record("GetDepthStencilSurface", hr, Named{held});
}

HRESULT Device9::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
  // The interface allows any base texture, but the pointer is unwrapped as a Texture9, so it has
  // to be a face of that class.
  Texture* bound = coreOf<Texture9>(texture);
  return record("SetTexture", core().setTexture(stage, bound), stage, Named{bound});
}

HRESULT Device9::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  return record("SetTextureStageState", core().setTextureStageState(stage, type, value), stage,
                type, value);
}

HRESULT Device9::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  const std::optional<SamplerState> state = samplerState(type);
  // The state is dereferenced only when the mapping succeeded. The record below keeps the caller's
  // original type, so a refused one can still be identified.
  const HRESULT hr = state ? core().setSamplerState(sampler, *state, value) : D3DERR_INVALIDCALL;
  return record("SetSamplerState", hr, sampler, type, value);
}

HRESULT Device9::SetFVF(DWORD fvf) { return record("SetFVF", core().setFvf(fvf), Flags{fvf}); }

HRESULT Device9::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                                 UINT stride) {
  VertexBuffer* source = coreOf<VertexBuffer9>(buffer);
  return record("SetStreamSource", core().setStreamSource(stream, source, offset, stride), stream,
                Named{source}, offset, stride);
}

HRESULT Device9::CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) {
  Query* created = nullptr;
  // The core learns only whether the type is an event query. D3DQUERYTYPE_EVENT passes true and
  // any other type passes false, leaving the core to decide what to do with it.
  const HRESULT hr = faceOut<Query9>(
      query, &created, [&] { return core().createQuery(type == D3DQUERYTYPE_EVENT, &created); });
  return record("CreateQuery", hr, type, Named{created});
}

HRESULT Device9::CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) {
  PixelShader* created = nullptr;
  const HRESULT hr = faceOut<PixelShader9>(
      shader, &created, [&] { return core().createPixelShader(function, &created); });
  // The shader code is recorded as a plain address; the cast keeps its DWORD contents out of the
  // record.
  return record("CreatePixelShader", hr, static_cast<const void*>(function), Named{created});
}

HRESULT Device9::SetPixelShader(IDirect3DPixelShader9* shader) {
  PixelShader* bound = coreOf<PixelShader9>(shader);
  return record("SetPixelShader", core().setPixelShader(bound), Named{bound});
}

HRESULT Device9::SetPixelShaderConstantF(UINT startRegister, const float* data,
                                         UINT vector4fCount) {
  // Number of floats the record may read from data, four per register: a count of 3 gives 12. It
  // is 0 for null data or a count above kPixelShaderConstants, so the record never reads through
  // null or runs on for an oversized count, and the multiplication stays small. The core still
  // receives the original count and decides the result itself.
  const UINT floats = data && vector4fCount <= kPixelShaderConstants ? vector4fCount * 4 : 0;
  return record("SetPixelShaderConstantF",
                core().setPixelShaderConstants(startRegister, data, vector4fCount), startRegister,
                Floats{data, floats}, vector4fCount);
}

}  // namespace platform::d3d
