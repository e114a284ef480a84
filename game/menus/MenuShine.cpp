/*
 * Animates and draws a sparkle. Step advances the alpha, angle and counter, Draw reads the alpha
 * and angle, and both pass the fields to free functions, so other records can share the same
 * pulse.
 */
#include "game/menus/MenuShine.h"

#include <cmath>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "game/club/ClubPictures.h"

namespace Plumo {

MenuShine::MenuShine(const std::string& picture, std::int32_t x, std::int32_t y,
                     std::int32_t waitLength)
    : image(LoadClubPicture(picture)), x(x), y(y), waitLength(waitLength) {}

void StepSparkle(float& alpha, float& step, float& angle, std::int32_t& counter,
                 std::int32_t wait) {
  ++counter;
  // The counter is not reset while pulsing, so it stays at or past wait until the pulse ends; with
  // a wait of 400, tick 400 is the first to move.
  if (counter < wait) return;
  alpha += step;
  angle += 1.0f;
  // With a step of 0.9 the alpha overshoots to about 255.6 before turning, which is why
  // DrawSparkle caps it at 255.
  if (alpha >= 255.0f) step = -step;
  if (alpha <= 0.0f && step < 0.0f) {
    alpha = 0.0f;
    counter = 0;
    angle = 0.0f;
    step = std::fabs(step);
  }
}

void DrawSparkle(Graphics& g, PlumoImage* picture, float alpha, float angle, std::int32_t pivotX,
                 std::int32_t pivotY, float x, float y) {
  if (picture == nullptr) return;
  const Color before = g.GetColor();
  const bool colourised = g.GetColorizeImages();
  g.SetColorizeImages(true);
  const std::int32_t drawn = static_cast<std::int32_t>(alpha);
  g.SetColor(Color(255, 255, 255, drawn > 255 ? 255 : drawn));
  Transform transform;
  // The two shifts add up to half the picture's size, so the pivot cancels out at angle 0: an 80
  // by 60 picture with pivot (31, 21) moves by (9, 9), turns, then moves by (31, 21), in all (40,
  // 30).
  transform.Translate(static_cast<float>(picture->GetWidth()) / 2.0f - static_cast<float>(pivotX),
                      static_cast<float>(picture->GetHeight()) / 2.0f - static_cast<float>(pivotY));
  transform.RotateDeg(angle);
  transform.Translate(static_cast<float>(pivotX), static_cast<float>(pivotY));
  g.DrawImageTransform(picture, transform, x, y);
  g.SetColor(before);
  g.SetColorizeImages(colourised);
}

void MenuShine::Step() { StepSparkle(alpha, step, angle, waitCounter, waitLength); }

void MenuShine::Draw(Graphics& g, std::int32_t dy) const {
  DrawSparkle(g, image.Get(), alpha, angle, pivotX, pivotY, static_cast<float>(x),
              static_cast<float>(y + dy));
}

}  // namespace Plumo
