// The Direct3D 8 runtime over the shared core, calls only: what Direct3D 8 does its own way (the
// entry point's version, the vertex format as vertex shader, filters and addressing as stage
// states, target and depth in one call, CopyRects, the lockable back buffer, pixel-shader
// handles, its present parameters) and the counting it shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/win32/User32.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowHooks.h"
#include "tests/platform/d3d/D3DFixture.h"
#include "tests/platform/d3d/Direct3D8Fixture.h"

namespace d3dtest {
namespace {

using platform::d3d::DeviceSnapshot;
using platform::d3d::StageState;

// Drives a Direct3D 8 device through its interfaces and judges each step by the returned HRESULT
// together with what a device snapshot, the recorder or a reference count shows afterwards. Tables
// of cases mostly run in row order on one device, so a refused row also proves that it left alone
// what earlier rows had set. The fixture's device, direct3D and window are shared by a test's
// steps, and a test that ends one of them early nulls the pointer. Objects a test creates are
// released by that test, and several final Release results are checked as well. The tokens below
// serve the tests that need a pixel shader.
constexpr DWORD kShaderTokens[] = {0xFFFF0101, 0x0000FFFF};

TEST(Direct3DCreate8, TakesOnlyItsOwnSdkVersion) {
  platform::d3d::recorder::start();
  for (const UINT version : {0u, 32u, 219u, 221u}) {
    SCOPED_TRACE(version);
    EXPECT_EQ(Direct3DCreate8(version), nullptr);
  }
  IDirect3D8* direct3D = Direct3DCreate8(D3D8_SDK_VERSION);
  ASSERT_NE(direct3D, nullptr);
  EXPECT_EQ(direct3D->Release(), 0u);
  // Held by value, so the list can still be read after the recorder has been stopped.
  const auto calls = platform::d3d::recorder::calls();
  platform::d3d::recorder::stop();
  // Four refused versions, the accepted one and its Release make six, so index 4 is the accepted
  // creation and index 5 the Release. Refused calls are recorded too.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[4].interfaceName, "d3d8.dll");
  EXPECT_EQ(calls[4].method, "Direct3DCreate8");
  // Number 1 although four calls came before it: a refused creation uses up no object number.
  EXPECT_EQ(calls[4].object, "Direct3D#1");
  EXPECT_EQ(calls[5].interfaceName, "IDirect3D8");
  EXPECT_EQ(liveRuntimeObjects(), 0);
}

using Direct3D8 = Direct3D8Device;

// Every row is checked against snapshots taken around its call. An accepted value must land in its
// own stage and field and raise the state version; a refused one must leave the version as it was.
TEST_F(Direct3D8, FiltersAndAddressingAreStageStates) {
  struct Case {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
    // A pointer to member lets one loop compare a different field of StageState in each row.
    DWORD StageState::*field;  // null: refused
  };
  const Case cases[] = {
      {0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP, &StageState::addressU},
      {0, D3DTSS_ADDRESSV, D3DTADDRESS_MIRROR, &StageState::addressV},
      {0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR, &StageState::magFilter},
      {0, D3DTSS_MINFILTER, D3DTEXF_LINEAR, &StageState::minFilter},
      {0, D3DTSS_MIPFILTER, D3DTEXF_POINT, &StageState::mipFilter},
      {1, D3DTSS_MAGFILTER, D3DTEXF_LINEAR, &StageState::magFilter},
      {1, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP, &StageState::addressV},
      {0, D3DTSS_COLOROP, D3DTOP_SELECTARG2, &StageState::colorOp},
      {0, D3DTSS_MAGFILTER, D3DTEXF_NONE, nullptr},
      {0, D3DTSS_ADDRESSU, 0, nullptr},
      {2, D3DTSS_MINFILTER, D3DTEXF_LINEAR, nullptr},
      {0, static_cast<D3DTEXTURESTAGESTATETYPE>(15), 0, nullptr},  // the border colour
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " state " << c.type);
    // Taken anew for each row, because rows build on each other: when stage 1's magnification
    // filter is set, stage 0 already holds the linear filter of an earlier row and has to keep it.
    const DeviceSnapshot before = snapshot();
    const HRESULT hr = device->SetTextureStageState(c.stage, c.type, c.value);
    const DeviceSnapshot after = snapshot();
    // Refused rows have no field to compare, so the unchanged version stands for the whole state.
    // They leave the loop here, before the stage number is used as an index.
    if (!c.field) {
      EXPECT_EQ(hr, D3DERR_INVALIDCALL);
      EXPECT_EQ(after.state.version, before.state.version);
      continue;
    }
    EXPECT_EQ(hr, D3D_OK);
    EXPECT_EQ(after.state.stages[c.stage].*c.field, c.value);
    EXPECT_GT(after.state.version, before.state.version);
    // The other stage keeps what it had.
    const int other = 1 - static_cast<int>(c.stage);
    EXPECT_EQ(after.state.stages[other].*c.field, before.state.stages[other].*c.field);
  }
}

TEST_F(Direct3D8, SetVertexShaderTakesTheFourVertexFormats) {
  struct Case {
    DWORD handle;
    HRESULT result;
  };
  const Case cases[] = {
      {0x144, D3D_OK},
      {0x142, D3D_OK},
      {0x112, D3D_OK},
      {0x242, D3D_OK},
      {0, D3DERR_INVALIDCALL},
      {0x002, D3DERR_INVALIDCALL},
      {0x146, D3DERR_INVALIDCALL},
      {0x80000001, D3DERR_INVALIDCALL},
  };
  // The last format that was accepted, which is what the device must report after every row. The
  // four accepted rows leave 0x242 here, so each of the four refused handles that follow must
  // still find 0x242 in the snapshot.
  DWORD current = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.handle);
    EXPECT_EQ(device->SetVertexShader(c.handle), c.result);
    if (c.result == D3D_OK) current = c.handle;
    EXPECT_EQ(snapshot().state.fvf, current);
  }
}

TEST_F(Direct3D8, SetRenderTargetBindsTargetAndDepthInOneCall) {
  // Default pool and render target usage together make this texture's level acceptable as a
  // target; the managed picture made next has the same size and format, so only its pool and usage
  // can get it refused.
  IDirect3DTexture8* targetTexture =
      makeTexture(32, 32, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET);
  IDirect3DTexture8* picture = makeTexture(32, 32, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED);
  IDirect3DSurface8* target = levelOf(targetTexture);
  IDirect3DSurface8* pictureLevel = levelOf(picture);
  IDirect3DSurface8* depth = nullptr;
  IDirect3DSurface8* smallDepth = nullptr;
  ASSERT_EQ(device->CreateDepthStencilSurface(32, 32, D3DFMT_D16, D3DMULTISAMPLE_NONE, &depth),
            D3D_OK);
  ASSERT_EQ(device->CreateDepthStencilSurface(16, 16, D3DFMT_D16, D3DMULTISAMPLE_NONE, &smallDepth),
            D3D_OK);
  IDirect3DSurface8* backBuffer = heldBackBuffer();
  ASSERT_NE(backBuffer, nullptr);

  // The rows depend on their order. The third leaves target and depth bound, and the three refused
  // rows after it expect exactly that pair, which shows that a refused call changes neither half
  // of the binding.
  struct Case {
    const char* what;
    IDirect3DSurface8* target;
    IDirect3DSurface8* depth;
    HRESULT result;
    IDirect3DSurface8* boundTarget;  // afterwards
    IDirect3DSurface8* boundDepth;
  };
  const Case cases[] = {
      {"target with its depth", target, depth, D3D_OK, target, depth},
      {"null depth binds none", target, nullptr, D3D_OK, target, nullptr},
      {"null target keeps the target", nullptr, depth, D3D_OK, target, depth},
      {"depth smaller than the target", target, smallDepth, D3DERR_INVALIDCALL, target, depth},
      {"a picture's level as target", pictureLevel, nullptr, D3DERR_INVALIDCALL, target, depth},
      {"a colour surface as depth", backBuffer, target, D3DERR_INVALIDCALL, target, depth},
      {"back to the back buffer", backBuffer, nullptr, D3D_OK, backBuffer, nullptr},
  };
  // The last row goes back to the back buffer without depth, so after the loop the device no
  // longer holds target or depth. The Release counts checked below rely on that.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(device->SetRenderTarget(c.target, c.depth), c.result);
    const DeviceSnapshot bound = snapshot();
    EXPECT_EQ(bound.renderTarget, nameOf(c.boundTarget));
    EXPECT_EQ(bound.depthStencil, nameOf(c.boundDepth));
    IDirect3DSurface8* held = nullptr;
    // With no depth bound the getter fails and held stays null. When it succeeds it hands out a
    // reference of its own, which has to be given back at once.
    EXPECT_EQ(device->GetDepthStencilSurface(&held), c.boundDepth ? D3D_OK : D3DERR_NOTAVAILABLE);
    if (held) held->Release();
  }
  // The binding's reference is the device's own.
  EXPECT_EQ(target->Release(), 1u);  // the texture's
  // Zero means that neither the device's earlier bindings nor the released level still keep the
  // texture alive.
  EXPECT_EQ(targetTexture->Release(), 0u);
  for (IUnknown* object :
       std::initializer_list<IUnknown*>{pictureLevel, picture, depth, smallDepth, backBuffer})
    object->Release();
}

// Each row changes one thing about the accepted copy: source, size, format, pool or the use of
// rectangles. A refusal therefore points to that one difference.
TEST_F(Direct3D8, CopyRectsReadsARenderTargetIntoSystemMemory) {
  IDirect3DSurface8* backBuffer = heldBackBuffer();
  ASSERT_NE(backBuffer, nullptr);
  IDirect3DTexture8* targetTexture =
      makeTexture(16, 16, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET);
  IDirect3DSurface8* target = levelOf(targetTexture);
  // Used only by the row that passes rectangles. The rectangle spans the full 16 by 16 surface and
  // goes to the origin, so that row is refused for naming a rectangle at all and not for reaching
  // outside a surface.
  const RECT whole{0, 0, 16, 16};
  const POINT origin{0, 0};
  struct Case {
    const char* what;
    IDirect3DSurface8* source;
    UINT width, height;
    D3DFORMAT format;
    D3DPOOL pool;
    bool rects;
    HRESULT result;
  };
  const Case cases[] = {
      {"target, same size and format", target, 16, 16, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, false,
       D3D_OK},
      {"back buffer", backBuffer, 64, 48, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, false, D3D_OK},
      {"another format", target, 16, 16, D3DFMT_R5G6B5, D3DPOOL_SYSTEMMEM, false,
       D3DERR_INVALIDCALL},
      {"another size", target, 8, 8, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, false, D3DERR_INVALIDCALL},
      {"into a managed texture", target, 16, 16, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, false,
       D3DERR_INVALIDCALL},
      {"rectangles", target, 16, 16, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, true, D3DERR_INVALIDCALL},
      {"no source", nullptr, 16, 16, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, false, D3DERR_INVALIDCALL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh destination for each row, made to the row's size, format and pool, so no copy
    // depends on an earlier one.
    IDirect3DTexture8* copy = makeTexture(c.width, c.height, c.format, c.pool);
    IDirect3DSurface8* level = levelOf(copy);
    EXPECT_EQ(c.rects ? device->CopyRects(c.source, &whole, 1, level, &origin)
                      : device->CopyRects(c.source, nullptr, 0, level, nullptr),
              c.result);
    level->Release();
    // Zero after the level has gone as well: CopyRects keeps no reference to its destination,
    // whether it succeeded or was refused.
    EXPECT_EQ(copy->Release(), 0u);
  }
  // A managed picture is not a render target to read from.
  IDirect3DTexture8* picture = makeTexture(16, 16, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED);
  IDirect3DTexture8* copy = makeTexture(16, 16, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM);
  // Source and destination agree in size and format here, which leaves the source being a managed
  // picture as the reason for the refusal.
  IDirect3DSurface8* from = levelOf(picture);
  IDirect3DSurface8* into = levelOf(copy);
  EXPECT_EQ(device->CopyRects(from, nullptr, 0, into, nullptr), D3DERR_INVALIDCALL);
  for (IUnknown* object : std::initializer_list<IUnknown*>{from, into, picture, copy, target,
                                                           targetTexture, backBuffer})
    object->Release();
}

TEST_F(Direct3D8, ALockableBackBufferIsReadThroughALock) {
  IDirect3DSurface8* backBuffer = heldBackBuffer();
  ASSERT_NE(backBuffer, nullptr);
  d3d8::D3DSURFACE_DESC description{};
  ASSERT_EQ(backBuffer->GetDesc(&description), D3D_OK);
  EXPECT_EQ(description.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(description.Usage, D3DUSAGE_RENDERTARGET);
  // Bytes of the whole surface: 64 texels of 4 bytes in each of 48 rows, 12288 in all.
  EXPECT_EQ(description.Size, 64u * 4 * 48);
  const RECT corner{0, 0, 32, 32};
  // One column wider than the 64 the back buffer has, the smallest step outside it; the height
  // still fits.
  const RECT beyond{0, 0, 65, 48};
  struct Case {
    const RECT* rect;
    DWORD flags;
    HRESULT result;
  };
  const Case cases[] = {
      {nullptr, kReadBackBuffer, D3D_OK},
      {&corner, kReadBackBuffer, D3D_OK},
      {&beyond, kReadBackBuffer, D3DERR_INVALIDCALL},
      {nullptr, D3DLOCK_DISCARD, D3DERR_INVALIDCALL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.rect ? c.rect->right : 0) << " flags " << c.flags);
    D3DLOCKED_RECT locked{};
    // Fatal on a mismatch, because the steps below depend on whether the surface is now locked. A
    // refused row must leave it unlocked for the row after it.
    ASSERT_EQ(backBuffer->LockRect(&locked, c.rect, c.flags), c.result);
    if (c.result != D3D_OK) continue;
    // The pitch is that of a full row, 256 bytes, for the 32 wide corner too: a partial lock moves
    // the start and not the distance between rows.
    EXPECT_EQ(locked.Pitch, 64 * 4);
    EXPECT_NE(locked.pBits, nullptr);
    // A second lock while the first is open is refused and does not count, so the single
    // UnlockRect after it is enough to close the surface.
    EXPECT_EQ(backBuffer->LockRect(&locked, nullptr, kReadBackBuffer), D3DERR_INVALIDCALL);
    EXPECT_EQ(backBuffer->UnlockRect(), D3D_OK);
  }
  // Each successful lock was matched by its unlock, so nothing is open and one more unlock is
  // refused.
  EXPECT_EQ(backBuffer->UnlockRect(), D3DERR_INVALIDCALL);
  // Has to go before the Reset below, since a held back buffer makes Reset fail.
  backBuffer->Release();

  // A back buffer not made lockable is not locked.
  d3d8::D3DPRESENT_PARAMETERS parameters = presentParameters();
  // The only change from the fixture's parameters, so the refused lock at the end comes down to
  // the missing flag.
  parameters.Flags = 0;
  ASSERT_EQ(device->Reset(&parameters), D3D_OK);
  // The surface is fetched anew, as the earlier pointer was given back before the Reset.
  ASSERT_NE(backBuffer = heldBackBuffer(), nullptr);
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(backBuffer->LockRect(&locked, &corner, kReadBackBuffer), D3DERR_INVALIDCALL);
  backBuffer->Release();
}

TEST_F(Direct3D8, PixelShadersAreNamedByHandles) {
  DWORD first = 0;
  DWORD second = 0;
  // The same tokens are used twice on purpose: equal code must still give two handles and two live
  // shaders, so that deleting one cannot take the other along.
  ASSERT_EQ(device->CreatePixelShader(kShaderTokens, &first), D3D_OK);
  ASSERT_EQ(device->CreatePixelShader(kShaderTokens, &second), D3D_OK);
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, 0u);
  EXPECT_NE(first, second);
  EXPECT_EQ(platform::d3d::recorder::liveObjects(platform::d3d::ObjectKind::PixelShader,
                                                 platform::d3d::kNoPool),
            2);

  ASSERT_EQ(device->SetPixelShader(second), D3D_OK);
  EXPECT_FALSE(snapshot().pixelShader.empty());
  // Deleted while bound, it stays bound until unbound, then goes.
  EXPECT_EQ(device->DeletePixelShader(second), D3D_OK);
  // The handle ends with the first delete although the shader is still bound. It can be neither
  // deleted nor bound again, and the failed attempt to bind it leaves the current binding in
  // place.
  EXPECT_EQ(device->DeletePixelShader(second), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetPixelShader(second), D3DERR_INVALIDCALL);
  EXPECT_FALSE(snapshot().pixelShader.empty());
  // Unbinding drops the last hold on the deleted shader. The live count therefore falls from 2 to
  // 1, and the one left is first.
  EXPECT_EQ(device->SetPixelShader(0), D3D_OK);
  EXPECT_TRUE(snapshot().pixelShader.empty());
  EXPECT_EQ(platform::d3d::recorder::liveObjects(platform::d3d::ObjectKind::PixelShader,
                                                 platform::d3d::kNoPool),
            1);

  // A refused shader gets no handle.
  const DWORD notAShader[] = {0x12345678, 0x0000FFFF};
  // Starts at a value other than 0, so that reading 0 afterwards proves the failing call wrote to
  // its output.
  DWORD refused = 7;
  EXPECT_EQ(device->CreatePixelShader(notAShader, &refused), D3DERR_INVALIDCALL);
  EXPECT_EQ(refused, 0u);
  // Makes creation itself fail for tokens that were accepted above, which gives
  // D3DERR_NOTAVAILABLE where bad tokens give D3DERR_INVALIDCALL.
  platform::d3d::d3dSeams().pixelShaderCreationFails = true;
  EXPECT_EQ(device->CreatePixelShader(kShaderTokens, &refused), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(refused, 0u);
  EXPECT_EQ(device->CreatePixelShader(kShaderTokens, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->DeletePixelShader(0), D3DERR_INVALIDCALL);

  // Once the window is gone the device is inert, but deleting a handle still frees its shader.
  DestroyWindow(window);
  // The handle is dead after DestroyWindow, so it is cleared to keep later code from using it.
  window = nullptr;
  EXPECT_EQ(device->SetPixelShader(first), D3DERR_INVALIDCALL);
  // The first shader was never bound, so deleting its handle is enough to free it and bring the
  // count to 0.
  EXPECT_EQ(device->DeletePixelShader(first), D3D_OK);
  EXPECT_EQ(platform::d3d::recorder::liveObjects(platform::d3d::ObjectKind::PixelShader,
                                                 platform::d3d::kNoPool),
            0);
}

// The vertex format serves as a marker for whether a Reset took place. An accepted Reset puts the
// state back to its defaults, a refused one must not touch it.
TEST_F(Direct3D8, ResetTakesDirect3D8PresentParameters) {
  struct Case {
    const char* what;
    D3DSWAPEFFECT swapEffect;
    UINT interval;
    HRESULT result;
  };
  const Case cases[] = {
      {"discard", D3DSWAPEFFECT_DISCARD, D3DPRESENT_INTERVAL_DEFAULT, D3D_OK},
      {"copy", D3DSWAPEFFECT_COPY, D3DPRESENT_INTERVAL_DEFAULT, D3D_OK},
      {"flip", static_cast<D3DSWAPEFFECT>(2), D3DPRESENT_INTERVAL_DEFAULT, D3DERR_INVALIDCALL},
      {"windowed with interval one", D3DSWAPEFFECT_DISCARD, D3DPRESENT_INTERVAL_ONE,
       D3DERR_INVALIDCALL},
      {"windowed immediate", D3DSWAPEFFECT_COPY, D3DPRESENT_INTERVAL_IMMEDIATE, D3DERR_INVALIDCALL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set again before every row, since an accepted Reset clears it. Afterwards 0 means the device
    // was reset and 0x142 that it was left alone.
    ASSERT_EQ(device->SetVertexShader(0x142), D3D_OK);
    d3d8::D3DPRESENT_PARAMETERS parameters = presentParameters();
    // Zero asks for the window's width. After success the width really used, 64, is found in the
    // caller's own structure, which is why the parameters are built afresh for each row.
    parameters.BackBufferWidth = 0;  // the window's
    parameters.SwapEffect = c.swapEffect;
    parameters.FullScreen_PresentationInterval = c.interval;
    EXPECT_EQ(device->Reset(&parameters), c.result);
    EXPECT_EQ(snapshot().state.fvf, c.result == D3D_OK ? 0u : 0x142u);
    if (c.result == D3D_OK) {
      EXPECT_EQ(parameters.BackBufferWidth, 64u);
    }
  }
  // A held back buffer keeps the device from resetting until it is released.
  IDirect3DSurface8* backBuffer = heldBackBuffer();
  ASSERT_NE(backBuffer, nullptr);
  d3d8::D3DPRESENT_PARAMETERS parameters = presentParameters();
  EXPECT_EQ(device->Reset(&parameters), D3DERR_INVALIDCALL);
  backBuffer->Release();
  // The same parameters pass once the surface has been released, so the refusal before came from
  // the held reference and did the device no lasting harm.
  EXPECT_EQ(device->Reset(&parameters), D3D_OK);
  EXPECT_EQ(device->Reset(nullptr), D3DERR_INVALIDCALL);
}

// In full screen a window the desktop has not brought to the front yet keeps its device; once it
// has been in front and left it, the device is lost at once, Present says so, and a Reset waits
// until the window is back.
TEST_F(Direct3D8, AFullScreenDeviceIsLostWhenItsWindowLeavesTheFront) {
  d3d8::D3DPRESENT_PARAMETERS parameters = presentParameters();
  parameters.Windowed = FALSE;
  parameters.BackBufferWidth = 640;
  parameters.BackBufferHeight = 480;
  parameters.SwapEffect = D3DSWAPEFFECT_COPY;
  // The windowed rows of the Reset test get D3DERR_INVALIDCALL for this interval; in full screen
  // it is accepted.
  parameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
  platform::installWindowHooks();
  // Static because the hook below is a lambda without captures, which can only reach variables of
  // static storage. Such a variable keeps its value between runs of the test, hence the separate
  // assignment that follows.
  static HWND front = nullptr;
  front = nullptr;
  // Puts the previous hook back when the test's scope ends, also when a failed ASSERT returns
  // early; otherwise later tests would go on asking this lambda for the foreground window.
  struct FrontHook {
    decltype(platform::localWindowHooks().foregroundWindow) saved =
        std::exchange(platform::localWindowHooks().foregroundWindow, [] { return front; });
    ~FrontHook() { platform::localWindowHooks().foregroundWindow = saved; }
  } hook;
  ASSERT_EQ(device->Reset(&parameters), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK) << "never in front";
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  front = window;
  // More than a check: changing front tells nobody, so the device learns that its window is in
  // front only when a call asks the hook. Without a call between the two assignments the window
  // would still count as never having been in front.
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  front = nullptr;
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  // The window is still away, so Reset reports the device as lost and does not bring it back.
  EXPECT_EQ(device->Reset(&parameters), D3DERR_DEVICELOST);
  front = window;
  // Coming back to the front does not restore the device by itself. The answer changes from lost
  // to not reset, which tells the caller that a Reset can now be tried.
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
}

TEST_F(Direct3D8, TheRecorderNamesDirect3D8Interfaces) {
  // Made again once the recorder runs, so that every object's number starts at 1.
  releaseAll();
  platform::d3d::recorder::start();
  ASSERT_NE(direct3D = Direct3DCreate8(D3D8_SDK_VERSION), nullptr);
  ASSERT_EQ(createDevice(presentParameters()), D3D_OK);
  IDirect3DTexture8* texture = makeTexture(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  IDirect3DSurface8* level = levelOf(texture);
  IDirect3DVertexBuffer8* buffer = nullptr;
  // At the 28-byte stride that the release order test sets for this format, 280 bytes hold ten
  // vertices.
  ASSERT_EQ(device->CreateVertexBuffer(280, D3DUSAGE_WRITEONLY, 0x144, D3DPOOL_DEFAULT, &buffer),
            D3D_OK);
  BYTE* vertices = nullptr;
  // An offset and size of 0 lock the whole buffer.
  EXPECT_EQ(buffer->Lock(0, 0, &vertices, 0), D3D_OK);
  EXPECT_NE(vertices, nullptr);
  EXPECT_EQ(buffer->Unlock(), D3D_OK);
  d3d8::D3DSURFACE_DESC description{};
  EXPECT_EQ(level->GetDesc(&description), D3D_OK);
  // The order matters, because the last three expected lines follow it.
  for (IUnknown* object : std::initializer_list<IUnknown*>{level, texture, buffer})
    object->Release();
  std::vector<std::string> seen;
  for (const auto& call : platform::d3d::recorder::calls())
    seen.push_back(call.interfaceName + " " + call.object + " " + call.method);
  // The comparison covers the full log in order, including the calls made inside the fixture's
  // helpers, so one call more or less in those helpers breaks this test too.
  const std::vector<std::string> expected = {
      "d3d8.dll Direct3D#1 Direct3DCreate8",
      "IDirect3D8 Direct3D#1 CreateDevice",
      "IDirect3DDevice8 Device#1 CreateTexture",
      "IDirect3DTexture8 Texture#1 GetSurfaceLevel",
      "IDirect3DDevice8 Device#1 CreateVertexBuffer",
      "IDirect3DVertexBuffer8 VertexBuffer#1 Lock",
      "IDirect3DVertexBuffer8 VertexBuffer#1 Unlock",
      "IDirect3DSurface8 Surface#2 GetDesc",  // #1 is the back buffer
      "IDirect3DSurface8 Surface#2 Release",
      "IDirect3DTexture8 Texture#1 Release",
      "IDirect3DVertexBuffer8 VertexBuffer#1 Release",
  };
  EXPECT_EQ(seen, expected);
}

// Every order of releasing the device, the Direct3D object, a bound render target and its level,
// a bound vertex buffer and a held back buffer frees them all, with a bound shader handle the
// device's release takes along.
TEST_F(Direct3D8, AnyReleaseOrderFreesEverything) {
  constexpr int kObjects = 6;
  // Starts sorted, because next_permutation stops when it wraps around to the sorted order. Only
  // from there does the loop visit all 720 orders of six objects.
  std::array<int, kObjects> order{0, 1, 2, 3, 4, 5};
  do {
    // The first pass uses the fixture's device; later passes find null, left by the pass before,
    // and build a new pair.
    if (!device) {
      ASSERT_NE(direct3D = Direct3DCreate8(D3D8_SDK_VERSION), nullptr);
      ASSERT_EQ(createDevice(presentParameters()), D3D_OK);
    }
    IDirect3DTexture8* texture =
        makeTexture(8, 8, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET);
    IDirect3DSurface8* level = levelOf(texture);
    IDirect3DVertexBuffer8* buffer = nullptr;
    device->CreateVertexBuffer(280, D3DUSAGE_WRITEONLY, 0x144, D3DPOOL_DEFAULT, &buffer);
    IDirect3DSurface8* backBuffer = heldBackBuffer();
    DWORD shader = 0;
    device->CreatePixelShader(kShaderTokens, &shader);
    device->SetPixelShader(shader);
    // From here on texture, level and buffer are held by the test and bound to the device at once.
    // Orders that release the device early and orders that release it late thus end their lives in
    // different ways.
    device->SetTexture(0, texture);
    device->SetRenderTarget(level, nullptr);
    device->SetStreamSource(0, buffer, 28);
    // The numbers in order index this array: 0 is the device, 1 the Direct3D object. The shader
    // has no place in it, being a handle and not an object with a Release.
    const std::array<IUnknown*, kObjects> objects{device, direct3D, texture,
                                                  level,  buffer,   backBuffer};
    for (const int which : order) objects[which]->Release();
    // Both were released in the loop above. Null keeps them from being released a second time and
    // tells the next pass to create new ones.
    device = nullptr;
    direct3D = nullptr;
    ASSERT_EQ(liveRuntimeObjects(), 0);
  } while (std::next_permutation(order.begin(), order.end()));
}

}  // namespace
}  // namespace d3dtest
