// The device base's drawing: signs, progress forms, glow, bonus pulse, cels and hand objects.
#include <algorithm>
#include <string>

#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/util/Color.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/data/Levels_Manager.h"
#include "game/shell/ResourceIds.h"
#include "game/tutorial/tutorial.h"

namespace Plumo {

namespace {

const Color kRed(255, 0, 0, 255);
// The tutorial step whose broken sign starts the repair lesson, at its level.
constexpr const char* kRepairLessonStep = "GameSecondTutorialComplete";
constexpr std::int32_t kRepairLessonLevel = 4;
// The price plate of the buy sign, relative to the sign.
const Rect kPricePlate(8, 14, 28, 16);
// The queue number, relative to the marker.
constexpr std::int32_t kQueueNumberOffset = 30;
// How far the indicator sits above barY.
constexpr std::int32_t kIndicatorRise = 50;

PlumoImage* Pick(bool hovered, const SharedItemRef<PlumoImage>& over,
                 const SharedItemRef<PlumoImage>& normal) {
  return hovered ? over.Get() : normal.Get();
}

// Cel n of the picture's grid: row n / columns, column n % columns.
Rect CelRect(PlumoImage* picture, std::int32_t cel) {
  // Divides by the column count, so both callers ask HasCel first. With 8 columns, cel 10 is
  // column 2 of row 1.
  const std::int32_t columns = picture->GetNumCols();
  return picture->GetCelRect(cel % columns, cel / columns);
}

// Widening char by char is enough here, since to_string yields just digits and a minus sign.
std::wstring Number(std::int32_t n) {
  const std::string text = std::to_string(n);
  return std::wstring(text.begin(), text.end());
}

}  // namespace

// More than drawing happens here: the call also ends the wait pulse and may move the tutorial on,
// so it matters when and how often it runs. The queue marker comes last and depends on the same
// early returns, so a queued device with no reason for a sign shows no number.
void TDevice::DrawSigns(Graphics& g, std::int32_t sx, std::int32_t sy) {
  if (!showSigns) return;
  const bool early = IsEarly();
  const bool broken = !early && IsBroken();
  if (!broken && !clientWorking && !forSale) return;
  // Staff at work on a broken device are repairing it, so the signs stay away and DrawBar shows
  // the progress instead.
  if (broken && staff != nullptr && working) return;
  // Stops the red pulse until WorkStep finds the client waiting again on a later tick.
  SetWaitPulse(false);
  if (broken) {
    gameSystem::tutorial& lesson = gameSystem::tutorial::Instance();
    // The step name is part of the test because this runs on every draw: once NextStep has moved
    // the lesson on, the block is passed over. The level becomes the tutorial's listener here, a
    // link that TGame's destructor clears.
    if (lesson.IsActive() && lesson.GetCurrentStepName() == kRepairLessonStep &&
        Levels_Manager::Instance().GetCurrentLevel() == kRepairLessonLevel) {
      lesson.NextStep();
      lesson.listener = game;
      if (game != nullptr) game->SetTimerRunning(false);
      lesson.SendMessage("Showing");
    }
    g.DrawImage(Pick(hovered, brokenSignHover, brokenSign), sx, sy);
  }
  if (clientWorking && staff == nullptr) {
    g.DrawImage(Pick(hovered, wantStaffSignHover, wantStaffSign), sx, sy);
  }
  // A purchase takes the price sign away even if forSale stays set.
  if (forSale && !bought) DrawBuySign(g, sx, sy);
  DrawQueueMarker(g);
}

void TDevice::DrawBuySign(Graphics& g, std::int32_t sx, std::int32_t sy) {
  const std::int32_t money = game ? game->money : 0;
  // Money equal to the price is enough. Without a level the money counts as 0.
  const bool poor = money < price;
  g.DrawImage(
      poor ? Pick(hovered, buySignGrayHover, buySignGray) : Pick(hovered, buySignHover, buySign),
      sx, sy);
  const Color oldColor = g.GetColor();
  // The font object is shared, so its colour is saved here and put back below; otherwise other
  // text in this font would turn red as well.
  PlumoFont* font = FONT_SILVER;
  const Color oldFontColor = font ? font->mColor : Color::White;
  const bool oldTint = g.GetColorizeImages();
  // Tinting is switched on only after the sign is drawn, so that red reaches the price and not the
  // sign's picture.
  if (poor) {
    g.SetColorizeImages(true);
    if (font) font->mColor = kRed;
  }
  g.SetFont(font);
  g.SetColor(poor ? kRed : Color::White);
  g.WriteWordWrapped(Number(price), sx + kPricePlate.x, sy + kPricePlate.y, kPricePlate.width, -1,
                     JUSTIFY_CENTER, true);
  g.SetColor(oldColor);
  if (poor) {
    if (font) font->mColor = oldFontColor;
    g.SetColorizeImages(oldTint);
  }
}

void TDevice::DrawQueueMarker(Graphics& g) {
  DeviceSystem* registry = Registry();
  if (registry == nullptr) return;
  // Places count from 0 and a negative one means not queued; the first in the queue shows 1. The
  // marker follows hoverRect, not the sign's position.
  const std::int32_t place = registry->FindInStaffQueue(this);
  if (place < 0) return;
  g.DrawImage(registry->tickImage.Get(), hoverRect.x, hoverRect.y);
  g.SetFont(FONT_ARIAL_NUMS);
  g.SetColor(Color::White);
  g.WriteString(Number(place + 1), hoverRect.x + kQueueNumberOffset,
                hoverRect.y + kQueueNumberOffset);
}

// Needs a workLength above 0, which DrawProgress checks before it calls any form. A progress of 30
// out of 120 fills 15 of a 60 wide bar. The upper bound is raised to at least 0 because
// progressLastCel may be -1, and clamp needs its bounds in order.
std::int32_t TDevice::Fill(std::int32_t full) const {
  const float share = static_cast<float>(progress) / static_cast<float>(workLength);
  return std::clamp(TruncFloat(share * static_cast<float>(full)), 0, std::max(full, 0));
}

void TDevice::DrawProgress(Graphics& g, std::int32_t form, std::int32_t, float scale) {
  if (progress == 0 || workLength <= 0) return;
  // The push and pop enclose all forms, so the red additive state that DrawBar may set does not
  // leak into later drawing, even when a form returns early.
  g.PushState();
  switch (form) {
    case kProgressBar:
      DrawBar(g);
      break;
    case kProgressIndicator:
      DrawIndicator(g, scale);
      break;
    case kProgressButton:
      DrawButtonScale(g);
      break;
    default:
      break;
  }
  g.PopState();
}

void TDevice::DrawBar(Graphics& g) {
  // The bar normally belongs to a client. These types show it without one, and so does a device
  // under repair.
  const bool showsItsOwn =
      typeId == kTypeFan || typeId == kTypeFreeze || typeId == kTypeJuice || typeId == kTypeTowel;
  const bool repairing = IsBroken() && staff != nullptr && working;
  if (client == nullptr && !showsItsOwn && !repairing) return;
  const std::int32_t fill = Fill(barWidth);
  const std::int32_t bx = TruncFloat(barX);
  const std::int32_t by = TruncFloat(barY);
  if (waitPulse) {
    g.SetColorizeImages(true);
    g.SetDrawMode(DRAWMODE_ADDITIVE);
    g.SetColor(Color(pulseRed, 0, 0, 255));
  }
  g.DrawImage(scaleBackImage.Get(), bx, by);
  // The source is cut to the filled width instead of being squeezed, so the picture is uncovered
  // from left to right. The same inset serves source and target, which keeps the scale in register
  // with its background.
  g.DrawImage(scaleImage.Get(), bx + barInsetX, by + barInsetY,
              Rect(barInsetX, barInsetY, fill, barHeight));
}

void TDevice::DrawIndicator(Graphics& g, float scale) {
  PlumoImage* picture = progressImage.Get();
  // Progress picks the cel: with a last cel of 63, half the work gives 31.
  const std::int32_t cel = std::clamp(Fill(progressLastCel), 0, std::max(progressLastCel, 0));
  if (progressLastCel < 0 || !HasCel(picture, cel)) return;
  const Rect src = CelRect(picture, cel);
  Transform transform;
  transform.Scale(scale, scale);
  const float left = static_cast<float>(TruncFloat(barX));
  const float top = static_cast<float>(TruncFloat(barY) - kIndicatorRise);
  // The transform draws around a centre point, so half the scaled size is added to keep the top
  // left corner fixed at any scale. A cel 40 wide at scale 0.5 is centred 10 to the right of left.
  g.DrawImageTransform(picture, transform, src, left + static_cast<float>(src.width) * scale / 2,
                       top + static_cast<float>(src.height) * scale / 2);
}

// Fills from the bottom up: with a barHeight of 40 and a fill of 10, the top 30 rows are skipped
// in both source and target. It is placed from the device's own position, not from barX and barY.
void TDevice::DrawButtonScale(Graphics& g) {
  const std::int32_t fill = Fill(barHeight);
  g.DrawImage(buttonScaleImage.Get(), TruncFloat(x) + barInsetX,
              TruncFloat(y) + barInsetY + barHeight - fill,
              Rect(barInsetX, barInsetY + barHeight - fill, barWidth, fill));
}

void TDevice::DrawBlink(Graphics& g, PlumoImage* picture) {
  if (!blinking) return;
  g.SetColorizeImages(true);
  g.SetDrawMode(DRAWMODE_ADDITIVE);
  g.SetColor(Color(255, 255, 255, blinkAlpha));
  // Additive passes add up, so three of them give a stronger glow than one at the same alpha.
  for (int pass = 0; pass < 3; ++pass) {
    g.DrawImage(picture, TruncFloat(x) + workOffsetX, TruncFloat(y) + workOffsetY);
  }
  // Draw mode and tinting go to fixed values, not to what the caller had, and the glow's colour
  // stays set; later drawing must choose its own.
  g.SetDrawMode(DRAWMODE_NORMAL);
  g.SetColorizeImages(false);
}

void TDevice::DrawBonusPulse(Graphics& g) {
  g.SetColorizeImages(true);
  g.SetColor(Color(255, 255, 255, pulseAlpha));
  PlumoImage* back = scaleBackImage.Get();
  if (pulseOn && back != nullptr) {
    Transform transform;
    transform.Scale(pulseScale, pulseScale);
    // The centre is taken from the unscaled size, so the picture grows evenly outwards from the
    // bar's place while PulseStep fades it.
    g.DrawImageTransform(back, transform, barX + static_cast<float>(back->GetWidth() / 2),
                         barY + static_cast<float>(back->GetHeight() / 2));
  }
  g.SetColorizeImages(false);
}

void TDevice::DrawCel(Graphics& g, PlumoImage* picture, std::int32_t px, std::int32_t py,
                      std::int32_t cel, float, float) {
  if (!HasCel(picture, cel)) return;
  const Rect src = CelRect(picture, cel);
  Transform transform;
  g.DrawImageTransform(picture, transform, src,
                       static_cast<float>(px) + static_cast<float>(src.width) / 2,
                       static_cast<float>(py) + static_cast<float>(src.height) / 2);
}

void TDevice::DrawHandObjects(Graphics& g, std::int32_t id, std::int32_t dx, std::int32_t dy,
                              std::int32_t, std::int32_t) {
  // The alpha of the colour already set on g is the opacity for the item, so the caller sets it
  // beforehand.
  const std::int32_t a = g.GetColor().GetAlpha();
  g.SetColor(Color(255, 255, 255, a));
  HandObject* item = game ? game->FindHandObjectById(id) : nullptr;
  if (item == nullptr) return;
  // The item is moved before the checks below, so it follows the device even when it isn't drawn.
  item->SetPosition(static_cast<float>(TruncFloat(x + static_cast<float>(dx))),
                    static_cast<float>(TruncFloat(y + static_cast<float>(dy))));
  if (!item->IsInUseState() || game->IsHandObjectAway(id)) return;
  PlumoImage* picture = item->images.empty() ? nullptr : item->images.front().Get();
  const std::int32_t w = picture ? picture->GetWidth() : 0;
  const std::int32_t h = picture ? picture->GetHeight() : 0;
  const std::int32_t hx = TruncFloat(item->x);
  const std::int32_t hy = TruncFloat(item->y);
  // The shadow is drawn only at full opacity; a fading item goes without one.
  if (a == 255) {
    g.SetColor(Color::White);
    g.DrawImage(item->shadowImage.Get(), hx, hy, w, h);
    g.SetColor(Color::White);
  }
  // A hovered id of -1 stands for whichever item lies here. The glow is drawn before the item and
  // in plain white, so the caller's alpha has to be set again for the picture.
  if (handObjectHovered && (hoveredHandObjectId == item->instanceId || hoveredHandObjectId == -1)) {
    g.SetColor(Color::White);
    g.DrawImage(item->glowImage.Get(), hx, hy, w, h);
    g.SetColor(Color(255, 255, 255, a));
  }
  g.DrawImage(picture, hx, hy, w, h);
}

}  // namespace Plumo
