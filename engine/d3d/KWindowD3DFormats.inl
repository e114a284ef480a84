// KWindowD3DBase: the default render states and the full-screen back-buffer and depth formats.
#pragma once

#include "engine/d3d/KWindowD3DBase.h"
#include "platform/win32/User32.h"

namespace d3dformats {

struct RenderStateValue {
  D3DRENDERSTATETYPE state;
  DWORD value;
};

// The states every frame starts from, set in this order.
inline constexpr RenderStateValue kDefaultRenderStates[] = {
    {D3DRS_ALPHABLENDENABLE, FALSE}, {D3DRS_DITHERENABLE, FALSE},   {D3DRS_SPECULARENABLE, FALSE},
    {D3DRS_LIGHTING, FALSE},         {D3DRS_COLORVERTEX, TRUE},     {D3DRS_ZENABLE, D3DZB_FALSE},
    {D3DRS_ZWRITEENABLE, FALSE},     {D3DRS_CULLMODE, D3DCULL_NONE}};

struct StageStateValue {
  DWORD stage;
  D3DTEXTURESTAGESTATETYPE type;
  DWORD value;
};

// Stage 0 modulates the texture's alpha; stage 1 is off.
inline constexpr StageStateValue kDefaultStageStates[] = {
    {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE}, {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {0, D3DTSS_ALPHAARG2, D3DTA_CURRENT}, {0, D3DTSS_TEXCOORDINDEX, 0},
    {1, D3DTSS_COLOROP, D3DTOP_DISABLE},  {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
    {1, D3DTSS_TEXCOORDINDEX, 1}};

struct DepthCandidate {
  D3DFORMAT format;
  std::int32_t bits;
};

// Tried in this order.
inline constexpr DepthCandidate kDepthCandidates[] = {{D3DFMT_D16, 16},   {D3DFMT_D15S1, 15},
                                                      {D3DFMT_D24X8, 24}, {D3DFMT_D32, 32},
                                                      {D3DFMT_D24S8, 24}, {D3DFMT_D24X4S4, 24}};

}  // namespace d3dformats

template <class Traits>
void KWindowD3DBase<Traits>::applyDefaultRenderStates() {
  if (!mDevice) return;
  for (const auto& [state, value] : d3dformats::kDefaultRenderStates)
    mDevice->SetRenderState(state, value);
  for (const auto& [stage, type, value] : d3dformats::kDefaultStageStates)
    mDevice->SetTextureStageState(stage, type, value);
  Traits::bindPixelShader(mDevice, typename Traits::PixelShaderHandle{});
  if constexpr (Traits::kCapsWindowedAtDesktopRate) {
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode))
      mDesktopFrequency = static_cast<std::int32_t>(mode.dmDisplayFrequency);
  }
}

// The present parameters hold the candidate under test and keep the one accepted; 15-bit colour
// is the last choice, taken unchecked.
template <class Traits>
void KWindowD3DBase<Traits>::chooseBackBufferFormat() {
  PresentParameters& parameters = Module::presentParameters;
  const auto accepts = [&](D3DFORMAT candidate) {
    parameters.BackBufferFormat = candidate;
    return mDirect3D && mDirect3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, candidate,
                                                     Traits::kBackBufferCheckUsage,
                                                     D3DRTYPE_SURFACE, candidate) >= D3D_OK;
  };
  const bool trueColor = mRequestedDepth == 24 || mRequestedDepth == 32;
  if (trueColor && (accepts(D3DFMT_X8R8G8B8) || accepts(D3DFMT_R8G8B8))) return;
  if (accepts(D3DFMT_R5G6B5)) return;
  parameters.BackBufferFormat = D3DFMT_X1R5G5B5;
}

template <class Traits>
std::int32_t KWindowD3DBase<Traits>::chooseDepthStencilFormat() {
  PresentParameters& parameters = Module::presentParameters;
  if constexpr (!Traits::kDepthFormatKept) parameters.EnableAutoDepthStencil = FALSE;
  if (parameters.EnableAutoDepthStencil || !mDirect3D) return 0;
  const D3DFORMAT backBuffer = parameters.BackBufferFormat;
  for (const auto& [format, bits] : d3dformats::kDepthCandidates) {
    if (mDirect3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, backBuffer,
                                     D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, format) != D3D_OK ||
        mDirect3D->CheckDepthStencilMatch(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, backBuffer,
                                          backBuffer, format) != D3D_OK)
      continue;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = format;
    return bits;
  }
  return 0;
}
