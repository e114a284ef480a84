// What the Direct3D 8 pictures do in their own calls: a target bound with its depth surface in
// one call (none when it has no depth buffer of its own) and the second picture's stage set with
// texture-stage states. On both renderers, the pieces' quadrilateral is drawn three vertices a
// draw and a target without its level surface is not made.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/d3d/D3DRecorder.h"
#include "platform/d3d/D3DSeams.h"
#include "tests/engine/d3d9/PictureDrawFixture.h"

namespace d3d9test::direct3d8pictures {

using picturedraw::PictureDrawOn;
using picturedraw::piece;
using Strings = std::vector<std::string>;

// The calls of a method as the Direct3D 8 runtime recorded them, from the first'th call on, each
// as its method and arguments.
Strings rawCalls(const std::string& method, std::size_t first = 0) {
  Strings out;
  const auto calls = platform::d3d::recorder::calls();
  for (std::size_t i = first; i < calls.size(); ++i)
    if (const auto& call = calls[i]; call.method == method) {
      std::string line = call.method;
      for (const std::string& argument : call.arguments) line += " " + argument;
      out.push_back(line);
    }
  return out;
}

class Direct3D8Pictures : public PictureDrawOn<d3dtest::Direct3D8Renderer> {
 protected:
  // A windowed 1024 x 768 window with a depth buffer. The recording goes on, so that the
  // objects keep their names.
  void openWithDepth() {
    window.reset(static_cast<KWindowD3D*>(
        createKWindow(static_cast<std::int32_t>(KRendererKind::Direct3D8), true)));
    ASSERT_TRUE(window && window->createGameWindow(1024, 768, 32, true, "Vantorel", 0));
  }
};

// The surfaces drawing goes into now.
std::pair<std::string, std::string> boundSurfaces() {
  platform::d3d::DeviceSnapshot state;
  EXPECT_TRUE(platform::d3d::recorder::deviceSnapshot(&state));
  return {state.renderTarget, state.depthStencil.empty() ? "null" : state.depthStencil};
}

TEST_F(Direct3D8Pictures, ATargetIsBoundWithItsOwnDepthSurfaceOrNone) {
  openWithDepth();
  const auto backBuffer = boundSurfaces();
  ASSERT_NE(backBuffer.second, "null");
  DrawnPicture withDepth, withoutDepth;
  ASSERT_TRUE(withDepth.makeRenderTarget(64, 64, true, true, true));
  ASSERT_TRUE(withoutDepth.makeRenderTarget(64, 64, true, true, false));
  struct Case {
    const char* what;
    DrawnPicture& target;
    bool ownDepth;
  };
  for (const Case& c :
       {Case{"own depth buffer", withDepth, true}, Case{"without", withoutDepth, false}}) {
    SCOPED_TRACE(c.what);
    std::size_t first = platform::d3d::recorder::calls().size();
    c.target.beginRenderToTarget();
    const auto bound = boundSurfaces();
    EXPECT_NE(bound.first, backBuffer.first);
    EXPECT_EQ(bound.second == "null", !c.ownDepth);
    EXPECT_NE(bound.second, backBuffer.second);
    EXPECT_EQ(rawCalls("SetRenderTarget", first),
              Strings{"SetRenderTarget " + bound.first + " " + bound.second});
    // Drawing into it changes nothing bound.
    c.target.fillRect(0, 0, 8, 8, 1, 1, 1, 1);
    EXPECT_EQ(boundSurfaces(), bound);
    first = platform::d3d::recorder::calls().size();
    c.target.endRenderToTarget();
    EXPECT_EQ(boundSurfaces(), backBuffer);
    EXPECT_EQ(rawCalls("SetRenderTarget", first),
              Strings{"SetRenderTarget " + backBuffer.first + " " + backBuffer.second});
  }
}

TEST_F(Direct3D8Pictures, TheSecondPicturesStageIsSetWithTextureStageStates) {
  open();
  DrawnPicture picture, mask;
  make(picture, 128, 64);
  make(mask, 64, 32);
  mask.setTextureFiltering(true);
  mask.setTextureWrap(1);
  picture.blitWithSecondPicture(0, 0, 64, 32, &mask, 0, 0, 32, 16, 10, 20, 74, 52, false, false);
  Strings stageOne;
  for (const auto& call : platform::d3d::recorder::calls()) {
    if (call.method == "SetTextureStageState" && call.arguments.at(0) == "1")
      stageOne.push_back(call.arguments.at(1) + " " + call.arguments.at(2));
    if (call.method == "DrawPrimitiveUP") stageOne.push_back("draw");
  }
  EXPECT_EQ(stageOne, (Strings{"16 2", "17 2", "13 1", "14 1", "2 1", "1 2", "5 2", "6 1", "4 4",
                               "draw", "1 1", "4 1"}));
  EXPECT_EQ(rawCalls("SetVertexShader").back(), "SetVertexShader 0x242");
  EXPECT_TRUE(rawCalls("SetSamplerState").empty());
}

template <class Renderer>
class PictureTwins : public PictureDrawOn<Renderer> {};
TYPED_TEST_SUITE(PictureTwins, d3dtest::Renderers, d3dtest::RendererNames);

TYPED_TEST(PictureTwins, APieceOfAQuadrilateralIsDrawnThreeVerticesADraw) {
  this->open();
  typename TestFixture::DrawnPicture split;
  this->make(split, 128, 64, 0xFFFFFFFF, {piece(0, 0, 64, 64, 0), piece(64, 0, 128, 64, 1)});
  split.blitQuad(0, 0, 128, 0, 128, 64, 0, 64, 10, 10, 220, 13, 205, 130, 12, 99);
  const auto draws = this->calls("DrawPrimitiveUP");
  ASSERT_FALSE(draws.empty());
  for (const auto& draw : draws) {
    EXPECT_EQ(draw.arguments.at(0), std::to_string(D3DPT_TRIANGLELIST));
    EXPECT_EQ(draw.arguments.at(1), "1");
    EXPECT_EQ(picturedraw::verticesOf(draw).size(), 3u);
  }
}

TYPED_TEST(PictureTwins, ATargetWithoutItsLevelSurfaceIsNotMade) {
  this->open();
  platform::d3d::d3dSeams().surfaceLevelFails = true;
  typename TestFixture::DrawnPicture target;
  EXPECT_FALSE(target.makeRenderTarget(64, 64, true, true, false));
  EXPECT_EQ(target.getWidth(), 0.0f);
}

}  // namespace d3d9test::direct3d8pictures
