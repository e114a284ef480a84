// The interior upgrade window with the shipped pictures and fonts, at rest: each arrow's "Choose"
// stands on the plain face of its tab, clear of the tab's icon and words; each arrow's bar rises
// out from behind its tab and stays on the screen; each bubble's tail points at its tab; and the
// texts of the bubbles and of the panel, which share one picture, stand centred on its face. The
// window on the game window is kept in build/review/menus/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/ButtonWidget.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Rect.h"
#include "game/menus/interior/Inter_upg_Window.h"
#include "game/shell/DefaultText.h"
#include "game/shell/TweenEffect.h"
#include "tests/support/FramePng.h"
#include "tests/support/PngPixels.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/TextMeasuringGraphics.h"
#include "tests/support/game/LoadedGameApp.h"

namespace {

using Plumo::Rect;

// A pixel further than this from its row's face colour in some channel is drawn on the face.
constexpr int kFaceTolerance = 40;

// The window's two tabs: the button each is and the picture on its face.
const struct {
  const char* name;
  std::size_t tab;
  const char* picture;
} kTabs[] = {{"floor", Plumo::Inter_upg_Window::kFloorTab, "upgrade/tab_floor"},
             {"walls", Plumo::Inter_upg_Window::kWallsTab, "upgrade/tab_walls"}};

using Picture = testsupport::PngPixels;

Picture LoadPicture(const std::string& name) {
  return testsupport::LoadPngPixels(std::string(VANTOREL_DATA_DIR) + "/" + name + ".png");
}

int Channel(std::uint32_t pixel, int n) { return static_cast<int>((pixel >> (8 * n)) & 0xFFu); }

// The solid pixels of the picture that differ from their row's most common solid colour (the
// face's gradient runs down the rows): its icons and words.
std::vector<std::pair<int, int>> DrawnOnTheFace(const Picture& p) {
  std::vector<std::pair<int, int>> drawn;
  for (int y = 0; y < p.height; ++y) {
    std::map<std::uint32_t, int> counts;
    for (int x = 0; x < p.width; ++x)
      if (Channel(p.At(x, y), 3) == 255) ++counts[p.At(x, y)];
    if (counts.empty()) continue;
    const std::uint32_t face =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
          return a.second < b.second;
        })->first;
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t c = p.At(x, y);
      if (Channel(c, 3) != 255) continue;
      for (int n = 0; n < 3; ++n) {
        if (std::abs(Channel(c, n) - Channel(face, n)) > kFaceTolerance) {
          drawn.emplace_back(x, y);
          break;
        }
      }
    }
  }
  return drawn;
}

// Keeps where each text went, measured in the font it is written in.
class MeasuringContext : public testsupport::TextMeasuringGraphics {
 public:
  void OnText(const std::wstring& text, std::int32_t left, std::int32_t top, std::int32_t width,
              Plumo::PlumoFont& font) override {
    // The labels' letters stand within the ascent.
    texts.push_back({text, Rect(left, top, width, font.GetAscent())});
  }

  void OnWrappedText(const std::wstring& text, const Rect& block, std::int32_t, std::int32_t,
                     Plumo::PlumoFont&) override {
    blocks.push_back({text, block});
  }

  void DrawImage(Plumo::PlumoImage* image, std::int32_t x, std::int32_t y) override {
    pictures.emplace_back(x, y);
    TextMeasuringGraphics::DrawImage(image, x, y);
  }

  struct Text {
    std::wstring text;
    Rect at;
  };
  std::vector<Text> texts;
  std::vector<Text> blocks;                   // wrapped texts
  std::vector<std::pair<int, int>> pictures;  // where whole pictures were drawn
};

// The first and last solid row of the picture's column x.
std::pair<int, int> SolidRows(const Picture& p, int x) {
  int first = -1, last = -1;
  for (int y = 0; y < p.height; ++y)
    if (Channel(p.At(x, y), 3) == 255) {
      if (first < 0) first = y;
      last = y;
    }
  return {first, last};
}

// The tip of a bubble's tail: of the solid rows narrower than half the bubble (the tail's), the
// middle of the one farthest from the bubble's widest row. Not found: (-1, -1).
std::pair<int, int> TailTip(const Picture& p) {
  std::vector<std::pair<int, int>> rows;  // first and last solid column of each row
  int widest = 0;
  for (int y = 0; y < p.height; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < p.width; ++x)
      if (Channel(p.At(x, y), 3) == 255) {
        if (first < 0) first = x;
        last = x;
      }
    rows.emplace_back(first, last);
    if (last - first > rows[static_cast<std::size_t>(widest)].second -
                           rows[static_cast<std::size_t>(widest)].first)
      widest = y;
  }
  const int full =
      rows[static_cast<std::size_t>(widest)].second - rows[static_cast<std::size_t>(widest)].first;
  std::pair<int, int> tip(-1, -1);
  for (int y = 0; y < p.height; ++y) {
    const auto [first, last] = rows[static_cast<std::size_t>(y)];
    if (first < 0 || last - first > full / 2) continue;
    if (tip.second < 0 || std::abs(y - widest) > std::abs(tip.second - widest))
      tip = {(first + last) / 2, y};
  }
  return tip;
}

class InteriorWindowFitTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::OpenLoadedGameApp(mHarness, VANTOREL_DATA_DIR); }
  void TearDown() override { mHarness.reset(); }

  // The window on the game's screen, come to rest.
  static void Settle(Plumo::Inter_upg_Window& window) {
    window.Resize(0, 0, 1024, 768);
    for (int i = 0; i < 600; ++i) {
      window.UpdateF(1.0f);
      window.Update();
    }
  }

  testsupport::TempDataHome mHome;
  std::unique_ptr<testsupport::GameAppHarness> mHarness;
};

TEST_F(InteriorWindowFitTest, EachChooseAndBubbleFitTheirTab) {
  if (IsSkipped() || HasFatalFailure()) return;
  Plumo::Inter_upg_Window window;
  Settle(window);
  MeasuringContext g;
  window.DrawOverlay(&g, 0);
  const std::wstring choose = Plumo::DefaultText(L"IDS_INTERIER_UPG_WINDOW_BTTN_TEXT");
  std::vector<Rect> labels;
  for (const MeasuringContext::Text& t : g.texts)
    if (t.text == choose) labels.push_back(t.at);
  ASSERT_EQ(labels.size(), 2u);

  const auto buttons = window.Buttons();
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(kTabs[i].name);
    const Plumo::ButtonWidget& tab = *buttons[kTabs[i].tab];
    const Picture picture = LoadPicture(kTabs[i].picture);
    ASSERT_GT(picture.width, 0);
    const Rect label = labels[i];
    int covered = 0;
    for (const auto& [x, y] : DrawnOnTheFace(picture))
      if (label.Contains(tab.mX + x, tab.mY + y)) ++covered;
    EXPECT_EQ(covered, 0) << "\"Choose\" at (" << label.x << ", " << label.y << ", " << label.width
                          << " x " << label.height << ") covers " << covered
                          << " pixels of the tab's icon and words; the tab stands at (" << tab.mX
                          << ", " << tab.mY << ")";
  }

  // Each bubble's tail points at its tab: the floor's bubble is drawn first, then the walls'.
  ASSERT_EQ(g.pictures.size(), 2u);
  const Picture bubble = LoadPicture("upgrade/interior_info");
  const auto [tipX, tipY] = TailTip(bubble);
  ASSERT_GE(tipY, 0) << "the bubble has no tail";
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(kTabs[i].name);
    const Plumo::ButtonWidget& tab = *buttons[kTabs[i].tab];
    const auto [x, y] = g.pictures[i];
    const int atX = x + tipX;
    const int atY = y + tipY;
    EXPECT_TRUE(atX >= tab.mX && atX < tab.mX + tab.mWidth)
        << "the tail's tip (" << atX << ", " << atY << ") is not under or over the tab at ("
        << tab.mX << ", " << tab.mY << ")";
    // The tail stands out on the tab's side of the bubble.
    const bool tabAbove = tab.mY + tab.mHeight <= y + bubble.height / 2;
    EXPECT_EQ(tipY < bubble.height / 2, tabAbove)
        << "the tail points away from the tab at (" << tab.mX << ", " << tab.mY << ")";
  }
}

// The panel comes to rest below the point its text hangs from, the bubbles stand where they are
// drawn: in each, the text's block lies on the face, its middle level with the face's.
TEST_F(InteriorWindowFitTest, EachTextStandsCentredOnItsBubbleAndOnThePanel) {
  constexpr int kRim = 3;       // the face's border
  constexpr int kCentring = 4;  // how far the block's middle may stand from the face's
  if (IsSkipped() || HasFatalFailure()) return;
  Plumo::Inter_upg_Window window;
  Settle(window);
  ASSERT_TRUE(window.infoTween.IsFinished());
  MeasuringContext g;
  window.DrawOverlay(&g, 0);
  ASSERT_EQ(g.pictures.size(), 2u);
  const Picture picture = LoadPicture("upgrade/interior_info");
  ASSERT_GT(picture.width, 0);
  const int restOffset = static_cast<int>(window.infoTween.mChannels[TweenEffect::kOffsetY].mValue);
  const struct {
    const char* name;
    int key;
    std::pair<int, int> at;
  } places[] = {{"the floor's bubble", 2, g.pictures[0]},
                {"the walls' bubble", 3, g.pictures[1]},
                {"the panel", 1, {window.infoTween.mX, window.infoTween.mY + restOffset}}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    const std::wstring text =
        Plumo::DefaultText(L"IDS_INTERIER_UPG_WINDOW_TEXT_" + std::to_wstring(place.key));
    const auto block =
        std::find_if(g.blocks.begin(), g.blocks.end(),
                     [&](const MeasuringContext::Text& t) { return t.text == text; });
    ASSERT_NE(block, g.blocks.end());
    const Rect& b = block->at;
    const int top = b.y - place.at.second;
    const int bottom = top + b.height;
    // The face at both ends of the block's lines, clear of the tail between them.
    for (const int x : {b.x - place.at.first, b.x + b.width - 1 - place.at.first}) {
      ASSERT_TRUE(x >= 0 && x < picture.width) << "the block leaves the picture's width";
      const auto [faceTop, faceBottom] = SolidRows(picture, x);
      EXPECT_GE(top, faceTop + kRim) << "column " << x;
      EXPECT_LE(bottom, faceBottom - kRim) << "column " << x;
      EXPECT_LE(std::abs((top + bottom) - (faceTop + faceBottom)), 2 * kCentring)
          << "column " << x << ": the text's rows " << top << " to " << bottom << ", the face's "
          << faceTop << " to " << faceBottom;
    }
  }
}

TEST_F(InteriorWindowFitTest, EachArrowRisesFromBehindItsTabWithinTheScreen) {
  if (IsSkipped() || HasFatalFailure()) return;
  Plumo::Inter_upg_Window window;
  window.Resize(0, 0, 1024, 768);
  const Picture arrow = LoadPicture("upgrade/arrow");
  ASSERT_GT(arrow.width, 0);
  int arrowTop = arrow.height;
  for (int y = 0; y < arrow.height && arrowTop == arrow.height; ++y)
    for (int x = 0; x < arrow.width; ++x)
      if (Channel(arrow.At(x, y), 3) == 255) {
        arrowTop = y;
        break;
      }
  const auto buttons = window.Buttons();
  // The highest the arrows' solid pixels reach while they show, over a few of their rises.
  int highest[2] = {1 << 20, 1 << 20};
  for (int i = 0; i < 900; ++i) {
    window.UpdateF(1.0f);
    window.Update();
    for (std::size_t k = 0; k < 2; ++k) {
      const TweenEffect& a = *window.arrows[k];
      if (a.mChannels.size() <= TweenEffect::kOffsetY ||
          a.mChannels[TweenEffect::kAlpha].mValue < 1.0f)
        continue;
      const int top = a.mY + static_cast<int>(a.mChannels[TweenEffect::kOffsetY].mValue);
      highest[k] = std::min(highest[k], top + arrowTop);
    }
  }
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(kTabs[k].name);
    ASSERT_LT(highest[k], 1 << 20) << "the arrow never shows";
    EXPECT_GE(highest[k], 0) << "the arrow runs off the screen's top";
    // At its highest it stands out above the tab's face.
    const Plumo::ButtonWidget& tab = *buttons[kTabs[k].tab];
    const Picture face = LoadPicture(kTabs[k].picture);
    int faceTop = face.height;
    for (int y = 0; y < face.height && faceTop == face.height; ++y)
      if (Channel(face.At(face.width / 2, y), 3) == 255) faceTop = y;
    EXPECT_LE(highest[k] + 8, tab.mY + faceTop) << "the arrow stays hidden behind its tab";
  }
}

// The window and its buttons drawn over a grey screen, at rest and with the walls' looks open.
TEST_F(InteriorWindowFitTest, ReviewPictures) {
  if (IsSkipped() || HasFatalFailure()) return;
  Plumo::Inter_upg_Window window;
  window.Resize(0, 0, 1024, 768);
  const std::string folder =
      testsupport::reviewFolder(std::string(VANTOREL_DATA_DIR) + "/../review/menus");
  const auto review = [&](const std::string& name) {
    for (int i = 0; i < 300; ++i) {
      window.UpdateF(1.0f);
      window.Update();
    }
    Plumo::Graphics g;
    g.SetColor(Plumo::Color(0x40, 0x40, 0x40, 255));
    g.FillRect(0, 0, 1024, 768);
    window.Draw(&g);
    for (Plumo::ButtonWidget* button : window.Buttons()) {
      if (!button->mVisible) continue;
      g.PushState();
      g.Translate(button->mX, button->mY);
      button->Draw(&g);
      g.PopState();
    }
    window.DrawOverlay(&g, 0);
    EXPECT_TRUE(
        testsupport::saveFramePng(mHarness->frame(), 1024, 768, folder + "/" + name + ".png"));
  };
  review("interior_window");
  window.ButtonDepress(Plumo::Inter_upg_Window::kWallsTabId);
  review("interior_window_walls");
}

}  // namespace
