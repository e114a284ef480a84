// The recorder: calls by interface, object kind and creation number, arguments and results;
// refusals and faults marked; live objects and the device's state readable; nothing kept while
// stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3d/D3DRecorder.h"
#include "tests/platform/d3d/D3DFixture.h"

namespace d3dtest {
namespace {

using platform::d3d::ObjectKind;
using platform::d3d::RecordedCall;
namespace recorder = platform::d3d::recorder;

// Starts the recorder on a clean slate: the objects made by NullDevice::SetUp are released first,
// then Direct3D and the device are created again while recording, so the log opens with those two
// calls and names count from 1.
class Recorder : public NullDevice {
 protected:
  void SetUp() override {
    NullDevice::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that call, so it has to be
    // checked here before the device is touched.
    if (IsSkipped() || HasFatalFailure()) return;
    releaseAll();
    recorder::start();
    direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_EQ(createDevice(presentParameters()), D3D_OK);
  }
};

// Holds 16 bytes of position, 4 of colour and 8 of texture coordinates: the stride of 28 passed to
// the draws, and the layout that FVF 0x144 (0x004 | 0x040 | 0x100) describes.
struct TransformedVertex {
  float x, y, z, rhw;
  DWORD colour;
  float u, v;
};

// One expected log entry; refusal has no field because the test derives it from result being
// D3DERR_INVALIDCALL.
struct Expected {
  const char* interfaceName;
  const char* object;
  const char* method;
  std::vector<std::string> arguments;
  HRESULT result;
};

// Makes a run of calls with two deliberate mistakes, a second BeginScene and a draw after
// EndScene, and compares the log entry by entry.
TEST_F(Recorder, NamesCallsByKindAndCreationNumber) {
  IDirect3DTexture9* texture = makeTexture(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  const TransformedVertex vertices[] = {{1.5f, 2.0f, 0.0f, 1.0f, 0xFF102030, 0.0f, 0.25f},
                                        {3.0f, 4.0f, 0.5f, 1.0f, 0x80FFFFFF, 1.0f, 0.75f}};
  const RECT corner{0, 0, 2, 2};
  D3DLOCKED_RECT locked{};
  texture->LockRect(0, &locked, &corner, D3DLOCK_DISCARD);
  texture->UnlockRect(0);
  device->SetTexture(0, texture);
  device->SetFVF(0x144);
  device->BeginScene();
  device->BeginScene();
  device->DrawPrimitiveUP(D3DPT_LINELIST, 1, vertices, 28);
  device->EndScene();
  // Outside a scene the draw is refused, and its vertices are logged as an empty list although the
  // same array was passed before.
  device->DrawPrimitiveUP(D3DPT_LINELIST, 1, vertices, 28);
  texture->Release();

  // Output pointers appear as the name of the object created, or not at all: CreateTexture ends in
  // Texture#1, while LockRect lists only level, rectangle and flags.
  const std::vector<Expected> expected = {
      {"d3d9.dll", "Direct3D#1", "Direct3DCreate9", {"32"}, D3D_OK},
      {"IDirect3D9",
       "Direct3D#1",
       "CreateDevice",
       {"0", "1", "pointer", "0x40", "pointer", "Device#1"},
       D3D_OK},
      {"IDirect3DDevice9",
       "Device#1",
       "CreateTexture",
       {"4", "4", "1", "0x0", "21", "1", "Texture#1"},
       D3D_OK},
      {"IDirect3DTexture9", "Texture#1", "LockRect", {"0", "(0 0 2 2)", "0x2000"}, D3D_OK},
      {"IDirect3DTexture9", "Texture#1", "UnlockRect", {"0"}, D3D_OK},
      {"IDirect3DDevice9", "Device#1", "SetTexture", {"0", "Texture#1"}, D3D_OK},
      {"IDirect3DDevice9", "Device#1", "SetFVF", {"0x144"}, D3D_OK},
      {"IDirect3DDevice9", "Device#1", "BeginScene", {}, D3D_OK},
      {"IDirect3DDevice9", "Device#1", "BeginScene", {}, D3DERR_INVALIDCALL},
      {"IDirect3DDevice9",
       "Device#1",
       "DrawPrimitiveUP",
       {"2", "1", "[(1.5 2 0 1 0xFF102030 0 0.25)(3 4 0.5 1 0x80FFFFFF 1 0.75)]", "28"},
       D3D_OK},
      {"IDirect3DDevice9", "Device#1", "EndScene", {}, D3D_OK},
      {"IDirect3DDevice9",
       "Device#1",
       "DrawPrimitiveUP",
       {"2", "1", "[]", "28"},
       D3DERR_INVALIDCALL},
      {"IDirect3DTexture9", "Texture#1", "Release", {}, 0},
  };
  const std::vector<RecordedCall> calls = recorder::calls();
  ASSERT_EQ(calls.size(), expected.size());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "call " << i << " " << calls[i].method);
    EXPECT_EQ(calls[i].interfaceName, expected[i].interfaceName);
    EXPECT_EQ(calls[i].object, expected[i].object);
    EXPECT_EQ(calls[i].method, expected[i].method);
    EXPECT_EQ(calls[i].arguments, expected[i].arguments);
    EXPECT_EQ(calls[i].result, expected[i].result);
    EXPECT_EQ(calls[i].refused, expected[i].result == D3DERR_INVALIDCALL);
  }
  const auto faults = recorder::faults();
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_EQ(faults[0].object, "Device#1");
  EXPECT_EQ(faults[0].text, "BeginScene inside a scene");
  EXPECT_EQ(faults[1].text, "draw outside a scene");
  // The device still holds the texture it binds.
  EXPECT_EQ(recorder::liveObjects(ObjectKind::Texture, D3DPOOL_MANAGED), 1);
  platform::d3d::DeviceSnapshot snapshot;
  ASSERT_TRUE(recorder::deviceSnapshot(&snapshot));
  EXPECT_EQ(snapshot.textures[0], "Texture#1");
  EXPECT_EQ(snapshot.state.fvf, 0x144u);
  // The test never sets a render target, so this names the one the device starts with.
  EXPECT_EQ(snapshot.renderTarget, "Surface#1");
}

// The buffer is never unlocked, so the draw, Present and Release each leave a fault, in that
// order, yet all three still succeed. Its 84 bytes hold the three 28-byte vertices of one
// triangle.
TEST_F(Recorder, ALockHeldTooLongIsAFault) {
  IDirect3DVertexBuffer9* buffer = makeVertexBuffer(84, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY);
  ASSERT_NE(buffer, nullptr);
  void* data = nullptr;
  ASSERT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
  device->SetFVF(0x144);
  device->SetStreamSource(0, buffer, 0, 28);
  device->BeginScene();
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
  device->EndScene();
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  device->SetStreamSource(0, nullptr, 0, 0);
  EXPECT_EQ(buffer->Release(), 0u);
  const auto faults = recorder::faults();
  ASSERT_EQ(faults.size(), 3u);
  EXPECT_EQ(faults[0].text, "drawn while locked");
  EXPECT_EQ(faults[1].text, "Present while a resource is locked");
  EXPECT_EQ(faults[2].text, "released while locked");
  EXPECT_EQ(faults[2].object, "VertexBuffer#1");
}

TEST_F(Recorder, KeepsNothingWhileStopped) {
  recorder::stop();
  // The later count is compared with this one, not with zero, since SetUp made calls while
  // recording. The second BeginScene would add a fault if the recorder were running.
  const std::size_t before = recorder::calls().size();
  device->BeginScene();
  device->BeginScene();
  EXPECT_EQ(recorder::calls().size(), before);
  EXPECT_TRUE(recorder::faults().empty());
}

}  // namespace
}  // namespace d3dtest
