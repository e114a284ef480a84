// The task dialog's opening under Xvfb: nothing shows at its first frame, and once its tween has
// settled the picture covers its place, slid up from its start, with the OK button shown.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/controls/ButtonWidget.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"
#include "game/club/Task_dialog.h"
#include "game/shell/TweenEffect.h"
#include "tests/support/PixelReadback.h"
#include "tests/support/app/WindowAppTest.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;

class TaskDialogPixelTest : public testsupport::WindowAppTest<320, 240> {
 protected:
  static void SetUpTestSuite() { OpenWindow("task dialog"); }

  // The dialog drawn with its origin at (50, 100) over a black frame.
  void DrawAt(Plumo::Task_dialog& dialog) {
    Plumo::Graphics g;
    g.SetColor(Plumo::Color(0, 0, 0, 255));
    g.FillRect(0, 0, kWidth, kHeight);
    g.Translate(50, 100);
    dialog.Draw(&g);
  }
  static std::uint32_t Pixel(int x, int y) {
    return testsupport::readPixel(x, kHeight - 1 - y) | 0xFF000000u;
  }
};

TEST_F(TaskDialogPixelTest, OpensFromNothingToItsPictureSlidUp) {
  Plumo::PlumoImage picture;
  const std::vector<std::uint32_t> pixels(100 * 80, kWhite);
  picture.SetBits(pixels.data(), 100, 80);
  Plumo::SharedItem<Plumo::PlumoImage> entry(&picture);
  Plumo::Task_dialog dialog;
  dialog.tween->mImage = Plumo::SharedItemRef<Plumo::PlumoImage>(&entry);

  DrawAt(dialog);
  EXPECT_EQ(Pixel(100, 220), kBlack);  // where the picture starts, 80 px down, still clear
  dialog.UpdateF(1.0f);
  EXPECT_FALSE(dialog.okButton->mVisible);

  int frames = 0;
  while (!dialog.tween->IsFinished() && ++frames < 1000) dialog.UpdateF(1.0f);
  ASSERT_TRUE(dialog.tween->IsFinished());
  EXPECT_TRUE(dialog.okButton->mVisible);
  DrawAt(dialog);
  // At rest the picture's top is 6 px above the dialog: (50, 94) to (149, 173).
  for (const auto& [x, y] : {std::pair{51, 95}, {148, 95}, {51, 172}, {148, 172}, {100, 130}})
    EXPECT_EQ(Pixel(x, y), kWhite) << x << "," << y;
  for (const auto& [x, y] : {std::pair{48, 130}, {152, 130}, {100, 91}, {100, 176}})
    EXPECT_EQ(Pixel(x, y), kBlack) << x << "," << y;
}

}  // namespace
