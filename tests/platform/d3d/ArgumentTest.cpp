// Every argument is checked: calls with arguments the runtime does not define are refused with
// the invalid-call code, marked by the recorder, and change nothing; non-finite numbers are
// arguments like any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "platform/d3d/D3DRecorder.h"
#include "platform/d3d/core/PixelShader.h"
#include "tests/platform/d3d/D3DFixture.h"

namespace d3dtest {
namespace {

namespace recorder = platform::d3d::recorder;

// The call is stored, not run, so the test can take its snapshot and start the recorder first;
// `what` names the entry when a check fails.
struct BadCall {
  const char* what;
  std::function<HRESULT()> call;
};

class Arguments : public NullDevice {
 protected:
  void SetUp() override {
    NullDevice::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function. Without this
    // check the lines below would use a null device.
    if (IsSkipped() || HasFatalFailure()) return;
    managed = makeTexture(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    system = makeTexture(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM);
    target = makeTexture(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET);
    // 84 bytes are three vertices of 28 bytes, exactly one triangle; the draw and lock entries
    // that run past the end depend on this size.
    buffer = makeVertexBuffer(84, D3DUSAGE_WRITEONLY);
  }

  void TearDown() override {
    // The pointers are still null if SetUp stopped early, as TearDown runs after a skip too. These
    // references must go before the base TearDown, which ends by expecting that no runtime object
    // is alive.
    for (IUnknown* object : std::vector<IUnknown*>{managed, system, target, buffer})
      if (object) object->Release();
    NullDevice::TearDown();
  }

  std::vector<BadCall> badCalls();

  IDirect3DTexture9* managed = nullptr;
  IDirect3DTexture9* system = nullptr;
  IDirect3DTexture9* target = nullptr;
  IDirect3DVertexBuffer9* buffer = nullptr;
};

// Builds the table of refused calls. The entries run in this order on one device, so a state that
// one entry sets, such as the vertex format or stream 0, is still there for the next; an entry
// that depends on such a state sets it itself. Where a call needs preparation, the preparing calls
// must be valid, because the test accepts just one refused call per entry.
std::vector<BadCall> Arguments::badCalls() {
  // 21 floats are 84 bytes, three vertices at the stride of 28 that goes with format 0x144.
  static const float kVertices[3 * 7] = {};
  IDirect3DTexture9* out = nullptr;
  D3DLOCKED_RECT locked{};
  void* data = nullptr;
  return {
      {"another SDK version", [] { return Direct3DCreate9(31) ? D3D_OK : D3DERR_INVALIDCALL; }},
      {"a texture of width 0",
       [&] {
         return device->CreateTexture(0, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &out, nullptr);
       }},
      {"a texture of negative height",
       [&] {
         // The height is unsigned, so -8 arrives as 4294967288 and has to be refused as a size
         // that is far too large.
         return device->CreateTexture(8, UINT(-8), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &out,
                                      nullptr);
       }},
      {"a texture above the maximum",
       [&] {
         // 1u << 20 is a width of 1048576; the height stays valid, so the width alone is at fault.
         return device->CreateTexture(1u << 20, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &out,
                                      nullptr);
       }},
      {"more levels than the chain",
       [&] {
         // An 8 x 8 texture has the levels 8, 4, 2 and 1, which makes four; five is the first
         // count too many.
         return device->CreateTexture(8, 8, 5, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &out, nullptr);
       }},
      {"a managed render target",
       [&] {
         // Direct3D 9 allows render targets in the default pool only. The fixture's own `target`
         // has the same size, format and usage there and is accepted.
         return device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                      D3DPOOL_MANAGED, &out, nullptr);
       }},
      {"a depth format as a texture",
       [&] {
         return device->CreateTexture(8, 8, 1, 0, D3DFMT_D16, D3DPOOL_MANAGED, &out, nullptr);
       }},
      {"a shared handle",
       [&] {
         // The handle's value is null, but its address is not: passing any address here asks for
         // sharing, where the other entries pass nullptr.
         HANDLE shared = nullptr;
         return device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &out, &shared);
       }},
      {"no texture to fill",
       [&] {
         return device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr,
                                      nullptr);
       }},
      {"a lock rectangle past the edge",
       [&] {
         // Right and bottom are exclusive, so 8 would be the last valid right edge of this 8 x 8
         // level and 9 is one too far.
         const RECT past{4, 4, 9, 8};
         return managed->LockRect(0, &locked, &past, 0);
       }},
      {"an empty lock rectangle",
       [&] {
         // Left and right are both 4, so the rectangle lies inside the level but has no width.
         const RECT empty{4, 4, 4, 8};
         return managed->LockRect(0, &locked, &empty, 0);
       }},
      {"a lock of a missing level", [&] { return managed->LockRect(1, &locked, nullptr, 0); }},
      {"a lock of a render target", [&] { return target->LockRect(0, &locked, nullptr, 0); }},
      {"a read-only discarding lock",
       [&] { return managed->LockRect(0, &locked, nullptr, D3DLOCK_READONLY | D3DLOCK_DISCARD); }},
      {"an unlock without a lock", [&] { return managed->UnlockRect(0); }},
      {"a vertex buffer of 0 bytes",
       [&] {
         IDirect3DVertexBuffer9* none = nullptr;
         return device->CreateVertexBuffer(0, D3DUSAGE_WRITEONLY, 0x144, D3DPOOL_DEFAULT, &none,
                                           nullptr);
       }},
      {"a vertex buffer of another format",
       [&] {
         IDirect3DVertexBuffer9* none = nullptr;
         // 0x1C4 is the fixture's 0x144 with one further bit, 0x80, set. The length is not zero,
         // unlike in the entry before, so it is the format that gets refused.
         return device->CreateVertexBuffer(96, D3DUSAGE_WRITEONLY, 0x1C4, D3DPOOL_DEFAULT, &none,
                                           nullptr);
       }},
      {"a discarding lock of a static buffer",
       [&] { return buffer->Lock(0, 0, &data, D3DLOCK_DISCARD); }},
      {"a vertex buffer lock past its end", [&] { return buffer->Lock(56, 56, &data, 0); }},
      {"another vertex format", [&] { return device->SetFVF(0x1C4); }},
      {"a render state of ours unknown",
       [&] { return device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(99), 1); }},
      {"a blend factor outside the table",
       [&] { return device->SetRenderState(D3DRS_SRCBLEND, 12); }},
      {"a third stage", [&] { return device->SetTextureStageState(2, D3DTSS_COLOROP, 1); }},
      {"an unknown texture operation",
       [&] { return device->SetTextureStageState(0, D3DTSS_COLOROP, 9); }},
      {"an unknown sampler state",
       [&] { return device->SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(8), 1); }},
      {"no mip filter as magnification filter",
       [&] { return device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_NONE); }},
      {"a system-memory texture bound", [&] { return device->SetTexture(0, system); }},
      {"a ninth light", [&] { return device->LightEnable(8, TRUE); }},
      {"no matrix", [&] { return device->SetTransform(D3DTS_WORLD, nullptr); }},
      {"another transform",
       [&] {
         // A real matrix is passed so that the transform's number is what gets refused, not a null
         // pointer as in the entry before.
         const D3DMATRIX identity{};
         return device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(17), &identity);
       }},
      {"a viewport outside the target",
       [&] {
         // It starts at x = 32 and is 40 wide, so it ends at 72 on a back buffer 64 wide; the
         // height of 48 fits exactly.
         const D3DVIEWPORT9 outside{32, 0, 40, 48, 0.0f, 1.0f};
         return device->SetViewport(&outside);
       }},
      {"a viewport of reversed depth",
       [&] {
         // The rectangle is the whole 64 x 48 target; only the depth range is wrong, with its
         // minimum of 1 above its maximum of 0.
         const D3DVIEWPORT9 reversed{0, 0, 64, 48, 1.0f, 0.0f};
         return device->SetViewport(&reversed);
       }},
      {"a clear of rectangles that are not given",
       [&] { return device->Clear(2, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0); }},
      {"a depth clear without a depth surface",
       [&] { return device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0); }},
      {"a draw of 0 primitives",
       [&] {
         // Setting the format first leaves the count of 0 as the reason for the refusal, not a
         // missing vertex format.
         device->SetFVF(0x144);
         return device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 0, kVertices, 28);
       }},
      {"a draw with another stride",
       [&] {
         device->SetFVF(0x144);
         // Format 0x144 goes with 28 bytes a vertex here, so a stride of 24 contradicts it.
         return device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, kVertices, 24);
       }},
      {"a draw past the end of its buffer",
       [&] {
         device->SetFVF(0x144);
         device->SetStreamSource(0, buffer, 0, 28);
         // One triangle from vertex 1 needs vertices 1, 2 and 3, which end at byte 4 * 28 = 112,
         // but the buffer ends at 84.
         return device->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 1);
       }},
      {"a draw from stream 0 without a buffer",
       [&] {
         // Stream 0 still holds the buffer bound by the entry before, so it has to be emptied
         // first.
         device->SetStreamSource(0, nullptr, 0, 0);
         return device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
       }},
      {"another stream", [&] { return device->SetStreamSource(1, buffer, 0, 28); }},
      {"a second render target",
       [&] {
         IDirect3DSurface9* surface = nullptr;
         target->GetSurfaceLevel(0, &surface);
         // The surface is a valid render target; only index 1 is refused. The result is kept so
         // that the reference can be released before returning.
         const HRESULT hr = device->SetRenderTarget(1, surface);
         surface->Release();
         return hr;
       }},
      {"a read-back into a managed texture",
       [&] {
         IDirect3DSurface9* from = nullptr;
         IDirect3DSurface9* into = nullptr;
         target->GetSurfaceLevel(0, &from);
         managed->GetSurfaceLevel(0, &into);
         // Both surfaces are 8 x 8 in the same format, so the managed pool of the destination is
         // the one thing wrong.
         const HRESULT hr = device->GetRenderTargetData(from, into);
         from->Release();
         into->Release();
         return hr;
       }},
      {"a read-back of another size",
       [&] {
         IDirect3DSurface9* backBuffer = nullptr;
         IDirect3DSurface9* into = nullptr;
         device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
         system->GetSurfaceLevel(0, &into);
         // The back buffer is 64 x 48 and the destination 8 x 8.
         const HRESULT hr = device->GetRenderTargetData(backBuffer, into);
         backBuffer->Release();
         into->Release();
         return hr;
       }},
      {"a shader without its end",
       [&] {
         static const DWORD kUnended[] = {0xFFFF0200, 0x1, 0x0000FFFE};
         std::vector<DWORD> tokens(kUnended, kUnended + 3);
         // The end token is 0x0000FFFF, and neither 0x0000FFFE nor the zeros added here match it.
         // With one token more than kMaxShaderTokens, a search over that many tokens stays inside
         // the vector.
         tokens.resize(platform::d3d::kMaxShaderTokens + 1, 0);
         IDirect3DPixelShader9* shader = nullptr;
         return device->CreatePixelShader(tokens.data(), &shader);
       }},
      {"a vertex shader's tokens",
       [&] {
         // The high word 0xFFFE marks a vertex shader, where a pixel shader has 0xFFFF. The end
         // token is present, so the version is what gets refused.
         static const DWORD kVertexShader[] = {0xFFFE0200, 0x0000FFFF};
         IDirect3DPixelShader9* shader = nullptr;
         return device->CreatePixelShader(kVertexShader, &shader);
       }},
      {"constants past the last register",
       [&] {
         const float values[8] = {};
         // Two registers from 31 are 31 and 32, and the last one is 31. The eight floats are
         // enough for both, so the range is at fault and not the data.
         return device->SetPixelShaderConstantF(31, values, 2);
       }},
      {"another query",
       [&] {
         IDirect3DQuery9* query = nullptr;
         return device->CreateQuery(static_cast<D3DQUERYTYPE>(9), &query);
       }},
      {"a present of rectangles",
       [&] {
         const RECT part{0, 0, 8, 8};
         // The device was created with the discard swap effect, which takes no source or
         // destination rectangle in Direct3D 9.
         return device->Present(&part, nullptr, nullptr, nullptr);
       }},
      {"a reset without parameters", [&] { return device->Reset(nullptr); }},
      {"a reset with two back buffers",
       [&] {
         // Apart from the count these are the parameters the device was created with, so nothing
         // else can cause the refusal.
         D3DPRESENT_PARAMETERS two = presentParameters();
         two.BackBufferCount = 2;
         return device->Reset(&two);
       }},
  };
}

TEST_F(Arguments, AreRefusedMarkedAndChangeNothing) {
  for (const BadCall& bad : badCalls()) {
    SCOPED_TRACE(bad.what);
    // Taken anew for each entry, so that whatever an earlier entry prepared does not show up as a
    // change made by this one.
    platform::d3d::DeviceSnapshot before;
    ASSERT_TRUE(recorder::deviceSnapshot(&before));
    recorder::start();
    EXPECT_EQ(bad.call(), D3DERR_INVALIDCALL);
    const auto calls = recorder::calls();
    // Exactly one refusal means that the preparing calls in an entry were accepted and that the
    // bad call was marked once. The count is per entry, so recording has to start anew each time.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const platform::d3d::RecordedCall& call) { return call.refused; }),
              1);
    platform::d3d::DeviceSnapshot after;
    ASSERT_TRUE(recorder::deviceSnapshot(&after));
    // Render states, viewport width and render target are compared. The vertex format and stream
    // source are not, because some entries change them on purpose with valid calls.
    EXPECT_EQ(std::memcmp(&before.state.render, &after.state.render, sizeof(before.state.render)),
              0);
    EXPECT_EQ(before.state.viewport.Width, after.state.viewport.Width);
    EXPECT_EQ(before.renderTarget, after.renderTarget);
  }
}

TEST_F(Arguments, NonFiniteNumbersPassThroughUntouched) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  D3DMATRIX odd{};
  odd._11 = nan;
  odd._22 = infinity;
  odd._33 = -infinity;
  odd._44 = 1.0f;
  ASSERT_EQ(device->SetTransform(D3DTS_PROJECTION, &odd), D3D_OK);
  D3DMATRIX back{};
  ASSERT_EQ(device->GetTransform(D3DTS_PROJECTION, &back), D3D_OK);
  // The bytes are compared because NaN is not equal to itself; comparing the floats would fail
  // even for an exact copy.
  EXPECT_EQ(std::memcmp(&odd, &back, sizeof(odd)), 0);
  platform::d3d::DeviceSnapshot snapshot;
  ASSERT_TRUE(recorder::deviceSnapshot(&snapshot));
  // Read after the first set, so it already includes that change. Comparing the matrices as floats
  // would see the NaN as different each time and raise the version on the second set.
  const std::uint64_t version = snapshot.state.version;
  // Setting the same bits again is no change, NaN or not.
  ASSERT_EQ(device->SetTransform(D3DTS_PROJECTION, &odd), D3D_OK);
  ASSERT_TRUE(recorder::deviceSnapshot(&snapshot));
  EXPECT_EQ(snapshot.state.version, version);

  // Three vertices of six floats, 24 bytes each: NaN is the x of the first, infinity the x of the
  // second and NaN the y of the third. The draw has to be accepted all the same.
  const float vertices[3 * 6] = {nan, 0, 0, 0, 0, 0, infinity, 1, 0, 0, 1, 0, 0, nan, 0, 0, 0, 1};
  ASSERT_EQ(device->SetFVF(0x142), D3D_OK);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices, 24), D3D_OK);
  EXPECT_EQ(device->EndScene(), D3D_OK);
}

}  // namespace
}  // namespace d3dtest
