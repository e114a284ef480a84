// A Direct3D 8 device on a window of its own, drawing with no executor (calls only) unless a test
// asks for OpenGL, and the names the recorder gives its objects.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/d3d/D3D8.h"
#include "platform/d3d/D3DRecorder.h"
#include "platform/d3d/D3DSeams.h"
#include "tests/platform/d3d/PopupWindow.h"

namespace d3dtest {

// How the renderer reads its lockable back buffer.
constexpr DWORD kReadBackBuffer = D3DLOCK_READONLY | D3DLOCK_NO_DIRTY_UPDATE;

class Direct3D8Device : public testing::Test {
 protected:
  void SetUp() override { open(platform::d3d::ExecutorChoice::None, 64, 48); }
  void TearDown() override;

  // A window of this size with a windowed, lockable X8R8G8B8 device on it.
  void open(platform::d3d::ExecutorChoice executor, int width, int height);
  d3d8::D3DPRESENT_PARAMETERS presentParameters() const;
  HRESULT createDevice(d3d8::D3DPRESENT_PARAMETERS parameters);
  void releaseAll();

  IDirect3DTexture8* makeTexture(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                 DWORD usage = 0);
  // The back buffer, with a reference the caller releases.
  IDirect3DSurface8* heldBackBuffer();
  // Level 0 of a texture, with a reference the caller releases.
  static IDirect3DSurface8* levelOf(IDirect3DTexture8* texture);
  static platform::d3d::DeviceSnapshot snapshot();

  std::unique_ptr<PopupWindow> popup;
  HWND window = nullptr;
  IDirect3D8* direct3D = nullptr;
  IDirect3DDevice8* device = nullptr;
  int windowWidth = 0;
  int windowHeight = 0;
};

// The recorder's name of a surface ("" for null), as snapshots give bindings.
std::string nameOf(IDirect3DSurface8* surface);

}  // namespace d3dtest
