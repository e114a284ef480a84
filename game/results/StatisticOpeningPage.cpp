// The level's opening page: title, time goals with their scores, the score per smile and per
// second, the level's best time and who set it, the advisor and the sparkles.
#include <cstdio>
#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/PlumoTeskuTransform.h"
#include "framework/graphics/Transform.h"
#include "framework/images/SharedImageCache.h"
#include "framework/properties/PlumoProperties.h"
#include "game/club/TGame.h"
#include "game/data/Levels_Manager.h"
#include "game/data/levelsSystem.h"
#include "game/results/Statistic.h"
#include "game/shell/DefaultText.h"
#include "game/shell/GameManager.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/Stage.h"
#include "game/shell/TweenEffect.h"

namespace Plumo {

namespace {

constexpr float kGoldCupScale = 0.21f;
constexpr float kSilverCupScale = 0.28f;
constexpr std::int32_t kHeadingLift = 10;
constexpr std::int32_t kTimeDrop = 4;
constexpr std::int32_t kStarDrop = 9;
constexpr const wchar_t* kNoBestTime = L"--:--";

// "mm:ss" as the level's clock shows times; -1 (no goal) shows 00:00.
std::wstring GoalText(std::int32_t ticks) {
  // Ticks are hundredths of a second, so 6000 make a minute: 12345 gives 2 minutes and 123 - 120 =
  // 3 seconds, "02:03". Integer division rounds toward zero, which is why -1 comes out as 0 and 0
  // and not as a negative time.
  const std::int32_t minutes = ticks / 6000;
  const std::int32_t seconds = ticks / 100 - minutes * 60;
  wchar_t text[32];
  std::swprintf(text, 32, L"%0*d:%0*d", 2, minutes, 2, seconds);
  return text;
}

// Adds in 64 bits and clamps, so two large scores stop at the 32-bit limit and do not wrap to a
// negative number.
std::int32_t Sum(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = std::int64_t{a} + b;
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(sum);
}

// The scale goes into a transform of its own and x and y are passed apart from it, so the scale
// does not move the given position. A missing picture draws nothing.
void DrawScaledAbout(Graphics* g, PlumoImage* image, float scale, std::int32_t x, std::int32_t y) {
  if (!image) return;
  Transform transform;
  transform.Scale(scale, scale);
  g->DrawImageTransform(image, transform, static_cast<float>(x), static_cast<float>(y));
}

}  // namespace

// Leaves FONT_BIG_GOLD selected on g, so a caller that writes other text afterwards has to set its
// font again.
void Statistic::DrawBigNumber(Graphics* g, std::int32_t x, std::int32_t y, std::int32_t value) {
  g->SetFont(FONT_BIG_GOLD);
  g->WriteString(std::to_wstring(value), x, y, -1, JUSTIFY_CENTER);
}

void Statistic::DrawOpeningPage(Graphics* g) {
  // Without a game or a record the page still draws, and every score taken from the record counts
  // as 0.
  const gameSystem::levelsSystem::LevelRecord* record = mGame ? mGame->GetRecord() : nullptr;
  const std::int32_t levelScore = record ? record->levelScore : 0;
  SharedImageCache* cache = gApp ? gApp->GetSharedImageCache() : nullptr;
  // Picture and position are set on the tween at each draw, before it is drawn and before FrameOf
  // reads it; everything placed through f depends on that order.
  if (cache) mPanelTween->mImage = cache->GetSharedImage("data/statistic/tasks", "", true);
  mPanelTween->mX = mIntroPos.x;
  mPanelTween->mY = mIntroPos.y;
  mPanelTween->Draw(g, TweenEffect::kNoAlphaCap, 0, 0);
  const PanelFrame f = FrameOf(*mPanelTween);
  // Every y below goes through this to add the panel's relative shift, so pictures and texts move
  // together with the panel.
  const auto Y = [&f](std::int32_t v) { return v + f.rel; };
  g->SetColorizeImages(true);
  // The panel's alpha becomes the colour's alpha, so pictures drawn while colorizing is on fade
  // with the panel. It is turned off again near the end of this method.
  g->SetColor(Color(255, 255, 255, f.alpha));
  // The list moves with the panel's offset alone.
  if (mGame) mGame->DrawTaskList(*g, f.px, f.py + f.offset, 'S');

  g->SetFont(FONT_TITLE);
  g->WriteString(DefaultText(L"IDS_STATISTIC_TITLE_LEVEL"), f.px + mTitleTextPos.x,
                 f.py + Y(mTitleTextPos.y), -1, JUSTIFY_CENTER);
  g->WriteString(LevelNumberText(Levels_Manager::Instance().GetCurrentLevel()),
                 f.px + mTitleNumberPos.x, f.py + Y(mTitleNumberPos.y), -1, JUSTIFY_CENTER);
  g->SetFont(FONT_MAIN);
  g->WriteString(DefaultText(L"IDS_STATISTIC_TITLE_TASKS"), f.px + mTitleTasksPos.x,
                 f.py + Y(mTitleTasksPos.y) - kHeadingLift, -1, JUSTIFY_CENTER);
  g->WriteString(DefaultText(L"IDS_STATISTIC_TITLE_SCORES"), f.px + mTitleScoresPos.x,
                 f.py + Y(mTitleScoresPos.y) - kHeadingLift, -1, JUSTIFY_CENTER);

  const Levels_Manager& levels = Levels_Manager::Instance();
  std::int32_t gold = -1;
  std::int32_t silver = -1;
  // Classic levels have both goals, survival and relax levels only the gold one. A goal that stays
  // -1 is still written, as 00:00.
  if (mGame && levels.IsClassic()) {
    gold = mGame->goldTime;
    silver = mGame->silverTime;
  } else if (mGame && (levels.IsSurvival() || levels.IsRelax())) {
    gold = mGame->goldTime;
  }
  g->SetFont(FONT_SILVER);
  g->WriteString(GoalText(gold), f.px + mGoldTimePos.x, f.py + Y(mGoldTimePos.y) + kTimeDrop, -1,
                 JUSTIFY_CENTER);
  g->WriteString(GoalText(silver), f.px + mSilverTimePos.x, f.py + Y(mSilverTimePos.y) + kTimeDrop,
                 -1, JUSTIFY_CENTER);
  // The gold and silver scores are shown as totals that include the level score: a goldScore of
  // 500 with a levelScore of 1000 shows 1500. The level score also appears alone below.
  DrawBigNumber(g, f.px + mGoldScorePos.x, f.py + Y(mGoldScorePos.y),
                Sum(record ? record->goldScore : 0, levelScore));
  DrawBigNumber(g, f.px + mSilverScorePos.x, f.py + Y(mSilverScorePos.y),
                Sum(record ? record->silverScore : 0, levelScore));
  DrawBigNumber(g, f.px + mLevelScorePos.x, f.py + Y(mLevelScorePos.y), levelScore);

  if (PlumoImage* gal = mGalImage.Get())
    g->DrawImage(gal, f.px + mIntroStarPos.x, f.py + Y(mIntroStarPos.y) + kStarDrop);
  // The same small picture is drawn at each of the five plus positions; without the picture the
  // whole loop is skipped.
  if (PlumoImage* plus = mStarMiniImage.Get()) {
    for (const Point& p : mIntroPlusPos) g->DrawImage(plus, f.px + p.x, f.py + Y(p.y));
  }
  DrawScaledAbout(g, mGoldCupImage.Get(), kGoldCupScale, f.px + mIntroGoldCupPos.x,
                  Y(mIntroGoldCupPos.y));
  DrawScaledAbout(g, mSilverCupImage.Get(), kSilverCupScale, f.px + mIntroSilverCupPos.x,
                  Y(mIntroSilverCupPos.y));
  PlumoTeskuTransform identity;
  g->SetTransform(identity);
  if (PlumoImage* clock = mClockImage.Get())
    g->DrawImage(clock, f.px + mIntroTimerPos.x, f.py + Y(mIntroTimerPos.y));
  if (PlumoImage* smile = mSmileImage.Get())
    g->DrawImage(smile, f.px + mIntroSmilePos.x, f.py + Y(mIntroSmilePos.y));

  DrawBigNumber(g, f.px + mSmileScorePos.x, f.py + Y(mSmileScorePos.y),
                record ? record->smileScore : 0);
  // DrawBigNumber has just switched to the gold font, so the silver one is chosen again here, and
  // once more after the next number.
  g->SetFont(FONT_SILVER);
  g->WriteString(L"x1", f.px + mSmileScoreTextPos.x, f.py + Y(mSmileScoreTextPos.y), -1,
                 JUSTIFY_CENTER);
  DrawBigNumber(g, f.px + mScPerSecPos.x, f.py + Y(mScPerSecPos.y),
                record ? record->scorePerSecond : 0);
  g->SetFont(FONT_SILVER);
  g->WriteString(DefaultText(L"IDS_STATISTIC_PER_SECOND"), f.px + mScPerSecTextPos.x,
                 f.py + Y(mScPerSecTextPos.y), -1, JUSTIFY_CENTER);

  // The level's best time and its holder, centred under their heading; none shows a dashed time.
  g->SetFont(FONT_MAIN);
  // The best time block and the portrait use their positions without the panel's f.px and f.py;
  // only the relative shift in Y moves them.
  g->WriteString(DefaultText(L"IDS_STATISTIC_TITLE_BESTTIME"), mBestTimeTitlePos.x,
                 Y(mBestTimeTitlePos.y), -1, JUSTIFY_CENTER);
  const GameManager* manager = GameTheater::Stage::Instance().GetGameManager();
  // -1 stands for no best time, also when there is no manager. 0 counts as a real time: it shows
  // the holder and 00:00, while a negative value hides the name and shows the dashes.
  const std::int32_t best = manager ? manager->BestTime : -1;
  if (best >= 0 && manager)
    g->WriteString(manager->BestTimeHolder, mBestTimeNamePos.x, Y(mBestTimeNamePos.y), -1,
                   JUSTIFY_CENTER);
  g->SetFont(FONT_BIG_GOLD);
  g->WriteString(best >= 0 ? GoalText(best) : std::wstring(kNoBestTime), mBestTimeValuePos.x,
                 Y(mBestTimeValuePos.y), -1, JUSTIFY_CENTER);
  // The first portrait is the one shown here; an empty list or an unloaded picture leaves the
  // place bare.
  if (!mPortraits.empty()) {
    if (PlumoImage* portrait = mPortraits[0].Get())
      g->DrawImage(portrait, mPortraitX, Y(mPortraitY));
  }
  // Colorizing ends before the sparkles, so they are not drawn with the panel's colour set above.
  g->SetColorizeImages(false);
  DrawShines(g, f.rel);
}

}  // namespace Plumo
