// The comics timeline: the two clocks, the scene change through black, the caption, object and
// layer passes, the layer repeat and the actions.
#include <algorithm>
#include <cmath>

#include "framework/app/PlumoAppBase.h"
#include "framework/sound/SoundManager.h"
#include "game/comics/Comics.h"

namespace Plumo {
namespace {

constexpr std::int32_t kClockPeriod = 10;  // updates per tenth of a second
constexpr float kClockStep = 0.1f;
// From 0, nine steps of 30 reach 270, the first value at or above 255; nine more lead back to
// exactly 0.
constexpr std::int32_t kFadeAlphaStep = 30;
constexpr std::int32_t kOpaque = 255;
constexpr std::int32_t kSwitchAlpha = 250;

// The clock value after `ticks` more tenths, kept on the nearest float to a whole tenth so that
// a script time such as 6.0 is met exactly.
float AddTenths(float clock, std::int32_t ticks) {
  // Rounding to whole tenths first stops errors from adding up: 5.9 plus one tick becomes 60
  // tenths and then exactly 6.0, where repeated adding of 0.1f could drift past it.
  const long tenths = std::lround(static_cast<double>(clock) / kClockStep) + ticks;
  return static_cast<float>(tenths) / 10.0f;
}

// Also true for a record that never had an animation.
bool AllListsEmpty(const ComicsObject& o) {
  return o.mMoves.empty() && o.mScales.empty() && o.mWalks.empty() && o.mFades.empty() &&
         o.mRotates.empty() && o.mImageSwaps.empty();
}

template <class Record>
void CopySaved(std::vector<Record>& list, const std::vector<Record>& saved, float runTime) {
  // The saved list itself is not shifted, so each cycle starts from the script's times. A saved
  // start of 1.5 copied at run time 12.0 becomes 13.5.
  list = saved;
  for (Record& r : list) r.mStartTime += runTime;
}

}  // namespace

ComicsScene* Comics::CurrentScene() {
  if (mCurrentScene < 0 || static_cast<std::size_t>(mCurrentScene) >= mScenes.size())
    return nullptr;
  return &mScenes[static_cast<std::size_t>(mCurrentScene)];
}

const ComicsScene* Comics::CurrentScene() const {
  // The cast only shares the lookup, which changes nothing.
  return const_cast<Comics*>(this)->CurrentScene();
}

// Every multiple of 10 the counter passed counts, also when one frame holds several updates.
std::int32_t Comics::ClockTicks() {
  const std::int32_t now = mUpdateCount;
  std::int32_t ticks = 0;
  if (now > mLastClockCount) {
    const auto below = [](std::int32_t n) {
      return n < 0 ? 0 : n / kClockPeriod + 1;  // multiples of 10 in 0..n
    };
    // From count 8 to 21 the multiples 10 and 20 were passed: 3 - 1 = 2 ticks. After a reset the
    // last count is -1, which yields 0 here, so count 0 is a tick of its own.
    ticks = below(now) - below(mLastClockCount);
  }
  // Also stored when the counter went back, so counting resumes from the lower value.
  mLastClockCount = now;
  return ticks;
}

void Comics::ResetSceneClock() {
  mSceneTime = 0.0f;
  mRunTime = 0.0f;
  mUpdateCount = 0;
  mLastClockCount = -1;
  mStartMusic = true;
  mClockPaused = false;
}

void Comics::StepFrame(float dt) {
  if (CurrentScene() == nullptr) {
    // Nothing to play: close once.
    if (!mClosing) Skip();
    return;
  }
  // mFinished is set further down, so the last scene still gets the rest of that frame before Skip
  // runs in the next one.
  if (mFinished && !mClosing) Skip();
  ComicsScene* scene = CurrentScene();
  // The end is measured on the scene clock, so a caption that pauses this clock also holds back
  // the scene's end.
  if (scene->mEndTime <= mSceneTime) {
    if (mCurrentScene + 1 >= static_cast<std::int32_t>(mScenes.size())) {
      mFinished = true;
    } else {
      mFading = true;
      if (!mFadedOut) FadeOutStep();
    }
  }
  // When black was reached just above, this already runs in the same frame and may change the
  // current scene, so the scene pointer must not be used after it.
  if (mFadedOut) FadeInStep();
  // All four flags are cleared together; a leftover mSceneSwitched would keep the next fade from
  // moving to its scene.
  if (mFadedIn) {
    mFadedIn = false;
    mFadedOut = false;
    mFading = false;
    mSceneSwitched = false;
  }
  // ClockTicks uses up the ticks it counts, so it is called once a frame and the clocks and passes
  // share the stored result.
  mTicksThisFrame = ClockTicks();
  mRunTime = AddTenths(mRunTime, mTicksThisFrame);
  // A caption stops only the scene clock. The run clock and the layers go on, while objects wait.
  if (!mClockPaused) mSceneTime = AddTenths(mSceneTime, mTicksThisFrame);
  StepLayers(dt);
  StepZooms(dt);
  if (!mClockPaused) StepObjects(dt);
  StepTexts();
  // Erasing comes last because the passes above walk the lists by index.
  PurgeRemoved();
}

void Comics::FadeOutStep() {
  const ComicsScene* scene = CurrentScene();
  // With a fade speed of 3, alpha changes only when the update count is a multiple of 3.
  if (scene == nullptr || mUpdateCount % std::max(scene->mFadeSpeed, 1) != 0) return;
  if (mFadeAlpha < kOpaque) mFadeAlpha += kFadeAlphaStep;
  if (mFadeAlpha >= kOpaque) {
    mFadedOut = true;
    // Zoom and view jump back while the screen is black, so the jump is not seen.
    mZoom = 1.0f;
    mViewX = 0.0;
    mViewY = 0.0;
  }
}

void Comics::FadeInStep() {
  const ComicsScene* scene = CurrentScene();
  if (scene == nullptr || mUpdateCount % std::max(scene->mFadeSpeed, 1) != 0) return;
  if (mFadeAlpha > 0) mFadeAlpha -= kFadeAlphaStep;
  // The first step down from 270 gives 240, so the scene changes at once, while the screen is
  // still almost black. The flag stops the later steps from advancing again.
  if (mFadeAlpha <= kSwitchAlpha && !mSceneSwitched) {
    ResetSceneClock();
    if (mCurrentScene + 1 < static_cast<std::int32_t>(mScenes.size())) ++mCurrentScene;
    mSceneSwitched = true;
    mWaitingForClick = false;
  }
  if (mFadeAlpha <= 0) mFadedIn = true;
}

void Comics::StepTexts() {
  // There is no null test in the loop, since StepFrame returns early without a scene. The text
  // pointer is fetched again after an action list has run.
  for (std::size_t i = 0;; ++i) {
    ComicsScene* scene = CurrentScene();
    if (i >= scene->mTexts.size()) break;
    ComicsText* text = &scene->mTexts[i];
    if (text->mStartTime <= mSceneTime && !text->mEnded) {
      text->mActive = true;
      if (text->mOnStart != 0) {
        const std::int32_t list = text->mOnStart;
        // Cleared before the list runs, so the list runs only once.
        text->mOnStart = 0;
        RunActionList(list);
        text = &CurrentScene()->mTexts[i];
      }
      text->mShownChars += text->mSpeed;
    }
    if (text->mActive && !text->mEnded) {
      // With several active captions, the last one in the list is shown.
      mShownText = static_cast<std::int32_t>(i);
      // The clocks have already advanced this frame, so the pause takes effect from the next one.
      if (!text->mDontStopScene) mClockPaused = true;
    }
  }
}

void Comics::StepObjects(float dt) {
  StepRecords(CurrentScene()->mObjects, false, mTicksThisFrame, dt);
}

void Comics::StepLayers(float dt) {
  StepRecords(CurrentScene()->mLayers, true, mTicksThisFrame, dt);
}

// Indexes, not references: an action list may mark records of the same list as removed, and
// nothing is erased before the pass ends.
void Comics::StepRecords(std::vector<ComicsObject>& records, bool layers, std::int32_t ticks,
                         float dt) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].mRemoved) continue;
    // Until the scene clock reaches layerstrt, the start time moves along with the run clock, so
    // the delay counts from layerstrt. With layerstrt 2.0, start 1.0 and single ticks, 19 ticks
    // raise start to about 2.9.
    if (layers && mSceneTime < records[i].mLayerStartTime)
      records[i].mStartTime += kClockStep * static_cast<float>(ticks);
    const bool started =
        layers ? mSceneTime >= records[i].mLayerStartTime && mRunTime >= records[i].mStartTime
               : records[i].mStartTime <= mSceneTime;
    // A layer enters only once, while a started object is made visible again on each pass.
    if (started && !(layers && records[i].mVisible)) {
      records[i].mVisible = true;
      if (records[i].mOnStart != 0) {
        const std::int32_t list = records[i].mOnStart;
        records[i].mOnStart = 0;
        RunActionList(list);
      }
    }
    // The list just run may have removed this very record.
    if (records[i].mRemoved) continue;
    StepAnimations(records[i], layers, ticks, dt);
    if (records[i].mRemoved || !AllListsEmpty(records[i])) continue;
    // mOnEnd is kept and guarded by a flag, where mOnStart is cleared, because a repeating layer
    // must run it again at the end of each cycle.
    if (records[i].mOnEnd != 0 && !records[i].mOnEndDone) {
      records[i].mOnEndDone = true;
      RunActionList(records[i].mOnEnd);
      if (records[i].mRemoved) continue;
    }
    if (layers && records[i].mRepeat) RestartAnimations(records[i], mRunTime);
  }
}

// The done flag is reset only if a list was refilled. A repeating layer with no saved animations
// would otherwise run its onEnd on every pass.
void Comics::RestartAnimations(ComicsObject& layer, float runTime) {
  CopySaved(layer.mMoves, layer.mMovesSaved, runTime);
  CopySaved(layer.mScales, layer.mScalesSaved, runTime);
  CopySaved(layer.mWalks, layer.mWalksSaved, runTime);
  CopySaved(layer.mFades, layer.mFadesSaved, runTime);
  CopySaved(layer.mRotates, layer.mRotatesSaved, runTime);
  CopySaved(layer.mImageSwaps, layer.mImageSwapsSaved, runTime);
  // A new cycle: its end runs onEnd again.
  if (!AllListsEmpty(layer)) layer.mOnEndDone = false;
}

void Comics::PurgeRemoved() {
  ComicsScene* scene = CurrentScene();
  if (scene == nullptr) return;
  const auto removed = [](const ComicsObject& o) { return o.mRemoved; };
  std::erase_if(scene->mObjects, removed);
  std::erase_if(scene->mLayers, removed);
}

void Comics::RunActionList(std::int32_t position) {
  const ComicsScene* scene = CurrentScene();
  // Positions count from 1: 0 means no list, and one past the end is ignored.
  if (scene == nullptr || position < 1 ||
      static_cast<std::size_t>(position) > scene->mActionLists.size())
    return;
  // A copy: the actions never add lists, but nothing here should lean on that.
  const std::vector<ComicsAction> actions =
      scene->mActionLists[static_cast<std::size_t>(position) - 1].mActions;
  for (const ComicsAction& action : actions) RunAction(action.mType, action.mValue);
}

void Comics::RunAction(std::int32_t type, std::int32_t value) {
  ComicsScene* scene = CurrentScene();
  if (scene == nullptr) return;
  SoundManager* manager = gApp != nullptr ? gApp->GetSoundManager() : nullptr;
  const auto sound = std::find_if(scene->mSounds.begin(), scene->mSounds.end(),
                                  [value](const ComicsSound& s) { return s.mId == value; });
  const auto removeFirst = [value](std::vector<ComicsObject>& list) {
    // Skipping records already marked lets two remove actions with the same id in one frame take
    // out two different records.
    const auto found = std::find_if(list.begin(), list.end(), [value](const ComicsObject& o) {
      return !o.mRemoved && o.mId == value;
    });
    if (found != list.end()) found->mRemoved = true;
  };
  switch (static_cast<ComicsActionType>(type)) {
    case ComicsActionType::kPlaySound:
      if (sound == scene->mSounds.end()) return;
      if (manager != nullptr && sound->mSampleId >= 0) {
        const std::int32_t volume = gApp->GetVoiceVolume();
        manager->PlaySample(static_cast<std::uint32_t>(sound->mSampleId), volume);
      }
      // Holds the sample slot, not the id the script uses, and is negative when the sound has no
      // sample.
      mCurrentSoundId = sound->mSampleId;
      return;
    case ComicsActionType::kStopSound:
      if (sound == scene->mSounds.end()) return;
      if (manager != nullptr && sound->mSampleId >= 0)
        manager->StopSample(static_cast<std::uint32_t>(sound->mSampleId));
      mCurrentSoundId = -1;
      return;
    case ComicsActionType::kRemoveObject:
      removeFirst(scene->mObjects);
      return;
    case ComicsActionType::kRemoveLayer:
      removeFirst(scene->mLayers);
      return;
    default:
      return;
  }
}

}  // namespace Plumo
