// The opening page and the classic result board as the game's fonts draw them, with the longest
// texts and the largest figures the levels bring: every text and task icon stays inside the
// panel, none crosses the edge of one of the panel's boxes, none covers another or the advisor.
// The opening page's lesson points at the parts of the page it names. The small survival, relax
// and lost pages keep their texts and buttons inside their panel, and the relax restart question
// its answers on its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/controls/DialogButton.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/images/PlumoImage.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/Rect.h"
#include "game/club/ClubPictures.h"
#include "game/club/TaskList.h"
#include "game/menus/accounts/AccountsNames.h"
#include "game/results/Statistic.h"
#include "game/results/TRelax_restart_sure.h"
#include "game/shell/DefaultText.h"
#include "game/shell/GameManager.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TweenEffect.h"
#include "game/tutorial/tutorial.h"
#include "tests/game/results/ResultScreenFixture.h"
#include "tests/support/PngPixels.h"
#include "tests/support/RectChecks.h"
#include "tests/support/TextMeasuringGraphics.h"

namespace {

using namespace resultscreen;
using Plumo::Rect;
using testsupport::Inside;
using testsupport::Overlap;
using testsupport::Text;

// The fill of the panels' boxes (#fffaf0), and of the small panel's box (#1b2e4c).
constexpr std::uint32_t kBoxFill = 0xf0faffu;
constexpr std::uint32_t kSmallBoxFill = 0x4c2e1bu;
// The rim of the dialog frame's text box (#3b5b8a).
constexpr std::uint32_t kDialogBoxRim = 0x8a5b3bu;
// Letters and their outlines are darker than this in every channel; their shadows are paler.
constexpr int kInk = 160;
// Boxes are large; the fill's odd pixels in the rim's curve are not boxes.
constexpr int kSmallestBox = 1000;
// Texts keep this clear of the panel picture's edge (its rim).
constexpr int kRim = 8;
// The tutorial's arrow picture runs this far from its tail (the turning point) to its tip.
constexpr float kArrowLength = 114.0f;

struct Drawn {
  enum Kind { kText, kIcon, kPicture } kind;
  std::wstring text;
  Rect at;
  Plumo::PlumoImage* image = nullptr;
  int lines = 1;  // of a word-wrapped text
};

std::string Describe(const Drawn& d) {
  std::string out = d.kind == Drawn::kText ? "text \"" : "picture \"";
  for (wchar_t c : d.text) out += c < 128 ? static_cast<char>(c) : '?';
  return out + "\"";
}

// Draws as the game's context does and keeps where each text and picture went, texts measured
// in the font they are written in.
class MeasuringContext : public testsupport::TextMeasuringGraphics {
 public:
  using Plumo::Graphics::DrawImage;
  using Plumo::Graphics::DrawImageF;
  using Plumo::Graphics::DrawImageTransform;

  void OnText(const std::wstring& text, std::int32_t left, std::int32_t top, std::int32_t width,
              Plumo::PlumoFont& font) override {
    drawn.push_back({Drawn::kText, text, Rect(left, top, width, font.GetHeight())});
  }
  void OnWrappedText(const std::wstring& text, const Rect& box, std::int32_t lineSpacing,
                     std::int32_t justification, Plumo::PlumoFont& font) override {
    // One line stands centred in the width; more fill it.
    const std::int32_t w = font.StringWidth(text);
    const std::int32_t left = w <= box.width && justification == Plumo::JUSTIFY_CENTER
                                  ? box.x + (box.width - w) / 2
                                  : box.x;
    drawn.push_back({Drawn::kText, text, Rect(left, box.y, std::min(w, box.width), box.height)});
    // The lines from the height, with the first line's height and the pitch of the next in the
    // same spacing.
    const std::int32_t one =
        Plumo::Graphics::WriteWordWrapped(L"A", 0, 0, box.width, lineSpacing, justification, false);
    const std::int32_t two = Plumo::Graphics::WriteWordWrapped(
        L"A A", 0, 0, font.StringWidth(L"A A") - 1, lineSpacing, justification, false);
    if (two > one) drawn.back().lines = 1 + (box.height - one) / (two - one);
  }
  void DrawImage(Plumo::PlumoImage* image, std::int32_t x, std::int32_t y) override {
    Plumo::Graphics::DrawImage(image, x, y);
    if (image != nullptr)
      drawn.push_back(
          {Drawn::kPicture, L"", Rect(x, y, image->GetWidth(), image->GetHeight()), image});
  }
  void DrawImageF(Plumo::PlumoImage* image, float x, float y) override {
    Plumo::Graphics::DrawImageF(image, x, y);
    if (image != nullptr)
      drawn.push_back(
          {Drawn::kPicture, L"",
           Rect(static_cast<int>(x), static_cast<int>(y), image->GetWidth(), image->GetHeight()),
           image});
  }
  // The picture's centre goes through the transform to the point (scaled, not turned).
  void DrawImageTransform(Plumo::PlumoImage* image, Plumo::Transform& transform, float x,
                          float y) override {
    Plumo::Graphics::DrawImageTransform(image, transform, x, y);
    if (image == nullptr) return;
    const auto& m = transform.GetMatrix().m;
    const int w = static_cast<int>(static_cast<float>(image->GetWidth()) * m[0][0]);
    const int h = static_cast<int>(static_cast<float>(image->GetHeight()) * m[1][1]);
    const int cx = static_cast<int>(x + m[0][2]);
    const int cy = static_cast<int>(y + m[1][2]);
    drawn.push_back({Drawn::kIcon, L"", Rect(cx - w / 2, cy - h / 2, w, h), image});
  }

  std::vector<Drawn> drawn;
};

// The rectangles of the picture's box fill, moved to where the picture stands.
std::vector<Rect> BoxesOf(const Picture& picture, int left, int top, std::uint32_t boxFill) {
  std::vector<Rect> boxes;
  std::vector<bool> seen(picture.pixels.size(), false);
  const auto fill = [&](int x, int y) { return (picture.At(x, y) & 0xFFFFFFu) == boxFill; };
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * picture.width + x);
      if (seen[at] || !fill(x, y)) continue;
      int x0 = x, y0 = y, x1 = x, y1 = y, count = 0;
      std::deque<std::pair<int, int>> todo{{x, y}};
      seen[at] = true;
      while (!todo.empty()) {
        const auto [cx, cy] = todo.front();
        todo.pop_front();
        ++count;
        x0 = std::min(x0, cx), y0 = std::min(y0, cy), x1 = std::max(x1, cx), y1 = std::max(y1, cy);
        for (const auto& [nx, ny] :
             {std::pair{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}}) {
          if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) continue;
          const std::size_t n = static_cast<std::size_t>(ny * picture.width + nx);
          if (seen[n] || !fill(nx, ny)) continue;
          seen[n] = true;
          todo.push_back({nx, ny});
        }
      }
      if (count >= kSmallestBox)
        boxes.push_back(Rect(left + x0, top + y0, x1 - x0 + 1, y1 - y0 + 1));
    }
  }
  return boxes;
}

// The pixels of a picture as it is loaded for drawing.
Picture PixelsOf(Plumo::PlumoImage& image) {
  Picture picture;
  image.GetLock().acquire();
  if (const std::uint32_t* bits = image.GetBits()) {
    picture.width = image.GetWidth();
    picture.height = image.GetHeight();
    picture.pixels.assign(bits, bits + static_cast<std::size_t>(picture.width) *
                                           static_cast<std::size_t>(picture.height));
  }
  image.GetLock().release();
  return picture;
}

// Each button inside the panel's rim, clear of the boxes, of the texts and of the other buttons.
void ExpectButtonsFit(const std::vector<Rect>& buttons, const Rect& panel,
                      const std::vector<Rect>& boxes, const std::vector<Rect>& texts) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const Rect& button = buttons[i];
    EXPECT_TRUE(Inside(button, panel))
        << "a button at " << Text(button) << " leaves the panel " << Text(panel);
    for (const Rect& box : boxes)
      EXPECT_FALSE(Overlap(button, box))
          << "a button at " << Text(button) << " covers the box " << Text(box);
    for (const Rect& text : texts)
      EXPECT_FALSE(Overlap(button, text))
          << "a button at " << Text(button) << " covers a text at " << Text(text);
    for (std::size_t j = i + 1; j < buttons.size(); ++j)
      EXPECT_FALSE(Overlap(button, buttons[j]))
          << "the buttons at " << Text(button) << " and " << Text(buttons[j]) << " overlap";
  }
}

// The smallest rectangle that holds the picture's opaque pixels, moved to where it stands.
Rect OpaqueBounds(const Picture& picture, int left, int top) {
  return testsupport::BoundsWhere(
      picture.width, picture.height, [&](int x, int y) { return picture.Opaque(x, y); }, left, top);
}

class ResultPagesFitTest : public ResultScreenTest {
 protected:
  void SetUp() override {
    ResultScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Five tasks, the most a level has, with the largest targets and the longest captions.
    SetTasks({{Plumo::TASK_SERVE, 30, 0, "data/tasks/clients"},
              {Plumo::TASK_MONEY, 740, 0, "data/tasks/money"},
              {Plumo::TASK_TRAIN, 8, 2, "data/tasks/devices/DEVICE_ROCK_CLIMBER"},
              {Plumo::TASK_SELL, 5, 1, "data/tasks/foods/SELL_WATER"},
              {Plumo::TASK_SMILES, 18, 0, "data/tasks/smiles"}});
    // The largest scores and the longest name a player can take.
    mRecord.levelScore = 45;
    mRecord.goldScore = 300;
    mRecord.silverScore = 100;
    mRecord.smileScore = 5;
    mRecord.scorePerSecond = 5;
    mGame->smiles = 18;
    mGame->timeBonus = 95;
    mGame->elapsed = 9000;
    std::wstring name;
    while (FONT_MAIN->StringWidth(name + L"W") <= GameScreens::kMaxNamePixels &&
           name.size() < GameScreens::kMaxNameUnits)
      name += L"W";
    mManager.BestTimeHolder = name;
    mManager.BestTime = 359999;
  }

  // The page at rest drawn through the measuring context; the boxes and frame of the panel
  // picture it drew, read from that picture's file.
  void Measure(Statistic& s, std::uint32_t boxFill = kBoxFill) {
    Steps(2000);
    ASSERT_TRUE(s.mPanelTween->IsFinished());
    // The pages give the panel its picture and place as they draw.
    mContext.drawn.clear();
    s.Draw(&mContext);
    Plumo::PlumoImage* image = s.mPanelTween->mImage.Get();
    ASSERT_NE(image, nullptr) << "the page has no panel picture";
    const auto drawn = std::find_if(mContext.drawn.begin(), mContext.drawn.end(),
                                    [&](const Drawn& d) { return d.image == image; });
    ASSERT_NE(drawn, mContext.drawn.end()) << "the page does not draw its panel";
    const std::string file = Plumo::WStringToString(image->GetFilePath());
    const Picture panel{testsupport::LoadPngPixels(file)};
    ASSERT_EQ(panel.width, drawn->at.width) << file;
    ASSERT_EQ(panel.height, drawn->at.height) << file;
    mBoxes = BoxesOf(panel, drawn->at.x, drawn->at.y, boxFill);
    const Rect bounds = OpaqueBounds(panel, drawn->at.x, drawn->at.y);
    mPanel =
        Rect(bounds.x + kRim, bounds.y + kRim, bounds.width - 2 * kRim, bounds.height - 2 * kRim);
  }

  // Every text and each of the pictures inside the panel, inside or clear of each box, and clear
  // of the others and of the advisor.
  void ExpectFits(const Rect& advisor, const std::vector<Plumo::PlumoImage*>& pictures) {
    std::vector<const Drawn*> items;
    for (const Drawn& d : mContext.drawn)
      if (d.kind == Drawn::kText ||
          std::find(pictures.begin(), pictures.end(), d.image) != pictures.end())
        items.push_back(&d);
    ASSERT_FALSE(items.empty());
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Drawn& d = *items[i];
      EXPECT_TRUE(Inside(d.at, mPanel))
          << Describe(d) << " at " << Text(d.at) << " leaves the panel";
      for (const Rect& box : mBoxes)
        EXPECT_TRUE(Inside(d.at, box) || !Overlap(d.at, box))
            << Describe(d) << " at " << Text(d.at) << " crosses the box " << Text(box);
      EXPECT_FALSE(Overlap(d.at, advisor))
          << Describe(d) << " at " << Text(d.at) << " covers the advisor";
      for (std::size_t j = i + 1; j < items.size(); ++j)
        EXPECT_FALSE(Overlap(d.at, items[j]->at))
            << Describe(d) << " at " << Text(d.at) << " covers " << Describe(*items[j]) << " at "
            << Text(items[j]->at);
    }
  }

  MeasuringContext mContext;
  std::vector<Rect> mBoxes;
  Rect mPanel;
};

TEST_F(ResultPagesFitTest, OpeningPage) {
  Statistic& s = ShowScreen('i');
  Measure(s);
  if (HasFatalFailure()) return;
  const Picture portrait = LoadPicture("statistic/daisy/daisy_intro");
  std::vector<Plumo::PlumoImage*> icons;
  for (const auto& task : mTasks.tasks) icons.push_back(task->icon.Get());
  ExpectFits(OpaqueBounds(portrait, s.mPortraitX, s.mPortraitY), icons);
  // Each task's icon stands in a box with its caption and target.
  std::size_t shown = 0;
  for (const Drawn& d : mContext.drawn) {
    if (std::find(icons.begin(), icons.end(), d.image) == icons.end()) continue;
    ++shown;
    EXPECT_TRUE(std::any_of(mBoxes.begin(), mBoxes.end(),
                            [&](const Rect& box) { return Inside(d.at, box); }))
        << "a task icon at " << Text(d.at) << " stands outside the boxes";
  }
  EXPECT_EQ(shown, mTasks.tasks.size());
}

// Every task's name on the opening page as the game names it: a name of two words on one line,
// a longer one on lines whose letters keep apart (a clear row of the box between them, on the
// frame), and each inside its box clear of the icons, the targets and the other texts.
TEST_F(ResultPagesFitTest, OpeningPageTaskNamesStayWholeAndApart) {
  const std::vector<std::vector<TaskSpec>> lists = {
      {{Plumo::TASK_SERVE, 30, 0, "data/tasks/clients"},
       {Plumo::TASK_MONEY, 740, 0, "data/tasks/money"},
       {Plumo::TASK_TRAIN, 8, 2, "data/tasks/devices/DEVICE_ROCK_CLIMBER"},
       {Plumo::TASK_SELL, 5, 0, "data/tasks/foods/SELL_WATER"},
       {Plumo::TASK_SMILES, 18, 0, "data/tasks/smiles"}},
      {{Plumo::TASK_REPAIR, 3, 0, "data/tasks/repair_device"},
       {Plumo::TASK_STAFF, 2, 0, "data/tasks/personnels"},
       {Plumo::TASK_SELL, 3, 1, "data/tasks/foods/DEVICE_TOWEL"},
       {Plumo::TASK_TRAIN, 6, 1, "data/tasks/devices/DEVICE_BOXING_ROBOT"},
       {Plumo::TASK_SERVE, 9, 0, "data/tasks/clients"}}};
  const Picture portrait = LoadPicture("statistic/daisy/daisy_intro");
  for (const std::vector<TaskSpec>& list : lists) {
    SetTasks(list);
    std::vector<std::wstring> names;
    for (const auto& task : mTasks.tasks) {
      task->caption = Plumo::TaskList::CaptionOf(task->kind, task->sellId);
      names.push_back(task->caption);
    }
    Statistic& s = ShowScreen('i');
    Measure(s);
    if (HasFatalFailure()) return;
    std::vector<Plumo::PlumoImage*> icons;
    for (const auto& task : mTasks.tasks) icons.push_back(task->icon.Get());
    ExpectFits(OpaqueBounds(portrait, s.mPortraitX, s.mPortraitY), icons);
    const std::vector<std::uint32_t> frame = Review("opening_page_task_names");
    for (const std::wstring& name : names) {
      const std::string shown(name.begin(), name.end());
      const auto drawn = std::find_if(mContext.drawn.begin(), mContext.drawn.end(),
                                      [&](const Drawn& d) { return d.text == name; });
      ASSERT_NE(drawn, mContext.drawn.end()) << shown << " is not written";
      if (std::count(name.begin(), name.end(), L' ') < 2) {
        EXPECT_EQ(drawn->lines, 1) << shown << " is broken";
      }
      // Rows without a dark pixel part the lines' letters, outlines included (the soft shadow
      // under them is pale).
      const Rect& at = drawn->at;
      int bands = 0;
      bool inInk = false;
      for (int y = at.y - kRim; y < at.y + at.height + kRim; ++y) {
        bool ink = false;
        for (int x = at.x; x < at.x + at.width && !ink; ++x)
          ink = Channel(At(frame, x, y), 0) < kInk && Channel(At(frame, x, y), 1) < kInk &&
                Channel(At(frame, x, y), 2) < kInk;
        if (ink && !inInk) ++bands;
        inInk = ink;
      }
      EXPECT_EQ(bands, drawn->lines) << shown << " at " << Text(at) << ": its lines touch";
    }
    Close();
  }
}

TEST_F(ResultPagesFitTest, ClassicBoards) {
  for (char letter : {'G', 'S', 'N'}) {
    SCOPED_TRACE(letter);
    Statistic& s = ShowScreen(letter);
    Measure(s);
    if (HasFatalFailure()) return;
    const std::size_t portrait = letter == 'G' ? 3 : letter == 'S' ? 2 : 1;
    const Picture picture = LoadPicture(letter == 'G'   ? "statistic/daisy/daisy_gold"
                                        : letter == 'S' ? "statistic/daisy/daisy_silver"
                                                        : "statistic/daisy/daisy_bronze");
    Rect advisor;
    for (const Drawn& d : mContext.drawn)
      if (d.image == s.mPortraits[portrait].Get()) advisor = d.at;
    ExpectFits(
        OpaqueBounds(picture, advisor.x, advisor.y),
        {s.mGalImage.Get(), s.mSmileImage.Get(), s.mClockImage.Get(), s.mStarMiniImage.Get()});
    Close();
  }
}

// Every text in the panel's box, which none of the pages leaves empty; the shown buttons inside
// the panel's rim, clear of the box, of the texts and of each other.
TEST_F(ResultPagesFitTest, SmallPanels) {
  struct Case {
    char letter;
    GameMode mode;
    std::size_t buttons;
  };
  for (const Case& c : {Case{'U', GameMode::Survival, 1}, Case{'U', GameMode::Relax, 1},
                        Case{'l', GameMode::Survival, 2}, Case{'l', GameMode::Classic, 2}}) {
    SCOPED_TRACE(std::string(1, c.letter) + " in mode " + std::to_string(static_cast<int>(c.mode)));
    Statistic& s = ShowScreen(c.letter, c.mode);
    Measure(s, kSmallBoxFill);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(mBoxes.empty());
    std::vector<Rect> texts;
    for (const Drawn& d : mContext.drawn)
      if (d.kind == Drawn::kText) texts.push_back(d.at);
    ASSERT_FALSE(texts.empty());
    for (const Rect& text : texts) {
      EXPECT_TRUE(Inside(text, mPanel)) << "a text at " << Text(text) << " leaves the panel";
      EXPECT_TRUE(std::any_of(mBoxes.begin(), mBoxes.end(),
                              [&](const Rect& box) { return Inside(text, box); }))
          << "a text at " << Text(text) << " stands outside the box";
    }
    for (const Rect& box : mBoxes)
      EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                              [&](const Rect& text) { return Inside(text, box); }))
          << "the box " << Text(box) << " stays empty";
    std::vector<Rect> buttons;
    for (const Plumo::DialogButton* b : {s.mOkButton, s.mReplayButton})
      if (b->mVisible) buttons.push_back(Rect(b->mX, b->mY, b->mWidth, b->mHeight));
    ASSERT_EQ(buttons.size(), c.buttons);
    ExpectButtonsFit(buttons, mPanel, mBoxes, texts);
    Close();
  }
}

// What each step of the opening page's lesson names: the information zone the lesson opens (the
// first, whose text tells of the level's stars: it holds the scores' heading), and the best
// time's box. Its rectangle holds the pointer over the zone; its arrow aims at and ends on what it
// names; its window leaves it in view and stays on the screen.
TEST_F(ResultPagesFitTest, OpeningPageLessonPointsAtWhatItNames) {
  Statistic& s = ShowScreen('i');
  Measure(s);
  if (HasFatalFailure()) return;
  ASSERT_FALSE(s.mZones.empty());
  const Rect zone(s.mZones[0].x, s.mZones[0].y, s.mZones[0].wid, s.mZones[0].hei);
  const std::wstring heading = Plumo::DefaultText(L"IDS_STATISTIC_TITLE_SCORES");
  const auto drawnHeading = std::find_if(mContext.drawn.begin(), mContext.drawn.end(),
                                         [&](const Drawn& d) { return d.text == heading; });
  ASSERT_NE(drawnHeading, mContext.drawn.end());
  EXPECT_TRUE(Inside(drawnHeading->at, zone))
      << "the first zone " << Text(zone) << " misses the scores' heading at "
      << Text(drawnHeading->at);
  const auto bestBox = std::find_if(mBoxes.begin(), mBoxes.end(), [&](const Rect& box) {
    return box.Contains(s.mBestTimeValuePos.x, s.mBestTimeValuePos.y);
  });
  ASSERT_NE(bestBox, mBoxes.end()) << "no box holds the best time";

  const std::map<std::string, std::pair<Rect, const char*>> targets = {
      {"STATISTIC_FIRST_TUTORIAL_MOUSE_OVER", {zone, "the first zone"}},
      {"STATISTIC_FIRST_TUTORIAL_MOVE_OUT", {zone, "the first zone"}},
      {"STATISTIC_FIRST_TUTORIAL_BEST_SCORE", {*bestBox, "the best time's box"}}};
  const std::map<std::string, Picture> windows = {
      {"SMALL", LoadPicture("tutorial/tut_window_small")},
      {"MEDIUM", LoadPicture("tutorial/tut_window_medium")},
      {"BIG", LoadPicture("tutorial/tut_window_big")}};
  std::size_t checked = 0;
  for (const auto& step : gameSystem::tutorial::Instance().steps) {
    const gameSystem::tutorial::StepWindow* window = step->window.get();
    const bool arrow = window != nullptr && window->haveArrow;
    if (step->group != Statistic::kTutorialGroup || (!arrow && !step->haveRect)) continue;
    SCOPED_TRACE(step->name);
    const auto found = targets.find(step->name);
    ASSERT_NE(found, targets.end()) << "a lesson step points at something no check knows";
    ++checked;
    const Rect target = found->second.first;
    const std::string what = found->second.second;
    if (step->haveRect) {
      const auto& r = step->clickingRect;
      EXPECT_TRUE(Inside(Rect(r.x, r.y, r.width, r.height), target))
          << "the rectangle " << Text(Rect(r.x, r.y, r.width, r.height)) << " leaves " << what
          << " " << Text(target);
    }
    if (window == nullptr) continue;
    const auto size = windows.find(window->windowType);
    ASSERT_NE(size, windows.end());
    ASSERT_GT(size->second.width, 0);
    const Rect box(static_cast<int>(window->posX), static_cast<int>(window->posY),
                   size->second.width, size->second.height);
    EXPECT_FALSE(Overlap(box, target)) << "the window " << Text(box) << " covers " << what;
    EXPECT_TRUE(Inside(box, Rect(0, 0, kWidth, kHeight)))
        << "the window " << Text(box) << " leaves the screen";
    if (!arrow) continue;
    const float tailX = window->posX + window->arrowX;
    const float tailY = window->posY + window->arrowY;
    const float dx = window->arrowDestX - tailX, dy = window->arrowDestY - tailY;
    const float length = std::hypot(dx, dy);
    ASSERT_GT(length, 0.0f);
    // The drawer turns the arrow by the side of the window's left edge the target lies on.
    if (dx != 0.0f) {
      EXPECT_EQ(dx < 0.0f, window->arrowDestX <= window->posX);
    }
    EXPECT_TRUE(
        target.Contains(static_cast<int>(window->arrowDestX), static_cast<int>(window->arrowDestY)))
        << "the arrow aims at (" << window->arrowDestX << ", " << window->arrowDestY << "), off "
        << what << " " << Text(target);
    const int tipX = static_cast<int>(tailX + dx / length * kArrowLength);
    const int tipY = static_cast<int>(tailY + dy / length * kArrowLength);
    EXPECT_TRUE(target.Contains(tipX, tipY)) << "the arrow ends at (" << tipX << ", " << tipY
                                             << "), off " << what << " " << Text(target);
  }
  EXPECT_EQ(checked, targets.size());
}

// The relax restart question on the frame it draws: its two answers inside the frame's rim, below
// the frame's text box and clear of the texts and of each other.
TEST_F(ResultPagesFitTest, RelaxRestartQuestionAnswersBelowItsText) {
  Plumo::TRelax_restart_sure& dialog = Show(new Plumo::TRelax_restart_sure());
  for (int i = 0; i < 2000 && !dialog.GetTween()->IsFinished(); ++i) Steps(1);
  ASSERT_TRUE(dialog.GetTween()->IsFinished());
  mContext.drawn.clear();
  dialog.Draw(&mContext);
  const auto frame = std::find_if(mContext.drawn.begin(), mContext.drawn.end(),
                                  [](const Drawn& d) { return d.image != nullptr; });
  ASSERT_NE(frame, mContext.drawn.end()) << "the dialog draws no frame";
  const Picture picture = PixelsOf(*frame->image);
  ASSERT_GT(picture.width, 0);
  const Rect bounds = OpaqueBounds(picture, frame->at.x, frame->at.y);
  const Rect rim(bounds.x + kRim, bounds.y + kRim, bounds.width - 2 * kRim,
                 bounds.height - 2 * kRim);
  const Rect box = testsupport::BoundsWhere(
      picture.width, picture.height,
      [&](int x, int y) { return picture.At(x, y) == (kDialogBoxRim | 0xFF000000u); }, frame->at.x,
      frame->at.y);
  ASSERT_GT(box.width, 0) << "the frame has no text box";
  std::vector<Rect> texts;
  for (const Drawn& d : mContext.drawn)
    if (d.kind == Drawn::kText) texts.push_back(d.at);
  ASSERT_EQ(texts.size(), 2u);
  std::vector<Rect> buttons;
  for (const Plumo::DialogButton* b : {dialog.mYesButton, dialog.mNoButton})
    buttons.push_back(Rect(b->mX, b->mY, b->mWidth, b->mHeight));
  ExpectButtonsFit(buttons, rim, {box}, texts);
}

}  // namespace
