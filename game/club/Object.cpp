/*
 * Keeps the position, rectangle and picture list that club objects are built on. A float position
 * becomes whole pixels through TruncFloat, and DrawFrame tests the list index and then the cel
 * through HasCel before it draws. The constructor takes the level and settings pointers from
 * TInstances at that moment, so an object built before they are set keeps the earlier values.
 */
#include "game/club/Object.h"

#include <cmath>
#include <limits>

#include "framework/graphics/Graphics.h"
#include "framework/util/Color.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {

const Color kHighlight(255, 255, 255, 170);

}  // namespace

std::int32_t TruncFloat(float value) {
  if (std::isnan(value)) return 0;
  // The literal rounds to 2147483648 as a float, so this test catches the first value the cast
  // could not represent.
  if (value >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

bool HasCel(PlumoImage* image, std::int32_t cel) {
  if (image == nullptr) return false;
  const std::int32_t columns = image->GetNumCols();
  const std::int32_t rows = image->GetNumRows();
  if (columns < 1 || rows < 1) return false;
  // The product is taken in 64 bits so a huge grid cannot overflow; a 5 x 2 grid accepts cels 0 to
  // 9.
  return cel >= 0 && static_cast<std::int64_t>(cel) < static_cast<std::int64_t>(columns) * rows;
}

Object::Object() : game(TInstances::Instance().Game), params(TInstances::Instance().Params) {}

Object::~Object() = default;

void Object::Draw(Graphics&) {}

Rect Object::GetRect() {
  return Rect(TruncFloat(x) + offsetX, TruncFloat(y) + offsetY, width, height);
}

void Object::FootToTopLeft(float& outX, float& outY) const {
  // The half width is a whole-number division: x 100, width 25 and offsetX 5 give 100 - (12 + 5) =
  // 83.
  outX = x - static_cast<float>(width / 2 + offsetX);
  outY = y - static_cast<float>(height + offsetY);
}

void Object::GetFootPoint(float& outX, float& outY) const {
  outX = x + static_cast<float>(width / 2 + offsetX);
  outY = y + static_cast<float>(offsetY + height + depthBias);
}

void Object::SetScale(float s) {
  scale = s;
  offsetX = TruncFloat(static_cast<float>(offsetX) * s);
  offsetY = TruncFloat(static_cast<float>(offsetY) * s);
  width = TruncFloat(static_cast<float>(width) * s);
  height = TruncFloat(static_cast<float>(height) * s);
}

void Object::DrawFrame(Graphics& g, std::int32_t index, std::int32_t cel) {
  if (index < 0 || static_cast<std::size_t>(index) >= images.size()) return;
  PlumoImage* image = images[static_cast<std::size_t>(index)].Get();
  if (!HasCel(image, cel)) return;
  float px = x;
  float py = y;
  if (footAnchored) FootToTopLeft(px, py);
  const std::int32_t drawX = TruncFloat(px);
  const std::int32_t drawY = TruncFloat(py);
  g.DrawImageCel(image, drawX, drawY, cel);
  if (!highlighted) return;
  // The same cel is laid over itself in the highlight colour; mode and colorizing are put back
  // because later drawing uses the same Graphics.
  g.SetColorizeImages(true);
  g.SetDrawMode(DRAWMODE_ADDITIVE);
  g.SetColor(kHighlight);
  g.DrawImageCel(image, drawX, drawY, cel);
  g.SetDrawMode(DRAWMODE_NORMAL);
  g.SetColorizeImages(false);
}

}  // namespace Plumo
