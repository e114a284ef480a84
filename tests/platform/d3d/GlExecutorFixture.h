// A window with the OpenGL executor on it, driven directly as the runtime core drives it, and the
// vertices, matrices and fixtures the pixel tests draw with. Needs a display (Xvfb).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d/core/Executor.h"
#include "platform/win32/Window.h"
#include "tests/platform/d3d/PopupWindow.h"

namespace d3dtest {

// The vertex layouts the renderers send.
struct LitVertex {  // XYZ | DIFFUSE | TEX1
  float x, y, z;
  D3DCOLOR color;
  float u, v;
};
struct ScreenVertex {  // XYZRHW | DIFFUSE | TEX1
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};
struct MeshVertex {  // XYZ | NORMAL | TEX1
  float x, y, z, nx, ny, nz, u, v;
};
constexpr DWORD kLitFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kMeshFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kFixtureSide = 4;

// Texel (x, y) of the 4 x 4 fixture, as A8R8G8B8: every texel its own colour.
D3DCOLOR fixtureTexel(int x, int y);

// Pixels of a target, top row first, as 0xAARRGGBB.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t rgbAt(int x, int y) const { return at(x, y) & 0x00FFFFFFu; }
  bool operator==(const Frame&) const = default;
};

class GlExecutorTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The swap chain again, with these changes to the windowed 400 x 300 one.
  bool setUpBackBuffer(int width, int height, bool windowed, D3DFORMAT depth);

  // The renderers' default states, the whole target as viewport and the pictures' projection for
  // a target of that size: drawing coordinate (x, y) lands on pixel (x, y), vertices send -y.
  void resetState(int targetWidth, int targetHeight);
  void changed() { ++state.version; }

  platform::d3d::GlTexture* fixtureTexture(D3DFORMAT format = D3DFMT_A8R8G8B8);
  platform::d3d::GlTexture* renderTarget(D3DFORMAT format, int width, int height);

  void clear(const D3DRECT& rect, D3DCOLOR color, DWORD flags = D3DCLEAR_TARGET, float z = 1.0f);
  // A rectangle of drawing coordinates as the pictures send it: a four-vertex strip at -y, with
  // the bound texture's whole area when one is bound.
  void strip(float x1, float y1, float x2, float y2, D3DCOLOR color, float z = 0.0f);
  // The same in target pixels, pre-transformed.
  void screenStrip(float x1, float y1, float x2, float y2, D3DCOLOR color, float rhw = 1.0f);

  Frame backBuffer();
  // Level 0 of an A8R8G8B8 or X8R8G8B8 render target.
  Frame targetPixels(platform::d3d::GlTexture* target, int width, int height);

  std::unique_ptr<PopupWindow> popup;
  HWND window = nullptr;
  std::unique_ptr<platform::d3d::Executor> executor;
  platform::d3d::DrawState state;
  int backBufferWidth = kWidth;
  int backBufferHeight = kHeight;
};

}  // namespace d3dtest
