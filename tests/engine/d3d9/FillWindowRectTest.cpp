// The solid rectangle the present draws its bars and veil with, and the drawing-state cache it
// goes through, on a created window of either Direct3D renderer.
#include <cmath>
#include <string>
#include <vector>

#include "engine/d3d/D3DFillWindowRect.h"
#include "platform/d3d/D3DSeams.h"
#include "tests/engine/d3d9/D3D9WindowFixture.h"

namespace d3d9test {
namespace {

using platform::d3d::d3dSeams;
using platform::d3d::RecordedCall;
// Fixes the rectangle at 100 x 50 and the colour at red 1, green 0.5, blue 0, leaving alpha as the
// one thing a test varies.
template <class Traits>
void fillTestRect(float alpha) {
  fillWindowRect<Traits>(10, 20, 110, 70, 1, 0.5f, 0, alpha);
}

template <class Renderer>
class FillWindowRect : public d3dtest::D3DWindowTest<Renderer> {
 protected:
  using Traits = typename Renderer::Traits;
  using Module = D3DModule<Traits>;

  // A created window, nothing recorded yet.
  typename Renderer::Window& make() {
    // This function returns a value, and ASSERT_TRUE works only in functions returning void, so a
    // failed creation is reported without stopping here.
    EXPECT_TRUE(this->create());
    this->clearCalls();
    return *this->window;
  }
};
TYPED_TEST_SUITE(FillWindowRect, d3dtest::Renderers, d3dtest::RendererNames);

TYPED_TEST(FillWindowRect, ChangesOnlyWhatTheCacheDoesNotHoldAndNegatesY) {
  auto* device = this->make().device();
  using Traits = typename TestFixture::Traits;
  typename Traits::Texture* texture = nullptr;
  ASSERT_EQ(Traits::createTexture(device, 64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
            D3D_OK);
  device->SetTexture(0, texture);
  // The texture was set on the device directly, so the cache is told by hand. The stale blend and
  // the dirty world matrix then give the fill something to change in each cached state checked
  // below.
  TestFixture::Module::boundTexture = texture;
  TestFixture::Module::boundTextureWidth = TestFixture::Module::boundTextureHeight = 64;
  TestFixture::Module::cachedSrcBlend = D3DBLEND_ONE;
  TestFixture::Module::worldMatrixDirty = true;
  this->clearCalls();

  fillTestRect<typename TypeParam::Traits>(1);
  EXPECT_EQ(this->methods(),
            (std::vector<std::string>{"SetTexture", "SetRenderState", "SetRenderState",
                                      "SetRenderState", "SetTransform", "TestCooperativeLevel",
                                      "SetFVF", "DrawPrimitiveUP"}));
  const std::vector<RecordedCall> states = this->calls("SetRenderState");
  ASSERT_EQ(states.size(), 3u);
  const auto state = [](D3DRENDERSTATETYPE type, DWORD value) {
    return std::vector<std::string>{std::to_string(type), std::to_string(value)};
  };
  EXPECT_EQ(states[0].arguments, state(D3DRS_ALPHABLENDENABLE, TRUE));
  EXPECT_EQ(states[1].arguments, state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA));
  EXPECT_EQ(states[2].arguments, state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA));
  EXPECT_EQ(this->calls("SetTexture").at(0).arguments.at(1), "null");
  EXPECT_EQ(this->calls("SetTransform").at(0).arguments.at(0), "256");
  // 0x142 combines D3DFVF_XYZ (0x002), D3DFVF_DIFFUSE (0x040) and D3DFVF_TEX1 (0x100), matching
  // the position, colour and texture coordinates in the vertices below.
  EXPECT_EQ(this->calls("SetFVF").at(0).arguments.at(0), "0x142");
  // The left edge 10 becomes 10 - 0.5 = 9.5 and the top edge 20 becomes -(20 - 0.5) = -19.5. Green
  // 0.5 * 255 = 127.5 is cut to 127, which is 0x7F.
  EXPECT_EQ(this->calls("DrawPrimitiveUP").at(0).arguments.at(2),
            "[(9.5 -19.5 0 0xFFFF7F00 0 0)(109.5 -19.5 0 0xFFFF7F00 0 0)"
            "(9.5 -69.5 0 0xFFFF7F00 0 0)(109.5 -69.5 0 0xFFFF7F00 0 0)]")
      << "half a pixel up and left, y negated";
  EXPECT_EQ(TestFixture::Module::boundTexture, nullptr);
  EXPECT_EQ(TestFixture::Module::boundTextureWidth, 1.0f);
  EXPECT_TRUE(TestFixture::Module::alphaBlendOn);
  EXPECT_FALSE(TestFixture::Module::worldMatrixDirty);

  // Alpha travels in the vertex colour, so changing it from 1 to 0.5 needs no new device state,
  // only another draw.
  this->clearCalls();
  fillTestRect<typename TypeParam::Traits>(0.5f);
  EXPECT_EQ(this->calls("SetRenderState").size() + this->calls("SetTexture").size() +
                this->calls("SetTransform").size(),
            0u)
      << "a second fill finds everything set";
  EXPECT_EQ(this->calls("DrawPrimitiveUP").size(), 1u);
  // The fill has unbound the texture from both device and cache, so the test can give up its own
  // reference.
  texture->Release();
}

// NaN compares false with every number, so a plain alpha <= 0 test would let it through. The whole
// recording must stay empty, so not even a state change is allowed.
TYPED_TEST(FillWindowRect, NothingAtAlphaZeroOrBelow) {
  this->make();
  for (const float alpha : {0.0f, -0.5f, std::nanf("")}) {
    SCOPED_TRACE(alpha);
    fillTestRect<typename TypeParam::Traits>(alpha);
    EXPECT_TRUE(this->calls().empty());
  }
}

TYPED_TEST(FillWindowRect, LostDeviceDrawsNothingAndMarksTheWindow) {
  // Each pass creates a new window, so the loss marked in the first cannot decide the second. The
  // scripted pass relies on the fill asking TestCooperativeLevel before it draws; the other starts
  // with the window already marked.
  for (const bool scripted : {true, false}) {
    SCOPED_TRACE(scripted ? "the device reports the loss" : "the window knows of it");
    auto& window = this->make();
    if (scripted)
      d3dSeams().cooperativeScript = {D3DERR_DEVICELOST};
    else
      window.markDeviceLost();
    fillTestRect<typename TypeParam::Traits>(1);
    EXPECT_TRUE(this->calls("DrawPrimitiveUP").empty());
    EXPECT_TRUE(window.isDeviceLost());
  }
}

struct ColourCase {
  float red, green, blue, alpha;
  D3DCOLOR colour;
};

// Channels are scaled by 255, cut towards zero and masked to eight bits, not clamped. So 1.5 gives
// 382 = 0x17E and keeps 0x7E, and -0.5 gives -127, whose low byte is 0x81. NaN and 1e30 do not fit
// an integer and are expected to give 0.
TEST(D3DColour, TruncatesEachChannelAndKeepsItsLowBits) {
  const std::vector<ColourCase> cases = {
      {1, 0.5f, 0, 1, 0xFFFF7F00},  {0, 0, 0, 0.75f, 0xBF000000},
      {1.5f, 0, 0, 1, 0xFF7E0000},  {0, 0, 0, 1.5f, 0x7E000000},
      {-0.5f, 0, 0, 0, 0x00810000}, {std::nanf(""), 0, 0, 1e30f, 0x00000000},
  };
  for (const ColourCase& c : cases)
    EXPECT_EQ(d3dColour(c.red, c.green, c.blue, c.alpha), c.colour)
        << c.red << " " << c.green << " " << c.blue << " " << c.alpha;
}

}  // namespace
}  // namespace d3d9test
