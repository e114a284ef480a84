// The Direct3D 8 window's capture reads its lockable back buffer in place: no copy is made.
#include <gtest/gtest.h>

#include "engine/d3d/D3DBackBufferCapture.h"
#include "engine/images/KImage.h"
#include "platform/d3d/D3DRecorder.h"
#include "tests/engine/d3d9/D3D9WindowFixture.h"

namespace d3d9test::direct3d8capture {

class Direct3D8Capture : public d3dtest::D3DWindowTest<d3dtest::Direct3D8Renderer> {};

TEST_F(Direct3D8Capture, TheBackBufferIsReadInPlace) {
  ASSERT_TRUE(create());
  // Drops the calls made while creating the window, so the loop below judges the capture's calls
  // alone.
  clearCalls();
  // The window's own objects are alive already, so the test compares against this count rather
  // than zero.
  const int liveBefore = d3dtest::liveRuntimeObjects();
  KImage image;
  ASSERT_TRUE(D3DBackBufferCapture<Direct3D8Traits>::getBackBufferAsImage(*window, 0, 0, image));
  EXPECT_EQ(image.getWidth(), 1024);
  EXPECT_EQ(image.getHeight(), 768);
  // A capture that went through a copy would need a texture or a CopyRects call to fill another
  // surface.
  for (const auto& call : platform::d3d::recorder::calls()) {
    EXPECT_NE(call.method, "CreateTexture");
    EXPECT_NE(call.method, "CopyRects");
  }
  EXPECT_EQ(d3dtest::liveRuntimeObjects(), liveBefore);
}

}  // namespace d3d9test::direct3d8capture
