/*
 * Gives each test a 64 x 48 window with a Direct3D 9 device on it, and afterwards checks that
 * nothing of the runtime is left alive. The seams are reset and the executor is chosen before the
 * device is created. makeTexture and makeVertexBuffer hand their reference to the caller, who must
 * release it before TearDown counts.
 */
#include "tests/platform/d3d/D3DFixture.h"

#include "platform/d3d/D3DRecorder.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/d3d/core/ObjectId.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowHooks.h"

namespace d3dtest {
namespace {

constexpr wchar_t kNullDeviceWindowClass[] = L"D3DRuntimeTest";

}  // namespace

// Adds up each object kind over the three pools and kNoPool, under which objects without a pool,
// such as the device, are counted.
int liveRuntimeObjects() {
  using namespace platform::d3d;
  int live = 0;
  for (int kind = 0; kind < kObjectKinds; ++kind)
    for (int pool : {kNoPool, int{D3DPOOL_DEFAULT}, int{D3DPOOL_MANAGED}, int{D3DPOOL_SYSTEMMEM}})
      live += liveObjectCount(static_cast<ObjectKind>(kind), pool);
  return live;
}

void NullDevice::SetUp() {
  // The device needs a window, and windows need a display.
  if (!platform::displayAvailable()) GTEST_SKIP() << "no display";
  platform::d3d::resetSeams();
  platform::d3d::d3dSeams().executor = platform::d3d::ExecutorChoice::None;
  popup = std::make_unique<PopupWindow>(kNullDeviceWindowClass, 64, 48);
  window = popup->handle();
  ASSERT_NE(window, nullptr);
  direct3D = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(direct3D, nullptr);
  ASSERT_EQ(createDevice(presentParameters()), D3D_OK);
}

void NullDevice::TearDown() {
  // The device goes before its window, and the count comes last, once all references the fixture
  // holds are gone. After a skipped SetUp the pointers are null and this does nothing.
  releaseAll();
  popup.reset();
  window = nullptr;
  platform::d3d::recorder::stop();
  platform::d3d::resetSeams();
  EXPECT_EQ(liveRuntimeObjects(), 0);
}

D3DPRESENT_PARAMETERS NullDevice::presentParameters() const {
  D3DPRESENT_PARAMETERS parameters{};
  parameters.BackBufferWidth = 64;
  parameters.BackBufferHeight = 48;
  parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  parameters.BackBufferCount = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.Windowed = TRUE;
  parameters.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
  return parameters;
}

// Overwrites `device` without releasing it, so an earlier device must be released first. The
// parameters are a copy because CreateDevice takes them through a writable pointer.
HRESULT NullDevice::createDevice(D3DPRESENT_PARAMETERS parameters, DWORD flags) {
  return direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, flags, &parameters,
                                &device);
}

void NullDevice::releaseAll() {
  if (device) device->Release();
  device = nullptr;
  if (direct3D) direct3D->Release();
  direct3D = nullptr;
}

IDirect3DTexture9* NullDevice::makeTexture(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                           DWORD usage, UINT levels) {
  IDirect3DTexture9* texture = nullptr;
  // A failure is recorded but does not stop the test, since the fatal checks cannot be used in a
  // function that returns a value.
  EXPECT_EQ(device->CreateTexture(width, height, levels, usage, format, pool, &texture, nullptr),
            D3D_OK);
  return texture;
}

IDirect3DVertexBuffer9* NullDevice::makeVertexBuffer(UINT length, DWORD usage, DWORD fvf) {
  IDirect3DVertexBuffer9* buffer = nullptr;
  EXPECT_EQ(device->CreateVertexBuffer(length, usage, fvf, D3DPOOL_DEFAULT, &buffer, nullptr),
            D3D_OK);
  return buffer;
}

D3DSURFACE_DESC NullDevice::backBufferDescription() {
  D3DSURFACE_DESC description{};
  IDirect3DSurface9* backBuffer = nullptr;
  EXPECT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  // Without a back buffer the caller gets a description of zeros.
  if (!backBuffer) return description;
  EXPECT_EQ(backBuffer->GetDesc(&description), D3D_OK);
  backBuffer->Release();
  return description;
}

}  // namespace d3dtest
