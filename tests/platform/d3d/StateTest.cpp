// The draw state's version, which lets the executor keep a queued batch open: a setter repeating
// the value in place leaves it, a real change moves it on.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/d3d/D3DRecorder.h"
#include "tests/platform/d3d/D3DFixture.h"

namespace d3dtest {
namespace {

// One kind of draw state with two different values for it, so that a single loop can test
// repeating and changing alike.
struct Setter {
  const char* name;
  // Sets the first value (false) or the second (true).
  std::function<HRESULT(bool second)> set;
};

class DrawStateVersion : public NullDevice {
 protected:
  // Reads the version through the recorder's snapshot of the device. It uses EXPECT because an
  // ASSERT cannot be used in a function that returns a value.
  std::uint64_t version() {
    platform::d3d::DeviceSnapshot snapshot;
    EXPECT_TRUE(platform::d3d::recorder::deviceSnapshot(&snapshot));
    return snapshot.state.version;
  }
};

TEST_F(DrawStateVersion, MovesOnlyOnARealChange) {
  IDirect3DTexture9* texture = makeTexture(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  D3DMATRIX moved{};
  moved._11 = moved._22 = moved._33 = moved._44 = 1.0f;
  // The matrix is the identity with a move of 3 along x, so it differs from the identity in one
  // element only.
  moved._41 = 3.0f;
  const D3DMATRIX identity{{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
  const D3DVIEWPORT9 whole{0, 0, 64, 48, 0.0f, 1.0f};
  const D3DVIEWPORT9 corner{0, 0, 8, 8, 0.0f, 1.0f};
  D3DMATERIAL9 red{};
  red.Diffuse = {1, 0, 0, 1};
  D3DMATERIAL9 green{};
  green.Diffuse = {0, 1, 0, 1};
  D3DLIGHT9 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Direction = {0, 0, 1};
  const std::vector<Setter> setters = {
      {"render state",
       [&](bool second) { return device->SetRenderState(D3DRS_ALPHABLENDENABLE, second); }},
      {"stage state",
       [&](bool second) {
         return device->SetTextureStageState(0, D3DTSS_COLOROP,
                                             second ? D3DTOP_SELECTARG1 : D3DTOP_MODULATE);
       }},
      {"sampler state",
       [&](bool second) {
         return device->SetSamplerState(1, D3DSAMP_ADDRESSU,
                                        second ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP);
       }},
      {"transform",
       [&](bool second) { return device->SetTransform(D3DTS_VIEW, second ? &moved : &identity); }},
      {"viewport", [&](bool second) { return device->SetViewport(second ? &corner : &whole); }},
      {"material", [&](bool second) { return device->SetMaterial(second ? &green : &red); }},
      {"light", [&](bool second) { return device->LightEnable(2, second); }},
      {"texture", [&](bool second) { return device->SetTexture(0, second ? texture : nullptr); }},
      {"vertex format", [&](bool second) { return device->SetFVF(second ? 0x142 : 0x144); }},
  };
  // The light is defined before the loop so that LightEnable acts on an existing light and the
  // change made by SetLight falls outside the measurements.
  ASSERT_EQ(device->SetLight(2, &light), D3D_OK);
  for (const Setter& setter : setters) {
    SCOPED_TRACE(setter.name);
    // The device may or may not hold this value already, so the version is read only after it has
    // been set once.
    ASSERT_EQ(setter.set(false), D3D_OK);
    const std::uint64_t first = version();
    ASSERT_EQ(setter.set(false), D3D_OK);
    EXPECT_EQ(version(), first);
    ASSERT_EQ(setter.set(true), D3D_OK);
    // Only growth is asked for, not a step of one. Each setter leaves its second value in place,
    // which is why the next one takes a fresh starting version.
    EXPECT_GT(version(), first);
  }
  texture->Release();
}

}  // namespace
}  // namespace d3dtest
