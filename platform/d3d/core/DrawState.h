// The device state a draw depends on, kept by the runtime core and read by the executor. Values are
// the runtimes' own (D3DCommon.h); the executor turns them into OpenGL state.
#pragma once

#include <array>
#include <cstdint>

#include "platform/d3d/D3DCommon.h"

namespace platform::d3d {

struct GlTexture;

constexpr int kStages = 2;
constexpr int kLights = 8;

struct StageState {
  DWORD colorOp = D3DTOP_MODULATE;
  DWORD colorArg1 = D3DTA_TEXTURE;
  DWORD colorArg2 = D3DTA_CURRENT;
  DWORD alphaOp = D3DTOP_SELECTARG1;
  DWORD alphaArg1 = D3DTA_TEXTURE;
  DWORD alphaArg2 = D3DTA_CURRENT;
  DWORD texCoordIndex = 0;
  // Sampler states (stage states in Direct3D 8).
  DWORD addressU = D3DTADDRESS_WRAP;
  DWORD addressV = D3DTADDRESS_WRAP;
  DWORD magFilter = D3DTEXF_POINT;
  DWORD minFilter = D3DTEXF_POINT;
  DWORD mipFilter = D3DTEXF_NONE;
};

struct RenderStates {
  DWORD zEnable = D3DZB_FALSE;
  DWORD zWriteEnable = TRUE;
  DWORD alphaBlendEnable = FALSE;
  DWORD srcBlend = D3DBLEND_ONE;
  DWORD destBlend = D3DBLEND_ZERO;
  DWORD cullMode = D3DCULL_CCW;
  DWORD ditherEnable = FALSE;
  DWORD specularEnable = FALSE;
  DWORD lighting = TRUE;
  DWORD ambient = 0;
  DWORD colorVertex = TRUE;
};

struct LightSlot {
  D3DLIGHT9 light{};
  bool set = false;
  bool enabled = false;
};

// Everything a draw reads. `version` grows on every change that can alter how a draw looks, so
// the executor keeps a queued batch open while it stays the same.
struct DrawState {
  RenderStates render;
  std::array<StageState, kStages> stages{};
  std::array<GlTexture*, kStages> textures{};
  D3DMATRIX world{};
  D3DMATRIX view{};
  D3DMATRIX projection{};
  D3DVIEWPORT9 viewport{};
  D3DMATERIAL9 material{};
  std::array<LightSlot, kLights> lights{};
  DWORD fvf = 0;
  std::uint64_t version = 0;

  DrawState();
};

inline D3DMATRIX identityMatrix() {
  D3DMATRIX m{};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

inline DrawState::DrawState() {
  stages[1].colorOp = D3DTOP_DISABLE;
  stages[1].alphaOp = D3DTOP_DISABLE;
  stages[1].texCoordIndex = 1;
  world = view = projection = identityMatrix();
  material.Diffuse = {1, 1, 1, 1};
  material.Ambient = {1, 1, 1, 1};
}

}  // namespace platform::d3d
