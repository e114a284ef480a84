// The solid rectangle the present draws its bars and veil with, and the drawing-state cache it
// goes through.
#include <cmath>
#include <string>
#include <vector>

#include "engine/d3d/D3DFillWindowRect.h"
#include "platform/d3d/D3DSeams.h"
#include "tests/engine/d3d9/D3D9Presenter.h"
#include "tests/engine/d3d9/D3D9WindowFixture.h"

namespace d3d9test {
namespace {

using platform::d3d::d3dSeams;
using platform::d3d::RecordedCall;
using Module9 = D3DModule<Direct3D9Traits>;

void fillTestRect(float alpha) {
  fillWindowRect<Direct3D9Traits>(10, 20, 110, 70, 1, 0.5f, 0, alpha);
}

class FillWindowRect : public D3D9Window {
 protected:
  Presenter& make() {
    auto* presenter = new Presenter;
    window.reset(presenter);
    EXPECT_TRUE(presenter->attach());
    clearCalls();
    return *presenter;
  }
};

TEST_F(FillWindowRect, ChangesOnlyWhatTheCacheDoesNotHoldAndNegatesY) {
  Presenter& presenter = make();
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(presenter.mDevice->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                             &texture, nullptr),
            D3D_OK);
  presenter.mDevice->SetTexture(0, texture);
  Module9::boundTexture = texture;
  Module9::boundTextureWidth = Module9::boundTextureHeight = 64;
  Module9::cachedSrcBlend = D3DBLEND_ONE;
  Module9::worldMatrixDirty = true;
  clearCalls();

  fillTestRect(1);
  EXPECT_EQ(methods(), (std::vector<std::string>{
                           "SetTexture", "SetRenderState", "SetRenderState", "SetRenderState",
                           "SetTransform", "TestCooperativeLevel", "SetFVF", "DrawPrimitiveUP"}));
  const std::vector<RecordedCall> states = calls("SetRenderState");
  ASSERT_EQ(states.size(), 3u);
  const auto state = [](D3DRENDERSTATETYPE type, DWORD value) {
    return std::vector<std::string>{std::to_string(type), std::to_string(value)};
  };
  EXPECT_EQ(states[0].arguments, state(D3DRS_ALPHABLENDENABLE, TRUE));
  EXPECT_EQ(states[1].arguments, state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA));
  EXPECT_EQ(states[2].arguments, state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA));
  EXPECT_EQ(calls("SetTexture").at(0).arguments.at(1), "null");
  EXPECT_EQ(calls("SetTransform").at(0).arguments.at(0), "256");
  EXPECT_EQ(calls("SetFVF").at(0).arguments.at(0), "0x142");
  EXPECT_EQ(calls("DrawPrimitiveUP").at(0).arguments.at(2),
            "[(10 -20 0 0xFFFF7F00 0 0)(110 -20 0 0xFFFF7F00 0 0)(10 -70 0 0xFFFF7F00 0 0)"
            "(110 -70 0 0xFFFF7F00 0 0)]");
  EXPECT_EQ(Module9::boundTexture, nullptr);
  EXPECT_EQ(Module9::boundTextureWidth, 1.0f);
  EXPECT_TRUE(Module9::alphaBlendOn);
  EXPECT_FALSE(Module9::worldMatrixDirty);

  clearCalls();
  fillTestRect(0.5f);
  EXPECT_EQ(
      calls("SetRenderState").size() + calls("SetTexture").size() + calls("SetTransform").size(),
      0u)
      << "a second fill finds everything set";
  EXPECT_EQ(calls("DrawPrimitiveUP").size(), 1u);
  texture->Release();
}

TEST_F(FillWindowRect, NothingAtAlphaZeroOrBelow) {
  make();
  for (const float alpha : {0.0f, -0.5f, std::nanf("")}) {
    SCOPED_TRACE(alpha);
    fillTestRect(alpha);
    EXPECT_TRUE(calls().empty());
  }
}

TEST_F(FillWindowRect, LostDeviceDrawsNothingAndMarksTheWindow) {
  for (const bool scripted : {true, false}) {
    SCOPED_TRACE(scripted ? "the device reports the loss" : "the window knows of it");
    Presenter& presenter = make();
    if (scripted)
      d3dSeams().cooperativeScript = {D3DERR_DEVICELOST};
    else
      presenter.mDeviceLost = true;
    fillTestRect(1);
    EXPECT_TRUE(calls("DrawPrimitiveUP").empty());
    EXPECT_TRUE(presenter.mDeviceLost);
  }
}

struct ColourCase {
  float red, green, blue, alpha;
  D3DCOLOR colour;
};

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
