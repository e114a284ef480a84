// The result screen's fixed step and frame step: sparkles, count-ups, the panel items appearing
// in turn with their stars and bursts, the buttons following the panel, the information window,
// and the close once the panel's closing animation has ended.
#include <cmath>
#include <cstdlib>

#include "framework/controls/DialogButton.h"
#include "game/club/FadeAnim.h"
#include "game/data/Levels_Manager.h"
#include "game/menus/MenuShine.h"
#include "game/results/Statistic.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/SoundIds.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"
#include "game/shell/TweenEffect.h"
#include "game/shell/particles/ParticleSystem.h"

namespace Plumo {

namespace {

constexpr float kPanelOpaque = 255.0f;
// Each step covers a fiftieth of the distance still left, not of the whole, so the count slows as
// it nears its target.
constexpr std::int32_t kCountSteps = 50;
constexpr std::int32_t kSpeechProgress = 70;
// An item starts when the one before it has reached this percentage, so neighbouring items
// overlap; the skip value below brings them in almost at once.
constexpr std::int32_t kNextItemProgress = 20;
constexpr std::int32_t kSkipNextItemProgress = 1;
constexpr std::int32_t kStarBurst = 2;
constexpr std::int32_t kCupBurst = 3;
constexpr std::int32_t kBurstLifetime = 999999;
// Added once per UpdateF call whatever dt is; a full fade from 0 to 255 takes 85 calls.
constexpr std::int32_t kStarFadeStep = 3;
constexpr float kCupRiseLimit = -50.0f;

// The size check comes first, so a tween with fewer channels counts as having no keys for the
// missing one.
bool HasKeys(const TweenEffect& tween, std::size_t channel) {
  return channel < tween.mChannels.size() && tween.mChannels[channel].HasKeys();
}

bool AnyKeys(const TweenEffect& tween) {
  for (const TweenChannel& channel : tween.mChannels)
    if (channel.HasKeys()) return true;
  return false;
}

// One count-up step toward the target; false once it has arrived.
bool CountUp(std::int32_t& shown, std::int32_t target) {
  // From 0 toward 1000 the first step is 20, the next 980 / 50 = 19.6, cut to 19, giving 39. The
  // minimum of 1 keeps the last stretch moving, since a smaller step would be cut to 0 and never
  // arrive.
  double step = (static_cast<double>(target) - shown) / kCountSteps;
  if (step < 1.0) step = 1.0;
  const std::int64_t next = std::int64_t{shown} + static_cast<std::int64_t>(step);
  // Lands exactly on the target instead of passing it. A target at or below the shown value is
  // taken over in a single step.
  if (next >= target) {
    shown = target;
    return false;
  }
  shown = static_cast<std::int32_t>(next);
  return true;
}

// May be null, so callers test it before asking for a line.
DaisyTalkingSystem* Daisy() { return TInstances::Instance().Daisy; }

}  // namespace

void Statistic::StepShine(sShine& shine) {
  StepSparkle(shine.alpha, shine.alphaStep, shine.angle, shine.counter, shine.delay);
}

// Advances the sparkles, speech, fade, counters and particles by one fixed step. The counters move
// only after StepItems, run from UpdateF, has switched them on.
void Statistic::Update() {
  Widget::Update();
  for (const auto& shine : mShines) StepShine(*shine);
  if (mResult == 'i') {
    // The opening page counts as arrived once the panel's vertical offset has no keys left.
    // mGoalsShown then stays set, and mGoalsSpeechDone lets the goals be spoken only once.
    if (!HasKeys(*mPanelTween, TweenEffect::kOffsetY)) mGoalsShown = true;
    if (mGoalsShown && !mGoalsSpeechDone) {
      mGoalsSpeechDone = true;
      if (DaisyTalkingSystem* daisy = Daisy()) daisy->PlayLevelGoals();
    }
  } else if (!mElements.empty() &&
             mElements.back()->tween->GetProgressPercent() >= kSpeechProgress) {
    // On the result pages the comment waits until the last item is 70 percent through its tween.
    // With no items this trigger does not fire.
    mSpeechTriggered = true;
  }
  if (mSpeechTriggered && !mSpeechDone) {
    if (DaisyTalkingSystem* daisy = Daisy()) {
      if (mResult == 'G')
        daisy->PlayLevelCompleteGold();
      else if (mResult == 'S')
        daisy->PlayLevelCompleteSilver();
      else
        daisy->PlayLevelCompleteBronze();
    }
    // Set even when there is no speaker, so the comment is not tried again on later steps. Results
    // other than 'G' and 'S' take the bronze lines.
    mSpeechDone = true;
  }
  mFade->Update();
  // Both the panel's closing and the fade must have ended. The flag is cleared before
  // CloseWithResult, so one closing animation closes the screen once.
  if (mPanelTween->mClosed && mFade->IsIdle()) {
    mPanelTween->mClosed = false;
    CloseWithResult();
  }
  UpdateCounters();
  if (mParticlesOn) mParticles->Update();
}

void Statistic::UpdateCounters() {
  if (mTotalCounting) mTotalCounting = CountUp(mTotalShown, mTotalTarget);
  if (mBonusCounting) mBonusCounting = CountUp(mBonusShown, mBonusTarget);
}

void Statistic::AddStar() {
  auto star = std::make_unique<sStarFade>();
  // The star's index is the number of stars already in the row: with a start of 100, a delta of 30
  // and two stars present, the new one stands at x 160.
  const std::int64_t n = static_cast<std::int64_t>(mStarFades.size());
  star->points.push_back(
      {static_cast<float>(mStarsStartX + n * mStarsDeltaX), static_cast<float>(mStarsStartY)});
  mStarFades.push_back(std::move(star));
}

void Statistic::UpdateF(float dt) {
  MarkDirty();
  for (const auto& star : mStarFades) {
    if (star->done) continue;
    star->alpha += kStarFadeStep;
    if (star->alpha >= 255) {
      star->alpha = 255;
      star->done = true;
    }
  }
  mPanelTween->Update(dt);
  // For gold, this cup value drops by 1 on even update counts only, until it reaches -50.
  if (mResult == 'G' && mUpdateCount % 2 == 0 && mCupAnim[3] > kCupRiseLimit) mCupAnim[3] -= 1.0f;
  // The lost panel shows none of the items, so they neither tick nor earn the trophy comment.
  if (Levels_Manager::Instance().IsClassic() && mResult != 'l') StepItems(dt);
  PlaceButtons();
  StepInfoWindow(dt);
  if (mParticlesOn) mParticles->Tick(dt);
}

void Statistic::StepItems(float dt) {
  // How far the panel is from its resting offset. It is added to each item's y, so the items ride
  // along with the panel.
  const std::int32_t slide =
      static_cast<std::int32_t>(screenshared::Channel(*mPanelTween, TweenEffect::kOffsetY)) -
      mPanelBaseY;
  const std::size_t count = mElements.size();
  // Slot 0 stands for the panel and slot k for mElements[k - 1], so the flags need one entry more
  // than there are items. Going upward lets an item started in this pass get its first update in
  // the same pass.
  for (std::size_t k = 0; k < mItemStarted.size(); ++k) {
    if (!mItemStarted[k]) continue;
    if (k == 0) {
      // The first item waits until the panel's alpha is above 254. The panel's slot is then
      // cleared, so this happens once.
      if (screenshared::Channel(*mPanelTween, TweenEffect::kAlpha) > kPanelOpaque - 1.0f) {
        mItemStarted[0] = false;
        if (mItemStarted.size() > 1) mItemStarted[1] = true;
      }
      continue;
    }
    sPanelItem& item = *mElements[k - 1];
    item.tween->Update(dt);
    item.tween->mX = item.x;
    item.tween->mY = item.y + slide;
    if (item.counting) {
      // counterStart chooses the counter an item sets going: 0 the bonus, 1 the total.
      if (item.counterStart == 0) mBonusCounting = true;
      if (item.counterStart == 1) mTotalCounting = true;
    }
    const std::int32_t threshold =
        mSkipRequested || mReturnCount == 1 ? kSkipNextItemProgress : kNextItemProgress;
    // The test k < count keeps the last item from starting a slot past the end.
    if (item.tween->GetProgressPercent() >= threshold && k < count) mItemStarted[k + 1] = true;
    if (mReturnCount == 1) mSkipRequested = true;
    // Once a skip is requested, items are no longer finished here: they add no star, burst or
    // sound, and their slots stay set so their tweens keep updating.
    if (item.tween->IsFinished() && !mSkipRequested) FinishItem(item, k);
  }
}

// Gives a finished item its star, burst and sound, then clears its slot so StepItems passes over
// it.
void Statistic::FinishItem(sPanelItem& item, std::size_t k) {
  if (item.star || item.cup) {
    mParticlesOn = true;
    float x = static_cast<float>(std::int64_t{mPanelTween->mX} + item.tween->mX);
    float y = static_cast<float>(std::int64_t{mPanelTween->mY} + item.tween->mY);
    // A picture's position is moved by half its size so the burst comes from its middle; other
    // kinds burst at their position itself.
    if (item.kind == sPanelItem::kPicture && item.tween->mImage.Get()) {
      x += static_cast<float>(item.tween->mImage.Get()->GetWidth() / 2);
      y += static_cast<float>(item.tween->mImage.Get()->GetHeight() / 2);
    }
    // The row never gets more stars here than the level earned, though the burst below still
    // plays. An item with both a star and a cup uses the cup's burst.
    if (item.star && static_cast<std::int32_t>(mStarFades.size()) < mLevelStars) AddStar();
    mParticles->SpawnAt(item.cup ? kCupBurst : kStarBurst, x, y, kBurstLifetime);
  }
  if (TAudio* audio = TInstances::Instance().Audio) audio->PlaySample(SoundIds::Stat_Score, true);
  mItemStarted[k] = false;
}

void Statistic::PlaceButtons() {
  if (!AnyKeys(*mPanelTween)) {
    mOkButton->mComponentImage = nullptr;
    mReplayButton->mComponentImage = nullptr;
  }
  // Set once: hiding a held button even for a moment would cost it the pointer.
  const float alpha = screenshared::Channel(*mPanelTween, TweenEffect::kAlpha);
  // Both buttons appear with the panel, once its alpha reaches the tween's threshold. Replay stays
  // hidden on the opening page and for 'U', where only the ok button is placed.
  const bool shown = static_cast<std::int32_t>(alpha) >= mPanelTween->mAlphaThreshold;
  mOkButton->SetVisible(shown);
  mReplayButton->SetVisible(shown && mResult != 'i' && mResult != 'U');
  PlumoImage* panel = mPanelTween->mImage.Get();
  const std::int32_t panelWidth = panel ? panel->GetWidth() : 0;
  const float scale = screenshared::Channel(*mPanelTween, TweenEffect::kScaleX);
  // Follows the panel's horizontal stretch. With a 600 wide panel at scale 1.5, dx is -300 / 3 =
  // -100 and grow is 200, so a button starts 100 further left and is 200 wider, keeping its
  // centre. At scale 1 both are 0.
  const std::int32_t dx = static_cast<std::int32_t>((1.0f - scale) * panelWidth) / 3;
  const std::int32_t o =
      static_cast<std::int32_t>(screenshared::Channel(*mPanelTween, TweenEffect::kOffsetY));
  const std::int32_t panelY = mPanelTween->mY;
  const std::int32_t grow = 2 * std::abs(dx);
  const auto place = [grow](DialogButton& button, std::int64_t x, std::int64_t y,
                            const Rect& size) {
    button.Resize(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), size.width + grow,
                  size.height);
  };
  switch (mResult) {
    case 'i':
      place(*mOkButton, std::int64_t{mButtonRect.x} + mIntroOkPos.x + mOriginX + dx,
            std::int64_t{mButtonRect.y} + mIntroOkPos.y + panelY + o, mButtonRect);
      break;
    case 'U':
      // The 'U' and 'l' pages measure from mSurvivalPos plus the panel's offset; the other pages
      // use mOriginX and the panel's own y.
      place(*mOkButton, std::int64_t{mSurvivalWinButtonPos.x} + mSurvivalPos.x + mButtonRect.x + dx,
            std::int64_t{mSurvivalWinButtonPos.y} + mSurvivalPos.y + mButtonRect.y + o,
            mBigButtonRect);
      break;
    case 'l':
      place(*mOkButton,
            std::int64_t{mSurvivalReplayButtonPos.x} + mButtonRect.x + mSurvivalPos.x + dx,
            std::int64_t{mSurvivalReplayButtonPos.y} + mButtonRect.y + mSurvivalPos.y + o,
            mBigButtonRect);
      place(*mReplayButton,
            std::int64_t{mSurvivalOkButtonPos.x} + mBigButtonRect.x + mSurvivalPos.x + dx,
            std::int64_t{mSurvivalOkButtonPos.y} + mBigButtonRect.y + mSurvivalPos.y + o,
            mBigButtonRect);
      break;
    // Here, as for 'l', the ok button takes the position named for replay and the replay button
    // the one named for ok. Changing one position in the layout therefore moves the other button.
    default:
      mOkButton->mButtonImage = IMAGE_BUTTON_BIG_0;
      mOkButton->mOverImage = IMAGE_BUTTON_BIG_1;
      mOkButton->mDownImage = IMAGE_BUTTON_BIG_1;
      mOkButton->mDisabledImage = IMAGE_BUTTON_BIG_2;
      mOkButton->mNormalRect = mOkButton->mOverRect = mOkButton->mDownRect = mBigButtonRect;
      place(*mOkButton, std::int64_t{mLoseReplayPos.x} + mBigButtonRect.x + mOriginX + dx,
            std::int64_t{mLoseReplayPos.y} + mBigButtonRect.y + panelY + o, mBigButtonRect);
      place(*mReplayButton, std::int64_t{mLoseOkPos.x} + mBigButtonRect.x + mOriginX + dx,
            std::int64_t{mLoseOkPos.y} + mBigButtonRect.y + panelY + o, mBigButtonRect);
      break;
  }
}

void Statistic::StepInfoWindow(float dt) {
  if (mInfoOpened) mInfoTween->Update(dt);
  if (mInfoVisible) {
    // The opening preset is set only on the change from closed to open; setting it on each frame
    // would keep restarting the animation.
    if (!mInfoOpened) mInfoTween->SetPreset1();
    mInfoOpened = true;
    // A window shown without a current zone falls back to the last one, so it still has a zone to
    // describe.
    if (mHoverZone == -1) mHoverZone = mLastHoverZone;
  } else {
    mInfoTween->Stop();
  }
  // The zone is dropped only when the tween reports that it has closed, so the window keeps its
  // zone while it is still closing.
  if (mInfoTween->mClosed) {
    mInfoOpened = false;
    mHoverZone = -1;
  }
}

}  // namespace Plumo
