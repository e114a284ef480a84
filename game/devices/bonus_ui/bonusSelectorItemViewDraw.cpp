// The list's tabs: picture, icon, title and description, then the check box or the passive text,
// dimmed while all three slots are taken.
#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "game/devices/bonus_ui/bonusSelector.h"
#include "game/devices/bonus_ui/bonusSelectorItemView.h"
#include "game/shell/ResourceIds.h"

namespace gameSystem {

namespace {

constexpr std::int32_t kWhite = 255;
// The check box under the pointer.
constexpr std::int32_t kHoverAlpha = 120;
constexpr std::int32_t kEmptyBoxCel = 0;
constexpr std::int32_t kTickedBoxCel = 1;

void WriteIn(Plumo::Graphics* g, Plumo::PlumoFont* font, const std::wstring& text,
             const Plumo::Rect& rect) {
  if (font == nullptr) return;
  g->SetFont(font);
  g->WriteWordWrappedFit(rect, text, -1, Plumo::JUSTIFY_CENTER, true);
}

// Gives both fonts a colour for its lifetime.
class FontTint {
 public:
  // The fonts are shared with other text, so the old colours are kept and put back when the scope
  // ends. A font that is null is passed over both here and in the destructor.
  explicit FontTint(const Plumo::Color& color) {
    for (std::size_t i = 0; i < 2; ++i) {
      mFonts[i] = i == 0 ? FONT_MAIN : FONT_TUTORIAL;
      if (mFonts[i] == nullptr) continue;
      mSaved[i] = mFonts[i]->mColor;
      mFonts[i]->mColor = color;
    }
  }
  ~FontTint() {
    for (std::size_t i = 0; i < 2; ++i)
      if (mFonts[i] != nullptr) mFonts[i]->mColor = mSaved[i];
  }
  // A copy would put the saved colours back a second time, possibly over a colour set in between.
  FontTint(const FontTint&) = delete;
  FontTint& operator=(const FontTint&) = delete;

 private:
  Plumo::PlumoFont* mFonts[2] = {nullptr, nullptr};
  Plumo::Color mSaved[2];
};

}  // namespace

// A list without a window has no opening to follow and is drawn opaque.
std::int32_t bonusSelectorItemView::EffectAlpha() const {
  return selector != nullptr ? selector->effectAlpha : kWhite;
}

void bonusSelectorItemView::Draw(Plumo::Graphics* g) {
  const std::int32_t alpha = EffectAlpha();
  g->SetColorizeImages(true);
  g->SetColor(Plumo::Color(kWhite, kWhite, kWhite, alpha));
  // Scrolled tabs can lie partly or wholly outside the list, and the clip keeps them from painting
  // over the rest of the window.
  g->ClipRect(0, 0, layout.widget_width, layout.widget_height);
  g->SetFont(FONT_MAIN);
  for (const auto& item : items) DrawItem(g, *item, alpha);
  g->SetColorizeImages(false);
}

void bonusSelectorItemView::DrawItem(Plumo::Graphics* g, const BonusSelectorItem& item,
                                     std::int32_t alpha) {
  const std::int32_t x = item.x;
  const std::int32_t ty = item.y + scrollOffset;
  const auto rect = [&](std::int32_t rx, std::int32_t ry, std::int32_t rw, std::int32_t rh) {
    return Plumo::Rect(x + rx, ty + ry, rw, rh);
  };
  const Plumo::Rect title = rect(layout.tabBonusTitleRectX, layout.tabBonusTitleRectY,
                                 layout.tabBonusTitleRectW, layout.tabBonusTitleRectH);
  const Plumo::Rect tips = rect(layout.tabBonusTextRectX, layout.tabBonusTextRectY,
                                layout.tabBonusTextRectW, layout.tabBonusTextRectH);
  const std::int32_t boxX = x + layout.skipCoordOffsetX;
  const std::int32_t boxY = ty + layout.skipCoordOffsetY;
  // Passive bonuses need no slot and equipped ones can still be taken out, so neither is dimmed.
  // Since fadeActive stays set after dimming ends, this also holds while the level rests at 127.
  const bool dimmed = fadeActive && !item.passive && !item.equipped && !item.justRemoved;

  if (dimmed) {
    // The level serves as red, green and blue, so 127 shows the pictures at about half brightness,
    // while alpha still follows the window's opening.
    const Plumo::Color grey(dimLevel, dimLevel, dimLevel, alpha);
    g->SetColorizeImages(true);
    g->SetColor(grey);
    g->DrawImage(tabImage.Get(), x, ty);
    g->DrawImage(item.icon.Get(), x + layout.tabBonusImageOffsetX,
                 ty + layout.tabBonusImageOffsetY);
    {
      const FontTint tint(grey);
      WriteIn(g, FONT_MAIN, item.titleText, title);
      WriteIn(g, FONT_TUTORIAL, item.tipsText, tips);
    }
    g->DrawImageCel(checkImage.Get(), boxX, boxY, kEmptyBoxCel);
    // Without this the next tab would inherit the grey, because Draw sets the white colour once
    // for the whole list.
    g->SetColor(Plumo::Color(kWhite, kWhite, kWhite, alpha));
    return;
  }

  g->DrawImage(tabImage.Get(), x, ty);
  g->DrawImage(item.icon.Get(), x + layout.tabBonusImageOffsetX, ty + layout.tabBonusImageOffsetY);
  WriteIn(g, FONT_MAIN, item.titleText, title);
  WriteIn(g, FONT_TUTORIAL, item.tipsText, tips);
  if (item.passive)
    WriteIn(g, FONT_TUTORIAL, BonusText(kPassiveTextKey),
            rect(layout.tabBonusisPassiveRectX, layout.tabBonusisPassiveRectY,
                 layout.tabBonusisPassiveRectW, layout.ttabBonusisPassiveRectH));
  // The highlight has a fixed alpha, so it waits until the window is fully opaque; during the
  // opening it could stand out from the fading tab. The box is the last thing drawn in a tab,
  // which keeps this colour off the picture and icon.
  if (item.hovered && alpha >= kWhite) {
    g->SetColorizeImages(true);
    g->SetColor(Plumo::Color(kWhite, kWhite, kWhite, kHoverAlpha));
  }
  if (!item.passive)
    g->DrawImageCel(checkImage.Get(), boxX, boxY, item.equipped ? kTickedBoxCel : kEmptyBoxCel);
  // Back to the list's colour; the tabs after this one keep the opening's fade.
  if (item.hovered) g->SetColor(Plumo::Color(kWhite, kWhite, kWhite, alpha));
}

}  // namespace gameSystem
