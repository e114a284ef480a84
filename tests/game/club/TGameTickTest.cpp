// The level's tick and frame: what a stopped level still does, the cursor, the hand objects and
// their path, transfers and money flyers, the closed sign, the door, the smile arrow and the
// start banner.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "framework/controls/ButtonWidget.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/FlyingItem.h"
#include "game/club/HandObject.h"
#include "game/club/OrderItem.h"
#include "game/club/TDevice.h"
#include "game/club/TaskList.h"
#include "game/menus/interior/interierManager.h"
#include "game/shell/TweenEffect.h"
#include "game/shell/particles/ParticleSystem.h"
#include "game/tutorial/tutorial.h"
#include "tests/game/club/LevelTestSupport.h"
#include "tests/support/game/TaskTestSupport.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace leveltest {
namespace {

// Puts a level into an exact state by hand, steps it, and checks what changed and on which step.
// Levels come from Running, or from Start or Play where a test needs the opening state or another
// mode. The tests then write the level's fields directly and advance it with Run for whole ticks,
// or with UpdateF(1.0f) for flying items and the closed sign. AddItem and Landed supply hand
// objects and finished flights, so a test can start just before the step it is about.
class TGameTickTest : public LevelFixture {
 protected:
  // A running survival level that keeps its door open.
  TGame* Running() {
    TGame* level = Play(Plumo::GameMode::Survival, 2);
    EXPECT_EQ(level->stopped, 0);
    return level;
  }
  Plumo::HandObject* AddItem(TGame* level, std::int32_t kind) {
    auto* item = new Plumo::HandObject();
    // The id comes from the level's own counter, so FindHandObjectById can tell this item from the
    // others in the list.
    item->instanceId = level->NextHandObjectId();
    item->handKind = kind;
    level->handObjects.push_back(item);
    return item;
  }
  // A flying item that has already arrived.
  static Plumo::FlyingItem* Landed() {
    auto* item = new Plumo::FlyingItem();
    // Clearing active is what marks a flight as over; the next UpdateF then settles the transfer
    // or the coins without any path being set.
    item->active = false;
    return item;
  }
};

TEST_F(TGameTickTest, AStoppedLevelKeepsItsClockAndFloorStill) {
  TGame* level = Start(Plumo::GameMode::Classic, 2);
  ASSERT_EQ(level->taskList->Count(), 1);
  const Plumo::TaskRecord& task = *level->taskList->tasks[0];
  // One tick is enough to open the screen that covers a new level, and it hides the menu button
  // while it is up.
  Run(1);
  ASSERT_NE(level->resultScreen, nullptr);
  EXPECT_FALSE(mWidget->GetMenuButton()->mVisible);
  // The timer is switched on so that only the stop can be holding the clock; with the timer off,
  // elapsed would stay at 0 anyway.
  level->timerRunning = true;
  Run(20);
  EXPECT_EQ(level->elapsed, 0);
  EXPECT_EQ(task.reminderIdle, 0);
  // The tick counter is not held by the stop: it keeps pace with the widget while elapsed and the
  // reminder stand still.
  EXPECT_EQ(level->tickCount, mWidget->GetTickCounter());
  // Closing the intro releases the level. The next 20 ticks count in full, and the 20 spent
  // stopped are not made up.
  Stage().CloseTopActor(TGame::kIntroClosed, 0);
  Run(20);
  EXPECT_TRUE(mWidget->GetMenuButton()->mVisible);
  EXPECT_EQ(level->elapsed, 20);
  EXPECT_EQ(task.reminderIdle, 20);
}

// A lesson window that waits for a click in the club (the fifth lesson's price tag, with the
// clock already running) holds the clock as it holds the clients' patience.
TEST_F(TGameTickTest, TheClockStandsWhileALessonWindowIsUp) {
  testsupport::TutorialDrawerProbe drawer;
  TGame* level = Start(Plumo::GameMode::Classic, 2);
  Run(1);
  Stage().CloseTopActor(TGame::kIntroClosed, 0);
  testsupport::SetTutorialSteps({"GAME_FIFTH_TUTORIAL_BUY_BOXING_ROBOT"}, {"GAME_FIFTH_TUTORIAL"});
  level->timerRunning = true;
  // Read after the intro is closed, so the checks below measure only the ticks run from here on.
  const std::int32_t start = level->elapsed;
  drawer.drawer.SetVisible(true);
  Run(20);
  EXPECT_EQ(level->elapsed, start);
  drawer.drawer.SetVisible(false);
  Run(20);
  EXPECT_EQ(level->elapsed, start + 20);
  // Without a lesson the drawer holds nothing.
  gameSystem::tutorial::Instance().isSkipped = true;
  drawer.drawer.SetVisible(true);
  Run(20);
  // 20 ticks from the run with the drawer hidden plus 20 from this one; the 20 ticks under the
  // lesson window stay lost.
  EXPECT_EQ(level->elapsed, start + 40);
  // The tutorial is one shared instance, so its steps and the skip flag would carry over into
  // later tests.
  testsupport::ResetTutorial();
}

// A held item that is delivered (a client served at its table from the player's hand) goes, and
// the hand with it: the level no longer answers clicks as if something were carried.
TEST_F(TGameTickTest, ADeliveredItemInTheHandLeavesTheHandEmpty) {
  TGame* level = Running();
  Plumo::HandObject* kept = AddItem(level, Plumo::HAND_TOWEL);
  Plumo::HandObject* held = AddItem(level, Plumo::HAND_JUICE);
  level->heldObjectId = held->instanceId;
  held->MarkTaken();
  held->MarkDelivered();
  // The id is copied first because the level drops the object during Run, and the pointer must not
  // be read after that.
  const std::int32_t heldId = held->instanceId;
  Run(3);
  EXPECT_EQ(level->FindHandObjectById(heldId), nullptr);
  EXPECT_EQ(level->heldObjectId, -1);
  EXPECT_EQ(level->FindHandObjectById(kept->instanceId), kept);
}

TEST_F(TGameTickTest, CursorChoice) {
  TGame* level = Running();
  // The first three fields and the two "Before" fields are set ahead of the tick; cursor and
  // changed are what the tick must leave behind.
  struct Case {
    std::int32_t held;
    bool hover;
    std::uint8_t won;
    std::uint8_t changedBefore;
    int cursorBefore;
    int cursor;
    std::uint8_t changed;
  };
  const Case cases[] = {
      {-1, false, 0, 1, 11, 0, 0},   // nothing held: the normal cursor comes back once
      {-1, false, 0, 0, 11, 11, 0},  // and is not set again
      {4, true, 0, 1, 11, 0, 0},     // held over a hover zone
      {4, false, 0, 0, 0, 11, 1},    // held: the drag cursor
      {4, false, 1, 0, 5, 5, 0},     // held after the win: left alone while running
  };
  // An open task keeps the door open.
  tasktest::AddTask(*level->taskList, Plumo::TASK_SERVE, 1000);
  for (const Case& c : cases) {
    level->heldObjectId = c.held;
    level->hoverActive = c.hover;
    level->won = c.won;
    // Every row seeds both the flag and the cursor, so no row depends on the one before. The first
    // two rows differ only in this flag: with 1 the cursor goes from 11 to 0, with 0 it stays at
    // 11.
    level->cursorChanged = c.changedBefore;
    mApp.SetCursor(c.cursorBefore);
    Run(1);
    EXPECT_EQ(mApp.GetCursor(), c.cursor) << c.held << c.hover << int(c.won);
    EXPECT_EQ(level->cursorChanged, c.changed) << c.held << c.hover << int(c.won);
  }
}

TEST_F(TGameTickTest, DeliveredObjectsLeaveOnePerTick) {
  TGame* level = Running();
  Plumo::HandObject* kept = AddItem(level, Plumo::HAND_TOWEL);
  for (int kind : {Plumo::HAND_JUICE, Plumo::HAND_TOWEL}) {
    Plumo::HandObject* done = AddItem(level, kind);
    done->MarkTaken();
    done->MarkDelivered();
  }
  // Taken but not delivered: this object must outlast the two delivered ones, which shows that
  // being taken is not enough to be removed.
  kept->MarkTaken();
  Run(1);
  // Three objects, two of them delivered: the list shrinks to 2, then to 1, and the third tick
  // finds nothing more to remove.
  EXPECT_EQ(level->handObjects.size(), 2u);
  Run(1);
  EXPECT_EQ(level->handObjects, (std::vector<Plumo::HandObject*>{kept}));
  Run(1);
  EXPECT_EQ(level->handObjects.size(), 1u);
}

TEST_F(TGameTickTest, AVanishedItemStillEndsItsTransferAndCoinsLand) {
  TGame* level = Running();
  Station target;
  target.targeted = true;
  // No hand object is added for id 42, so the transfer lands with nothing to hand over.
  level->transfers.push_back(new TGame::FlyingTransfer{3, &target, 42, Landed(), 0, nullptr});
  level->moneyFlyers.push_back({Landed(), 0, -1, 25});
  const std::int32_t money = level->money;
  level->UpdateF(1.0f);
  EXPECT_TRUE(level->transfers.empty());
  EXPECT_TRUE(level->finishedTransfers.empty());
  // The mark has to be cleared even without an item, or the device would go on counting as the
  // goal of a transfer.
  EXPECT_FALSE(target.targeted);
  EXPECT_TRUE(level->moneyFlyers.empty());
  EXPECT_EQ(level->money, money + 25);
  EXPECT_EQ(level->moneyEarned, 25);
}

TEST_F(TGameTickTest, AnItemReachesTheClientAtItsDevice) {
  TGame* level = Running();
  const Plumo::TaskRecord& towels = tasktest::AddTask(*level->taskList, Plumo::TASK_SELL, 5, 1);
  Station target;
  Plumo::Client client;
  client.order = std::make_unique<Plumo::Order>();
  // The order holds a single towel, so one delivery must leave the client with no towel order.
  client.order->push_back(Plumo::OrderItem::FromType(Plumo::Client::kTowel));
  target.client = &client;
  Station shelf;
  Plumo::HandObject* towel = AddItem(level, Plumo::HAND_TOWEL);
  shelf.handObjectId = towel->instanceId;
  // The level's own devices step aside for the test's shelf.
  const std::vector<Plumo::TDevice*> placed = std::exchange(level->deviceSystem->devices, {&shelf});
  level->transfers.push_back(
      new TGame::FlyingTransfer{3, &target, towel->instanceId, Landed(), 0, nullptr});
  level->UpdateF(1.0f);
  EXPECT_TRUE(towel->IsTaken());
  EXPECT_TRUE(towel->IsDelivered());
  EXPECT_EQ(shelf.handObjectId, -1);
  // The delivered towel is moved to a negative x, out of the way, until a later tick takes it off
  // the list.
  EXPECT_FLOAT_EQ(towel->x, -100.0f);
  // The device does not keep what its client took.
  EXPECT_TRUE(target.reserved.empty());
  EXPECT_FALSE(client.HasOrderFor(Plumo::Client::kTowel));
  // The delivery also counts as one sale, moving the task from 0 to 1 of its 5.
  EXPECT_EQ(towels.counter, 1);
  EXPECT_TRUE(level->IsDeviceTargeted(&target) == false);
  level->deviceSystem->devices = placed;
}

TEST_F(TGameTickTest, MoneyChangesOnlyWhenAFlyerLands) {
  TGame* level = Running();
  auto* item = new Plumo::FlyingItem();
  // A real flight, unlike Landed: one frame is not enough to finish it, so the first UpdateF must
  // leave the money alone.
  item->SetArc(0.8f, 10.0f, 50.0f);
  item->SetSpeedRange(0.8f, 10.0f);
  item->SetPath(0, 0, 500, 500);
  level->moneyFlyers.push_back({item, 0, -1, 10});
  const std::int32_t money = level->money;
  level->UpdateF(1.0f);
  EXPECT_EQ(level->money, money);
  ASSERT_EQ(level->moneyFlyers.size(), 1u);
  // Ends the flight by hand, so the next frame pays the 10 and the test needn't wait for the arc.
  item->active = false;
  level->UpdateF(1.0f);
  EXPECT_EQ(level->money, money + 10);
}

TEST_F(TGameTickTest, TheClosedSignFallsAtMostTwoPixelsAStepAndSnaps) {
  TGame* level = Running();
  level->closedSignFalling = 1;
  TGame::PointF last = level->closedSignPos;
  int frames = 0;
  // The frame cap ends the loop even if the sign never reaches its place; the check after the loop
  // then reports it.
  while (level->closedSignFalling && frames++ < 1000) {
    level->UpdateF(1.0f);
    const float moved =
        std::hypot(level->closedSignPos.x - last.x, level->closedSignPos.y - last.y);
    // The small excess over 2 allows for float rounding in the distance.
    EXPECT_LE(moved, 2.0001f);
    last = level->closedSignPos;
  }
  EXPECT_EQ(level->closedSignFalling, 0);
  EXPECT_FLOAT_EQ(level->closedSignPos.x, 180.0f);
  EXPECT_FLOAT_EQ(level->closedSignPos.y, -8.0f);
  EXPECT_GT(frames, 70);
}

TEST_F(TGameTickTest, ADoorBumpWhileClosingReopensIt) {
  TGame* level = Running();
  Plumo::interierManager& door = *level->interiorManager;
  door.doorOpenRequest = true;
  // 20 ticks are enough to reach frame 4, the widest the door gets in this test.
  Run(20);
  EXPECT_EQ(door.doorFrame, 4);
  Run(80);
  // The door drops the request itself after standing open; ten ticks later it is one frame into
  // closing, with a step of -1.
  EXPECT_FALSE(door.doorOpenRequest);
  Run(10);
  EXPECT_EQ(door.doorStep, -1);
  EXPECT_EQ(door.doorFrame, 3);
  // A new request in the middle of closing turns the door round at once: a single tick takes it
  // from frame 3 back to 4 and restarts its timer.
  door.doorOpenRequest = true;
  Run(1);
  EXPECT_EQ(door.doorFrame, 4);
  EXPECT_EQ(door.doorTimer, 1);
  door.doorOpenRequest = false;
  Run(50);
  EXPECT_EQ(door.doorFrame, 0);
  EXPECT_FALSE(door.doorAnimating);
  // Once shut, the step is back at 1, ready for the next opening.
  EXPECT_EQ(door.doorStep, 1);
}

TEST_F(TGameTickTest, TheSmileArrowResetsAfter167Ticks) {
  TGame* level = Running();
  level->AddSmiles(1);
  Run(166);
  EXPECT_EQ(level->smileArrow, 'u');
  Run(1);
  EXPECT_EQ(level->smileArrow, 'n');
  EXPECT_EQ(level->smileArrowActive, 0);
}

TEST_F(TGameTickTest, TheHandPathStartsAfterItsDelayAndSnapsToItsTarget) {
  mParams.handSpeed = 4.0f;
  TGame* level = Running();
  level->handPathX = {0, 0};
  level->handPathY = {0, 0};
  level->handPathTargetX = {10, 10};
  level->handPathTargetY = {0, 0};
  level->handPathStarted = {0, 0};
  level->handPathCounters = {0, 0};
  // The first point moves from the first tick, the second only after waiting 3.
  level->handPathDelays = {0, 3};
  level->handPathDx = 3;
  Run(1);
  EXPECT_FLOAT_EQ(level->handPathX[0], 3);
  EXPECT_FLOAT_EQ(level->handPathX[1], 0);
  Run(2);
  // Steps of 3 would put the point at 9 after three ticks; it is at 10 because it snaps once it is
  // close enough.
  EXPECT_FLOAT_EQ(level->handPathX[0], 10);
  Run(5);
  EXPECT_FLOAT_EQ(level->handPathX[1], 10);
  // The path is cleared only when the last point has arrived, and the step goes back to 0 with it.
  EXPECT_TRUE(level->handPathTargetX.empty());
  EXPECT_FLOAT_EQ(level->handPathDx, 0);
}

TEST_F(TGameTickTest, AnItemsEffectEndsAfterItsTime) {
  TGame* level = Running();
  Plumo::HandObject* juice = AddItem(level, Plumo::HAND_JUICE);
  juice->effectTime = 3;
  juice->effectId = level->particles->SpawnAt(6, 0, 0, 99999);
  // With a time of 3 the effect is still there after tick 4 and gone after tick 5, which also sets
  // the timer back to 0.
  Run(4);
  EXPECT_NE(juice->effectId, -1);
  Run(1);
  EXPECT_EQ(juice->effectId, -1);
  EXPECT_EQ(juice->effectTimer, 0);
}

TEST_F(TGameTickTest, TheTutorialMovesOnWhenTheAwaitedClientArrives) {
  TGame* level = Play(Plumo::GameMode::Classic, 2);
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  testsupport::SetTutorialSteps({"GAME_FIRST_TUTORIAL_WAIT_CUSTOMER", "NEXT"});
  Run(3);
  EXPECT_EQ(tutorial.currentStep, 0);
  ASSERT_NE(level->clientsManager, nullptr);
  level->clientsManager->tutorialArrival = true;
  Run(1);
  EXPECT_EQ(tutorial.currentStep, 1);
  // The arrival is used up by the step it completes, so it can't push the next step on as well.
  EXPECT_FALSE(level->clientsManager->tutorialArrival);
  testsupport::ResetTutorial();
}

TEST_F(TGameTickTest, TheStartBannerPlaysPreset11ThenWaitsAsTheCompleteBanner) {
  TweenEffect banner;
  banner.SetPreset11();
  std::vector<float> alpha, offset;
  for (int i = 0; i < 130; ++i) {
    banner.Update(1.0f);
    alpha.push_back(banner.mChannels[TweenEffect::kAlpha].mValue);
    offset.push_back(banner.mChannels[TweenEffect::kOffsetY].mValue);
  }
  // Index i holds the value after i + 1 updates, so this is the alpha after 20 frames, and index
  // 21 the alpha after 22.
  EXPECT_FLOAT_EQ(alpha[19], 250.0f);
  EXPECT_FLOAT_EQ(alpha[21], 255.0f);
  EXPECT_FLOAT_EQ(offset[125], 378.0f);
  EXPECT_FLOAT_EQ(offset[127], 380.0f);
  EXPECT_FLOAT_EQ(banner.mChannels[TweenEffect::kScaleX].mValue, 1.0f);

  TGame* level = Running();
  ASSERT_EQ(level->startBannerActive, 1);
  int frames = 0;
  while (level->startBannerActive && frames++ < 1000) Run(1);
  // The level switches the tween to preset 10 when the start banner ends; from then on it belongs
  // to the complete banner.
  EXPECT_EQ(level->bannerTween->mPresetId, 10);
  // About 4.3 seconds in all.
  EXPECT_GT(frames, 400);
  EXPECT_LT(frames, 460);
}

}  // namespace
}  // namespace leveltest
