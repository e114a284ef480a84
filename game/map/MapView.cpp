// Moving the view: the edge zones and their arrows, dragging, and the two-phase slide between
// the map and the award room.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ButtonWidget.h"
#include "game/data/Levels_Manager.h"
#include "game/map/Map.h"
#include "game/shell/ScreenRect.h"
#include "game/shell/ScreenShared.h"
#include "game/tutorial/tutorial.h"

namespace Plumo {

namespace {

// A drag ends this close to either screen edge.
constexpr std::int32_t kDragEdge = 50;
// Slides count calls, not real time: UpdateF runs StepRoomSlide without passing dt, so a duration
// of 500 always takes 50 calls.
constexpr float kSlideStepMs = 10.0f;

// One 10 ms step of a slide phase on one axis; true once the phase is done.
bool SlidePhase(float& offset, std::int32_t& start, std::int32_t target, float& elapsed,
                float& progress, std::int32_t duration) {
  elapsed += kSlideStepMs;
  progress = elapsed / static_cast<float>(duration);
  offset = static_cast<float>(target - start) * progress + static_cast<float>(start);
  if (progress < 1.0f) return false;
  // Sets the exact target, since the last step may overshoot it.
  offset = static_cast<float>(target);
  // Both axes share progress and elapsed, so they must be back at zero before the second phase
  // uses them.
  progress = 0.0f;
  elapsed = 0.0f;
  start = static_cast<std::int32_t>(offset);
  return true;
}

}  // namespace

// Turns the pointer's position into scroll and arrow flags, which StepArrowScroll and StepArrows
// act on later; returns whether the pointer is in a zone. Away from the plain map no zone counts,
// so the flags are cleared as if the pointer had left.
bool Map::HoverEdgeZones(std::int32_t x, std::int32_t y) {
  // While the first lesson scrolls the map back, the view is the lesson's.
  const bool onMap = !mInAwardRoom && !mRoomMoving && !mLeavingAwardRoom && !LessonHoldsView();
  bool found = false;
  for (std::size_t zone = 0; zone < mRoomArrowZones.size() && zone < 2; ++zone) {
    if (!onMap || !mRoomArrowZones[zone].Contains(x, y)) continue;
    found = true;
    // Zone 0 moves the picture to the right, which uncovers its left part; zone 1 does the
    // opposite. Each hides the other's arrow.
    if (zone == 0) {
      mScrollRight = true;
      mScrollLeft = false;
      mLeftArrowActive = true;
      mLeftArrowHide = false;
      mRightArrowHide = true;
    } else {
      mScrollLeft = true;
      mScrollRight = false;
      mRightArrowActive = true;
      mRightArrowHide = false;
      mLeftArrowHide = true;
    }
    mScrollSpeed = 1;
  }
  if (found) {
    // After a drag the zones wait until the pointer has left them.
    if (mDragSuppressesArrows) {
      // Only the scrolling is held back; the arrow flags set above stay, so the arrow still slides
      // in.
      mScrollLeft = mScrollRight = false;
      mScrollSpeed = 0;
    }
    return true;
  }
  mScrollLeft = mScrollRight = false;
  mDragSuppressesArrows = false;
  mLeftArrowHide = mRightArrowHide = true;
  return false;
}

// True while StepTutorialScrollBack moves the map, so that hovering, arrows and dragging do not
// change the offset against it.
bool Map::LessonHoldsView() const {
  return mTutorialStarsShown && gameSystem::tutorial::Instance().IsActive();
}

void Map::StepArrowScroll(float dt) {
  if (LessonHoldsView()) {
    mScrollLeft = mScrollRight = false;
    return;
  }
  // The hover speed is a fixed share added to the part that grows with dt: speed 1 and a dt of 1
  // give 7 pixels.
  const float step = 6.0f * dt + static_cast<float>(mScrollSpeed);
  const auto width = static_cast<float>(MapPictureWidth());
  if (mScrollRight) {
    RemovePointMarker();
    mMapOffsetX += step;
    // Offset 0 shows the picture's left edge, so the map may not move further right.
    if (mMapOffsetX > 0.0f) {
      mMapOffsetX = 0.0f;
      mScrollRight = false;
    }
  } else if (mScrollLeft) {
    RemovePointMarker();
    mMapOffsetX -= step;
    // For offsets up to 0 this is the picture column at the right end of a 1024 wide view. With a
    // 2048 wide picture it reaches the limit at -1024, where the offset is then held.
    if (std::fabs(mMapOffsetX - 1024.0f) >= width) {
      mMapOffsetX = -std::fabs(width - 1024.0f);
      mScrollLeft = false;
    }
  }
}

// Slides each arrow one pixel per call between its shown and hidden place. An arrow stays put
// until HoverEdgeZones has activated it once.
void Map::StepArrows() {
  const Rect screen = GameTheater::ScreenRect();
  const float leftWidth =
      mArrowImages.size() > 0 ? static_cast<float>(screenshared::WidthOf(mArrowImages[0])) : 0;
  const float rightWidth =
      mArrowImages.size() > 1 ? static_cast<float>(screenshared::WidthOf(mArrowImages[1])) : 0;
  if (mLeftArrowActive) {
    // At the end of the map there is nothing left to uncover, so the arrow goes even while the
    // pointer is still in its zone.
    if (mMapOffsetX >= 0.0f) mLeftArrowHide = true;
    if (!mLeftArrowHide) {
      mLeftArrowPos.x = std::min(mLeftArrowPos.x + 1.0f, 0.0f);
    } else {
      mLeftArrowPos.x = std::max(mLeftArrowPos.x - 1.0f, -leftWidth);
    }
  }
  if (mRightArrowActive) {
    if (std::fabs(mMapOffsetX - 1024.0f) >= static_cast<float>(MapPictureWidth()))
      mRightArrowHide = true;
    const auto edge = static_cast<float>(screen.width);
    if (!mRightArrowHide) {
      mRightArrowPos.x = std::max(mRightArrowPos.x - 1.0f, edge - rightWidth);
    } else {
      mRightArrowPos.x = std::min(mRightArrowPos.x + 1.0f, edge);
    }
  }
}

void Map::MouseDrag(std::int32_t x, std::int32_t) {
  if (mInAwardRoom || mRoomMoving || mLeavingAwardRoom || mNewBonusExpected) return;
  if (mHoverRelaxStage != -1 && Levels_Manager::Instance().IsRelax()) return;
  if (LessonHoldsView()) return;
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  // After the scroll back, the unfinished first tutorial allows no dragging: the drag is ended at
  // once through MouseUp.
  if (tutorial.IsActive() && !tutorial.IsDone("MAP_FIRST_TUTORIAL") && mTutorialScrolledBack) {
    mDragEnded = true;
    MouseUp(x, 0, 0);
    return;
  }
  // The first event only notes where the drag began; the map moves from the second one on.
  if (!mDragging && !mDragEnded) {
    mDragging = true;
    mDragSuppressesArrows = true;
    mDragLastX = x;
    if (gApp != nullptr) gApp->SetCursor(screenshared::kHandCursor);
  } else if (mDragging && !mDragEnded) {
    // In a 1024 wide view the drag ends from 974 upwards and from 50 downwards. The movement of
    // this last event is still applied below.
    if (x >= mWidth - kDragEdge || x < kDragEdge + 1) {
      mDragEnded = true;
      MouseUp(x, 0, 0);
    }
    mDragDelta = x - mDragLastX;
    mDragLastX = x;
    mMapOffsetX += static_cast<float>(mDragDelta);
    if (mMapOffsetX > 0.0f) mMapOffsetX = 0.0f;
    // The lowest offset puts the picture's right edge on the view's right edge: 1024 - 2048 =
    // -1024.
    const std::int32_t least = mWidth - MapPictureWidth();
    if (static_cast<std::int32_t>(mMapOffsetX) < least) mMapOffsetX = static_cast<float>(least);
  }
  RemovePointMarker();
}

// Only prepares the way back from the current offset; StepRoomSlide then does the moving.
void Map::LeaveAwardRoom() {
  mLeavingAwardRoom = true;
  // Must be cleared here, because Update tests it before mLeavingAwardRoom when it runs the
  // information timer.
  mInAwardRoom = false;
  mRoomTargetX = mMapViewX;
  mRoomTargetY = mMapViewY;
  mReturnXDone = mReturnYDone = false;
  mRoomStartX = static_cast<std::int32_t>(mMapOffsetX);
  mRoomStartY = static_cast<std::int32_t>(mMapOffsetY);
  mRoomProgress = mRoomElapsed = 0.0f;
  mInfoTimerOn = true;
  // Starts the timer at its limit, so the next Update hides the information window without a
  // further wait.
  mInfoTimer = mInfoHideDelay;
  if (mBackButton != nullptr) mBackButton->SetVisible(false);
}

// Goes in along x and then y, and returns along y and then x, so the way back retraces the way in.
// The room counts as entered only when both phases are done.
void Map::StepRoomSlide() {
  if (mRoomMoving) {
    // The next phase begins in the call that ends the first.
    if (!mRoomXDone) {
      mRoomXDone = SlidePhase(mMapOffsetX, mRoomStartX, mRoomTargetX, mRoomElapsed, mRoomProgress,
                              mRoomDuration);
    }
    if (mRoomXDone && !mRoomYDone) {
      mRoomYDone = SlidePhase(mMapOffsetY, mRoomStartY, mRoomTargetY, mRoomElapsed, mRoomProgress,
                              mRoomDuration);
    }
    if (mRoomXDone && mRoomYDone) {
      if (mBackButton != nullptr) mBackButton->SetVisible(true);
      mRoomMoving = false;
      mInAwardRoom = true;
    }
  } else if (mLeavingAwardRoom) {
    if (!mReturnYDone) {
      mReturnYDone = SlidePhase(mMapOffsetY, mRoomStartY, mRoomTargetY, mRoomElapsed, mRoomProgress,
                                mRoomDuration);
    }
    if (mReturnYDone && !mReturnXDone) {
      mReturnXDone = SlidePhase(mMapOffsetX, mRoomStartX, mRoomTargetX, mRoomElapsed, mRoomProgress,
                                mRoomDuration);
    }
    if (mReturnYDone && mReturnXDone) {
      mLeavingAwardRoom = false;
      // The map's buttons come back only after the slide has ended.
      for (ButtonWidget* button : {mMainMenuButton, mPlayButton, mAwardsButton}) {
        if (button != nullptr) button->SetVisible(true);
      }
      ShowPointMarker();
    }
  }
}

}  // namespace Plumo
