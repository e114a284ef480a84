/*
 * Opens a window and a Direct3D 8 device of a chosen size and executor for a test, and releases
 * both after it, ending with the same count of live objects as the Direct3D 9 fixture. `open`
 * stores the size first, because presentParameters builds the back buffer from it. Textures and
 * surfaces from the helpers carry a reference that the caller must release before TearDown.
 */
#include "tests/platform/d3d/Direct3D8Fixture.h"

#include "platform/d3d/runtime8/Surface8.h"
#include "platform/win32/Window.h"
#include "tests/platform/d3d/D3DFixture.h"

namespace d3dtest {
namespace {

constexpr wchar_t kWindowClass[] = L"D3D8RuntimeTest";

}  // namespace

std::string nameOf(IDirect3DSurface8* surface) {
  const auto* core = platform::d3d::coreOf<platform::d3d::Surface8>(surface);
  return core ? platform::d3d::objectName(core->id()) : "";
}

void Direct3D8Device::open(platform::d3d::ExecutorChoice executor, int width, int height) {
  platform::d3d::resetSeams();
  // Has to follow the reset, which would undo the choice, and come before the device is created.
  platform::d3d::d3dSeams().executor = executor;
  windowWidth = width;
  windowHeight = height;
  popup = std::make_unique<PopupWindow>(kWindowClass, width, height);
  window = popup->handle();
  ASSERT_NE(window, nullptr);
  direct3D = Direct3DCreate8(D3D8_SDK_VERSION);
  ASSERT_NE(direct3D, nullptr);
  ASSERT_EQ(createDevice(presentParameters()), D3D_OK);
}

void Direct3D8Device::TearDown() {
  // The order matters: the device is released while its window still exists, and the objects are
  // counted when the fixture holds none.
  releaseAll();
  popup.reset();
  window = nullptr;
  platform::d3d::recorder::stop();
  platform::d3d::resetSeams();
  EXPECT_EQ(liveRuntimeObjects(), 0);
}

d3d8::D3DPRESENT_PARAMETERS Direct3D8Device::presentParameters() const {
  d3d8::D3DPRESENT_PARAMETERS parameters{};
  parameters.BackBufferWidth = static_cast<UINT>(windowWidth);
  parameters.BackBufferHeight = static_cast<UINT>(windowHeight);
  parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  parameters.BackBufferCount = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.Windowed = TRUE;
  // Direct3D 8 lets a back buffer be locked only if it was created with this flag, and tests read
  // their pixels that way.
  parameters.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  parameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  return parameters;
}

// Replaces the pointer in `device` without releasing the old one; call releaseAll before creating
// a second device.
HRESULT Direct3D8Device::createDevice(d3d8::D3DPRESENT_PARAMETERS parameters) {
  return direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &device);
}

void Direct3D8Device::releaseAll() {
  if (device) device->Release();
  device = nullptr;
  if (direct3D) direct3D->Release();
  direct3D = nullptr;
}

IDirect3DTexture8* Direct3D8Device::makeTexture(UINT width, UINT height, D3DFORMAT format,
                                                D3DPOOL pool, DWORD usage) {
  IDirect3DTexture8* texture = nullptr;
  EXPECT_EQ(device->CreateTexture(width, height, 1, usage, format, pool, &texture), D3D_OK);
  return texture;
}

IDirect3DSurface8* Direct3D8Device::heldBackBuffer() {
  IDirect3DSurface8* backBuffer = nullptr;
  EXPECT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  return backBuffer;
}

IDirect3DSurface8* Direct3D8Device::levelOf(IDirect3DTexture8* texture) {
  IDirect3DSurface8* surface = nullptr;
  EXPECT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
  return surface;
}

platform::d3d::DeviceSnapshot Direct3D8Device::snapshot() {
  platform::d3d::DeviceSnapshot taken;
  // A failed snapshot marks the test as failed, but the caller still gets the structure and goes
  // on.
  EXPECT_TRUE(platform::d3d::recorder::deviceSnapshot(&taken));
  return taken;
}

}  // namespace d3dtest
