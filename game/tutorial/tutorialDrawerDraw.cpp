// Drawing the step: its window with the text, the arrow, the right-button hint, the skip box
// and the step's own pictures.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/util/StringUtils.h"
#include "game/shell/ResourceIds.h"
#include "game/tutorial/tutorialDrawer.h"

namespace gameSystem {

namespace {

// The arrow picture turns about this point of it.
constexpr float kArrowPivotX = 28.0f;
constexpr float kArrowPivotY = 118.0f;
// Angles here are in radians; half a turn is written as twice this value.
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kThreeQuarterTurns = 4.712389f;
constexpr std::int32_t kHoveredSkipAlpha = 150;

// Gives an empty string when there is no application or no string table, so a step can still be
// drawn without its text.
std::wstring Text(const std::wstring& key) {
  Plumo::PlumoProperties* strings = Plumo::gApp ? Plumo::gApp->GetDefaultProperties() : nullptr;
  return strings != nullptr ? strings->GetString(key) : std::wstring();
}

// The clamp comes before the cast, so a fade that overshoots stays a valid alpha: 262 becomes 255
// and -7 becomes 0.
Plumo::Color White(float alpha) {
  return Plumo::Color(255, 255, 255, static_cast<std::int32_t>(std::clamp(alpha, 0.0f, 255.0f)));
}

// Indexes both windowPictures and textRects. An empty or unknown type falls back to 0, the small
// window, so the index stays inside the arrays.
std::size_t WindowIndex(const std::string& type) {
  if (type == "MEDIUM") return 1;
  if (type == "BIG") return 2;
  return 0;
}

}  // namespace

void tutorialDrawer::Draw(Plumo::Graphics* g) {
  if (g == nullptr) return;
  // Leaves before colorizing is switched on, so the graphics state is untouched for this step.
  if (step != nullptr && step->name == "STATISTIC_FIRST_TUTORIAL_MOVE_OUT") return;
  g->SetColorizeImages(true);
  g->SetColor(White(windowAlpha));
  if (mVisible && step != nullptr) {
    if (const tutorial::StepWindow* window = step->window.get()) DrawWindow(g, *window);
    if (step->haveImage) DrawStepPictures(g);
  }
  g->SetColorizeImages(false);
}

void tutorialDrawer::DrawWindow(Plumo::Graphics* g, const tutorial::StepWindow& window) {
  // Cut to whole pixels once, so the window, its text, the skip box and the mouse hint shift
  // together while the window glides.
  const std::int32_t x0 = static_cast<std::int32_t>(windowX);
  const std::int32_t y0 = static_cast<std::int32_t>(windowY);
  const std::size_t index = WindowIndex(window.windowType);
  g->DrawImage(windowPictures[index].Get(), x0, y0);
  // The step's uid picks the text: uid 12 looks up "Tutorial.Text_12". The longest int takes 11
  // characters, which with the 14 of the prefix fits the buffer.
  char key[32];
  std::snprintf(key, sizeof key, "Tutorial.Text_%d", step->uid);
  g->SetFont(FONT_TUTORIAL);
  // While closing, the text is gone at once, though the window picture still follows windowAlpha.
  g->SetColor(White(closing ? 0.0f : windowAlpha));
  const Plumo::Rect& r = textRects[index];
  g->WriteWordWrappedFit(Plumo::Rect(x0 + r.x, y0 + r.y, r.width, r.height),
                         Text(Plumo::StringToWString(key)), -1, 0, true);
  g->SetColor(White(windowAlpha));
  if (window.haveArrow && !closeInProgress) DrawArrow(g, window);
  if (step->haveRightClick)
    g->DrawImageCel(mousePicture.Get(), x0 + step->rightClickX, y0 + step->rightClickY,
                    mouseHintCell, 0);
  if (window.haveSkip && !closing) {
    // Truncated term by term just as in SkipBoxRect, so the drawn box and its clickable area
    // cannot drift a pixel apart.
    const std::int32_t skipX = static_cast<std::int32_t>(window.skipX) + x0;
    const std::int32_t skipY = static_cast<std::int32_t>(window.skipY) + y0;
    if (skipHovered) g->SetColor(White(kHoveredSkipAlpha));
    g->DrawImageCel(skipPicture.Get(), skipX, skipY, skipCell, 0);
    if (skipHovered) g->SetColor(White(windowAlpha));
    g->WriteString(Text(L"IDS_GAME_TUTOR_SKIP_TEXT"), skipX + 60, skipY + 7);
  }
}

void tutorialDrawer::DrawArrow(Plumo::Graphics* g, const tutorial::StepWindow& window) {
  Plumo::PlumoImage* arrow = arrowPicture.Get();
  if (arrow == nullptr) return;
  const float ax = window.arrowX + windowX;
  const float ay = window.arrowY + windowY;
  const float dx = window.arrowDestX - ax;
  // Turned round against the screen's downward y, so it is positive when the target lies above.
  // With the window's left edge at 200, the arrow at (300, 300) and the target at (400, 200), dx
  // and dy are both 100 and the angle is 0.785 + 4.712 = 5.498.
  const float dy = ay - window.arrowDestY;
  // An arrow from its target to itself points nowhere.
  if (dx == 0.0f && dy == 0.0f) return;
  // Straight up or down points the picture's own way or turned over, whichever side of the
  // window the target lies.
  const float angle =
      dx == 0.0f
          ? (dy > 0.0f ? 0.0f : 2.0f * kQuarterTurn)
          : std::atan(dy / dx) + (window.arrowDestX <= windowX ? kQuarterTurn : kThreeQuarterTurns);
  g->SetColor(White(arrowAlpha));
  const float w = static_cast<float>(arrow->GetWidth());
  const float h = static_cast<float>(arrow->GetHeight());
  Plumo::Transform turn;
  // Moves the pivot to the origin, turns, then moves it back, so the pivot lands on (ax, ay)
  // whatever the angle.
  turn.Translate(w * 0.5f - kArrowPivotX, h * 0.5f - kArrowPivotY);
  turn.RotateRad(angle);
  turn.Translate(kArrowPivotX, kArrowPivotY);
  g->DrawImageTransform(arrow, turn, ax - kArrowPivotX, ay - kArrowPivotY);
  g->SetColor(White(windowAlpha));
}

void tutorialDrawer::DrawStepPictures(Plumo::Graphics* g) {
  for (const tutorial::StepImage& image : step->images) {
    // The pictures wait until the window has finished appearing and go as soon as it starts to
    // close.
    if (image.dontDraw || showing || closing) continue;
    if (image.haveAdditive) g->SetColor(White(static_cast<float>(image.alpha)));
    g->DrawImage(image.picture.get(), image.x, image.y);
  }
}

}  // namespace gameSystem
