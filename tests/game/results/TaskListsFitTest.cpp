// The level's task lists other than the result board, with the shipped pictures and fonts: the
// task dialog at rest, its title on its title bar and each task's counter and target level with
// its caption; the HUD task board's reminder glows in a classic level, each centred on the icon it
// lights and its light inside the board.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/images/PlumoImage.h"
#include "framework/widgets/Rect.h"
#include "game/club/ClubPictures.h"
#include "game/club/TaskList.h"
#include "game/club/Task_dialog.h"
#include "game/data/TXML_params.h"
#include "game/shell/DefaultText.h"
#include "game/shell/TInstances.h"
#include "game/shell/TweenEffect.h"
#include "tests/game/results/ResultScreenFixture.h"
#include "tests/support/RectChecks.h"
#include "tests/support/TextMeasuringGraphics.h"

namespace {

using namespace resultscreen;
using Plumo::Rect;
using testsupport::Inside;
using testsupport::Text;

// How far apart two middles that stand level may be.
constexpr int kLevel = 2;

struct ListItem {
  std::wstring text;  // empty for a picture
  Rect at;
  Plumo::PlumoImage* image = nullptr;
};

int MiddleY(const Rect& r) { return r.y + r.height / 2; }
int MiddleX(const Rect& r) { return r.x + r.width / 2; }

// Keeps where texts and scaled pictures went: a line of text as high as its font (a wrapped
// text from its first line's top to its last line's foot), a picture with its centre at the
// transformed point.
class ListMeasuringContext : public testsupport::TextMeasuringGraphics {
 public:
  using Plumo::Graphics::DrawImageTransform;

  void OnText(const std::wstring& text, std::int32_t left, std::int32_t top, std::int32_t width,
              Plumo::PlumoFont& font) override {
    texts.push_back({text, Rect(left, top, width, font.GetHeight())});
  }
  void OnWrappedText(const std::wstring& text, const Rect& block, std::int32_t lineSpacing,
                     std::int32_t, Plumo::PlumoFont& font) override {
    const std::int32_t oneLine =
        GetWordWrappedHeight(L"A", block.width, lineSpacing, Plumo::JUSTIFY_LEFT);
    texts.push_back(
        {text, Rect(block.x, block.y, block.width, block.height - oneLine + font.GetHeight())});
  }
  void DrawImageTransform(Plumo::PlumoImage* image, Plumo::Transform& transform, float x,
                          float y) override {
    Plumo::Graphics::DrawImageTransform(image, transform, x, y);
    if (image != nullptr) Keep(image, transform, image->GetWidth(), image->GetHeight(), x, y);
  }
  void DrawImageTransform(Plumo::PlumoImage* image, Plumo::Transform& transform, const Rect& src,
                          float x, float y) override {
    Plumo::Graphics::DrawImageTransform(image, transform, src, x, y);
    if (image != nullptr) Keep(image, transform, src.width, src.height, x, y);
  }

  std::vector<ListItem> texts;
  std::vector<ListItem> pictures;

 private:
  void Keep(Plumo::PlumoImage* image, Plumo::Transform& transform, int width, int height, float x,
            float y) {
    const auto& m = transform.GetMatrix().m;
    const int w = static_cast<int>(static_cast<float>(width) * m[0][0]);
    const int h = static_cast<int>(static_cast<float>(height) * m[1][1]);
    const int cx = static_cast<int>(x + m[0][2]);
    const int cy = static_cast<int>(y + m[1][2]);
    pictures.push_back({L"", Rect(cx - w / 2, cy - h / 2, w, h), image});
  }
};

// The run of the picture's pixels that pass the test along a row or a column through (x, y).
template <typename Test>
std::pair<int, int> RunThrough(const Picture& p, int x, int y, bool alongRow, Test passes) {
  const int end = alongRow ? p.width : p.height;
  const int at = alongRow ? x : y;
  const auto pixel = [&](int i) { return alongRow ? p.At(i, y) : p.At(x, i); };
  int first = at, last = at;
  while (first > 0 && passes(pixel(first - 1))) --first;
  while (last + 1 < end && passes(pixel(last + 1))) ++last;
  return {first, last};
}

class TaskListsFitTest : public ResultScreenTest {
 protected:
  void SetUp() override {
    ResultScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Plumo::Levels_Manager::Instance().SetMode(GameMode::Classic);
    // Five tasks, the most a level has, with the largest targets and the longest captions.
    SetTasks({{Plumo::TASK_SERVE, 30, 0, "data/tasks/clients"},
              {Plumo::TASK_MONEY, 740, 0, "data/tasks/money"},
              {Plumo::TASK_TRAIN, 8, 2, "data/tasks/devices/DEVICE_ROCK_CLIMBER"},
              {Plumo::TASK_SELL, 5, 1, "data/tasks/foods/SELL_WATER"},
              {Plumo::TASK_SMILES, 18, 0, "data/tasks/smiles"}});
    for (const auto& task : mTasks.tasks) {
      task->counter = task->target - 1;
      task->caption = Plumo::TaskList::CaptionOf(task->kind, task->sellId);
    }
  }
};

TEST_F(TaskListsFitTest, TheDialogsTitleStandsOnItsBarAndEachCountLevelWithItsCaption) {
  if (IsSkipped() || HasFatalFailure()) return;
  Plumo::Task_dialog dialog;
  for (int frame = 0; frame < 2000 && !dialog.tween->IsFinished(); ++frame) dialog.UpdateF(1.0f);
  ASSERT_TRUE(dialog.tween->IsFinished());
  ListMeasuringContext g;
  dialog.Draw(&g);

  // The title bar: the teal band across the top of the panel picture.
  ASSERT_FALSE(g.pictures.empty());
  const Rect panel = g.pictures.front().at;
  const Picture picture = LoadPicture("images/menu_taskslist");
  ASSERT_EQ(picture.width, panel.width);
  const auto teal = [](std::uint32_t c) { return Channel(c, 2) > Channel(c, 0) + 40; };
  // Down the middle column, the bar is the longest teal run (the rim's is a few pixels).
  std::pair<int, int> bar(0, -1);
  for (int y = 0; y < picture.height;) {
    if (!teal(picture.At(picture.width / 2, y))) {
      ++y;
      continue;
    }
    const auto run = RunThrough(picture, picture.width / 2, y, false, teal);
    if (run.second - run.first > bar.second - bar.first) bar = run;
    y = run.second + 1;
  }
  ASSERT_GT(bar.second - bar.first, 10) << "no title bar";
  const auto across =
      RunThrough(picture, picture.width / 2, (bar.first + bar.second) / 2, true, teal);
  const Rect barAt(panel.x + across.first, panel.y + bar.first, across.second - across.first + 1,
                   bar.second - bar.first + 1);

  ASSERT_FALSE(g.texts.empty());
  const ListItem& title = g.texts.front();
  EXPECT_EQ(title.text, Plumo::DefaultText(L"IDS_STATISTIC_TITLE_TASKS"));
  EXPECT_TRUE(Inside(title.at, barAt))
      << "the title at " << Text(title.at) << " leaves its bar " << Text(barAt);
  EXPECT_LE(std::abs(MiddleY(title.at) - MiddleY(barAt)), kLevel)
      << "the title at " << Text(title.at) << " stands off the middle of its bar " << Text(barAt);

  // Each task writes its counter, " / " and target, then its caption.
  std::size_t captions = 0;
  std::vector<const ListItem*> counts;
  for (std::size_t i = 1; i < g.texts.size(); ++i) {
    const ListItem& d = g.texts[i];
    if (captions >= mTasks.tasks.size() || d.text != mTasks.tasks[captions]->caption) {
      counts.push_back(&d);
      continue;
    }
    SCOPED_TRACE("task " + std::to_string(captions + 1));
    EXPECT_EQ(counts.size(), 3u);
    for (const ListItem* count : counts)
      EXPECT_LE(std::abs(MiddleY(count->at) - MiddleY(d.at)), kLevel)
          << "\"" << std::string(count->text.begin(), count->text.end()) << "\" at "
          << Text(count->at) << ", its caption at " << Text(d.at);
    counts.clear();
    ++captions;
  }
  EXPECT_EQ(captions, mTasks.tasks.size());
}

TEST_F(TaskListsFitTest, EachReminderGlowIsCentredOnItsIconAndLightsInsideTheBoard) {
  if (IsSkipped() || HasFatalFailure()) return;
  mTasks.glowPicture = Plumo::LoadClubPicture(Plumo::TaskList::kGlowPicture);
  ASSERT_NE(mTasks.glowPicture.Get(), nullptr);
  for (const auto& task : mTasks.tasks) {
    task->reminderIdle = task->reminderPeriod;
    task->reminderAlpha = 255;
  }
  ListMeasuringContext g;
  mTasks.DrawBoard(g);

  const Plumo::TXML_params& p = *Plumo::TInstances::Instance().Params;
  const Rect board(p.taskUI_x + p.taskUIPic.x, p.taskUI_y + p.taskUIPic.y, p.taskUIPic.w,
                   p.taskUIPic.h);
  const Picture glow = LoadPicture("tasks/taskGlow");
  ASSERT_GT(glow.width, 0);
  const Rect lit = testsupport::BoundsWhere(
      glow.width, glow.height, [&](int x, int y) { return Channel(glow.At(x, y), 3) > 0; }, 0, 0);

  // Each icon comes right after its glow.
  std::size_t icons = 0;
  for (std::size_t i = 0; i < g.pictures.size(); ++i) {
    const ListItem& icon = g.pictures[i];
    if (icons >= mTasks.tasks.size() || icon.image != mTasks.tasks[icons]->icon.Get()) continue;
    SCOPED_TRACE("task " + std::to_string(icons + 1));
    ++icons;
    ASSERT_GT(i, 0u);
    const ListItem& light = g.pictures[i - 1];
    ASSERT_EQ(light.image, mTasks.glowPicture.Get());
    EXPECT_LE(std::abs(MiddleX(light.at) - MiddleX(icon.at)), 1)
        << "the glow at " << Text(light.at) << ", its icon at " << Text(icon.at);
    EXPECT_LE(std::abs(MiddleY(light.at) - MiddleY(icon.at)), 1)
        << "the glow at " << Text(light.at) << ", its icon at " << Text(icon.at);
    // The glow's light, drawn at the glow's scale.
    const float sx = static_cast<float>(light.at.width) / static_cast<float>(glow.width);
    const float sy = static_cast<float>(light.at.height) / static_cast<float>(glow.height);
    const Rect shown(light.at.x + static_cast<int>(static_cast<float>(lit.x) * sx),
                     light.at.y + static_cast<int>(static_cast<float>(lit.y) * sy),
                     static_cast<int>(static_cast<float>(lit.width) * sx + 0.5f),
                     static_cast<int>(static_cast<float>(lit.height) * sy + 0.5f));
    EXPECT_TRUE(Inside(shown, board))
        << "the glow lights " << Text(shown) << ", beyond the board " << Text(board);
  }
  EXPECT_EQ(icons, mTasks.tasks.size());
}

}  // namespace
