// Creating the Direct3D 8 window: the runtime's failures with their texts, and the renderer the
// factory falls back to when Direct3D 9 is missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/d3d/D3DBackBufferCapture.h"
#include "engine/d3d8/KGraphicD3D.h"
#include "engine/images/KImage.h"
#include "tests/engine/d3d8/D3D8WindowFixture.h"

namespace d3d8test {
namespace {

using platform::d3d::d3dSeams;

// One way for the runtime to fail: fault sets it up through the seams, and text is the line that
// the failed creation must leave in the log.
struct CreationFailureCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can capture nothing and reach the seams
  // through global functions.
  void (*fault)();
  const char* text;
};

class Create8 : public D3D8Window {};

TEST_F(Create8, RuntimeFailuresEndTheCreationWithTheirTexts) {
  // The cases follow the order of creation: library, entry point, interface, device. Each fault
  // lets the steps before it succeed, so its own text is the one logged.
  const CreationFailureCase cases[] = {
      {"library missing", [] { platform::d3d::setLibrariesOffered(true, false); },
       "D3D8: couldn't open d3d8.dll, ERROR"},
      {"entry point missing", [] { d3dSeams().missingEntryPoint = "Direct3DCreate8"; },
       "D3D8: couldn't map Direct3DCreate8, ERROR"},
      {"no interface", [] { d3dSeams().createGivesNull = true; },
       "D3D8: failed to initialize Direct3D8 interface, ERROR"},
      {"no device", [] { d3dSeams().createDeviceFault = platform::d3d::CreateDeviceFault::Always; },
       "D3D8: CreateDevice returned 0x88760D03 for pixel format 22, ERROR"},
  };
  for (const CreationFailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Faults stay set until the seams are reset, and one left from an earlier case would stop the
    // creation too soon. The case's own fault comes last because the first one overrides the
    // choice of libraries made here.
    platform::d3d::resetSeams();
    platform::d3d::setLibrariesOffered(false, true);
    d3dSeams().executor = platform::d3d::ExecutorChoice::None;
    c.fault();
    // Emptied so that a text from an earlier case cannot satisfy the check.
    log.clear();
    EXPECT_FALSE(create());
    EXPECT_TRUE(log.has(c.text)) << testing::PrintToString(log.lines());
    destroy();
  }
}

TEST_F(Create8, WithoutDirect3D9TheFactoryMakesADirect3D8WindowThatDraws) {
  platform::d3d::setLibrariesOffered(false, true);
  d3dSeams().executor = platform::d3d::ExecutorChoice::OpenGl;
  std::unique_ptr<KWindow> first(
      createKWindow(static_cast<std::int32_t>(KRendererKind::Direct3D9), false));
  ASSERT_TRUE(first);
  // The factory still hands out a window object without Direct3D 9. The missing library shows only
  // when the game window is created, and the next creation then gets Direct3D 8.
  EXPECT_FALSE(first->createGameWindow(640, 480, 32, true, "Vantorel", 0));
  EXPECT_TRUE(log.has("D3D9: couldn't open d3d9.dll, ERROR"));
  first.reset();

  ASSERT_TRUE(create(true, 640, 480));
  EXPECT_EQ(getRendererKind(), KRendererKind::Direct3D8);
  std::unique_ptr<KGraphic> picture(createKGraphic());
  ASSERT_TRUE(dynamic_cast<KGraphicD3D*>(picture.get()));
  const std::uint32_t red[16] = {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000,
                                 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000,
                                 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000,
                                 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000};
  ASSERT_TRUE(picture->makePictureFromPixels(red, 4, 4, false, false, 0, nullptr));
  // Drops the calls made during the set-up, so that the three presents counted below are those of
  // the loop.
  clearCalls();
  for (int frame = 0; frame < 3; ++frame) {
    picture->blitRect(0, 0, 4, 4, 10, 20, false, false);
    KImage image;
    // Read before the flip, since the contents of a back buffer need not survive being presented.
    ASSERT_TRUE(D3DBackBufferCapture<Direct3D8Traits>::getBackBufferAsImage(*window, 0, 0, image));
    // The picture's corner is at (10, 20), so (11, 21) lies one pixel inside it, at index 21 * 640
    // + 11 = 13451. The mask leaves out the alpha byte.
    EXPECT_EQ(image.getPixels()[21 * 640 + 11] & 0xFFFFFFu, 0xFF0000u) << "frame " << frame;
    window->flipBackBuffer(false);
  }
  const auto presents = recorded("Present");
  ASSERT_EQ(presents.size(), 3u);
  for (const auto& present : presents) EXPECT_EQ(present.result, D3D_OK);
  picture.reset();
}

}  // namespace
}  // namespace d3d8test
