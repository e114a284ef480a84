/*
 * Carries out IDirect3DDevice8 calls on the shared core device. Incoming interface pointers are
 * turned into core objects with coreOf, the core does the work, and faceOut deals with objects
 * going back to the caller. Except for Release, the methods here end in record, which gets the
 * result along with the arguments. Pixel shaders have no interface of their own in these calls:
 * the application knows them by the handles in mPixelShaders, which Release empties when the last
 * application reference goes.
 */
#include "platform/d3d/runtime8/Device8.h"

#include <optional>

#include "platform/d3d/core/FaceSupport.h"
#include "platform/d3d/core/Surface.h"
#include "platform/d3d/runtime8/Direct3D8.h"
#include "platform/d3d/runtime8/Surface8.h"
#include "platform/d3d/runtime8/Texture8.h"
#include "platform/d3d/runtime8/VertexBuffer8.h"

namespace platform::d3d {
namespace {

// Direct3D 8 sets filters and addressing as texture-stage states.
struct StageSampler {
  D3DTEXTURESTAGESTATETYPE type;
  SamplerState state;
};
constexpr StageSampler kStageSamplers[] = {
    {D3DTSS_ADDRESSU, SamplerState::AddressU},   {D3DTSS_ADDRESSV, SamplerState::AddressV},
    {D3DTSS_MAGFILTER, SamplerState::MagFilter}, {D3DTSS_MINFILTER, SamplerState::MinFilter},
    {D3DTSS_MIPFILTER, SamplerState::MipFilter},
};

// An empty result tells SetTextureStageState to pass the type on as a texture-stage state.
std::optional<SamplerState> stageSamplerState(D3DTEXTURESTAGESTATETYPE type) {
  for (const StageSampler& sampler : kStageSamplers)
    if (sampler.type == type) return sampler.state;
  return std::nullopt;
}

// A depth surface the device can pair with the target: its own, and at least as large.
bool pairsWith(const Surface* depth, const Surface* target, const Device& device) {
  // Having no depth surface suits whatever target is bound, so unbinding depth passes this check.
  if (!depth) return true;
  if (&depth->device() != &device || depth->role() != SurfaceRole::DepthStencil) return false;
  // Both dimensions must cover the target: a 640x480 depth surface is refused for an 800x400
  // target, although it is taller. With no target there is no size to compare.
  return !target || (depth->width() >= target->width() && depth->height() >= target->height());
}

}  // namespace

// The count is read before FaceOf::Release lowers it, so 1 means that this very call gives up the
// last reference. The shaders are released first, while the face and its core are still there.
ULONG Device8::Release() {
  // The application's last reference to the device takes its shader handles with it.
  if (core().applicationRefs() == 1) mPixelShaders.releaseAll();
  return FaceOf::Release();
}

HRESULT Device8::Reset(d3d8::D3DPRESENT_PARAMETERS* parameters) {
  // Stays the answer when the parameters are null or swapChainFrom turns them down; the core is
  // not called then, so the running swap chain is left alone.
  HRESULT hr = D3DERR_INVALIDCALL;
  std::optional<SwapChainParameters> swapChain;
  if (parameters) swapChain = swapChainFrom(*parameters);
  if (swapChain) {
    hr = core().reset(*swapChain);
    // Only a successful reset goes on to fill in the caller's structure.
    if (hr == D3D_OK) completePresentFields(*swapChain, parameters);
  }
  return record("Reset", hr, parameters);
}

HRESULT Device8::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) {
  // Starts null so that record still has a defined value to name when the call fails before the
  // core has set it.
  Surface* held = nullptr;
  const HRESULT hr =
      faceOut<Surface8>(surface, &held, [&] { return core().backBuffer(0, index, type, &held); });
  // The 0 handed to the core's backBuffer is the swap chain: the Direct3D 8 call has no parameter
  // for one.
  return record("GetBackBuffer", hr, index, type, Named{held});
}

HRESULT Device8::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                               D3DPOOL pool, IDirect3DTexture8** texture) {
  // Set by the core inside the lambda, then used twice: by faceOut for the caller's interface and
  // by record for its name.
  Texture* created = nullptr;
  const HRESULT hr = faceOut<Texture8>(texture, &created, [&] {
    return core().createTexture(width, height, levels, usage, format, pool, &created);
  });
  return record("CreateTexture", hr, width, height, levels, Flags{usage}, format, pool,
                Named{created});
}

HRESULT Device8::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                    IDirect3DVertexBuffer8** buffer) {
  VertexBuffer* created = nullptr;
  const HRESULT hr = faceOut<VertexBuffer8>(buffer, &created, [&] {
    return core().createVertexBuffer(length, usage, fvf, pool, &created);
  });
  return record("CreateVertexBuffer", hr, length, Flags{usage}, Flags{fvf}, pool, Named{created});
}

HRESULT Device8::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                           D3DMULTISAMPLE_TYPE multiSample,
                                           IDirect3DSurface8** surface) {
  Surface* created = nullptr;
  const HRESULT hr = faceOut<Surface8>(surface, &created, [&] {
    // The 0 fills a core parameter that the Direct3D 8 call does not have.
    return core().createDepthStencilSurface(width, height, format, multiSample, 0, &created);
  });
  return record("CreateDepthStencilSurface", hr, width, height, format, multiSample,
                Named{created});
}

HRESULT Device8::CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, UINT count,
                           IDirect3DSurface8* destination, const POINT* destinationPoints) {
  Surface* from = coreOf<Surface8>(source);
  Surface* into = coreOf<Surface8>(destination);
  // Whole surfaces only, from a render target into system memory, as a read-back.
  const bool whole = !sourceRects && count == 0 && !destinationPoints;
  // A call with rectangles, points or a nonzero count is refused before the core sees it, so no
  // part of it is copied.
  const HRESULT hr = whole ? core().renderTargetData(from, into) : D3DERR_INVALIDCALL;
  return record("CopyRects", hr, Named{from}, sourceRects, count, Named{into},
                static_cast<const void*>(destinationPoints));
}

HRESULT Device8::SetRenderTarget(IDirect3DSurface8* renderTarget, IDirect3DSurface8* depthStencil) {
  // A null target keeps the current one; a null depth surface binds none.
  Surface* target = coreOf<Surface8>(renderTarget);
  Surface* depth = coreOf<Surface8>(depthStencil);
  // With a null target the depth surface is measured against the bound render target, since that
  // is the one it will be used with.
  HRESULT hr = D3DERR_INVALIDCALL;
  // The depth surface is checked first, so that a refused call changes nothing.
  if (pairsWith(depth, target ? target : core().boundRenderTarget(), core())) {
    // Keeping the current target counts as success, so that the depth surface is still set in the
    // next step.
    hr = target ? core().setRenderTarget(0, target) : D3D_OK;
    // Depth follows only once the target is accepted; if the core refuses the target, the old
    // depth surface stays bound.
    if (hr == D3D_OK) hr = core().setDepthStencilSurface(depth);
  }
  return record("SetRenderTarget", hr, Named{target}, Named{depth});
}

HRESULT Device8::GetRenderTarget(IDirect3DSurface8** surface) {
  Surface* held = nullptr;
  const HRESULT hr =
      faceOut<Surface8>(surface, &held, [&] { return core().renderTarget(0, &held); });
  return record("GetRenderTarget", hr, Named{held});
}

HRESULT Device8::GetDepthStencilSurface(IDirect3DSurface8** surface) {
  Surface* held = nullptr;
  const HRESULT hr =
      faceOut<Surface8>(surface, &held, [&] { return core().depthStencilSurface(&held); });
  return record("GetDepthStencilSurface", hr, Named{held});
}

HRESULT Device8::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
  Texture* bound = coreOf<Texture8>(texture);
  return record("SetTexture", core().setTexture(stage, bound), stage, Named{bound});
}

HRESULT Device8::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  const std::optional<SamplerState> sampler = stageSamplerState(type);
  // D3DTSS_MAGFILTER on stage 1, for example, becomes SamplerState::MagFilter on sampler 1 with
  // the same value. Types outside the table keep their type and go to the core as stage states.
  const HRESULT hr = sampler ? core().setSamplerState(stage, *sampler, value)
                             : core().setTextureStageState(stage, type, value);
  return record("SetTextureStageState", hr, stage, type, value);
}

HRESULT Device8::SetVertexShader(DWORD handle) {
  // Without programmable vertex shaders, the handle is the flexible vertex format.
  return record("SetVertexShader", core().setFvf(handle), Flags{handle});
}

HRESULT Device8::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
  VertexBuffer* source = coreOf<VertexBuffer8>(buffer);
  // A Direct3D 8 stream has no byte offset of its own, so the core is given 0.
  return record("SetStreamSource", core().setStreamSource(stream, source, 0, stride), stream,
                Named{source}, stride);
}

HRESULT Device8::CreatePixelShader(const DWORD* function, DWORD* handle) {
  PixelShader* created = nullptr;
  HRESULT hr = D3DERR_INVALIDCALL;
  // Without a place for the handle no shader is created, since the application could never name it
  // to delete it. On success add takes over the new shader's reference; on failure the caller
  // reads 0, the handle that means no shader.
  if (handle) {
    hr = core().createPixelShader(function, &created);
    *handle = hr == D3D_OK ? mPixelShaders.add(created) : 0;
  }
  return record("CreatePixelShader", hr, static_cast<const void*>(function), Named{created},
                handle ? *handle : 0u);
}

// Handle 0 is never in the table, so deleting it is refused just like an unknown handle or one
// deleted before.
HRESULT Device8::DeletePixelShader(DWORD handle) {
  // Deleting frees the shader even once the window is gone; a bound shader stays bound.
  const HRESULT hr = mPixelShaders.remove(handle) ? D3D_OK : D3DERR_INVALIDCALL;
  return record("DeletePixelShader", hr, handle);
}

HRESULT Device8::SetPixelShader(DWORD handle) {
  PixelShader* shader = mPixelShaders.find(handle);
  // find gives null both for 0 and for a handle that is not live, so the handle itself has to tell
  // them apart: 0 unbinds the current shader, while a dead handle is refused and leaves the
  // binding as it was.
  const HRESULT hr = handle == 0 || shader ? core().setPixelShader(shader) : D3DERR_INVALIDCALL;
  return record("SetPixelShader", hr, handle, Named{shader});
}

}  // namespace platform::d3d
