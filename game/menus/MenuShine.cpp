#include "game/menus/MenuShine.h"

#include <cmath>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "game/club/ClubPictures.h"

namespace Plumo {

MenuShine::MenuShine(const std::string& picture, std::int32_t x, std::int32_t y,
                     std::int32_t waitLength)
    : image(LoadClubPicture(picture)), x(x), y(y), waitLength(waitLength) {}

void MenuShine::Step() {
  ++waitCounter;
  if (waitCounter < waitLength) return;
  alpha += step;
  angle += 1.0f;
  if (alpha >= 255.0f) step = -step;
  if (alpha <= 0.0f && step < 0.0f) {
    alpha = 0.0f;
    waitCounter = 0;
    angle = 0.0f;
    step = std::fabs(step);
  }
}

void MenuShine::Draw(Graphics& g, std::int32_t dy) const {
  PlumoImage* picture = image.Get();
  if (picture == nullptr) return;
  const Color before = g.GetColor();
  const bool colourised = g.GetColorizeImages();
  g.SetColorizeImages(true);
  const std::int32_t drawn = static_cast<std::int32_t>(alpha);
  g.SetColor(Color(255, 255, 255, drawn > 255 ? 255 : drawn));
  Transform transform;
  transform.Translate(static_cast<float>(picture->GetWidth()) / 2.0f - static_cast<float>(pivotX),
                      static_cast<float>(picture->GetHeight()) / 2.0f - static_cast<float>(pivotY));
  transform.RotateDeg(angle);
  transform.Translate(static_cast<float>(pivotX), static_cast<float>(pivotY));
  g.DrawImageTransform(picture, transform, static_cast<float>(x), static_cast<float>(y + dy));
  g.SetColor(before);
  g.SetColorizeImages(colourised);
}

}  // namespace Plumo
