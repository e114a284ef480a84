// The tasks on the HUD task board: icon at half size with its reminder glow, the counter and
// target beside it (outside classic mode stacked in a block of three rows of the task's own),
// the tick of a done task.
#include <string>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/util/Color.h"
#include "framework/widgets/Rect.h"
#include "game/club/ClubDrawing.h"
#include "game/club/Object.h"
#include "game/club/TaskList.h"
#include "game/data/Levels_Manager.h"
#include "game/data/TXML_params.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {

constexpr float kHalf = 0.5f;
constexpr float kClassicShift = 11.0f;
constexpr float kColumnShift = 60.0f;
constexpr float kIconDrop = 12.0f;
constexpr std::int32_t kGlowShiftX = -5;
constexpr std::int32_t kGlowDrop = 2;
constexpr std::int32_t kColumnLeft = 30;
constexpr std::int32_t kDoneAlpha = 150;

// Cel 0 at half size, centred on (cx + cel width / 4, cy + cel height / 4) plus the shifts;
// nothing for an empty picture or a grid below 1 x 1.
void DrawHalfCel(Graphics& g, PlumoImage* image, float cx, float cy, float shiftX, float shiftY) {
  if (!HasCel(image, 0)) return;
  const std::int32_t cw = image->GetWidth() / image->GetNumCols();
  const std::int32_t ch = image->GetHeight() / image->GetNumRows();
  Transform half;
  half.Scale(kHalf, kHalf);
  g.DrawImageTransform(image, half, Rect(0, 0, cw, ch), cx + static_cast<float>(cw) / 4.0f + shiftX,
                       cy + static_cast<float>(ch) / 4.0f + shiftY);
}

}  // namespace

void TaskList::DrawBoard(Graphics& g) {
  const TXML_params* p = TInstances::Instance().Params;
  if (p == nullptr) return;
  const bool classic = Levels_Manager::Instance().IsClassic();
  const std::int32_t bx = p->taskUI_x;
  const std::int32_t by = p->taskUI_y;
  g.SetFont(FONT_ARIAL_12);
  g.SetColorizeImages(true);
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    const TaskRecord& task = *tasks[i];
    const BoardRows rows = BoardRowsOf(i, !classic);
    const TXML_params::Point* at = layout.At(p->taskUICoords, rows.icon, "TaskUI_coords");
    if (at == nullptr) continue;
    const float px = static_cast<float>(bx + at->x);
    const float py = static_cast<float>(by + at->y);
    g.SetColor(WhiteAt());
    if (classic && !task.done && task.reminderIdle >= task.reminderPeriod) {
      g.SetColor(WhiteAt(task.reminderAlpha));
      DrawHalfCel(g, glowPicture.Get(), px, py, kGlowShiftX, kGlowDrop);
      g.SetColor(WhiteAt());
    }
    DrawHalfCel(g, task.icon.Get(), px, py, classic ? kClassicShift : kColumnShift, kIconDrop);

    g.SetColor(WhiteAt(task.done ? kDoneAlpha : 255));
    g.SetFont(FONT_MAIN);
    const std::int32_t v = task.done ? task.target : task.counter;
    const auto text = [&](std::size_t row) {
      return layout.At(p->taskUITextCoords, row, "TaskUI_coords text");
    };
    if (classic) {
      const TXML_params::Point* row = text(rows.counter);
      if (!task.done && row != nullptr) {
        g.WriteString(std::to_wstring(v) + L"/" + std::to_wstring(task.target), bx + row->x,
                      by + row->y, -1, JUSTIFY_CENTER);
      }
    } else {
      const TXML_params::Point* counter = text(rows.counter);
      const TXML_params::Point* slash = text(rows.slash);
      const TXML_params::Point* target = text(rows.target);
      if (counter != nullptr && slash != nullptr && target != nullptr) {
        const std::int32_t column = bx + slash->x - kColumnLeft;
        g.WriteString(std::to_wstring(v), column, by + counter->y, -1, JUSTIFY_CENTER);
        g.WriteString(L"/", column, by + slash->y, -1, JUSTIFY_CENTER);
        g.WriteString(std::to_wstring(task.target), column, by + target->y, -1, JUSTIFY_CENTER);
      }
    }
    if (!task.done) continue;
    g.SetColor(WhiteAt());
    const TXML_params::Point* check =
        layout.At(p->taskUICheckCoords, rows.icon, "TaskUI_coords check");
    if (check != nullptr && tickPicture.Get() != nullptr)
      g.DrawImage(tickPicture.Get(), bx + check->x + (classic ? 0 : -kColumnLeft), by + check->y);
  }
}

}  // namespace Plumo
