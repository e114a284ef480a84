// A Direct3D 9 device on a window of its own, drawing with no executor (calls only), and the
// checks every test of the runtimes ends with: seams back to their defaults, nothing left alive.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/d3d/D3D9.h"
#include "tests/platform/d3d/PopupWindow.h"

namespace d3dtest {

class NullDevice : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Windowed 64 x 48 X8R8G8B8 unless changed.
  D3DPRESENT_PARAMETERS presentParameters() const;
  HRESULT createDevice(D3DPRESENT_PARAMETERS parameters,
                       DWORD flags = D3DCREATE_HARDWARE_VERTEXPROCESSING);
  // Releases the device and the Direct3D object the fixture holds.
  void releaseAll();

  IDirect3DTexture9* makeTexture(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                 DWORD usage = 0, UINT levels = 1);
  // A default-pool buffer of pre-transformed vertices unless another format is given.
  IDirect3DVertexBuffer9* makeVertexBuffer(UINT length, DWORD usage, DWORD fvf = 0x144);
  D3DSURFACE_DESC backBufferDescription();

  std::unique_ptr<PopupWindow> popup;
  HWND window = nullptr;
  IDirect3D9* direct3D = nullptr;
  IDirect3DDevice9* device = nullptr;
};

// Objects of every kind still alive (their count), for the end of a test.
int liveRuntimeObjects();

}  // namespace d3dtest
