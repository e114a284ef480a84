// Every tutorial window as the drawer lays it out with the shipped pictures and the tutorial font:
// its OK button and skip box stand on the window's face, clear of its border, and its text, wrapped
// in the window's text box, ends above them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/Rect.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorialDrawer.h"
#include "tests/support/PngPixels.h"
#include "tests/support/RectChecks.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/game/LoadedGameApp.h"

namespace {

using Plumo::Rect;
using testsupport::Inside;
using testsupport::Text;

// The face keeps this much room between a control and its border.
constexpr int kMargin = 3;
// Where the drawer writes the skip box's label, from the box.
constexpr int kSkipLabelX = 60;
constexpr int kSkipLabelY = 7;

struct Picture : testsupport::PngPixels {
  int Channel(int x, int y, int n) const { return static_cast<int>((At(x, y) >> (8 * n)) & 0xFFu); }
  bool Solid(int x, int y) const { return Channel(x, y, 3) == 255; }
  // The window's border is light; its face is dark.
  bool Light(int x, int y) const {
    return Channel(x, y, 0) > 170 && Channel(x, y, 1) > 170 && Channel(x, y, 2) > 150;
  }
};

Picture LoadPicture(const std::string& name) {
  return {testsupport::LoadPngPixels(std::string(VANTOREL_DATA_DIR) + "/" + name + ".png")};
}

// The smallest rectangle that holds the picture's solid pixels (its body without the shadow).
Rect SolidBounds(const Picture& p, int left, int top) {
  return testsupport::BoundsWhere(
      p.width, p.height, [&](int x, int y) { return p.Solid(x, y); }, left, top);
}

// The window's face: inside its light border, found from the picture's middle outwards.
Rect FaceOf(const Picture& p) {
  const int cx = p.width / 2, cy = p.height / 2;
  const auto inward = [&](int x, int y, int dx, int dy) {
    while (!p.Solid(x, y)) x += dx, y += dy;  // the shadow
    while (p.Light(x, y)) x += dx, y += dy;   // the border
    return dx != 0 ? x : y;
  };
  const int left = inward(0, cy, 1, 0), right = inward(p.width - 1, cy, -1, 0);
  const int top = inward(cx, 0, 0, 1), bottom = inward(cx, p.height - 1, 0, -1);
  return Rect(left, top, right - left + 1, bottom - top + 1);
}

class TutorialWindowsFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::OpenLoadedGameApp(mHarness, VANTOREL_DATA_DIR);
    if (IsSkipped() || HasFatalFailure()) return;
  }
  void TearDown() override { mHarness.reset(); }

  testsupport::TempDataHome mHome;
  std::unique_ptr<testsupport::GameAppHarness> mHarness;
};

TEST_F(TutorialWindowsFitTest, ButtonsStandOnTheFaceBelowTheText) {
  gameSystem::tutorialDrawer* drawer = gameSystem::tutorial::Instance().GetDrawer();
  ASSERT_NE(drawer, nullptr);
  const char* const names[] = {"tutorial/tut_window_small", "tutorial/tut_window_medium",
                               "tutorial/tut_window_big"};
  std::vector<Rect> faces;
  for (const char* name : names) {
    const Picture window = LoadPicture(name);
    ASSERT_GT(window.width, 0) << name;
    faces.push_back(FaceOf(window));
  }
  const Picture ok = LoadPicture("tutorial/button_0");
  const Picture skip = LoadPicture("tutorial/skip");
  ASSERT_GT(ok.width, 0);
  ASSERT_GT(skip.width, 0);
  Plumo::Graphics g;
  g.SetFont(FONT_TUTORIAL);
  int checked = 0;
  for (const auto& step : gameSystem::tutorial::Instance().steps) {
    const gameSystem::tutorial::StepWindow* window = step->window.get();
    if (window == nullptr || (!window->haveButton && !window->haveSkip)) continue;
    SCOPED_TRACE(step->name);
    ++checked;
    const std::size_t type = window->windowType == "MEDIUM" ? 1
                             : window->windowType == "BIG"  ? 2
                                                            : 0;
    const Rect face = faces[type];
    std::vector<Rect> controls;
    if (window->haveButton)
      controls.push_back(
          SolidBounds(ok, static_cast<int>(window->buttonX), static_cast<int>(window->buttonY)));
    if (window->haveSkip) {
      // The box is the first of the picture's two cells.
      Picture cell = skip;
      cell.width = skip.width / 2;
      cell.pixels.clear();
      for (int y = 0; y < skip.height; ++y)
        for (int x = 0; x < cell.width; ++x)
          cell.pixels.push_back(skip.pixels[static_cast<std::size_t>(y * skip.width + x)]);
      controls.push_back(
          SolidBounds(cell, static_cast<int>(window->skipX), static_cast<int>(window->skipY)));
      // Its label, beside it.
      const std::wstring label = Plumo::DefaultText(L"IDS_GAME_TUTOR_SKIP_TEXT");
      controls.push_back(Rect(static_cast<int>(window->skipX) + kSkipLabelX,
                              static_cast<int>(window->skipY) + kSkipLabelY,
                              FONT_TUTORIAL->StringWidth(label), FONT_TUTORIAL->GetHeight()));
    }
    const Rect room(face.x + kMargin, face.y + kMargin, face.width - 2 * kMargin,
                    face.height - 2 * kMargin);
    const Rect box = drawer->textRects[type];
    const std::wstring text = Plumo::DefaultText(L"Tutorial.Text_" + std::to_wstring(step->uid));
    const int textBottom = box.y + g.GetWordWrappedHeight(text, box.width, -1, 0);
    for (const Rect& control : controls) {
      EXPECT_TRUE(Inside(control, room))
          << "a control at " << Text(control) << " crosses the border of the face " << Text(face);
      EXPECT_LE(textBottom, control.y)
          << "the text runs down to " << textBottom << ", over the control at " << Text(control);
    }
  }
  EXPECT_GT(checked, 10);
}

}  // namespace
