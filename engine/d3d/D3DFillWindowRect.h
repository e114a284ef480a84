// Solid rectangles and the four-vertex strips every picture draw submits, on the pictures' device
// through their drawing-state cache (D3DModule). Shared by the window's present and the pictures.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/d3d/D3DDrawState.h"
#include "engine/d3d/D3DModule.h"
#include "engine/d3d/KWindowD3DBase.h"

// One corner of a submitted rectangle: position, diffuse colour and texture coordinates.
struct D3DRectVertex {
  float x;
  float y;
  float z;
  D3DCOLOR colour;
  float u;
  float v;
};

inline constexpr DWORD kD3DRectVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// One channel of 0..1 as 0..255, truncated; what lies beyond keeps its low bits.
inline std::uint32_t d3dColourChannel(float value) {
  const float scaled = value * 255.0f;
  // Out of the 32-bit range (or NaN) the conversion is undefined; such a channel is 0.
  if (!(std::fabs(scaled) < 2147483520.0f)) return 0;
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(scaled));
}

// ARGB from four channels of 0..1.
inline D3DCOLOR d3dColour(float red, float green, float blue, float alpha) {
  return d3dColourChannel(alpha) << 24 | (d3dColourChannel(red) & 0xFF) << 16 |
         (d3dColourChannel(green) & 0xFF) << 8 | (d3dColourChannel(blue) & 0xFF);
}

// Draws count primitives from vertices in user memory; on a lost device draws nothing and marks
// the window's device lost, for the next present to deal with.
template <class Traits>
void submitD3DPrimitives(DWORD format, D3DPRIMITIVETYPE type, UINT count, const void* vertices,
                         UINT stride) {
  using Module = D3DModule<Traits>;
  typename Traits::Device* device = Module::pictureDevice;
  KWindowD3DBase<Traits>* window = Module::pictureWindow;
  if (!device || !window) return;
  if (device->TestCooperativeLevel() != D3D_OK || window->isDeviceLost()) {
    window->markDeviceLost();
    return;
  }
  Traits::setVertexFormat(device, format);
  device->DrawPrimitiveUP(type, count, vertices, stride);
}

// The four corners as a strip of two triangles.
template <class Traits>
void submitD3DRect(const D3DRectVertex (&corners)[4]) {
  submitD3DPrimitives<Traits>(kD3DRectVertexFormat, D3DPT_TRIANGLESTRIP, 2, corners,
                              sizeof(D3DRectVertex));
}

// A solid rectangle in screen coordinates (y downward) through the current transforms, blended
// by its alpha; nothing when alpha is not above 0.
template <class Traits>
void fillWindowRect(float x1, float y1, float x2, float y2, float red, float green, float blue,
                    float alpha) {
  using Module = D3DModule<Traits>;
  typename Traits::Device* device = Module::pictureDevice;
  if (!(alpha > 0.0f) || !device) return;
  d3ddraw::unbindTexture<Traits>(device);
  d3ddraw::setBlending<Traits>(device, true);
  d3ddraw::setBlendFactors<Traits>(device, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
  d3ddraw::resetWorld<Traits>();
  const D3DCOLOR colour = d3dColour(red, green, blue, alpha);
  // Moved half a pixel up and left as the pictures are: it covers the pixels whose centres it
  // holds, as OpenGL's fill does, also at edges on halves and in a scaled game view.
  const float left = x1 - 0.5f;
  const float right = x2 - 0.5f;
  const float top = 0.5f - y1;
  const float bottom = 0.5f - y2;
  const D3DRectVertex corners[4] = {{left, top, 0, colour, 0, 0},
                                    {right, top, 0, colour, 0, 0},
                                    {left, bottom, 0, colour, 0, 0},
                                    {right, bottom, 0, colour, 0, 0}};
  submitD3DRect<Traits>(corners);
}
