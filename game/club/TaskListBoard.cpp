// The tasks on the HUD task board, each on a row of its own in every mode: the icon at half size
// with its reminder glow, the counter and target on one line beside it, the tick of a done task.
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
constexpr float kIconShift = 11.0f;
constexpr float kIconDrop = 12.0f;
constexpr std::int32_t kGlowShiftX = -5;
constexpr std::int32_t kGlowDrop = 2;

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
    const TXML_params::Point* at = layout.At(p->taskUICoords, i, "TaskUI_coords");
    if (at == nullptr) continue;
    const float px = static_cast<float>(bx + at->x);
    const float py = static_cast<float>(by + at->y);
    g.SetColor(WhiteAt());
    if (classic && !task.done && task.reminderIdle >= task.reminderPeriod) {
      g.SetColor(WhiteAt(task.reminderAlpha));
      DrawHalfCel(g, glowPicture.Get(), px, py, kGlowShiftX, kGlowDrop);
      g.SetColor(WhiteAt());
    }
    DrawHalfCel(g, task.icon.Get(), px, py, kIconShift, kIconDrop);

    g.SetFont(FONT_MAIN);
    if (!task.done) {
      const TXML_params::Point* row = layout.At(p->taskUITextCoords, i, "TaskUI_coords text");
      if (row != nullptr) {
        g.WriteString(std::to_wstring(task.counter) + L"/" + std::to_wstring(task.target),
                      bx + row->x, by + row->y, -1, JUSTIFY_CENTER);
      }
      continue;
    }
    const TXML_params::Point* check = layout.At(p->taskUICheckCoords, i, "TaskUI_coords check");
    if (check != nullptr && tickPicture.Get() != nullptr)
      g.DrawImage(tickPicture.Get(), bx + check->x, by + check->y);
  }
}

}  // namespace Plumo
