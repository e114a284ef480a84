// The map tutorials: the first greets a new player, scrolls back to the first level while it
// shows the stars and points at that level; the second follows the first award and equips a
// bonus through the bonus panel. The tutorial's drawer sends its step messages here.
#include <algorithm>

#include "game/devices/bonus_ui/bonusDrawer.h"
#include "game/devices/bonus_ui/bonusSelectorItemView.h"
#include "game/map/Map.h"
#include "game/shell/ScreenShared.h"
#include "game/tutorial/tutorial.h"

namespace Plumo {

namespace {

constexpr float kScrollBackStep = 4.4f;
// The click into the panel's first slot lands this far inside it.
constexpr std::int32_t kSlotClickInset = 38;
constexpr const char* kFirstGroup = "MAP_FIRST_TUTORIAL";
constexpr const char* kSecondGroup = "MAP_SECOND_TUTORIAL";
constexpr const char* kStarsStep = "MAP_FIRST_THIS_IS_YOUR_STARS";
constexpr const char* kClickHereStep = "MAP_FIRST_CLICK_HERE_TO_START_PLAYING";

gameSystem::tutorial& Tutorial() { return gameSystem::tutorial::Instance(); }

// The panel the tutorial knows, when it is one.
gameSystem::bonusDrawer* TutorialPanel() {
  return dynamic_cast<gameSystem::bonusDrawer*>(Tutorial().activeBonusDrawer);
}

// Ends a map tutorial: its window closes, the group is done and the tutorial moves past it.
void FinishGroup(const char* group, GameTheater::StageListener* map) {
  gameSystem::tutorial& tutorial = Tutorial();
  tutorial.MarkDone(group);
  tutorial.SendMessage("Closing");
  tutorial.ClearListener(map);
  tutorial.NextStep();
  tutorial.Skip();
}

}  // namespace

void Map::StepTutorialScrollBack() {
  if (mUpdateCount % 2 == 0) mMapOffsetX += kScrollBackStep;
  if (mMapOffsetX < 0.0f) return;
  mMapOffsetX = 0.0f;
  mTutorialStarsShown = false;
  mTutorialScrolledBack = true;
  gameSystem::tutorial& tutorial = Tutorial();
  if (!tutorial.IsActive() || tutorial.IsDone(kFirstGroup)) return;
  // The stars' window waits for its OK, which then shows the pointer.
  if (tutorial.GetCurrentStepName() == kStarsStep) return;
  tutorial.GoToStep(kClickHereStep);
  if (gameSystem::tutorial::Step* step = tutorial.GetCurrentStep()) step->haveImage = true;
  tutorial.SendMessage("Showing");
  ShowPointMarker();
}

void Map::StartSecondTutorial() {
  gameSystem::tutorial& tutorial = Tutorial();
  tutorial.GoToStep("MAP_SECOND_TUTORIAL_INTRO");
  tutorial.listener = this;
  tutorial.SendMessage("Showing");
}

void Map::ResumeSecondTutorial() {
  gameSystem::tutorial& tutorial = Tutorial();
  if (!tutorial.IsActive() || !tutorial.IsDone(kFirstGroup) || tutorial.IsDone(kSecondGroup))
    return;
  // An award of this visit starts the tutorial itself.
  if (mNewBonusExpected) return;
  const bool awarded = std::any_of(mBonusIcons.begin(), mBonusIcons.end(), [](const auto& icon) {
    return icon->mOwned && !icon->mAdditional;
  });
  if (!awarded) return;
  mSilentClick = true;
  ButtonDepress(screenshared::kAwardsButtonId);
  mSilentClick = false;
  StartSecondTutorial();
}

void Map::OnTutorialMessage(std::string message) {
  gameSystem::tutorial& tutorial = Tutorial();
  if (message == "MAP_FIRST_HELLO_BUTTON_CLICKED") {
    tutorial.NextStep();
    if (tutorial.isSkipped) EnableButtons();
  } else if (message == "MAP_FIRST_THIS_IS_YOUR_STARS_BUTTON_CLICK") {
    tutorial.NextStep();
    gameSystem::tutorial::Step* step = tutorial.GetCurrentStep();
    if (step != nullptr) step->haveImage = mTutorialScrolledBack;
    if (!mTutorialScrolledBack) {
      tutorial.SendMessage("Closing");
    } else if (step != nullptr && step->name == kClickHereStep) {
      ShowPointMarker();
    }
    if (tutorial.isSkipped) EnableButtons();
  } else if (message == "MAP_FIRST_CLICK_HERE_TO_START_PLAYING_RECT_CLICK") {
    tutorial.SendMessage("Closing");
    tutorial.MarkDone(kFirstGroup);
    tutorial.ClearListener(this);
    tutorial.NextStep();
    mSelectedLevel = 1;
    mSelectedPointValid = true;
    if (const MapStagePoint* first = GetStagePoint(0)) {
      mLevelRecord = first->mRecord;
      mLevelRecordHolder = first->mRecordHolder;
    }
    tutorial.Skip();
    MouseDown(0, 0, 0);
  } else if (message == "MAP_FIRST_CLICK_HERE_TO_START_CLICK_BUTTON_MESSAGE") {
    EnableButtons();
    FinishGroup(kFirstGroup, this);
  } else if (message == "MAP_SECOND_TUTORIAL_INTRO_BUTTON_MESSAGE" ||
             message == "MAP_SECOND_TUTORIAL_YOU_CAN_SELECT_BONUS_INFO_BUTTON_MESSAGE") {
    tutorial.NextStep();
  } else if (message == "MAP_SECOND_TUTORIAL_CLICK_ON_SHOW_BUTTON_RECT_MESSAGE") {
    tutorial.NextStep();
    if (gameSystem::bonusDrawer* panel = TutorialPanel())
      panel->ButtonDepress(gameSystem::bonusDrawer::kShowButtonId);
  } else if (message == "MAP_SECOND_TUTORIAL_CLICK_ON_EMPTY_SLOT_RECT_MESSAGE") {
    gameSystem::bonusDrawer* panel = TutorialPanel();
    if (panel != nullptr && !panel->slotRects.empty()) {
      const Rect first = panel->slotRects.front();
      panel->MouseDown(first.x + kSlotClickInset, first.y + kSlotClickInset, 1);
    }
    tutorial.NextStep();
  } else if (message == "MAP_SECOND_TUTORIAL_SELECT_BONUS_RECT_MESSAGE") {
    if (gameSystem::bonusSelectorItemView* list = tutorial.activeBonusItemView) list->EquipItem(0);
    tutorial.NextStep();
  } else if (message == "MAP_SECOND_TUTORIAL_COMPLETE_BUTTON_MESSAGE") {
    FinishGroup(kSecondGroup, this);
  }
}

}  // namespace Plumo
