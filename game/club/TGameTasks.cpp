// The task list as the task dialog ('T') and the result screen ('S') draw it: icon, check mark,
// counter and target, and the caption wrapped into its box.
#include <string>

#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/util/Color.h"
#include "game/club/ClubDrawing.h"
#include "game/club/ClubPictures.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/Levels_Manager.h"
#include "game/data/TXML_params.h"
#include "game/shell/ResourceIds.h"

namespace {

constexpr const char* kCheckPicture = "data/tasks/task_check";
constexpr float kResultScale = 0.62f;
constexpr std::int32_t kDoneAlpha = 130;
constexpr std::int32_t kResultTargetLift = 4;
constexpr std::int32_t kCaptionIndent = 10;

}  // namespace

// Draws one row per task. The mode picks a set of coordinate lists, and the row number is the
// index into all of them. Where the layout gives no place for a part, that part is left out and
// the rest of the row is still drawn. Any mode other than 'T' is drawn as the result screen.
void TGame::DrawTaskList(Plumo::Graphics& g, std::int32_t x0, std::int32_t y0, char mode) {
  if (taskList == nullptr || params == nullptr) return;
  using Point = Plumo::TXML_params::Point;
  using Box = Plumo::TXML_params::Rect;
  const Plumo::TXML_params& p = *params;
  const bool dialog = mode == 'T';
  const bool classic = Plumo::Levels_Manager::Instance().IsClassic();
  Plumo::LayoutChecker& layout = taskList->layout;
  const std::vector<Point>& icons = dialog ? p.taskDialogTask : p.statisticTasks;
  const std::vector<Point>& targets = dialog ? p.taskDialogNum : p.statisticTasksNum;
  const std::vector<Box>& boxes = dialog ? p.taskDialogText : p.statisticTasksText;
  const char* iconName = dialog ? "TaskDialog task" : "StatisticTasks";
  const char* targetName = dialog ? "TaskDialog num_c" : "StatisticTasks num";
  const char* boxName = dialog ? "TaskDialog text" : "StatisticTasks text";

  g.SetFont(dialog ? FONT_MAIN : FONT_GOLD_NUM);
  const Plumo::SharedItemRef<Plumo::PlumoImage> check = Plumo::LoadClubPicture(kCheckPicture);
  for (std::size_t i = 0; i < taskList->tasks.size(); ++i) {
    const Plumo::TaskRecord& task = *taskList->tasks[i];
    // The caller's alpha is read at the start of a row and put back at its end, so a fade set
    // outside applies to each row and not just to the first.
    const std::int32_t a = g.GetColor().GetAlpha();
    g.SetColor(Plumo::WhiteAt(a));
    // A training task shows the picture of its device in place of a general icon.
    Plumo::PlumoImage* icon =
        task.kind == Plumo::TASK_TRAIN ? task.deviceIcon.Get() : task.icon.Get();
    if (const Point* at = layout.At(icons, i, iconName); at != nullptr && icon != nullptr) {
      if (dialog) {
        g.DrawImage(icon, x0 + at->x, y0 + at->y);
      } else {
        // The result screen has smaller rows, so the same icon is drawn at 0.62 of its size: one
        // 100 wide takes up 62.
        Plumo::Transform shrink;
        shrink.Scale(kResultScale, kResultScale);
        g.DrawImageTransform(icon, shrink, static_cast<float>(x0 + at->x),
                             static_cast<float>(y0 + at->y));
      }
    }
    if (dialog && task.done) {
      const Point* mark = layout.At(p.taskDialogCheck, i, "TaskDialog check");
      if (mark != nullptr && check.Get() != nullptr)
        g.DrawImage(check.Get(), x0 + mark->x, y0 + mark->y);
    }
    // A finished task's number is drawn at a fixed alpha of 130, whatever the caller's fade; its
    // icon and caption keep the caller's alpha.
    g.SetColor(Plumo::WhiteAt(task.done ? kDoneAlpha : a));
    const Point* target = layout.At(targets, i, targetName);
    // Progress is written only in the dialog of a classic level, and only while the task is open.
    if (dialog && !task.done && classic) {
      const Point* counter = layout.At(p.taskDialogCurrNum, i, "TaskDialog curr_num_c");
      if (counter != nullptr && target != nullptr) {
        g.WriteString(std::to_wstring(task.counter), x0 + counter->x, y0 + counter->y, -1,
                      Plumo::JUSTIFY_CENTER);
        // The slash goes halfway between the two numbers: with the counter at x 100 and the target
        // at 140 it is centred on 120.
        g.WriteString(L" / ", x0 + (counter->x + target->x) / 2, y0 + (counter->y + target->y) / 2,
                      -1, Plumo::JUSTIFY_CENTER);
      }
    }
    // In the dialog a finished task has its check mark instead of the target. The result screen
    // writes the target in either case, 4 pixels higher than the layout says.
    if (target != nullptr && (!dialog || !task.done)) {
      g.SetFont(dialog ? FONT_MAIN : FONT_BIG_GOLD);
      g.WriteString(std::to_wstring(task.target), x0 + target->x,
                    y0 + target->y - (dialog ? 0 : kResultTargetLift), -1, Plumo::JUSTIFY_CENTER);
    } else if (!dialog) {
      g.SetFont(FONT_BIG_GOLD);
    }
    if (const Box* box = layout.At(boxes, i, boxName)) {
      // Measured in the font that writes it, so that every caption is centred in its row. On the
      // result screen a caption's lines stand a whole font height apart, so that the outlined
      // letters of one line keep clear of the next.
      g.SetFont(FONT_MAIN);
      const std::int32_t spacing = dialog || FONT_MAIN == nullptr ? -1 : FONT_MAIN->GetHeight();
      // The height has to be measured with the width and spacing used for writing, or the centring
      // is off. A caption 40 high in a box of 60 starts 10 below the top of the box; one taller
      // than its box starts above it.
      const std::int32_t h =
          g.GetWordWrappedHeight(task.caption, box->w, spacing, Plumo::JUSTIFY_LEFT);
      g.SetColor(Plumo::WhiteAt(a));
      g.WriteWordWrapped(task.caption, x0 + box->x + kCaptionIndent, y0 + box->y + (box->h - h) / 2,
                         box->w, spacing, Plumo::JUSTIFY_CENTER);
    }
    g.SetColor(Plumo::WhiteAt(a));
  }
}
