// Drawing into a Direct3D 8 render target binds its surface and depth buffer in one call: a
// target without a depth buffer of its own is drawn with none, and its end binds the back
// buffer's again.
#include <gtest/gtest.h>

#include "engine/d3d8/KGraphicD3D.h"
#include "tests/engine/d3d8/D3D8WindowFixture.h"

namespace d3d8test {
namespace {

class RenderTarget8 : public D3D8Window {};

TEST_F(RenderTarget8, ATargetWithoutItsOwnDepthBufferIsDrawnWithNone) {
  make(true, 0, true);
  for (const bool ownDepth : {false, true}) {
    SCOPED_TRACE(ownDepth ? "own depth buffer" : "no depth buffer");
    KGraphicD3D target;
    ASSERT_TRUE(target.makeRenderTarget(64, 64, true, true, ownDepth));
    clearCalls();
    target.beginRenderToTarget();
    target.endRenderToTarget();
    const auto binds = recorded("SetRenderTarget");
    ASSERT_EQ(binds.size(), 2u);
    ASSERT_EQ(binds[0].arguments.size(), 2u);
    EXPECT_EQ(binds[0].arguments[1] == "null", !ownDepth) << binds[0].arguments[1];
    EXPECT_NE(binds[1].arguments[1], "null") << "the back buffer's depth buffer";
    EXPECT_TRUE(recorded("SetDepthStencilSurface").empty());
  }
}

}  // namespace
}  // namespace d3d8test
