// The map screen's life and data: construction from the map file, the keep flag, bonus icons,
// relax unlocking, the reload and Escape keys, and deletion after its removal.
#include <gtest/gtest.h>

#include <string>

#include "engine/window/KKeys.h"
#include "framework/controls/ButtonWidget.h"
#include "game/devices/bonus_ui/bonusDrawer.h"
#include "game/shell/GameManager.h"
#include "game/shell/particles/ParticleSystem.h"
#include "tests/game/map/MapScreenSupport.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace maptest {
namespace {

using gameSystem::bonusSystem;

// Level 2 with a time stored for level 1 gives the three points three different states: 4 for the
// finished one, 1 for the open one and 0 for the locked one. The keep flag is used up by
// construction: the map remembers it and the level store reads false afterwards, so a later map
// would not inherit it.
TEST_F(MapScreenTest, ConstructionReadsTheFileTheFlagAndTheProgress) {
  std::vector<std::string> lines;
  Plumo::SetGameLogSink([&lines](const std::string& line) { lines.push_back(line); });
  levels().SetLevel(2);
  levels().KeepMapSelection = true;
  profile().SetInteger(L"Time_01", 500);
  ProbeMap map;
  // The sink's lambda holds a reference to the local vector, so it is taken out before the vector
  // can go away; this also ends the recording right after construction.
  Plumo::SetGameLogSink(nullptr);
  EXPECT_TRUE(map.KeptSelection());
  EXPECT_FALSE(levels().GetKeepMapSelection());
  EXPECT_EQ(map.mStarCounterSteps, 50);
  ASSERT_EQ(map.GetStagePointCount(), 3);
  EXPECT_EQ(map.GetStagePoint(0)->mState, 4);
  EXPECT_EQ(map.GetStagePoint(1)->mState, 1);
  EXPECT_EQ(map.GetStagePoint(2)->mState, 0);
  EXPECT_EQ(map.mLevelRecords.size(), 3u);
  EXPECT_EQ(map.mUserNames, std::vector<std::wstring>{L"Tester"});
  EXPECT_EQ(map.mStarFlightTarget.x, 500.0f);
  EXPECT_EQ(map.mStarFlightTarget.y, 384.0f);
  EXPECT_EQ(map.mInfoKind, 'N');
  EXPECT_EQ(map.mHoverPoint, -1);
  EXPECT_FALSE(map.mNewBonusExpected);
  EXPECT_FALSE(map.mBonusSelectorOpen);
  const std::vector<std::string> steps = {"Map::Map()",
                                          "Map::Map()->CheckMapTutorial()",
                                          "Map::Map()->InitRoomMovingArrows()",
                                          "Map::Map()->ClearVariables()",
                                          "Map::Map()->LoadJSON()",
                                          "Map::Map()->LoadBonuses()",
                                          "Map::Map()->LoadPointsValues()",
                                          "Map::Map()->Init()",
                                          "Map::Map()->SpritesInitialization()",
                                          "Map::Map()->CreateEnviromentSprites()",
                                          "Map::Map()->CreateEnviromentSprites()->()"};
  std::vector<std::string> mapLines;
  // rfind with position 0 matches only at the start of the line, so this keeps the constructor's
  // own trace and drops whatever else was logged. The comparison is exact, so a construction step
  // that is added, lost or moved fails here.
  for (const std::string& line : lines)
    if (line.rfind("Map::Map()", 0) == 0) mapLines.push_back(line);
  EXPECT_EQ(mapLines, steps);
}

// Two kinds of bad input are told apart. Text that breaks off and a path with no file behind it
// both throw cantLoadFile, while valid JSON with values of the wrong type still builds a map, with
// no stage points and a star counter of 100 steps.
TEST_F(MapScreenTest, OnlyAFileThatCannotBeParsedStopsConstruction) {
  writeMap("{\"Map\": ");
  EXPECT_THROW(ProbeMap(), Plumo::Map::cantLoadFile);
  Plumo::Map::SetFileForTests(platform::utf8ToUtf16(mFolder.path() + "/none.json"));
  EXPECT_THROW(ProbeMap(), Plumo::Map::cantLoadFile);
  // This parses, but storyPoints is a string where the other tests write an object, and
  // brandCalcTime is an object.
  writeMap(R"({"Map": {"storyPoints": "none", "settings": {"brandCalcTime": {}}}})");
  ProbeMap map;
  EXPECT_EQ(map.GetStagePointCount(), 0);
  EXPECT_EQ(map.mStarCounterSteps, 100);
}

// The records are added as 7, 3, 13 but the icons come out as 13, 3, 7, by rising star cost: -1,
// 10, 30. Three pictures are written for bonus 7: the shadow's 40 by 30 becomes the icon's size,
// the inactive one keeps its own 20 by 10, and the plain picture, which was not written, leaves
// mImage null.
TEST_F(MapScreenTest, BonusIconsTakeTheirPicturesSizesAndStarOrder) {
  picture("data/bonuses/icons/awardRoom/7_shadow", 40, 30);
  picture("data/bonuses/icons/awardRoom/7_inactive", 20, 10);
  picture("data/bonuses/icons/awardRoom/7_big", 80, 80);
  bonusSystem::Instance().AddRecordForTests(bonus(7, 30));
  bonusSystem::Instance().AddRecordForTests(bonus(3, 10));
  bonusSystem::Instance().AddRecordForTests(bonus(13, -1, true));
  profile().SetInteger(L"Bonus_03", 1);
  // A value that is neither unset nor 1, so the ownership check below fails if it merely tests for
  // non-zero.
  profile().SetInteger(L"Bonus_13", 2);
  ProbeMap map;
  const std::vector<Plumo::Map::BonusIcon*> icons = map.GetBonusIcons();
  ASSERT_EQ(icons.size(), 3u);
  EXPECT_EQ(icons[0]->mUid, 13);
  EXPECT_EQ(icons[1]->mUid, 3);
  EXPECT_EQ(icons[2]->mUid, 7);
  // GetBonusIcons hands out plain pointers to the objects that mBonusIcons holds, in the same
  // order, so they must not be deleted or used after the map is gone.
  EXPECT_EQ(icons[0], map.mBonusIcons[0].get());
  const Plumo::Map::BonusIcon& seven = *icons[2];
  EXPECT_EQ(seven.mWidth, 40);
  EXPECT_EQ(seven.mHeight, 30);
  EXPECT_EQ(seven.mInactiveWidth, 20);
  EXPECT_EQ(seven.mInactiveHeight, 10);
  EXPECT_NE(seven.mBigImage.Get(), nullptr);
  EXPECT_EQ(seven.mImage.Get(), nullptr);
  EXPECT_EQ(seven.mMapX, 70);
  EXPECT_EQ(seven.mShadowX, 140);
  EXPECT_EQ(seven.mCostX, 210);
  EXPECT_EQ(seven.mStarsCost, 30);
  // Ownership is "Bonus_NN" equal to 1.
  EXPECT_TRUE(icons[1]->mOwned);
  EXPECT_FALSE(icons[0]->mOwned);
  EXPECT_TRUE(icons[0]->mAdditional);
  EXPECT_EQ(icons[2]->mRefX, -1);
  EXPECT_EQ(icons[2]->mRefY, -1);
}

// Relax mode with stages 1 and 2 open, stage 3 still closed and 200 money saved. Mode and profile
// are set before a map is built, because construction reads the stage states from them.
class RelaxUnlockTest : public MapScreenTest {
 protected:
  void SetUp() override {
    MapScreenTest::SetUp();
    levels().SetMode(Plumo::GameMode::Relax);
    for (int k = 1; k <= 2; ++k) profile().SetBool(L"relax_" + std::to_wstring(k), true);
    profile().SetInteger(L"relaxTotalMoney", 200);
  }
  // A map holding 200 relax money, as construction leaves it.
  std::unique_ptr<ProbeMap> relaxMap() {
    auto map = std::make_unique<ProbeMap>();
    // The shown number and its float counter are kept equal to the saved total, so an unlock
    // starts with no count in progress.
    map->mRelaxMoneyShown = 200;
    map->mRelaxMoneyCounter = 200.0f;
    return map;
  }
};

// Stage 3 costs 120 of the 200 money, so 80 must be left both in the profile and on the screen.
// Opening it also starts the fog lifting and the people turning, which sets a stage opened just
// now apart from one that was open when the map was built.
TEST_F(RelaxUnlockTest, UnlockingTheLastStageAwardsTheRelaxBonus) {
  bonusSystem::Instance().AddRecordForTests(bonus(13, -1));
  auto map = relaxMap();
  EXPECT_EQ(map->GetStagePoint(2)->mState, 1);
  EXPECT_EQ(map->GetStagePoint(3)->mState, 0);
  map->UnlockRelaxStage(3);
  EXPECT_TRUE(profile().GetBool(L"relax_3", false));
  EXPECT_EQ(profile().GetInteger(L"relaxTotalMoney", 0), 80);
  EXPECT_EQ(map->mRelaxMoneyShown, 80);
  EXPECT_EQ(map->mRelaxStageToUnlock, 3);
  EXPECT_EQ(map->GetStagePoint(3)->mState, 1);
  EXPECT_TRUE(map->GetWarFogPiece(3, 0)->mLifting);
  EXPECT_TRUE(map->GetStageHuman(3, 1)->mTurning);
  // Stage 2 was open already: its people settled when the map was built.
  EXPECT_TRUE(map->GetStageHuman(2, 1)->mSettled);
  EXPECT_FALSE(map->GetStageHuman(3, 1)->mSettled);
  // Saved: a fresh store reads the same.
  const auto saved = profile().ReadSavedIntegers(L"Tester");
  // Asserted first, because at() throws on a missing key.
  ASSERT_EQ(saved.count(L"relaxTotalMoney"), 1u);
  EXPECT_EQ(saved.at(L"relaxTotalMoney"), 80);
  // Every stage is open: bonus 13 is marked and the map is locked.
  EXPECT_EQ(map->mHighlightBonusIcon, 0);
  EXPECT_TRUE(map->mBonusIcons[0]->mExpected);
  EXPECT_TRUE(map->mBonusIcons[0]->mAffordable);
  EXPECT_TRUE(map->mNewBonusExpected);
}

// Each pass leaves one reason not to award bonus 13. In the first it is ordinary but already
// owned; in the second it is not owned (-1) but additional. The stage still opens in both, while
// no icon is highlighted and the map stays unlocked.
TEST_F(RelaxUnlockTest, AnOwnedOrAdditionalRelaxBonusLocksNothing) {
  for (const bool owned : {true, false}) {
    // Both the bonus list and relax_3 outlive a pass, so they are reset; otherwise the second map
    // would start with the first pass's record and with stage 3 already open.
    bonusSystem::UseForTests("{}");
    bonusSystem::Instance().AddRecordForTests(bonus(13, -1, !owned));
    profile().SetInteger(L"Bonus_13", owned ? 1 : -1);
    profile().SetBool(L"relax_3", false);
    auto map = relaxMap();
    map->UnlockRelaxStage(3);
    EXPECT_EQ(map->GetStagePoint(3)->mState, 1);
    EXPECT_FALSE(map->mNewBonusExpected) << owned;
    EXPECT_EQ(map->mHighlightBonusIcon, -1);
    EXPECT_FALSE(map->mBonusIcons[0]->mExpected);
  }
}

// Stage 3 is the last one, so 4 is the first number past the end. One map takes all four calls, so
// a change made by an early one would still show in the later checks. For -1 the money checks
// matter most, since mRelaxStageToUnlock holds -1 when nothing was unlocked.
TEST_F(RelaxUnlockTest, StagesOutsideTheListsDoNothing) {
  auto map = relaxMap();
  for (const int k : {9, -5, 4, -1}) {
    map->UnlockRelaxStage(k);
    EXPECT_EQ(map->mRelaxMoneyShown, 200) << k;
    EXPECT_EQ(map->mRelaxStageToUnlock, -1);
    EXPECT_EQ(profile().GetInteger(L"relaxTotalMoney", 0), 200);
  }
}

TEST_F(RelaxUnlockTest, UnlockDuringTheCountUpDeductsFromTheRealTotal) {
  auto map = relaxMap();
  // The counter runs from 120 up to 200.
  map->mRelaxMoneyCounting = true;
  map->mRelaxMoneyFrom = 120;
  map->mRelaxMoneyTarget = 200;
  // The screen shows 150 while the profile already holds 200. The price of 120 comes off each
  // number separately: 200 becomes 80 for the profile and the target, 120 becomes 0 for the start,
  // and 150 becomes 30 for the shown value. Saving the shown value instead would lose the 50 not
  // yet counted.
  map->mRelaxMoneyShown = 150;
  map->mRelaxMoneyCounter = 150.0f;
  map->UnlockRelaxStage(3);
  EXPECT_EQ(profile().GetInteger(L"relaxTotalMoney", 0), 80);
  EXPECT_EQ(map->mRelaxMoneyTarget, 80);
  EXPECT_EQ(map->mRelaxMoneyFrom, 0);
  EXPECT_EQ(map->mRelaxMoneyShown, 30);
  EXPECT_EQ(map->mRelaxMoneyCounter, 30.0f);
}

// The key rereads the map file into a living map. The first press, without debug keys, must leave
// the three points and the hover alone although the file has changed.
TEST_F(MapScreenTest, ReloadKeyActsOnlyWithDebugKeysAndKeepsProgress) {
  levels().SetLevel(2);
  profile().SetInteger(L"Time_01", 500);
  ProbeMap map;
  map.mHoverPoint = 1;
  map.mInfoItem = 2;
  map.mPopupVisible = true;
  writeMap(R"({"Map": {"storyPoints": {"0": [1, 1], "1": [2, 2]}}})");
  map.KeyDown(K_KEY_F1 + 3);
  EXPECT_EQ(map.GetStagePointCount(), 3);
  EXPECT_EQ(map.mHoverPoint, 1);

  Plumo::TInstances::Instance().DebugKeys = true;
  map.KeyDown(K_KEY_F1 + 3);
  // Asserted, since the next lines dereference points 0 and 1. Their states are worked out again
  // from the unchanged profile and level, and the stored indices go back to -1: mInfoItem was 2,
  // which is past the end of the new two-point list.
  ASSERT_EQ(map.GetStagePointCount(), 2);
  EXPECT_EQ(map.GetStagePoint(0)->mState, 4);
  EXPECT_EQ(map.GetStagePoint(1)->mState, 1);
  EXPECT_EQ(map.mHoverPoint, -1);
  EXPECT_EQ(map.mInfoItem, -1);
  EXPECT_EQ(map.mHoverRelaxStage, -1);
  EXPECT_FALSE(map.mPopupVisible);
  // The new file names no intro times. The exact comparison also fails if a reload adds to the
  // list instead of replacing it.
  EXPECT_EQ(map.mIntroTimes, (std::vector<double>{2.0, 2.5}));

  // A broken file keeps the current data.
  writeMap("{ broken");
  map.KeyDown(K_KEY_F1 + 3);
  EXPECT_EQ(map.GetStagePointCount(), 2);
  EXPECT_EQ(map.GetStagePoint(0)->mState, 4);
}

TEST_F(MapScreenTest, EscapeActsOnlyWhileTheMainMenuButtonIsEnabled) {
  ProbeMap* map = new ProbeMap();
  show(map);
  auto* button = new Plumo::ButtonWidget(0, map);
  // The button is both added as a child and stored in mMainMenuButton, the field that stands for
  // the main menu button when Escape is pressed.
  map->AddWidget(button);
  map->mMainMenuButton = button;
  button->SetDisabled(true);
  map->KeyDown(K_KEY_ESCAPE);
  EXPECT_FALSE(map->mLeaving);
  button->SetDisabled(false);
  map->KeyDown(K_KEY_ESCAPE);
  EXPECT_TRUE(map->mLeaving);
}

// Removal and deletion are two moments. On removal the map stops its effect and clears the
// tutorial's pointers to it, as nothing may call into it from then on; the object itself goes when
// the queue is emptied outside a pass.
TEST_F(MapScreenTest, RemovedMapIsDeletedAfterThePassAndItsEffectGoesAtOnce) {
  ProbeMap* map = new ProbeMap();
  show(map);
  EXPECT_EQ(GameTheater::Stage::Instance().GetActors().back().GetName(), L"bonusDrawer");
  map->mPointEffectId = map->mParticles->SpawnAt(0, 10.0f, 10.0f, 100);
  const int effect = map->mPointEffectId;
  bool deleted = false;
  // A child widget goes down with its parent, so the flag set in its destructor tells when the map
  // was really destroyed without touching the map's memory.
  struct Watch : Plumo::Widget {
    bool* flag;
    explicit Watch(bool* f) : flag(f) {}
    ~Watch() override { *flag = true; }
  };
  map->AddWidget(new Watch(&deleted));
  testsupport::TutorialDrawerProbe drawer;
  gameSystem::tutorial::Instance().listener = map;
  gameSystem::tutorial::Instance().activeBonusDrawer = map->GetBonusDrawer();
  mApp->mPassDepth = 1;  // inside a pass
  // The bonus drawer is an actor of its own above the map, so the first call removes the drawer
  // and the second the map.
  GameTheater::Stage::Instance().CloseTopActor(0, GameTheater::Stage::kNoTransition);
  GameTheater::Stage::Instance().CloseTopActor(0, GameTheater::Stage::kNoTransition);
  EXPECT_EQ(map->mPointEffectId, -1);
  bool stopping = false;
  // The effect is asked to stop rather than erased: its record must still be in the list with the
  // request set, or the flag stays false.
  for (const auto& record : map->mParticles->GetEffects())
    if (record.id == effect) stopping = record.stopRequested;
  EXPECT_TRUE(stopping);
  EXPECT_EQ(gameSystem::tutorial::Instance().listener, nullptr);
  EXPECT_EQ(gameSystem::tutorial::Instance().activeBonusDrawer, nullptr);
  EXPECT_TRUE(drawer.Closing());
  // With a pass depth of 1 the queue keeps its objects, so code further up the call stack can
  // still use the map.
  mApp->DeleteQueuedObjects();
  EXPECT_FALSE(deleted);
  mApp->mPassDepth = 0;
  mApp->DeleteQueuedObjects();
  EXPECT_TRUE(deleted);
}

// A map may be deleted through more than one of its bases, which needs a virtual destructor in
// each base used. The listener base lies at another address than the widget base, so a pointer
// must be converted by the compiler and never passed through void pointers.
TEST_F(MapScreenTest, DeletingThroughTheListenerBaseIsTheSameObject) {
  GameTheater::StageListener* listener = new ProbeMap();
  delete listener;
  Plumo::Map* map = new ProbeMap();
  map->DismissPopup();
  Plumo::ButtonListener* buttons = map;
  EXPECT_NE(static_cast<void*>(buttons), static_cast<void*>(static_cast<Plumo::Widget*>(map)));
  delete static_cast<Plumo::Widget*>(map);
}

// No tick is run: the call itself hides the popup and sets the timer to 100, and does not wait for
// the timer to count there.
TEST_F(MapScreenTest, DismissPopupRunsOutTheHideTimer) {
  ProbeMap map;
  map.mPopupVisible = true;
  map.DismissPopup();
  EXPECT_TRUE(map.mInfoTimerOn);
  EXPECT_EQ(map.mInfoTimer, 100);
  EXPECT_FALSE(map.mPopupVisible);
}

// The map's exception must not escape from the frame: the manager ends with no map screen, stays
// the top actor, asks the application to shut down and logs a line naming the file.
TEST_F(MapScreenTest, AnUnreadableMapFileEndsTheRunThroughTheGameManager) {
  writeMap("not json");
  std::vector<std::string> lines;
  Plumo::SetGameLogSink([&lines](const std::string& line) { lines.push_back(line); });
  auto* gameManager = new Plumo::GameManager(Plumo::GameManager::kStartPlay);
  GameTheater::StageListener host;
  GameTheater::Stage::Instance().SetGameManager(gameManager);
  GameTheater::Stage::Instance().ShowActor(L"GameManager", gameManager, &host, true,
                                           GameTheater::Stage::kNoTransition);
  profile().SetInteger(L"Level", 3);
  pass();
  Plumo::SetGameLogSink(nullptr);
  EXPECT_EQ(gameManager->GetMapScreen(), nullptr);
  EXPECT_EQ(GameTheater::Stage::Instance().GetActors().back().GetName(), L"GameManager");
  EXPECT_TRUE(mApp->IsShuttingDown());
  bool logged = false;
  for (const std::string& line : lines)
    logged = logged || line.find("map.json") != std::string::npos;
  EXPECT_TRUE(logged);
  // The stage is taken out of the widget manager and the queue emptied before the manager is
  // deleted by hand. The host listener is a local, so it outlives the manager it listens to.
  manager().RemoveWidget(&GameTheater::Stage::Instance());
  mApp->DeleteQueuedObjects();
  delete gameManager;
}

}  // namespace
}  // namespace maptest
