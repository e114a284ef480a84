// The map screen's fixture: a small map file, a fresh profile, the Stage in a widget manager,
// and a map whose protected state the tests read.
#pragma once

#include <string>

#include "framework/widgets/WidgetManager.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/data/levelsSystem.h"
#include "game/devices/bonus_ui/BonusLayouts.h"
#include "game/map/Map.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TransitionFade.h"
#include "game/tutorial/tutorial.h"
#include "tests/game/map/MapTestSupport.h"

namespace maptest {

// Four stages: story points, relax points with their costs, fog and people on each stage.
inline std::string smallMapJson() {
  // The fog entries have the keys 0 and 3, leaving a gap, so code that reads them must go by key
  // and not by position. The first entry's levelOpened is 0, 8, 16 and 24 for stages 0 to 3; the
  // second has no values and takes the defaults. The people come in two kinds, without and with a
  // warFogIndex.
  std::string fog;
  std::string humans;
  for (int s = 0; s < 4; ++s) {
    const std::string n = std::to_string(s);
    // The inner parentheses matter: they build a std::string first, which the comma can then be
    // joined to. Without them two character pointers would be added, which does not compile.
    fog += (s ? "," : "") +
           ("\"" + n + "\": {\"0\": {\"levelOpened\": " + std::to_string(8 * s) + "}, \"3\": {}}");
    humans += (s ? "," : "") + ("\"" + n + "\": {\"0\": {}, \"1\": {\"warFogIndex\": 1}}");
  }
  // There are three story points but four relax points, so the two counts must not be mixed up.
  // The costs use the relax points' keys: point 0 is free and point 3 costs 120.
  return R"({"Map": {
    "settings": {"brandCalcTime": 50},
    "storyPoints": {"0": [10, 10, 1], "1": [80, 10, 2], "2": [150, 10, 3]},
    "relaxPoints": {"0": [10, 10], "1": [80, 10], "2": [150, 10], "3": [220, 10]},
    "relax_stage_costs": {"0": 0, "1": 50, "2": 80, "3": 120},
    "stage_war_fog": {)" +
         fog + R"(}, "stage_humans": {)" + humans + "}}}";
}

// A catalogue record placed by its uid.
inline gameSystem::bonusSystem::BonusRecord bonus(int uid, int starsCost, bool additional = false) {
  // The three x positions use different multiples of the uid, so a test can tell which one was
  // used: uid 2 gives 20 for the map, 40 for the shadow and 60 for the cost. With uid 0 they all
  // fall on 0 and cannot be told apart. Fields not set here keep the record's defaults.
  gameSystem::bonusSystem::BonusRecord record;
  record.uid = uid;
  record.starsCost = starsCost;
  record.additional = additional;
  record.mapX = uid * 10;
  record.mapY = 0;
  record.shadowX = uid * 20;
  record.shadowY = 0;
  record.costX = uid * 30;
  record.costY = 0;
  record.pyroX = 0;
  record.pyroY = 0;
  return record;
}

// The map's protected state, for reading.
class ProbeMap : public Plumo::Map {
 public:
  using Map::AcquireBonus;
  using Map::ApplyRestartRule;
  using Map::AwardRoomLeft;
  using Map::BonusFlyer;
  using Map::BonusIconRect;
  using Map::DrawBonusIcons;
  using Map::DrawBonusReveal;
  using Map::DrawFog;
  using Map::DrawInfoMarker;
  using Map::DrawInfoTexts;
  using Map::DrawPeople;
  using Map::DrawStageCovers;
  using Map::DrawStagePoints;
  using Map::DrawStageTitles;
  using Map::DrawStarCounter;
  using Map::HighlightAwardedIcon;
  using Map::IconCentre;
  using Map::MakeBonusDrawer;
  using Map::mArrowImages;
  using Map::mAwardHover;
  using Map::mAwardHoverRect;
  using Map::mAwardHoverTicks;
  using Map::mAwardRoomHeight;
  using Map::mAwardRoomImage;
  using Map::mAwardsButton;
  using Map::mAwardState;
  using Map::mBackButton;
  using Map::mBestTimeHolders;
  using Map::mBestTimes;
  using Map::mBonusIcons;
  using Map::mCoinsBgImage;
  using Map::mCoinsBlueImage;
  using Map::mCoinsRect;
  using Map::mCoinsTopImage;
  using Map::mCoverImage1;
  using Map::mCoverImage2;
  using Map::mCurrentLevel;
  using Map::mCurrentPointPos;
  using Map::mDirectionImage;
  using Map::mDragEnded;
  using Map::mDragging;
  using Map::mDragSuppressesArrows;
  using Map::mEnvSprites;
  using Map::mFlyers;
  using Map::mFlyersActive;
  using Map::mFlyingStars;
  using Map::mHighlightBonusIcon;
  using Map::mHighlightEffectId;
  using Map::mHoverPoint;
  using Map::mHoverRelaxStage;
  using Map::mInAwardRoom;
  using Map::mInfoAnchorX;
  using Map::mInfoAnchorY;
  using Map::mInfoAttachX;
  using Map::mInfoAttachY;
  using Map::mInfoBonusInactive;
  using Map::mInfoCorner;
  using Map::mInfoImages;
  using Map::mInfoItem;
  using Map::mInfoKind;
  using Map::mInfoLastIcon;
  using Map::mInfoLastKind;
  using Map::mInfoNearDistance;
  using Map::mInfoPointLevel;
  using Map::mInfoPointServed;
  using Map::mInfoPointSmiles;
  using Map::mInfoPointSmilesTotal;
  using Map::mInfoPointTime;
  using Map::mInfoShown;
  using Map::mInfoTimer;
  using Map::mInfoTimerOn;
  using Map::mInfoTween;
  using Map::mInfoX;
  using Map::mInfoY;
  using Map::mIntroDelayDone;
  using Map::mIntroDelayTicks;
  using Map::mIntroRunning;
  using Map::mIntroSoundPlayed;
  using Map::mIntroTicks;
  using Map::mIntroTimes;
  using Map::mLeaving;
  using Map::mLeavingAwardRoom;
  using Map::mLeftArrowActive;
  using Map::mLeftArrowPos;
  using Map::mLevelRecord;
  using Map::mLevelRecordHolder;
  using Map::mLevelRecordHolders;
  using Map::mLevelRecords;
  using Map::mLightBigAngle;
  using Map::mLightBigImage;
  using Map::mLightBigScale;
  using Map::mLightSmallImage;
  using Map::mLightSmallScale;
  using Map::mMainMenuButton;
  using Map::mMapImage;
  using Map::mMapOffsetX;
  using Map::mMapOffsetY;
  using Map::mMapViewX;
  using Map::mMapViewY;
  using Map::mParticles;
  using Map::mPlayButton;
  using Map::mPlayButtonImages;
  using Map::mPointEffectId;
  using Map::mPointImage;
  using Map::mPopupVisible;
  using Map::mPrevStageFogCleared;
  using Map::mRelaxBlockerImage;
  using Map::mRelaxBlockerUnavailableImage;
  using Map::mRelaxMoneyCounter;
  using Map::mRelaxMoneyCounting;
  using Map::mRelaxMoneyFrom;
  using Map::mRelaxMoneyShown;
  using Map::mRelaxMoneyTarget;
  using Map::mRelaxStageToUnlock;
  using Map::mRelaxTopImage;
  using Map::mRequestedLevel;
  using Map::mRightArrowActive;
  using Map::mRightArrowPos;
  using Map::mRoomArrowZones;
  using Map::mRoomMoving;
  using Map::mRoomTargetX;
  using Map::mRoomTargetY;
  using Map::mRoomXDone;
  using Map::mScrollLeft;
  using Map::mScrollRight;
  using Map::mSelectedLevel;
  using Map::mSelectedPointValid;
  using Map::mStageFogCleared;
  using Map::mStarCounterRunning;
  using Map::mStarCounterSteps;
  using Map::mStarCounterWait;
  using Map::mStarFlightTarget;
  using Map::mStarImage;
  using Map::mStarsCounter;
  using Map::mStarsFrom;
  using Map::mStarsLastShown;
  using Map::mStarsShown;
  using Map::mStarsTotal;
  using Map::mStartRequested;
  using Map::mTutorialScrolledBack;
  using Map::mTutorialStarsShown;
  using Map::mUserNames;
  using Map::mWreathAlpha;
  using Map::mWreathAlphaStep;
  using Map::mWreathFading;
  using Map::mWreathImage;
  using Map::PlaceByPointRule;
  using Map::RemovePointMarker;
  using Map::SaveOwnedBonuses;
  using Map::StepAwardHover;
  using Map::StepBonusReveal;
  using Map::TutorialLocksClicks;
};

// Each test starts from the small map, three levels, an empty bonus catalogue, a new tutorial and
// the user "Tester". Much of this state sits in singletons that live as long as the process, so
// SetUp brings them to a known state and TearDown clears what the next fixture could otherwise
// pick up. Tests make a ProbeMap, hand it to show and move time on with pass.
class MapScreenTest : public MapFolderTest {
 protected:
  void SetUp() override {
    // Must come before anything touches the profile: the store keeps the first folder it sees, and
    // a later call could not move it away from the real one.
    ProfileHome();
    MapFolderTest::SetUp();
    // Made after the base SetUp, which provides mApp, and before the Stage is added to it below.
    mApp->mWidgetManager = std::make_unique<Plumo::WidgetManager>(mApp.get());
    Plumo::TInstances::ResetForTests();
    Plumo::Levels_Manager::ResetForTests();
    gameSystem::levelsSystem::ResetForTests();
    // Three levels with the default times: gold within 120 seconds.
    gameSystem::levelsSystem::Instance().LoadFromText(
        0, R"({"Levels": {"0": {}, "1": {}, "2": {}}})", "levels.json");
    // An empty catalogue, so a test sees just the bonuses it adds itself.
    gameSystem::bonusSystem::UseForTests("{}");
    // Instance returns a reference, so assigning a new object resets the tutorial in place and
    // references held elsewhere stay valid.
    gameSystem::tutorial::Instance() = gameSystem::tutorial();
    // The map file is in place before a test can build its map.
    writeMap(smallMapJson());
    // The bonus panel the map shows reads the shipped layout files.
    gameSystem::SetBonusLayoutFolderForTests(platform::utf8ToUtf16(VANTOREL_SOURCE_DIR));
    GamePlay::Profile& profile = GamePlay::Profile::Instance();
    // The profile singleton may still hold the values of an earlier test, so the user is made anew
    // and the level values are reset before the user is added.
    profile.CreateUser(L"Tester");
    profile.ResetLevelValues();
    ASSERT_TRUE(profile.AddUser(L"Tester"));
    GameTheater::Stage& stage = GameTheater::Stage::Instance();
    // The Stage is shared by the whole process. An operation left pending by an earlier test would
    // otherwise be carried into this one, and a game manager from that test may no longer exist.
    stage.PendingOperation = GameTheater::Stage::kNothing;
    stage.SetGameManager(nullptr);
    // The manager gets the address of a singleton it does not own, which is why TearDown has to
    // take the Stage out again.
    manager().AddWidget(&stage);
  }
  void TearDown() override {
    mApp->mRunLoopEnded = true;
    // A fade still running is removed, which queues it.
    while (Plumo::Widget* fade = runningFade()) manager().RemoveWidget(fade);
    // The Stage outlives this manager, so it is taken out while the manager still exists. Leaving
    // it in would tie a living widget to a manager that is gone.
    manager().RemoveWidget(&GameTheater::Stage::Instance());
    // Runs after the removals, so the fades they queued are deleted now, while the application
    // object is still there.
    mApp->DeleteQueuedObjects();
    // The path points into this test's folder, so it is cleared instead of being left for a later
    // test.
    Plumo::Map::SetFileForTests(L"");
    gameSystem::SetBonusLayoutFolderForTests(L"");
    Plumo::TInstances::ResetForTests();
    Plumo::Levels_Manager::ResetForTests();
    gameSystem::levelsSystem::ResetForTests();
    gameSystem::bonusSystem::UseForTests("{}");
    gameSystem::tutorial::Instance() = gameSystem::tutorial();
    // The base goes last, because the steps above still use the mApp it provides.
    MapFolderTest::TearDown();
  }

  // SetUp calls this with the small map. A test that needs other content calls it again before it
  // makes its map; the same file name is used, so the new text replaces the old.
  void writeMap(const std::string& json) {
    Plumo::Map::SetFileForTests(platform::utf8ToUtf16(mFolder.write("map.json", json)));
  }
  // Valid from SetUp on; the manager belongs to mApp.
  Plumo::WidgetManager& manager() { return *mApp->mWidgetManager; }
  // Looks through the manager's direct children and returns the first fade, or null if there is
  // none. TearDown repeats the call until it gives null, which ends because RemoveWidget takes the
  // fade out of mChildren. The pointer is not owned, and is no longer valid once a removed fade
  // has been deleted from the queue.
  Plumo::Widget* runningFade() {
    for (Plumo::Widget* w : manager().mChildren) {
      if (dynamic_cast<Transitions::TransitionFade*>(w) != nullptr) return w;
    }
    return nullptr;
  }
  GamePlay::Profile& profile() { return GamePlay::Profile::Instance(); }
  Plumo::Levels_Manager& levels() { return Plumo::Levels_Manager::Instance(); }
  // Shows the map as the Stage's actor "Map", as the game manager does.
  void show(ProbeMap* map) {
    // No transition is asked for, so a test can look at the map at once instead of first stepping
    // through a fade.
    GameTheater::Stage::Instance().ShowActor(L"Map", map, nullptr, true,
                                             GameTheater::Stage::kNoTransition);
  }
  // One update of the tree, then the deferred deletions.
  void pass() {
    // The order matters: a widget removed during the update is only queued and stays alive until
    // the whole tree has been updated, so it can remove itself from its own update. After the
    // second step a pointer to such a widget is dangling, so tests must not keep one across a
    // pass.
    manager().UpdateFrame();
    mApp->DeleteQueuedObjects();
  }

  // The profile store keeps the folder it was first made with: one per process.
  static void ProfileHome() { static testsupport::TempDataHome home; }
};

}  // namespace maptest
