// The drawer's arrow read back from a real OpenGL frame under Xvfb: it turns about its tail
// towards its target.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"
#include "game/tutorial/tutorialDrawer.h"
#include "tests/support/PixelReadback.h"
#include "tests/support/app/WindowAppTest.h"

namespace {

class TutorialDrawerPixelTest : public testsupport::WindowAppTest<640, 480> {
 protected:
  static void SetUpTestSuite() { OpenWindow("tutorial"); }

  static std::uint32_t Pixel(int x, int y) {
    return testsupport::readPixel(x, kHeight - 1 - y) | 0xFF000000u;
  }
  static bool Reddish(std::uint32_t p) { return (p & 0xFF) > 200 && ((p >> 8) & 0xFF) < 60; }
  static bool Dark(std::uint32_t p) { return (p & 0xFFFFFF) == 0; }
};

TEST_F(TutorialDrawerPixelTest, TheArrowsTipPointsAtItsTarget) {
  // A 56 x 136 arrow: the tip (top 30 rows) red, the rest white.
  std::vector<std::uint32_t> pixels(56 * 136, 0xFFFFFFFFu);
  for (int i = 0; i < 56 * 30; ++i) pixels[i] = 0xFF0000FFu;
  Plumo::PlumoImage arrow;
  arrow.SetBits(pixels.data(), 56, 136);
  Plumo::SharedItem<Plumo::PlumoImage> entry(&arrow);

  gameSystem::tutorial::Step step;
  step.window = std::make_unique<gameSystem::tutorial::StepWindow>();
  step.window->haveArrow = true;
  gameSystem::tutorialDrawer drawer;
  drawer.arrowPicture = Plumo::SharedItemRef<Plumo::PlumoImage>(&entry);
  drawer.step = &step;
  drawer.windowX = drawer.windowY = 240.0f;
  drawer.arrowAlpha = 255.0f;
  drawer.SetVisible(true);

  struct Case {
    float destX, destY;
    int tipX, tipY;    // on the tip's side of the tail
    int backX, backY;  // the opposite side
  };
  // The tail sits at (240, 240); the tip lies 88..118 away from it.
  const Case cases[] = {{240, 0, 240, 140, 240, 340},
                        {240, 470, 240, 340, 240, 140},
                        {630, 240, 340, 240, 140, 240},
                        {10, 240, 140, 240, 340, 240}};
  for (const Case& c : cases) {
    step.window->arrowDestX = c.destX;
    step.window->arrowDestY = c.destY;
    Plumo::Graphics g;
    g.SetColor(Plumo::Color(0, 0, 0, 255));
    g.FillRect(0, 0, kWidth, kHeight);
    drawer.Draw(&g);
    EXPECT_TRUE(Reddish(Pixel(c.tipX, c.tipY)))
        << c.destX << "," << c.destY << " " << std::hex << Pixel(c.tipX, c.tipY);
    EXPECT_TRUE(Dark(Pixel(c.backX, c.backY))) << c.destX << "," << c.destY;
  }
  drawer.step = nullptr;
}

}  // namespace
