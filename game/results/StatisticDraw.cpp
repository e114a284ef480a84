// The result screen's drawing road: the veil, the page by letter and mode, the zone outlines, the
// information window with its text, the classic result board with its items and stars, the
// survival, relax and lost panels, and the sparkles.
#include <cstdio>
#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/images/SharedImageCache.h"
#include "framework/properties/PlumoProperties.h"
#include "game/club/FadeAnim.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/Levels_Manager.h"
#include "game/menus/MenuShine.h"
#include "game/results/Statistic.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/TweenEffect.h"
#include "game/shell/particles/ParticleSystem.h"

namespace Plumo {

namespace {

// The text area inside the information window's picture: its size and its distance from the
// picture's top left corner. DrawZoneInfo adds these to the window's place.
constexpr std::int32_t kInfoBoxWidth = 238;
constexpr std::int32_t kInfoBoxHeight = 65;
constexpr std::int32_t kInfoBoxLeft = 29;
constexpr std::int32_t kInfoBoxTop = 23;
constexpr std::int32_t kStarBurstEmitter = 6;
constexpr std::int32_t kStarBurstLifetime = 60;

Color White(std::int32_t alpha) { return Color(255, 255, 255, alpha); }

// "h:mm:ss" of the elapsed ticks, two digits at least each.
std::wstring TimePlayed(std::int32_t ticks) {
  // Ticks are hundredths of a second and a started second is dropped. 366150 ticks give 3661 s, so
  // 1 hour, (3661 - 3600) / 60 = 1 minute and 3661 - 61 * 60 = 1 second: "01:01:01".
  const std::int32_t s = ticks / 100;
  const std::int32_t hours = s / 3600;
  const std::int32_t minutes = (s - hours * 3600) / 60;
  const std::int32_t seconds = s - (hours * 60 + minutes) * 60;
  wchar_t text[48];
  std::swprintf(text, 48, L"%0*d:%0*d:%0*d", 2, hours, 2, minutes, 2, seconds);
  return text;
}

// The text word-wrapped into the box, lines centred, its block centred vertically.
void WriteCentredFit(Graphics* g, const std::wstring& text, std::int32_t left, std::int32_t top,
                     std::int32_t width, std::int32_t height) {
  // The height has to be measured with the same width the text is then drawn in, or the block
  // would sit off centre. A text 60 high in a box of 144 starts 42 below the top; one taller than
  // the box starts above it.
  const std::int32_t t = g->GetWordWrappedHeight(text, width, -1, JUSTIFY_LEFT);
  g->WriteWordWrappedFit(Rect(left, top + (height - t) / 2, width, height), text, -1,
                         JUSTIFY_CENTER);
}

}  // namespace

// Collects the tween's present place, opacity and slide. rel is the slide without the panel's base
// height: an offset of 100 with a base of 40 gives 60. Drawing code adds rel to its own positions
// so that texts and items move along with the panel.
Statistic::PanelFrame Statistic::FrameOf(const TweenEffect& tween) const {
  PanelFrame frame;
  frame.px = tween.mX;
  frame.py = tween.mY;
  frame.alpha = tween.ChannelValue(TweenEffect::kAlpha);
  frame.offset = tween.ChannelValue(TweenEffect::kOffsetY);
  frame.rel = frame.offset - mPanelBaseY;
  return frame;
}

// Draws from back to front: veil, page, zone outlines, information window, window text. The text
// must come after the window or the window's picture would cover it.
void Statistic::Draw(Graphics* g) {
  mFade->Draw(*g);
  const Levels_Manager& levels = Levels_Manager::Instance();
  switch (mResult) {
    case 'i':
      DrawOpeningPage(g);
      break;
    // For these four letters the game mode picks the board, and a mode that is neither classic nor
    // survival gets the relax panel. 'l' has one panel for all modes.
    case 'G':
    case 'S':
    case 'N':
    case 'U':
      if (levels.IsClassic())
        DrawClassicResult(g);
      else if (levels.IsSurvival())
        DrawSurvivalResult(g);
      else
        DrawRelaxResult(g);
      break;
    case 'l':
      DrawLostResult(g);
      break;
    default:
      break;
  }
  if (mShowZones) {
    g->SetColor(Color(0, 0, 0, 255));
    for (const sZone& zone : mZones) g->DrawRect(zone.x, zone.y, zone.wid, zone.hei);
  }
  if (mInfoOpened) mInfoTween->Draw(g, TweenEffect::kNoAlphaCap, 0, 0);
  DrawZoneInfo(g, mHoverZone);
}

void Statistic::DrawShines(Graphics* g, std::int32_t dy) {
  // The slide is added in 64 bits, so a large y plus dy cannot overflow before it becomes a float.
  for (const auto& shine : mShines)
    DrawSparkle(*g, shine->image.Get(), shine->alpha, shine->angle, shine->pivotX, shine->pivotY,
                static_cast<float>(shine->x), static_cast<float>(std::int64_t{shine->y} + dy));
}

std::wstring Statistic::ZoneText(std::int32_t n) const {
  // A task zone shows the task named by the id of the zone before it; a first zone or an id
  // outside the level's tasks shows the fixed text.
  const auto index = static_cast<std::size_t>(n - 1);
  // n counts from 1, so index is n - 1. For n = 3 the task flag is read from mZones[2] and the id
  // from mZones[1]. Testing n >= 2 first keeps index - 1 from wrapping below 0.
  if (n >= 2 && index < mZones.size() && mZones[index].task == 1 && mGame != nullptr &&
      mGame->taskList != nullptr) {
    const std::int32_t id = mZones[index - 1].id;
    const std::vector<TaskRecord*> tasks = mGame->taskList->GetTasks();
    if (id >= 0 && static_cast<std::size_t>(id) < tasks.size() && tasks[id] != nullptr)
      return tasks[static_cast<std::size_t>(id)]->caption;
  }
  // The number is part of the key: zone 3 asks for IDS_STAT_INTRO_ZONE_INFO_3. Inserting a zone
  // before others therefore shifts the texts of those after it.
  return DefaultText(L"IDS_STAT_INTRO_ZONE_INFO_" + std::to_wstring(n));
}

void Statistic::DrawZoneInfo(Graphics* g, std::int32_t n) {
  // Zone numbers start at 1, so 0 means no zone and draws nothing, as does a number past the last
  // zone.
  if (n < 1 || static_cast<std::size_t>(n) > mZones.size()) return;
  const PanelFrame frame = FrameOf(*mInfoTween);
  g->SetColorizeImages(true);
  g->SetColor(White(frame.alpha));
  const sZone& zone = mZones[static_cast<std::size_t>(n - 1)];
  const std::wstring text = ZoneText(n);
  g->SetFont(FONT_TUTORIAL);
  // The font must be set before this, since the height is measured in the current font.
  const std::int32_t h = g->GetWordWrappedHeight(text, kInfoBoxWidth, -1, JUSTIFY_CENTER);
  PlumoImage* window = mInfoTween->mImage.Get();
  const std::int64_t w = window ? window->GetWidth() : 0;
  const std::int64_t wh = window ? window->GetHeight() : 0;
  // The window goes to the side with more room. On a screen 1024 wide, a zone at x 100 and 50 wide
  // puts the text at 100 + 50 + 29 = 179; a zone at x 800 with a window 300 wide puts it at 800 -
  // 300 + 29 = 529. UpdateHover places the window by the same rule, so the two must change
  // together.
  const std::int64_t left = zone.x < mWidth / 2 ? std::int64_t{zone.x} + zone.wid + kInfoBoxLeft
                                                : zone.x - w + kInfoBoxLeft;
  // Centres the window on the zone, then the text in the window. A zone at y 200, 40 high, with a
  // window 100 high gives a window top of 200 - 30 = 170; the slide, the inset of 23 and half the
  // spare text height follow.
  const std::int64_t top = zone.y - (wh - zone.hei) / 2 - mPanelBaseY + frame.offset + kInfoBoxTop +
                           (kInfoBoxHeight - h) / 2;
  g->WriteWordWrappedFit(Rect(static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                              kInfoBoxWidth, kInfoBoxHeight),
                         text, -1, JUSTIFY_CENTER);
  g->SetColor(White(255));
  g->SetColorizeImages(false);
}

void Statistic::DrawClassicResult(Graphics* g) {
  // The other modes put the small panel's picture into this same tween, so the picture is set
  // again on each draw before the tween is drawn.
  mPanelTween->mImage = screenshared::SharedPicture("data/statistic/statistics");
  mPanelTween->Draw(g, TweenEffect::kNoAlphaCap, 0, 0);
  const PanelFrame f = FrameOf(*mPanelTween);
  g->SetColorizeImages(true);
  g->SetColor(White(f.alpha));
  // Index 3 is the gold portrait, 2 the silver one, and 1 serves the remaining letters. With any
  // other number of portraits none is drawn, which keeps these indices in range.
  if (mPortraits.size() == 4) {
    if (mResult == 'G') {
      if (PlumoImage* gold = mPortraits[3].Get())
        g->DrawImageF(gold, static_cast<float>(mPortraitX),
                      static_cast<float>(mPortraitY) + 50.0f + mCupAnim[3] +
                          static_cast<float>(f.rel - mPanelBaseY));
    } else if (PlumoImage* portrait = mPortraits[mResult == 'S' ? 2 : 1].Get()) {
      g->DrawImage(portrait, mPortraitX, mPortraitY + f.rel - mPanelBaseY);
    }
  }
  // Called with colorizing on and the panel's opacity set, because DrawStars uses that colour as
  // it is when the animation has been skipped.
  DrawStars(g, f);
  g->SetColorizeImages(false);
  g->SetFont(FONT_TITLE);
  const std::int32_t level = Levels_Manager::Instance().GetCurrentLevel();
  g->WriteString(DefaultText(L"IDS_STATISTIC_TITLE_LEVEL"), f.px + mTitleTextPos.x,
                 f.py + mTitleTextPos.y + f.rel, -1, JUSTIFY_CENTER);
  g->WriteString(LevelNumberText(level), f.px + mTitleNumberPos.x, f.py + mTitleNumberPos.y + f.rel,
                 -1, JUSTIFY_CENTER);
  g->SetColorizeImages(true);
  for (const auto& item : mElements) DrawPanelItem(*item, g, f.px, f.py + f.rel, f.alpha);
  g->SetColorizeImages(false);
  g->SetColor(White(255));
  // Particles and sparkles come last so that they lie over the items. They are drawn in full
  // white, without the panel's opacity.
  mParticles->Render(g);
  DrawShines(g, f.rel);
}

void Statistic::DrawStars(Graphics* g, const PanelFrame& f) {
  // Half the star's size moves a burst from the picture's corner to its middle: a star of 20 x 16
  // adds 10 and 8. Without a picture the burst starts at the corner.
  PlumoImage* star = mStarMini2Image.Get();
  const std::int32_t w = star ? star->GetWidth() / 2 : 0;
  const std::int32_t h = star ? star->GetHeight() / 2 : 0;
  const auto burstAt = [&](const sStarFade& fade, float& x, float& y) {
    // The last point of a star's path is its resting place. A fade must hold at least one point
    // before it is drawn, as back() on an empty path is undefined.
    x = static_cast<float>(f.px) + fade.points.back()[0] + static_cast<float>(w);
    y = static_cast<float>(f.py) + fade.points.back()[1] + static_cast<float>(f.offset + h);
  };
  const auto drawAt = [&](const sStarFade& fade) {
    if (star)
      g->DrawImage(star, f.px + static_cast<std::int32_t>(fade.points.back()[0]),
                   f.py + static_cast<std::int32_t>(fade.points.back()[1]) + f.offset);
  };
  // While the animation runs, each star is drawn at its own opacity. burstPending is cleared as
  // soon as the burst is spawned, so one request gives one burst and not one per frame.
  if (!mClosing && !mSkipRequested) {
    for (const auto& fade : mStarFades) {
      g->SetColorizeImages(true);
      g->SetColor(White(fade->alpha));
      drawAt(*fade);
      g->SetColorizeImages(false);
      if (fade->burstPending) {
        float x = 0, y = 0;
        burstAt(*fade, x, y);
        fade->effectId = mParticles->SpawnAt(kStarBurstEmitter, x, y, kStarBurstLifetime);
        fade->burstPending = false;
      }
    }
    return;
  }
  while (static_cast<std::int32_t>(mStarFades.size()) < mLevelStars) AddStar();
  // The bursts are stepped so that they play out and end; a star's burst starts again once its
  // last one has ended, not on every frame, which would pile up thousands of running bursts.
  if (!mStarFades.empty()) mParticlesOn = true;
  // After a skip, or while closing, the stars stop fading in: the missing ones are added first,
  // then each is marked done at full opacity.
  for (const auto& fade : mStarFades) {
    fade->alpha = 255;
    fade->done = true;
    // A negative effectId counts as no running burst, so such a star gets one at once.
    if (fade->effectId >= 0 && mParticles->IsEffectAlive(fade->effectId)) continue;
    float x = 0, y = 0;
    burstAt(*fade, x, y);
    fade->effectId = mParticles->SpawnAt(kStarBurstEmitter, x, y, kStarBurstLifetime);
  }
  // No colour is set here. The stars take the one left by DrawClassicResult and so fade out with
  // the panel.
  for (const auto& fade : mStarFades) drawAt(*fade);
}

void Statistic::DrawPanelItem(const sPanelItem& item, Graphics* g, std::int32_t ox, std::int32_t oy,
                              std::int32_t cap) {
  // GetFirstKeyTime supplies the item's own opacity here, and the panel's opacity caps it: 200
  // under a cap of 120 draws at 120. An item can thus never outshine a panel that is fading.
  const std::int32_t a = std::min(item.tween->GetFirstKeyTime(), cap);
  g->SetColor(White(a));
  if (item.kind == sPanelItem::kText) {
    g->SetFont(item.font);
    // A counting item reads its number through the pointer at each draw, so the figure on screen
    // follows the counter without the item being touched. Without a pointer the fixed text is
    // shown.
    const std::wstring text =
        item.counting && item.counterValue ? std::to_wstring(*item.counterValue) : item.text;
    g->WriteString(text, static_cast<std::int32_t>(std::int64_t{item.x} + ox),
                   static_cast<std::int32_t>(std::int64_t{item.y} + oy), -1, JUSTIFY_CENTER);
  } else if (item.kind == sPanelItem::kPicture) {
    // Only the panel's offset is passed, because AddPanelItem has already put the item's own place
    // into the tween. Adding item.x here would count it twice.
    item.tween->Draw(g, a, ox, oy);
  }
}

// Draws the panel shared by the survival, relax and lost pages and leaves font, colour and
// colorizing set for the texts that follow. Each caller ends with EndSmallPanel, which turns
// colorizing off again.
Statistic::PanelFrame Statistic::DrawSmallPanel(Graphics* g) {
  mPanelTween->mImage = screenshared::SharedPicture("data/statistic/small_panel");
  // The place must be set before FrameOf reads it, since the callers lay out their texts from the
  // returned px and py.
  mPanelTween->mX = mSurvivalPos.x;
  mPanelTween->mY = mSurvivalPos.y;
  mPanelTween->Draw(g, TweenEffect::kNoAlphaCap, 0, 0);
  const PanelFrame f = FrameOf(*mPanelTween);
  // The texts are white at the panel's opacity.
  g->SetColorizeImages(true);
  g->SetFont(FONT_MAIN);
  g->SetColor(White(f.alpha));
  return f;
}

// The colour goes back to white only when particles are drawn; otherwise the panel's colour stays
// set.
void Statistic::EndSmallPanel(Graphics* g, bool particles) {
  g->SetColorizeImages(false);
  if (!particles) return;
  g->SetColor(White(255));
  mParticles->Render(g);
}

// The numbers are text boxes within the small panel, each as left, top, width and height. The
// upper one holds the message, the lower one the time; without a game the time reads 00:00:00.
void Statistic::DrawSurvivalResult(Graphics* g) {
  const PanelFrame f = DrawSmallPanel(g);
  WriteCentredFit(g, DefaultText(L"IDS_STATISTIC_RELAX_TASK_COMPLETE"), f.px + 65,
                  f.py + f.rel + 36, 288, 144);
  WriteCentredFit(
      g, DefaultText(L"IDS_SURVIVAL_WIN_YOUR_TIME") + L" " + TimePlayed(mGame ? mGame->elapsed : 0),
      f.px + 51, f.py + f.rel + 179, 308, 57);
  EndSmallPanel(g, true);
}

void Statistic::DrawRelaxResult(Graphics* g) {
  const PanelFrame f = DrawSmallPanel(g);
  WriteCentredFit(g, DefaultText(L"IDS_STATISTIC_RELAX_TASK_COMPLETE"), f.px + 52,
                  f.py + f.rel + 39, 307, 185);
  EndSmallPanel(g, true);
}

// Shows the elapsed ticks of the game just played, and ends without particles, unlike the survival
// and relax pages.
void Statistic::DrawLostResult(Graphics* g) {
  const PanelFrame f = DrawSmallPanel(g);
  WriteCentredFit(
      g,
      DefaultText(L"IDS_STATISTIC_YOUR_BEST_TIME") + L" " + TimePlayed(mGame ? mGame->elapsed : 0),
      f.px + 52, f.py + f.rel + 39, 307, 185);
  EndSmallPanel(g, false);
}

// A stage has eight levels, and the last shows 8 instead of 0: level 17 gives 17 % 8 = 1, level 16
// gives 0 and so 8. The stage is asked for with -1, not with the argument, so only the number
// after the dash follows level.
std::wstring Statistic::LevelNumberText(std::int32_t level) {
  const std::int32_t stage = Levels_Manager::Instance().GetStageOfLevel(-1);
  std::int32_t n = level % 8;
  if (n == 0) n = 8;
  return std::to_wstring(stage) + L" - " + std::to_wstring(n);
}

}  // namespace Plumo
