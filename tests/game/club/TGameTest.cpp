// The level object's construction, its registry and hand-object look-ups, the body order and the
// refusal of a level without a record.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/TBody.h"
#include "game/club/TaskList.h"
#include "game/data/Profile.h"
#include "game/menus/interior/interierManager.h"
#include "game/shell/TInstances.h"
#include "game/shell/TweenEffect.h"
#include "game/shell/particles/ParticleSystem.h"
#include "game/tutorial/tutorial.h"
#include "tests/game/club/LevelTestSupport.h"

namespace leveltest {
namespace {

using Lines = std::vector<std::string>;

// These tests check the level object itself: the order of its construction steps, the fields they
// leave behind, its look-ups and what its destructor touches. Most start a level through the
// fixture, which keeps it alive, while the tests of destruction build their own so that they
// control when it ends. The shared instances behind the level, such as the registry and the
// tutorial, outlive it, so those tests also put the shared pointers back in order.
class Body : public Plumo::TBody {};

class TGameTest : public LevelFixture {};

TEST_F(TGameTest, ConstructionLogsItsNamedStepsInOrder) {
  Start(Plumo::GameMode::Classic);
  // The order matters because later steps build on earlier ones: the staff manager, for instance,
  // must exist before the device system, whose staff place hires through it.
  const Lines steps = {"LoadParams",
                       "InitInterierManager",
                       "InitPasserManager",
                       "SetUIZone",
                       "GameRestart",
                       "InitStaffManager",
                       "InitLevelSettings",
                       "InitDeviceSystem",
                       "InitBonusSystem",
                       "reloadDevicesTypesList",
                       "InitClientsManager",
                       "InitGameGraph",
                       "InitTasks",
                       "InitUIFolderManager",
                       "refreshDynamicAndStaticList",
                       "InitLevelBanner"};
  // Each step logs a line on entry and one on return. Comparing the whole log shows that every
  // step ends before the next begins and that nothing else is logged in between.
  Lines expected = {"TGame::TGame()"};
  for (const std::string& step : steps) {
    expected.push_back("TGame::" + step + "()");
    expected.push_back("TGame::" + step + "()->()");
  }
  expected.push_back("TGame::TGame()->()");
  EXPECT_EQ(lines, expected);
}

TEST_F(TGameTest, FieldsAfterConstruction) {
  // With Level at 3 the score and the stars are read from the keys ending in 2, but the cash from
  // the key ending in 3.
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  profile.SetInteger(L"Level", 3);
  profile.SetPendingValue(L"Brand_2", 1200);
  profile.SetPendingValue(L"Stars_2", 9);
  profile.SetPendingValue(L"Money_3", 40);
  // Set before Start, because the constructor copies these into the tweens and fields checked
  // below.
  mParams.trophy = {700, 20};
  mParams.trophyGold = {650, 30};
  mParams.trophySilver = {680, 30};
  mParams.survRelaxTimeBg = {500, 8};
  mParams.winProcess_delay = 150;
  TGame* level = Start(Plumo::GameMode::Classic);
  EXPECT_EQ(level->stateLetter, 'i');
  EXPECT_EQ(level->stopped, 1);
  EXPECT_EQ(level->goldTime, 9000);
  EXPECT_EQ(level->silverTime, 15000);
  EXPECT_EQ(level->smileCap, 8);
  EXPECT_EQ(level->money, 100);
  EXPECT_EQ(level->survivalCounter, -1);
  EXPECT_EQ(level->totalScore, 1200);
  EXPECT_EQ(level->totalStars, 9);
  EXPECT_EQ(level->totalCash, 40);
  EXPECT_EQ(level->angryLimit, 20);
  EXPECT_EQ(level->heldObjectId, -1);
  EXPECT_EQ(level->smileArrow, 'n');
  EXPECT_EQ(level->smileArrowDuration, 100);
  EXPECT_EQ(level->clickReady, 1);
  EXPECT_EQ(level->winDelay, 150);
  // The position is taken over in Classic as well, although the parameter is named for the other
  // modes.
  EXPECT_EQ(level->timeBackgroundX, 500);
  EXPECT_EQ(level->trophyTween->mX, 700);
  EXPECT_EQ(level->goldTrophyTween->mX, 650);
  EXPECT_EQ(level->silverTrophyTween->mX, 680);
  EXPECT_EQ(level->trophyTween->mPresetId, 4);
  EXPECT_EQ(level->bannerTween->mPresetId, 11);
  EXPECT_EQ(level->bannerTween->mX, 319);
  EXPECT_EQ(level->bannerTween->mY, -110);
  EXPECT_FLOAT_EQ(level->exitX, 605.0f);
  EXPECT_FLOAT_EQ(level->secondDoorPoint.x, 555.0f);
  EXPECT_FLOAT_EQ(level->closedSignPos.y, -150.0f);
  EXPECT_NE(level->particles, nullptr);
  EXPECT_NE(level->deviceSystem, nullptr);
  EXPECT_NE(level->taskList, nullptr);
  EXPECT_NE(level->interiorManager, nullptr);
  EXPECT_EQ(level->interiorManager->decorLoads, 1);
  EXPECT_EQ(level->passersReady, 1);
}

TEST_F(TGameTest, PricesByMode) {
  struct Case {
    Plumo::GameMode mode;
    std::int32_t price;
    std::vector<std::int32_t> ladder;
    std::vector<std::int32_t> staff;
  };
  // Survival and Relax share these staff prices; only their device prices differ.
  const std::vector<std::int32_t> staff = {50, 150, 300, 600, 900};
  const Case cases[] = {
      {Plumo::GameMode::Classic, -1, {}, {}},
      {Plumo::GameMode::Survival, 400, {400, 500, 600, 650, 700, 750, 800, 900}, staff},
      {Plumo::GameMode::Relax, 150, {150, 200, 250, 300, 350, 400, 450, 500}, staff},
  };
  for (const Case& c : cases) {
    TGame* level = Start(c.mode);
    // The current price is the first entry of the ladder, matching step 0. Classic has no ladders,
    // and its price is -1.
    EXPECT_EQ(level->devicePrice, c.price);
    EXPECT_EQ(level->devicePriceLadder, c.ladder);
    EXPECT_EQ(level->devicePriceStep, 0);
    EXPECT_EQ(level->staffPriceLadder, c.staff);
  }
}

TEST_F(TGameTest, TheNewerLevelIsRegisteredAndHandObjectIdsStartAtZero) {
  TGame* first = Start(Plumo::GameMode::Classic);
  EXPECT_EQ(first->NextHandObjectId(), 0);
  EXPECT_EQ(first->NextHandObjectId(), 1);
  // Built outside the stage so that the test decides when it is destroyed. The counter belongs to
  // the level, so its ids start again at 0.
  auto second = std::make_unique<TGame>(nullptr);
  EXPECT_EQ(Plumo::TInstances::Instance().Game, second.get());
  EXPECT_EQ(second->NextHandObjectId(), 0);
  second.reset();
  // The older level leaves the registry alone.
  Plumo::TInstances::Instance().Game = first;
  auto third = std::make_unique<TGame>(nullptr);
  // The third level registered itself on construction. Pointing the registry back at the first one
  // makes the third a level that is no longer registered, so its destructor must leave the entry
  // as it is.
  Plumo::TInstances::Instance().Game = first;
  third.reset();
  EXPECT_EQ(Plumo::TInstances::Instance().Game, first);
}

TEST_F(TGameTest, HandObjectLookUps) {
  TGame* level = Start(Plumo::GameMode::Classic);
  // Allocated on the heap because the level owns what is in its list and deletes it on restart.
  auto* towel = new Plumo::HandObject();
  towel->instanceId = level->NextHandObjectId();
  towel->handKind = Plumo::HAND_TOWEL;
  towel->look = 3;
  level->handObjects.push_back(towel);
  EXPECT_EQ(level->FindHandObjectById(0), towel);
  EXPECT_EQ(level->FindHandObjectById(1), nullptr);
  EXPECT_EQ(level->GetHandObjectKindById(0), 1);
  // A missing object gives 0 as its kind but -1 as its look, so the two results need different
  // tests for "not found".
  EXPECT_EQ(level->GetHandObjectKindById(7), 0);
  EXPECT_EQ(level->GetHandObjectLookById(0), 3);
  EXPECT_EQ(level->GetHandObjectLookById(7), -1);
  // The restart deletes every hand object.
  level->GameRestart();
  EXPECT_TRUE(level->handObjects.empty());
}

TEST_F(TGameTest, SortBodiesIsAnExchangeSortThatIsNotStable) {
  TGame* level = Start(Plumo::GameMode::Classic);
  Body a, b, c;
  a.y = 5;
  b.y = 5;
  c.y = 1;
  level->bodies = {&a, &b, &c};
  // With false the list keeps its order, even though the last body has the smallest y.
  level->SortBodies(false);
  EXPECT_EQ(level->bodies, (std::vector<Plumo::TBody*>{&a, &b, &c}));
  level->SortBodies(true);
  // The first place is compared with each later one: 5 and 5 stay, then 5 and 1 change places,
  // which puts a behind b. The two equal bodies end up reversed, so bodies with the same y have no
  // dependable order.
  EXPECT_EQ(level->bodies, (std::vector<Plumo::TBody*>{&c, &b, &a}));
  // The bodies are local variables, so the level must not keep pointers to them after the test
  // returns.
  level->bodies.clear();
}

TEST_F(TGameTest, ALevelWithoutARecordGoesBackToTheMapOnItsFirstTick) {
  TGame* level = Start(Plumo::GameMode::Classic, 9);
  EXPECT_EQ(level->GetRecord(), nullptr);
  // The record's defaults.
  EXPECT_EQ(level->goldTime, 12000);
  EXPECT_EQ(level->money, 0);
  // Construction succeeds without a record; the level only reports back to its listener on the
  // first tick, once and without a result screen.
  Run(1);
  EXPECT_EQ(mListener.results, (std::vector<std::int32_t>{TGame::kBackToMap}));
  EXPECT_EQ(level->resultScreen, nullptr);
  EXPECT_EQ(level->stopped, 1);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "TGame: no record for level 9"), lines.end());
  // Without a record the call has nothing to save and leaves the counter at its starting value.
  level->SaveSurvivalTime();
  EXPECT_EQ(level->survivalCounter, -1);
}

TEST_F(TGameTest, TheDestructorLeavesAnotherTutorialListenerAlone) {
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  GameTheater::StageListener other;
  {
    // The inner scope ends the level's life before the check, so the listener is read after the
    // destructor has run.
    TGame level(nullptr);
    tutorial.listener = &level;
  }
  EXPECT_EQ(tutorial.listener, nullptr);
  {
    TGame level(nullptr);
    tutorial.listener = &other;
  }
  EXPECT_EQ(tutorial.listener, &other);
  // The tutorial outlives this test, and the other listener is a local variable, so the pointer is
  // cleared before it goes.
  tutorial.listener = nullptr;
}

}  // namespace
}  // namespace leveltest
