/*
 * Draws the smile bar and works out its figures. BarShare turns the smile count into a share of
 * the bar's width and SmileStars into a number of lit stars; DrawSmileBar draws both inside one
 * PushState and PopState pair, with WriteCentred placing the count in between.
 */
#include "game/club/HudBars.h"

#include <algorithm>

#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"
#include "framework/util/Color.h"
#include "game/shell/ResourceIds.h"

namespace Plumo {

namespace {

const Color kSmileFill(255, 196, 64, 255);
constexpr std::int32_t kStarSize = 14;
constexpr std::int32_t kStarGap = 3;
constexpr std::int32_t kUnlitAlpha = 70;

}  // namespace

float BarShare(std::int32_t value, std::int32_t full) {
  // A limit of 0 gives an empty bar, not a division by zero. 30 of 40 gives 0.75, and 50 of 40 is
  // held at 1.
  if (full <= 0 || value <= 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(value) / static_cast<float>(full));
}

std::int32_t SmileStars(std::int32_t smiles, const std::vector<std::int32_t>& thresholds) {
  std::int32_t stars = 0;
  std::int64_t needed = 0;
  for (const std::int32_t step : thresholds) {
    needed += step;
    // The steps add up: for 3, 4, 5 and 8 smiles the sums are 3, 7 and 12, so two stars light. A
    // step of 0 or less ends the count.
    if (stars >= kSmileStars || step <= 0 || smiles < needed) break;
    ++stars;
  }
  return stars;
}

void WriteCentred(Graphics& g, const std::wstring& text, std::int32_t x, std::int32_t y) {
  PlumoFont* font = g.GetFont();
  const std::int32_t height = font != nullptr ? font->GetHeight() : 0;
  g.WriteString(text, x, y - height / 2, -1, JUSTIFY_CENTER);
}

void DrawSmileBar(Graphics& g, const TXML_params& p, std::int32_t smiles, std::int32_t cap,
                  PlumoImage* star) {
  const TXML_params::Rect& bar = p.attractScalePic;
  g.PushState();
  const std::int32_t filled =
      static_cast<std::int32_t>(static_cast<float>(bar.w) * BarShare(smiles, cap));
  if (filled > 0) {
    g.SetColor(kSmileFill);
    g.FillRect(bar.x, bar.y, filled, bar.h);
  }
  g.SetFont(FONT_MAIN);
  g.SetColor(Color::White);
  WriteCentred(g, std::to_wstring(std::max(smiles, 0)) + L"/" + std::to_wstring(std::max(cap, 0)),
               p.smilesNum.x, p.smilesNum.y);
  if (star != nullptr) {
    const std::int32_t lit = SmileStars(smiles, p.smileThresholds);
    // Five stars of 14 and four gaps of 3 make 82 pixels; under a bar 200 wide the row starts 59
    // pixels in.
    const std::int32_t row = kSmileStars * kStarSize + (kSmileStars - 1) * kStarGap;
    const std::int32_t left = bar.x + (bar.w - row) / 2;
    const std::int32_t top = bar.y + bar.h + kStarGap;
    // Images take on the current colour only while this is on, and the faint stars depend on it.
    g.SetColorizeImages(true);
    for (std::int32_t i = 0; i < kSmileStars; ++i) {
      g.SetColor(Color(255, 255, 255, i < lit ? 255 : kUnlitAlpha));
      g.DrawImage(star, left + i * (kStarSize + kStarGap), top, kStarSize, kStarSize);
    }
    g.SetColorizeImages(false);
  }
  g.PopState();
}

}  // namespace Plumo
