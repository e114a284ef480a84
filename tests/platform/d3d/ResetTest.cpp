// Loss and reset: Reset is refused while the application holds a default-pool object or a lock,
// which loses the device as any failed reset does, and brings states and bindings back to their
// defaults; a lost device presents nothing; a full-screen device loses its device behind another
// window and asks for a reset on its return.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "platform/d3d/D3DRecorder.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/win32/Window.h"
#include "tests/platform/d3d/D3DFixture.h"
#include "tests/support/WindowInput.h"

namespace d3dtest {
namespace {

using platform::d3d::d3dSeams;
using platform::d3d::DeviceSnapshot;
using platform::d3d::DrawState;

class LossAndReset : public NullDevice {
 protected:
  HRESULT reset() {
    D3DPRESENT_PARAMETERS parameters = presentParameters();
    return device->Reset(&parameters);
  }

  DeviceSnapshot snapshot() {
    DeviceSnapshot taken;
    EXPECT_TRUE(platform::d3d::recorder::deviceSnapshot(&taken));
    return taken;
  }
};

// What the application holds when it asks for a reset; the second function lets go.
struct Holder {
  const char* name;
  std::function<std::function<void()>(IDirect3DDevice9*)> hold;
};

std::vector<Holder> resetHolders() {
  return {
      {"render-target texture",
       [](IDirect3DDevice9* device) -> std::function<void()> {
         IDirect3DTexture9* target = nullptr;
         device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                               &target, nullptr);
         return [target] { target->Release(); };
       }},
      {"render target's surface",
       [](IDirect3DDevice9* device) -> std::function<void()> {
         IDirect3DTexture9* target = nullptr;
         device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                               &target, nullptr);
         IDirect3DSurface9* surface = nullptr;
         target->GetSurfaceLevel(0, &surface);
         device->SetRenderTarget(0, surface);
         target->Release();
         return [surface] { surface->Release(); };
       }},
      {"vertex buffer",
       [](IDirect3DDevice9* device) -> std::function<void()> {
         IDirect3DVertexBuffer9* buffer = nullptr;
         device->CreateVertexBuffer(2800, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0x144,
                                    D3DPOOL_DEFAULT, &buffer, nullptr);
         return [buffer] { buffer->Release(); };
       }},
      {"back buffer",
       [](IDirect3DDevice9* device) -> std::function<void()> {
         IDirect3DSurface9* backBuffer = nullptr;
         device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
         return [backBuffer] { backBuffer->Release(); };
       }},
      {"depth surface",
       [](IDirect3DDevice9* device) -> std::function<void()> {
         IDirect3DSurface9* depth = nullptr;
         device->CreateDepthStencilSurface(64, 48, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, TRUE, &depth,
                                           nullptr);
         device->SetDepthStencilSurface(depth);
         return [depth] { depth->Release(); };
       }},
      {"locked managed texture",
       [](IDirect3DDevice9* device) -> std::function<void()> {
         IDirect3DTexture9* texture = nullptr;
         device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
         D3DLOCKED_RECT locked{};
         texture->LockRect(0, &locked, nullptr, 0);
         return [texture] {
           texture->UnlockRect(0);
           texture->Release();
         };
       }},
  };
}

TEST_F(LossAndReset, RefusedWhileTheApplicationHoldsADefaultPoolObjectOrALock) {
  for (const Holder& holder : resetHolders()) {
    SCOPED_TRACE(holder.name);
    platform::d3d::recorder::start();
    const std::function<void()> letGo = holder.hold(device);
    EXPECT_EQ(reset(), D3DERR_INVALIDCALL);
    EXPECT_EQ(platform::d3d::recorder::faults().size(), 1u);
    // As any failed reset, the refusal leaves the device lost until a reset succeeds.
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    letGo();
    EXPECT_EQ(reset(), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  }
}

TEST_F(LossAndReset, StatesAndBindingsReturnToTheirDefaults) {
  IDirect3DTexture9* texture = makeTexture(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  IDirect3DVertexBuffer9* buffer = makeVertexBuffer(240, D3DUSAGE_WRITEONLY, 0x142);
  D3DMATRIX scaled{};
  scaled._11 = scaled._22 = scaled._33 = 2.0f;
  scaled._44 = 1.0f;
  const D3DVIEWPORT9 corner{4, 4, 16, 16, 0.0f, 1.0f};
  ASSERT_EQ(device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
  ASSERT_EQ(device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
  ASSERT_EQ(device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
  ASSERT_EQ(device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR), D3D_OK);
  ASSERT_EQ(device->SetTransform(D3DTS_WORLD, &scaled), D3D_OK);
  ASSERT_EQ(device->SetViewport(&corner), D3D_OK);
  ASSERT_EQ(device->SetFVF(0x142), D3D_OK);
  ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
  ASSERT_EQ(device->SetStreamSource(0, buffer, 0, 24), D3D_OK);
  buffer->Release();
  ASSERT_EQ(device->BeginScene(), D3D_OK);

  D3DPRESENT_PARAMETERS smaller = presentParameters();
  smaller.BackBufferWidth = 32;
  smaller.BackBufferHeight = 24;
  ASSERT_EQ(device->Reset(&smaller), D3D_OK);

  const DeviceSnapshot after = snapshot();
  const DrawState defaults;
  EXPECT_EQ(std::memcmp(&after.state.render, &defaults.render, sizeof(defaults.render)), 0);
  for (int stage = 0; stage < platform::d3d::kStages; ++stage) {
    EXPECT_EQ(std::memcmp(&after.state.stages[stage], &defaults.stages[stage],
                          sizeof(defaults.stages[stage])),
              0);
    EXPECT_EQ(after.textures[stage], "");
  }
  EXPECT_EQ(std::memcmp(&after.state.world, &defaults.world, sizeof(defaults.world)), 0);
  // The new parameters apply: the back buffer and the viewport take their size.
  EXPECT_EQ(after.state.viewport.Width, 32u);
  EXPECT_EQ(after.state.viewport.Height, 24u);
  const D3DSURFACE_DESC description = backBufferDescription();
  EXPECT_EQ(description.Width, 32u);
  EXPECT_EQ(description.Height, 24u);
  EXPECT_EQ(after.state.fvf, 0u);
  EXPECT_EQ(after.streamSource, "");
  EXPECT_FALSE(after.sceneOpen);
  // The vertex buffer only the device still held went with the reset; the texture is the
  // application's and stays.
  EXPECT_EQ(platform::d3d::recorder::liveObjects(platform::d3d::ObjectKind::VertexBuffer,
                                                 D3DPOOL_DEFAULT),
            0);
  texture->Release();
}

TEST_F(LossAndReset, ALostDevicePresentsNothingUntilItIsReset) {
  d3dSeams().cooperativeScript = {D3DERR_DEVICELOST, D3DERR_DEVICELOST};
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(reset(), D3DERR_DEVICELOST);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  // The loss lasts as long as the script; then the device waits for its reset.
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(reset(), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(LossAndReset, OneResetRecoversADeviceThatWasNotReset) {
  d3dSeams().cooperativeScript = {D3DERR_DEVICENOTRESET};
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(reset(), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
}

TEST_F(LossAndReset, AFullScreenDeviceIsLostBehindAnotherWindow) {
  device->Release();
  device = nullptr;
  const testsupport::WindowInput input(window);
  ASSERT_TRUE(input.valid());
  auto pump = [] {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  };
  input.focusGained();
  pump();
  D3DPRESENT_PARAMETERS fullScreen = presentParameters();
  fullScreen.Windowed = FALSE;
  ASSERT_EQ(createDevice(fullScreen), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);

  // The X server's own focus event for the new full-screen window may come after the pushed
  // loss and take the focus back; push the loss again until it holds.
  for (int attempt = 0; attempt < 50; ++attempt) {
    input.focusLost();
    pump();
    if (GetForegroundWindow() != window) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device->Reset(&fullScreen), D3DERR_DEVICELOST);

  input.focusGained();
  pump();
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device->Reset(&fullScreen), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
}

}  // namespace
}  // namespace d3dtest
