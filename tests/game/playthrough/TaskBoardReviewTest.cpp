// The HUD task board of a running survival and relax level, measured in the game's fonts: each
// task is one line of counter and target beside its icon, inside the board, and nothing of one
// task covers anything of another. Pictures of the board go to build/review/club/.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/images/PlumoImage.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/TXML_params.h"
#include "game/shell/TInstances.h"
#include "tests/game/playthrough/PlaythroughSupport.h"
#include "tests/support/RectChecks.h"
#include "tests/support/TextMeasuringGraphics.h"

namespace playthrough {
namespace {

using Plumo::Rect;
using testsupport::Inside;
using testsupport::Overlap;

struct Drawn {
  std::wstring text;  // empty for a picture
  Rect at;
};

std::string Describe(const Drawn& d) {
  const std::string out =
      d.text.empty() ? "picture" : "text \"" + std::string(d.text.begin(), d.text.end()) + "\"";
  return out + " at (" + std::to_string(d.at.x) + ", " + std::to_string(d.at.y) + ", " +
         std::to_string(d.at.width) + " x " + std::to_string(d.at.height) + ")";
}

// Draws as the game's context does and keeps where each text and picture went, texts measured
// in their font.
class MeasuringContext : public testsupport::TextMeasuringGraphics {
 public:
  using Plumo::Graphics::DrawImage;
  using Plumo::Graphics::DrawImageTransform;

  void OnText(const std::wstring& text, std::int32_t left, std::int32_t top, std::int32_t width,
              Plumo::PlumoFont& font) override {
    drawn.push_back({text, Rect(left, top, width, font.GetHeight())});
  }
  void DrawImage(Plumo::PlumoImage* image, std::int32_t x, std::int32_t y) override {
    Plumo::Graphics::DrawImage(image, x, y);
    if (image != nullptr) drawn.push_back({L"", Rect(x, y, image->GetWidth(), image->GetHeight())});
  }
  // The cel's centre goes through the transform to the point (scaled, not turned).
  void DrawImageTransform(Plumo::PlumoImage* image, Plumo::Transform& transform, const Rect& src,
                          float x, float y) override {
    Plumo::Graphics::DrawImageTransform(image, transform, src, x, y);
    if (image == nullptr) return;
    const auto& m = transform.GetMatrix().m;
    const int w = static_cast<int>(static_cast<float>(src.width) * m[0][0]);
    const int h = static_cast<int>(static_cast<float>(src.height) * m[1][1]);
    const int cx = static_cast<int>(x + m[0][2]);
    const int cy = static_cast<int>(y + m[1][2]);
    drawn.push_back({L"", Rect(cx - w / 2, cy - h / 2, w, h)});
  }

  std::vector<Drawn> drawn;
};

class TaskBoardReviewTest : public PlaythroughTest {
 protected:
  // The board of the running level: every open task one line reading counter/target, every
  // piece inside the board, no piece over another.
  static void CheckBoard(TGame& level, const std::string& when) {
    SCOPED_TRACE(when);
    const Plumo::TXML_params& p = *Plumo::TInstances::Instance().Params;
    const Rect board(p.taskUI_x + p.taskUIPic.x, p.taskUI_y + p.taskUIPic.y, p.taskUIPic.w,
                     p.taskUIPic.h);
    MeasuringContext g;
    level.taskList->DrawBoard(g);
    std::vector<std::wstring> lines;
    for (const auto& task : level.taskList->tasks) {
      if (!task->done)
        lines.push_back(std::to_wstring(task->counter) + L"/" + std::to_wstring(task->target));
    }
    std::vector<std::wstring> texts;
    for (const Drawn& d : g.drawn)
      if (!d.text.empty()) texts.push_back(d.text);
    EXPECT_EQ(texts, lines);
    for (std::size_t a = 0; a < g.drawn.size(); ++a) {
      EXPECT_TRUE(Inside(g.drawn[a].at, board)) << Describe(g.drawn[a]) << " leaves the board";
      for (std::size_t b = a + 1; b < g.drawn.size(); ++b)
        EXPECT_FALSE(Overlap(g.drawn[a].at, g.drawn[b].at))
            << Describe(g.drawn[a]) << " covers " << Describe(g.drawn[b]);
    }
  }

  // A running level of the mode, its board checked and pictured with its tasks nearly done (the
  // widest counts), then with the first task done.
  void Review(Plumo::GameMode mode, const std::string& name) {
    TGame* level = StartLevel(mode);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->taskList, nullptr);
    auto& tasks = level->taskList->tasks;
    ASSERT_GE(tasks.size(), 2u);
    for (const auto& task : tasks) task->counter = task->target - 1;
    CheckBoard(*level, name + " nearly done");
    h->step(20);
    SaveReview(name + "_tasks");
    tasks[0]->counter = tasks[0]->target;
    tasks[0]->done = true;
    CheckBoard(*level, name + " with the first task done");
    h->step(20);
    SaveReview(name + "_tasks_first_done");
  }
};

TEST_F(TaskBoardReviewTest, SurvivalShowsEachTaskOnOneLineOfItsOwn) {
  Review(Plumo::GameMode::Survival, "survival");
}

TEST_F(TaskBoardReviewTest, RelaxShowsEachTaskOnOneLineOfItsOwn) {
  Review(Plumo::GameMode::Relax, "relax");
}

}  // namespace
}  // namespace playthrough
