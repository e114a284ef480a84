/*
 * Builds and tears down the level result screen; the stepping and drawing work on the state
 * prepared here. The constructor runs in dependent stages: layout, buttons, tweens, figures, then
 * the panel items made from them. The level's letter is copied at the start and decides between
 * opening page and result page. The count-ups start at zero with their targets taken from the
 * computed figures.
 */
#include "game/results/Statistic.h"

#include "framework/app/PlumoAppBase.h"
#include "framework/controls/DialogButton.h"
#include "framework/images/SharedImageCache.h"
#include "game/club/FadeAnim.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/TweenEffect.h"
#include "game/shell/particles/ParticleSystem.h"
#include "game/tutorial/tutorial.h"

namespace Plumo {

namespace {

constexpr std::int32_t kPortraitX = 173;
constexpr std::int32_t kPortraitY = 131;
// Every zone stands for one of five tasks.
constexpr std::int32_t kZoneTasks = 5;

// Yields an empty reference when there is no application or image cache, so a caller may hold a
// picture that is not there.
SharedItemRef<PlumoImage> WidePicture(const std::wstring& name) {
  SharedImageCache* cache = gApp ? gApp->GetSharedImageCache() : nullptr;
  return cache ? cache->GetSharedImage(name, std::wstring(), true) : SharedItemRef<PlumoImage>();
}

// The resting vertical offset of a tween after its opening preset: its offset channel's last
// target.
std::int32_t RestingOffset(const TweenEffect& tween) {
  // Covers a tween without an offset channel and one whose channel has no targets; both count as
  // resting at 0.
  if (tween.mChannels.size() <= TweenEffect::kOffsetY) return 0;
  const TweenChannel& offset = tween.mChannels[TweenEffect::kOffsetY];
  return offset.mTargets.empty() ? 0 : static_cast<std::int32_t>(offset.mTargets.back());
}

}  // namespace

Statistic::sPanelItem::sPanelItem() = default;
Statistic::sPanelItem::~sPanelItem() = default;

// Without a level the screen takes the opening page's letter. The letter is not read again here,
// so a later change in the level does not switch the page.
Statistic::Statistic(TGame* game) : mGame(game), mResult(game ? game->stateLetter : 'i') {
  LoadLayout();
  CreateButtons();
  // Comes after CreateButtons because Resize also places the buttons. Without an application the
  // size falls back to 1024 by 768.
  Resize(0, 0, gApp ? gApp->GetWidth() : 1024, gApp ? gApp->GetHeight() : 768);

  mParticles = std::make_unique<ParticleSystem>();
  mParticles->Init();
  mParticlesOn = false;

  mPanelTween = std::make_unique<TweenEffect>();
  mPanelTween->mImage = screenshared::SharedPicture("data/statistic/tasks");
  mPanelTween->mX = mOriginX;
  mPanelTween->mY = mOriginY;
  mPanelTween->SetPreset1();
  // Read after SetPreset1, since the resting offset is the last target found in the tween's
  // channel. Pages later measure the panel's travel against it.
  mPanelBaseY = RestingOffset(*mPanelTween);

  mReplayChosen = false;
  CreateShines();
  for (const wchar_t* name :
       {L"data/statistic/daisy/daisy_intro", L"data/statistic/daisy/daisy_bronze",
        L"data/statistic/daisy/daisy_silver", L"data/statistic/daisy/daisy_gold"})
    mPortraits.push_back(WidePicture(name));
  mPortraitX = kPortraitX;
  mPortraitY = kPortraitY;

  // Must run before the targets below are taken: mTotalTarget and mBonusTarget are copies and do
  // not follow later changes.
  ComputeFigures();
  mTotalCounting = true;
  mTotalShown = 0;
  mTotalTarget = mTotal;
  mBonusCounting = false;
  mBonusShown = 0;
  mBonusTarget = mTimeBonusPart;

  LoadPictures();
  BuildResultPanel();
  // Sized from the finished panel, so it has to follow BuildResultPanel. The extra slot means the
  // first item's flag can be raised while an entry remains beyond the last: four items give five
  // flags.
  mItemStarted.assign(mElements.size() + 1, false);
  // Only a result page starts its first item; on the opening page every flag stays down.
  if (mResult != 'i') mItemStarted[0] = true;

  mFade = std::make_unique<FadeAnim>(0, 0, 0, 255, 15, 100);
  mInfoTween = std::make_unique<TweenEffect>();
  mInfoTween->mImage = screenshared::SharedPicture("data/map/stat_infowindow");
  mInfoTween->mX = -1;
  mInfoTween->mY = -1;
  mInfoTween->SetPreset1();
  mHoverZone = mLastHoverZone = -1;
  mInfoOpened = mInfoVisible = false;
  TrimZones();
}

Statistic::~Statistic() {
  // The tutorial may still name the screen as its listener.
  gameSystem::tutorial::Instance().ClearListener(this);
  mPanelTween.reset();
  // The buttons are child widgets, so the pointers to them are cleared straight after the children
  // are removed.
  RemoveAllWidgets(true, false);
  mOkButton = mReplayButton = nullptr;
  mShines.clear();
  // Shut down before being released, mirroring the Init call in the constructor.
  if (mParticles) mParticles->Shutdown();
  mParticles.reset();
  mElements.clear();
  mStarFades.clear();
  mPortraits.clear();
  mFade.reset();
  mInfoTween.reset();
}

void Statistic::LoadLayout() { LoadStatisticLayoutFile(*this); }

void Statistic::CreateShines() {
  struct Place {
    std::int32_t x, y, delay;
  };
  // The differing delays keep the two sparkles from sharing the same timing.
  for (const Place& place : {Place{380, 63, 400}, Place{588, 67, 450}}) {
    auto shine = std::make_unique<sShine>();
    shine->image = WidePicture(L"data/statistic/shine");
    shine->x = place.x;
    shine->y = place.y;
    shine->alpha = 0.0f;
    shine->alphaStep = 0.9f;
    shine->counter = 0;
    shine->delay = place.delay;
    shine->angle = 0.0f;
    shine->pivotX = 31;
    shine->pivotY = 21;
    mShines.push_back(std::move(shine));
  }
}

void Statistic::LoadPictures() {
  mSmileImage = screenshared::SharedPicture("data/statistic/smile");
  mGalImage = screenshared::SharedPicture("data/statistic/gal");
  mStarMiniImage = screenshared::SharedPicture("data/statistic/star_mini");
  mStarMini2Image = screenshared::SharedPicture("data/statistic/star_mini2");
  mGoldCupImage = screenshared::SharedPicture("data/statistic/gold_cup");
  mSilverCupImage = screenshared::SharedPicture("data/statistic/silver_cup");
  mClockImage = screenshared::SharedPicture("data/statistic/clock");
}

void Statistic::TrimZones() {
  const std::int32_t tasks = mGame && mGame->taskList ? mGame->taskList->Count() : 0;
  // Drops one zone from the end for each task short of five: three tasks give n = 3 and 4, so two
  // zones go. With no level or task list the count is 0 and up to five go; the empty check stops
  // the loop when the layout supplied fewer.
  for (std::int32_t n = tasks; n < kZoneTasks && !mZones.empty(); ++n) mZones.pop_back();
}

}  // namespace Plumo
