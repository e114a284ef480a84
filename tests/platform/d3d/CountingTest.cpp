// Counting: the application's references and the runtime's own are apart, objects keep their
// device alive, and any order of release frees everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/d3d/D3DRecorder.h"
#include "platform/d3d/core/ObjectId.h"
#include "tests/platform/d3d/D3DFixture.h"

namespace d3dtest {
namespace {

using platform::d3d::ObjectKind;
using platform::d3d::recorder::liveObjects;

class Counting : public NullDevice {};

TEST_F(Counting, ATextureKeepsItsDeviceAlive) {
  IDirect3DTexture9* texture = makeTexture(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  EXPECT_EQ(device->Release(), 0u);
  device = nullptr;
  EXPECT_EQ(liveObjects(ObjectKind::Device, platform::d3d::kNoPool), 1);
  IDirect3DDevice9* owner = nullptr;
  ASSERT_EQ(texture->GetDevice(&owner), D3D_OK);
  EXPECT_EQ(owner->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(owner->Release(), 0u);
  EXPECT_EQ(texture->Release(), 0u);
  EXPECT_EQ(liveObjects(ObjectKind::Device, platform::d3d::kNoPool), 0);
}

TEST_F(Counting, BindingTakesTheDevicesOwnReference) {
  IDirect3DTexture9* texture = makeTexture(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
  // The application's count is untouched by the binding, and its last release leaves the
  // texture bound and alive.
  EXPECT_EQ(texture->AddRef(), 2u);
  EXPECT_EQ(texture->Release(), 1u);
  EXPECT_EQ(texture->Release(), 0u);
  EXPECT_EQ(liveObjects(ObjectKind::Texture, D3DPOOL_MANAGED), 1);
  ASSERT_EQ(device->SetTexture(0, nullptr), D3D_OK);
  EXPECT_EQ(liveObjects(ObjectKind::Texture, D3DPOOL_MANAGED), 0);
}

TEST_F(Counting, ASurfaceLevelCountsWithItsTexture) {
  IDirect3DTexture9* texture = makeTexture(8, 8, D3DFMT_R5G6B5, D3DPOOL_SYSTEMMEM);
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
  EXPECT_EQ(texture->Release(), 1u);  // the surface holds the texture
  IDirect3DSurface9* again = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &again), D3D_OK);
  EXPECT_EQ(again, surface);
  again->Release();
  EXPECT_EQ(surface->Release(), 0u);
  EXPECT_EQ(liveObjects(ObjectKind::Texture, D3DPOOL_SYSTEMMEM), 0);
}

// A texture's level set as the render target holds its texture, and leaving it frees neither
// while the application holds them (ASan sees a level freed under its texture).
TEST_F(Counting, ATargetLevelBoundAndUnboundStaysWithItsTexture) {
  IDirect3DTexture9* texture =
      makeTexture(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET);
  IDirect3DSurface9* level = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
  IDirect3DSurface9* backBuffer = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  for (int frame = 0; frame < 2; ++frame) {
    ASSERT_EQ(device->SetRenderTarget(0, level), D3D_OK);
    ASSERT_EQ(device->SetRenderTarget(0, backBuffer), D3D_OK);
  }
  D3DSURFACE_DESC description{};
  EXPECT_EQ(level->GetDesc(&description), D3D_OK);
  EXPECT_EQ(description.Width, 8u);
  // Bound, the level keeps its texture after the application's last release.
  ASSERT_EQ(device->SetRenderTarget(0, level), D3D_OK);
  EXPECT_EQ(level->Release(), 1u);
  EXPECT_EQ(texture->Release(), 0u);
  EXPECT_EQ(liveObjects(ObjectKind::Texture, D3DPOOL_DEFAULT), 1);
  ASSERT_EQ(device->SetRenderTarget(0, backBuffer), D3D_OK);
  EXPECT_EQ(liveObjects(ObjectKind::Texture, D3DPOOL_DEFAULT), 0);
  backBuffer->Release();
}

// Every order of releasing the device, the Direct3D object, a bound texture, its surface, a
// bound vertex buffer, a held back buffer and a bound pixel shader frees them all.
TEST_F(Counting, AnyReleaseOrderFreesEverything) {
  constexpr DWORD kShader[] = {0xFFFF0200, 0x0000FFFF};
  constexpr int kObjects = 7;
  std::array<int, kObjects> order{0, 1, 2, 3, 4, 5, 6};
  int permutations = 0;
  do {
    if (!device) {
      ASSERT_NE(direct3D = Direct3DCreate9(D3D_SDK_VERSION), nullptr);
      ASSERT_EQ(createDevice(presentParameters()), D3D_OK);
    }
    IDirect3DTexture9* texture = makeTexture(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    IDirect3DSurface9* level = nullptr;
    texture->GetSurfaceLevel(0, &level);
    IDirect3DVertexBuffer9* buffer = makeVertexBuffer(280, D3DUSAGE_WRITEONLY);
    IDirect3DSurface9* backBuffer = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    IDirect3DPixelShader9* shader = nullptr;
    device->CreatePixelShader(kShader, &shader);
    device->SetTexture(1, texture);
    device->SetStreamSource(0, buffer, 0, 28);
    device->SetPixelShader(shader);
    const std::array<IUnknown*, kObjects> objects{device, direct3D,   texture, level,
                                                  buffer, backBuffer, shader};
    for (int i = 0; i < kObjects; ++i) ASSERT_NE(objects[i], nullptr) << i;
    for (int index : order) objects[index]->Release();
    device = nullptr;
    direct3D = nullptr;
    ASSERT_EQ(liveRuntimeObjects(), 0) << "permutation " << permutations;
    ++permutations;
  } while (std::next_permutation(order.begin(), order.end()));
}

}  // namespace
}  // namespace d3dtest
