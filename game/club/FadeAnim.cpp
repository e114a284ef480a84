/*
 * Fades a tinted rectangle over the screen in and out. Update moves the stored alpha by one step
 * on every fifth update count, up to maxAlpha while opening and down to 0 while closing, where the
 * state becomes closed; Draw only reads that alpha.
 */
#include "game/club/FadeAnim.h"

#include <algorithm>

#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"

namespace Plumo {

namespace {

constexpr std::int32_t kUpdatesPerStep = 5;
constexpr std::int32_t kMargin = 100;
constexpr std::int32_t kScreenWidthWithoutApp = 1024;
constexpr std::int32_t kScreenHeightWithoutApp = 768;

}  // namespace

FadeAnim::FadeAnim(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t a,
                   std::int32_t fadeStep, std::int32_t maximum)
    : color(red, green, blue, a), step(fadeStep), maxAlpha(maximum) {}

std::int32_t FadeAnim::UpdateCount() {
  WidgetManager* manager = gApp ? gApp->GetWidgetManager() : nullptr;
  return manager ? manager->mUpdateCount : 0;
}

void FadeAnim::Update() {
  // Without an application the count is 0, and 0 % 5 is 0, so each call then acts.
  if (UpdateCount() % kUpdatesPerStep != 0) return;
  switch (state) {
    case kOpening:
      alpha = std::min(alpha + step, maxAlpha);
      break;
    case kClosing:
      alpha -= step;
      if (alpha <= 0) {
        alpha = 0;
        state = kClosed;
      }
      break;
    default:
      break;
  }
}

void FadeAnim::Draw(Graphics& g) {
  const std::int32_t width = gApp ? gApp->GetWidth() : kScreenWidthWithoutApp;
  const std::int32_t height = gApp ? gApp->GetHeight() : kScreenHeightWithoutApp;
  // The drawn alpha runs one step ahead of the stored one; stored 240 with step 20 gives 255, not
  // 260.
  g.SetColor(Color(color.GetRed(), color.GetGreen(), color.GetBlue(), std::min(alpha + step, 255)));
  g.FillRect(-kMargin, 0, width + 2 * kMargin, height);
}

}  // namespace Plumo
