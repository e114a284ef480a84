// The map's mouse: hovering relax stages, the star counter, level points and the award room;
// clicking a point, a locked relax stage or a trophy; releasing.
#include "framework/app/PlumoAppBase.h"
#include "game/data/Levels_Manager.h"
#include "game/devices/bonus_ui/bonusDrawer.h"
#include "game/map/Map.h"
#include "game/results/relaxStageInfo.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {}  // namespace

// The first hover that applies wins: a locked relax stage ends the call, then come the star
// counter, the level points and the award room. The edge zones are tested after these and can
// suppress the point marker.
void Map::MouseMove(std::int32_t x, std::int32_t y) {
  if (mNewBonusExpected || mBonusSelectorOpen) return;
  Levels_Manager& levels = Levels_Manager::Instance();
  if (levels.IsRelax()) {
    mHoverRelaxStage = FindHoveredRelaxStage(x, y);
    if (mHoverRelaxStage != -1) {
      ShowRelaxStageInfo(mHoverRelaxStage, x, y);
      return;
    }
    // Off the stages, only a relax window is let go here; one of another kind is left to the
    // hovers below.
    if (mInfoKind == 'R') HidePopup();
  }
  const bool onMap = !mInAwardRoom && !mRoomMoving && !mLeavingAwardRoom;
  // The counter takes the hover only from a window of kind 'N' or its own 'Z'. With another kind
  // showing, the call goes on to the points or the award room.
  if (levels.IsClassic() && mCoinsRect.Contains(x, y) && (mInfoKind == 'N' || mInfoKind == 'Z')) {
    ShowStarInfo();
  } else if (onMap) {
    ShowPointInfo(x, y);
  } else if (mInAwardRoom) {
    HoverAwardRoom(x, y);
  }
  if (HoverEdgeZones(x, y)) return;
  if (onMap) ShowPointMarker();
}

std::int32_t Map::FindHoveredRelaxStage(std::int32_t x, std::int32_t y) const {
  PlumoImage* blocker = mRelaxBlockerImage.Get();
  const std::int32_t width = blocker != nullptr ? blocker->GetWidth() : 0;
  const std::int32_t height = blocker != nullptr ? blocker->GetHeight() : 0;
  std::int32_t hovered = -1;
  // Stage 0 is not tested, so it cannot be offered for sale. Where blockers overlap the highest
  // stage wins, as the loop runs to its end.
  for (std::int32_t i = 1; i < GetStageBlockerCount(); ++i) {
    if (StagePointOpen(i)) continue;
    const Point at = GetStageBlockerCoords(i);
    const Rect box(static_cast<std::int32_t>(static_cast<float>(at.x) + mMapOffsetX),
                   static_cast<std::int32_t>(static_cast<float>(at.y) + mMapOffsetY), width,
                   height);
    if (box.Contains(x, y)) hovered = i;
  }
  return hovered;
}

// The coordinates are ignored: a click acts on what the last MouseMove found under the mouse.
void Map::MouseDown(std::int32_t, std::int32_t, std::int32_t) {
  if (mNewBonusExpected) return;
  if (Levels_Manager::Instance().IsRelax() && mHoverRelaxStage != -1) {
    ClickRelaxStage(mHoverRelaxStage);
    return;
  }
  if (TutorialLocksClicks()) return;
  if (gApp != nullptr && gApp->IsCustomCursorsEnabled())
    screenshared::SetCursor(screenshared::kPressedCursor);
  const bool onMap = !mInAwardRoom && !mRoomMoving && !mLeavingAwardRoom;
  if (onMap && mSelectedLevel != -1 && mSelectedPointValid) {
    GameTheater::Stage::Instance().RequestedLevel = mSelectedLevel;
    if (TAudio* audio = TInstances::Instance().Audio)
      audio->PlaySample(SoundIds::Button_Click, true);
    // The level is only requested here, not started. From now on ShowPointInfo no longer makes the
    // window visible.
    mStartRequested = true;
  } else if (mInAwardRoom && mAwardHover && mBonusDrawer != nullptr && !mBonusDrawer->isOpen &&
             !mBonusDrawer->movingDown) {
    mBonusDrawer->ButtonDepress(0);
  }
  mDragging = false;
  mDragEnded = false;
}

void Map::ClickRelaxStage(std::int32_t stage) {
  // Blockers and costs are separate lists: a stage without a cost cannot be bought.
  if (stage < 0 || stage >= GetRelaxStageCostCount()) return;
  HidePopup();
  const std::int32_t cost = GetRelaxStageCost(stage);
  // While the counter runs the real total is its target.
  const std::int32_t money = mRelaxMoneyCounting ? mRelaxMoneyTarget : mRelaxMoneyShown;
  // The value shown depends on the mode: the cost when money is short, the stage number otherwise.
  // A closed previous stage outranks money. At a cost of 500 with the previous stage open, 300
  // gives kNoMoney with 500, while exactly 500 gives the offer.
  std::int32_t mode = relaxStageInfo::kNoMoney;
  std::int32_t value = cost;
  if (stage >= 1 && !StagePointOpen(stage - 1)) {
    mode = relaxStageInfo::kPreviousFirst;
    value = stage;
  } else if (money >= cost) {
    mode = relaxStageInfo::kUnlockOffer;
    value = stage;
  }
  GameTheater::Stage::Instance().ShowActor(L"RelaxStageInfo", new relaxStageInfo(mode, value), this,
                                           false, GameTheater::Stage::kNoTransition);
}

void Map::MouseUp(std::int32_t, std::int32_t, std::int32_t) {
  // The cursor is reset even after a click that MouseDown turned away.
  screenshared::SetCursor(screenshared::kNormalCursor);
  mDragging = false;
  if (!mInAwardRoom && !mRoomMoving) ShowPointMarker();
}

}  // namespace Plumo
