// Objects that outlive their window, and textures released on a loading thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/d3d/D3DRecorder.h"
#include "platform/win32/Window.h"
#include "tests/platform/d3d/D3DFixture.h"

namespace d3dtest {
namespace {

using platform::d3d::ObjectKind;
namespace recorder = platform::d3d::recorder;

class Lifetime : public NullDevice {};

// Destroys the window under a device with a texture bound, then checks that calls on the device,
// texture and buffer are refused and that releasing everything still brings the runtime's object
// count to zero.
TEST_F(Lifetime, ObjectsOutlivingTheirWindowAreInertAndStillFreed) {
  IDirect3DTexture9* texture = makeTexture(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  IDirect3DVertexBuffer9* buffer = makeVertexBuffer(84, D3DUSAGE_WRITEONLY);
  ASSERT_NE(buffer, nullptr);
  ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
  ASSERT_TRUE(DestroyWindow(window));
  window = nullptr;

  // This query reports a loss, yet Present below answers D3DERR_INVALIDCALL, not the
  // D3DERR_DEVICELOST that a device waiting for its reset gives.
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
  IDirect3DTexture9* late = nullptr;
  EXPECT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &late, nullptr),
            D3DERR_INVALIDCALL);
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
  void* vertices = nullptr;
  EXPECT_EQ(buffer->Lock(0, 0, &vertices, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->GetAvailableTextureMem(), 0u);

  // The test's own references go before releaseAll(), because one still held would keep the count
  // above zero.
  texture->Release();
  buffer->Release();
  releaseAll();
  EXPECT_EQ(liveRuntimeObjects(), 0);
}

// The texture is locked on purpose, so its release on the loader thread leaves one fault as well
// as lowering the live count.
TEST_F(Lifetime, ATextureReleasedOnAnotherThreadGoesAtOnce) {
  IDirect3DTexture9* texture = makeTexture(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  recorder::start();
  std::thread loader([texture] { texture->Release(); });
  loader.join();
  // No device call comes between the join and this count, so the release itself must have lowered
  // it.
  EXPECT_EQ(recorder::liveObjects(ObjectKind::Texture, D3DPOOL_MANAGED), 0);
  ASSERT_EQ(recorder::faults().size(), 1u);
  EXPECT_EQ(recorder::faults()[0].text, "released while locked");
  // The device's next call frees what the loader left for it.
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  IDirect3DTexture9* next = makeTexture(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  ASSERT_NE(next, nullptr);
  next->Release();
}

// The device reads its list of resources at every Present while a loader frees its textures.
TEST_F(Lifetime, TexturesReleasedOnAnotherThreadDuringPresents) {
  std::vector<IDirect3DTexture9*> textures;
  for (int i = 0; i < 64; ++i)
    textures.push_back(makeTexture(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED));
  std::atomic<bool> done{false};
  // done is set after the last Release, so the main thread keeps presenting while textures are
  // still going; both locals are captured by reference and need the join before they leave scope.
  std::thread loader([&] {
    for (IDirect3DTexture9* texture : textures) texture->Release();
    done = true;
  });
  while (!done) ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  loader.join();
  EXPECT_EQ(recorder::liveObjects(ObjectKind::Texture, D3DPOOL_MANAGED), 0);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
}

}  // namespace
}  // namespace d3dtest
