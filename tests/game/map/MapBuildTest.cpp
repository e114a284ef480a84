// The map built in its steps: the log lines of each mode, the view's start, fog and people by
// progress, the counters' starts, the buttons and the bonus a visit awards.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/controls/ButtonWidget.h"
#include "framework/properties/PlumoProperties.h"
#include "game/shell/GameManager.h"
#include "game/shell/TResources.h"
#include "tests/game/map/MapDrawSupport.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace maptest {
namespace {

using gameSystem::bonusSystem;

// Builds maps over a prepared profile, settings and map file and compares the state the
// constructor leaves. The inputs are set before each ProbeMap is made, because most of the checks
// read what construction alone worked out. Level mode, profile, bonus catalogue, tutorial and
// Stage are shared objects, so tests with several cases set them again for each map.
// constructionLines gathers one construction's log through a temporary sink, cuts the ten
// characters of "Map::Map()" from each line, and removes the sink before its captured vector goes
// away.
std::vector<std::string> constructionLines() {
  std::vector<std::string> lines;
  Plumo::SetGameLogSink([&lines](const std::string& line) {
    if (line.rfind("Map::Map()", 0) == 0) lines.push_back(line.substr(10));
  });
  { ProbeMap map; }
  Plumo::SetGameLogSink(nullptr);
  return lines;
}

TEST_F(MapBuildTest, EachModeLogsItsSteps) {
  // The empty first entry is the bare "Map::Map()" line with its prefix cut off. Head and tail are
  // the same in each mode, and only the lines between them differ.
  const std::vector<std::string> head = {"",
                                         "->CheckMapTutorial()",
                                         "->InitRoomMovingArrows()",
                                         "->ClearVariables()",
                                         "->LoadJSON()",
                                         "->LoadBonuses()",
                                         "->LoadPointsValues()",
                                         "->Init()",
                                         "->SpritesInitialization()"};
  const std::vector<std::string> tail = {"->CreateEnviromentSprites()",
                                         "->CreateEnviromentSprites()->()"};
  const auto with = [&](std::vector<std::string> middle) {
    std::vector<std::string> all = head;
    all.insert(all.end(), middle.begin(), middle.end());
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  EXPECT_EQ(constructionLines(), with({}));
  levels().SetMode(Plumo::GameMode::Survival);
  EXPECT_EQ(constructionLines(), with({"->LoadSurvivalMode()"}));
  levels().SetMode(Plumo::GameMode::Relax);
  EXPECT_EQ(constructionLines(), with({"->LoadRelaxMode()"}));
  // Classic with a bonus the stars pay for.
  levels().SetMode(Plumo::GameMode::Classic);
  // Level 3 reads its stars under index 2, one less than the level, so the 12 pending stars cover
  // the bonus's 10 and the extra step is logged.
  bonusSystem::Instance().AddRecordForTests(bonus(4, 10));
  profile().SetInteger(L"Level", 3);
  profile().SetPendingValue(L"Stars_2", 12);
  EXPECT_EQ(constructionLines(), with({"->NewBonusExpected()"}));
}

TEST_F(MapBuildTest, TheViewCentresOnTheCurrentPointWithinTheMap) {
  picture("data/map/gui/map/map_full", 2048, 2);
  levels().SetLevel(1);
  // (point's map x + 22) -> offset.
  const std::vector<std::pair<int, float>> cases = {
      {100, 0.0f}, {512, 0.0f}, {700, -188.0f}, {1536, -1024.0f}, {1990, -1024.0f}};
  // The offset is 512 - x, held between -1024 and 0, which puts the point in the middle of a 1024
  // wide view. For 700 that gives -188. For 1990 it would give -1478, past the right edge of the
  // 2048 wide picture, so it stops at -1024.
  for (const auto& [x, offset] : cases) {
    // The map adds 22 to a point's x, so the file gets x - 22 to make the table's value the real
    // centre.
    writeMap(mapWithPoints({{x - 22, 40}}));
    ProbeMap map;
    EXPECT_EQ(map.mMapOffsetX, offset) << x;
    EXPECT_EQ(map.mMapOffsetY, 0.0f);
  }
}

TEST_F(MapBuildTest, AMissingOrNarrowMapPictureDoesNotScroll) {
  levels().SetLevel(1);
  // This point lies at 1990 on the map and would scroll a 2048 wide picture to -1024, so an offset
  // of 0 can only come from the picture's width.
  writeMap(mapWithPoints({{1968, 40}}));
  {
    ProbeMap map;
    EXPECT_EQ(map.mMapOffsetX, 0.0f);
  }
  // A picture of 600 is narrower than the view and leaves no range to scroll in.
  picture("data/map/gui/map/map_full", 600, 2);
  ProbeMap map;
  EXPECT_EQ(map.mMapOffsetX, 0.0f);
}

TEST_F(MapBuildTest, TheHelloTutorialOpensScrolledAndUncentred) {
  picture("data/map/gui/map/map_full", 2048, 2);
  // Centring on this point, at 78 + 22 = 100, would give an offset of 0. The -700 below therefore
  // shows that the tutorial's own start was taken.
  writeMap(mapWithPoints({{78, 40}}));
  testsupport::SetTutorialSteps({"MAP_INTRO", "MAP_FIRST_HELLO", "MAP_STARS"});
  testsupport::SetTutorialMark("MAP_FIRST_TUTORIAL", false);
  ProbeMap map;
  EXPECT_EQ(gameSystem::tutorial::Instance().GetCurrentStepName(), "MAP_FIRST_HELLO");
  EXPECT_EQ(map.mMapOffsetX, -700.0f);
  // Once the map tutorial is done the map is centred again.
  gameSystem::tutorial::Instance().currentStep = 0;
  testsupport::SetTutorialMark("MAP_FIRST_TUTORIAL", true);
  ProbeMap later;
  EXPECT_EQ(later.mMapOffsetX, 0.0f);
  // The tutorial's marks and steps outlive this test, so both are put back for the tests that
  // follow.
  testsupport::SetTutorialMark("MAP_FIRST_TUTORIAL", false);
  testsupport::ResetTutorial();
}

TEST_F(MapBuildTest, TheCurrentPointPosition) {
  std::vector<std::pair<int, int>> points;
  for (int i = 0; i < 64; ++i) points.push_back({100 + i * 10, 200 + i});
  writeMap(mapWithPoints(points));
  ProbeMap map;
  // The constructor leaves it at the origin for the update to set.
  EXPECT_EQ(map.mCurrentPointPos.x, 0.0f);
  // Level n uses point n - 1, moved by 22 and 23. Level 63 takes point 62 at (720, 262) and gives
  // (742, 285). Levels 0 and 64 give the fixed place (-100, -200), level 64 even though the file
  // holds a point with index 63.
  const std::vector<std::tuple<int, float, float>> cases = {
      {1, 122.0f, 223.0f}, {63, 742.0f, 285.0f}, {64, -100.0f, -200.0f}, {0, -100.0f, -200.0f}};
  for (const auto& [level, x, y] : cases) {
    levels().SetLevel(level);
    map.UpdateCurrentPointPos();
    EXPECT_EQ(map.mCurrentPointPos.x, x) << level;
    EXPECT_EQ(map.mCurrentPointPos.y, y) << level;
  }
}

TEST_F(MapBuildTest, FogAndPeopleFollowTheReachedLevel) {
  // With eight levels to a stage, 17 is the first level of index 2, so that stage is the one being
  // opened.
  levels().SetLevel(17);
  ProbeMap map;
  // Stage 3 (index 2) opens now: its fog lifts and the people under it turn.
  EXPECT_TRUE(map.GetWarFogPiece(2, 0)->mVisible);
  EXPECT_TRUE(map.GetWarFogPiece(2, 0)->mLifting);
  const Plumo::MapStageHuman* turning = map.GetStageHuman(2, 0);
  EXPECT_FALSE(turning->mHappy);
  EXPECT_FALSE(turning->mSettled);
  EXPECT_TRUE(turning->mTurning);
  EXPECT_EQ(turning->mAlpha, 255.0f);
  // Only the first person of the stage turns. The second one stays as it was, just as the second
  // person of the earlier stages stays unhappy.
  EXPECT_FALSE(map.GetStageHuman(2, 1)->mTurning);
  // Earlier stages are open and their people settled happy.
  for (int s = 0; s < 2; ++s) {
    EXPECT_FALSE(map.GetWarFogPiece(s, 0)->mVisible) << s;
    EXPECT_TRUE(map.GetStageHuman(s, 0)->mHappy) << s;
    EXPECT_TRUE(map.GetStageHuman(s, 0)->mSettled) << s;
    EXPECT_FALSE(map.GetStageHuman(s, 1)->mHappy) << s;
  }
  // A stage beyond keeps what the file gave.
  EXPECT_TRUE(map.GetWarFogPiece(3, 0)->mVisible);
  EXPECT_FALSE(map.GetWarFogPiece(3, 0)->mLifting);
}

TEST_F(MapBuildTest, SurvivalOpensEverythingAndRelaxOnlyItsOpenStages) {
  levels().SetMode(Plumo::GameMode::Survival);
  {
    ProbeMap map;
    for (int s = 0; s < 4; ++s) {
      EXPECT_FALSE(map.GetWarFogPiece(s, 0)->mVisible);
      // The second person of a stage stays unhappy in the classic mode even when the stage is
      // open, but survival settles that one happy too.
      EXPECT_TRUE(map.GetStageHuman(s, 1)->mHappy);
      EXPECT_TRUE(map.GetStageHuman(s, 1)->mSettled);
    }
  }
  levels().SetMode(Plumo::GameMode::Relax);
  // Setting relax_1 opens the stage with index 1. Stage 0 is open without a flag set here, and
  // stages 2 and 3 keep their fog.
  profile().SetBool(L"relax_1", true);
  ProbeMap map;
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(map.GetWarFogPiece(s, 0)->mVisible, s >= 2) << s;
    EXPECT_EQ(map.GetStageHuman(s, 0)->mHappy, s < 2) << s;
  }
  EXPECT_EQ(map.mHoverRelaxStage, -1);
}

TEST_F(MapBuildTest, TheStarCounterStartsByReplayAndKeepFlag) {
  profile().SetInteger(L"Level", 5);
  levels().SetLevel(5);
  profile().SetPendingValue(L"Stars_4", 40);
  profile().SetPendingValue(L"ServedStars_4", 3);
  GameTheater::Stage& stage = GameTheater::Stage::Instance();
  // The game manager tells what the replay that ended added.
  Plumo::GameManager manager(Plumo::GameManager::kStartPlay);
  struct Case {
    int requested;
    bool keep;
    int replayGain;
    bool withManager;
    int from;
    int requestedAfter;
  };
  // After a level in order the map counts its stars, after a replay only what the replay added;
  // a first map of the run counts nothing.
  const std::vector<Case> cases = {{2, false, 2, true, 38, -10},
                                   {2, true, 0, true, 40, -10},
                                   {2, true, 2, false, 40, -10},
                                   {-10, true, 2, true, 37, -10},
                                   {-10, false, 2, true, 40, -10}};
  for (const Case& c : cases) {
    // Construction uses up both the requested level and the keep flag, so each case has to set
    // them again.
    stage.RequestedLevel = c.requested;
    levels().KeepMapSelection = c.keep;
    manager.ReplayStarsGained = c.replayGain;
    stage.SetGameManager(c.withManager ? &manager : nullptr);
    ProbeMap map;
    // The manager is a local of this test, so the Stage lets go of it as soon as the construction
    // that needs it is over.
    stage.SetGameManager(nullptr);
    EXPECT_EQ(map.mStarsTotal, 40);
    EXPECT_EQ(map.mStarsFrom, c.from) << c.requested;
    EXPECT_EQ(map.mStarsShown, c.from);
    EXPECT_EQ(map.mStarsCounter, static_cast<float>(c.from));
    // The map keeps its own copy of the requested level, while the Stage's value is already back
    // at -10.
    EXPECT_EQ(map.mRequestedLevel, c.requested);
    EXPECT_EQ(stage.RequestedLevel, c.requestedAfter);
    EXPECT_FALSE(levels().GetKeepMapSelection());
  }
}

TEST_F(MapBuildTest, TheStarCounterReadsTheLastLevelAfterTheGameManagersReset) {
  // As a finished level leaves the profile: its values committed, then reset to pending values
  // under their bare names, as the game manager does before it opens the map.
  profile().SetInteger(L"Level", 5);
  levels().SetLevel(5);
  for (const auto& [key, value] :
       std::vector<std::pair<const wchar_t*, int>>{{L"Stars_3_03", 37},
                                                   {L"ServedStars_3_03", 5},
                                                   {L"Stars_4_04", 40},
                                                   {L"ServedStars_4_04", 3}})
    profile().SetInteger(key, value);
  profile().ResetLevelValues();
  // With the flag kept, the count starts at 40 - 3 = 37, which is also the total stored for the
  // level before. Without it the counter starts at the full 40.
  for (const bool keep : {true, false}) {
    levels().KeepMapSelection = keep;
    ProbeMap map;
    EXPECT_EQ(map.mStarsTotal, 40);
    EXPECT_EQ(map.mStarsShown, keep ? 37 : 40) << keep;
  }
}

TEST_F(MapBuildTest, RelaxMoneyCountsUpFromTheLastTotalOnce) {
  levels().SetMode(Plumo::GameMode::Relax);
  profile().SetInteger(L"relaxTotalMoney", 500);
  profile().SetInteger(L"relaxLastTotalMoney", 300);
  {
    // The first map must be built and gone before the second, because its construction changes the
    // profile value that the second one reads.
    ProbeMap map;
    EXPECT_TRUE(map.mRelaxMoneyCounting);
    EXPECT_EQ(map.mRelaxMoneyShown, 300);
    EXPECT_EQ(map.mRelaxMoneyFrom, 300);
    EXPECT_EQ(map.mRelaxMoneyTarget, 500);
    EXPECT_EQ(map.mRelaxMoneyCounter, 300.0f);
    // The -1 marks the last total as used. The next map finds nothing to count from and shows 500
    // at once.
    EXPECT_EQ(profile().GetInteger(L"relaxLastTotalMoney", 0), -1);
    // Only in memory.
    EXPECT_EQ(profile().ReadSavedIntegers(L"Tester").count(L"relaxLastTotalMoney"), 0u);
  }
  ProbeMap again;
  EXPECT_FALSE(again.mRelaxMoneyCounting);
  EXPECT_EQ(again.mRelaxMoneyShown, 500);
  EXPECT_EQ(again.mRelaxMoneyCounter, 500.0f);
}

TEST_F(MapBuildTest, ALongSurvivalTimeAwardsItsBonus) {
  writeMap(drawMapJson());
  levels().SetMode(Plumo::GameMode::Survival);
  bonusSystem::Instance().AddRecordForTests(bonus(4, -1));
  bonusSystem::Instance().AddRecordForTests(bonus(11, -1));
  // (best times of the points, bonus 11 owned) -> highlighted icon.
  struct Case {
    std::vector<int> times;
    bool owned;
    int highlight;
  };
  // The limit is 186000 and counts from that value on: 185999 gives nothing. One point's time is
  // enough, whichever point it is, and an owned bonus is not awarded again. The highlight is the
  // icon's position, so bonus 11, added second, gives 1.
  const std::vector<Case> cases = {{{185999}, false, -1},
                                   {{-1, 186000}, false, 1},
                                   {{500, 700000}, false, 1},
                                   {{186000}, true, -1}};
  for (const Case& c : cases) {
    // The profile lasts through the loop, so times left by an earlier case are cleared first.
    // Otherwise the 700000 of the third case would still count in the fourth.
    for (int i = 1; i <= 3; ++i)
      profile().SetInteger(L"survivalLevelTime_" + std::to_wstring(i), -1);
    for (std::size_t i = 0; i < c.times.size(); ++i)
      profile().SetInteger(L"survivalLevelTime_" + std::to_wstring(i + 1), c.times[i]);
    profile().SetInteger(L"Bonus_11", c.owned ? 1 : -1);
    ProbeMap map;
    EXPECT_EQ(map.mHighlightBonusIcon, c.highlight) << c.times.back();
    // An expected bonus also locks all four buttons, so the flag and the buttons have to agree in
    // each case.
    EXPECT_EQ(map.mNewBonusExpected, c.highlight != -1);
    for (Plumo::ButtonWidget* button :
         {map.mMainMenuButton, map.mAwardsButton, map.mBackButton, map.mPlayButton})
      EXPECT_EQ(button->mDisabled, c.highlight != -1);
    if (c.highlight != -1) {
      EXPECT_TRUE(map.mBonusIcons[1]->mExpected);
      EXPECT_TRUE(map.mBonusIcons[1]->mAffordable);
    }
  }
}

TEST_F(MapBuildTest, OnlyAnAwardableIconLocksTheButtons) {
  profile().SetInteger(L"Level", 3);
  profile().SetPendingValue(L"Stars_2", 30);
  // (catalogue, icon owned in the profile) -> locked
  struct Case {
    bool icons;
    bool additional;
    bool locked;
  };
  // The second value goes to the bonus record itself, as the last argument of bonus(). With 30
  // stars against 20, only that value keeps the second case unlocked.
  for (const Case c :
       {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
    // The catalogue is shared, so it starts empty for each case and holds just the one record
    // added next.
    bonusSystem::UseForTests("{}");
    bonusSystem::Instance().AddRecordForTests(bonus(5, 20, c.additional));
    ProbeMap map;
    // The icons can only be removed after construction, which has already made its own check. This
    // case therefore calls CheckNewBonusExpected again and leaves the buttons out.
    if (!c.icons) map.mBonusIcons.clear();
    const bool expected = c.icons ? map.mNewBonusExpected : map.CheckNewBonusExpected();
    EXPECT_EQ(expected, c.locked) << c.icons << c.additional;
    if (c.icons) {
      EXPECT_EQ(map.mPlayButton->mDisabled, c.locked);
    }
  }
}

TEST_F(MapBuildTest, TheButtonsTakeTheirIdsLooksAndPlaces) {
  // The pictures must be in place before the map is made, since the constructor loads them. The
  // play button has three of its own, and the other buttons use the button_ ones.
  for (const char* name : {"b_play", "b_play_a", "b_play_d", "button_0", "button_1", "button_2"})
    picture(std::string("data/map/gui/map/Buttons/") + name, 126, 53);
  writeMap(R"({"Map": {"settings": {"mainMenuButtonCoordsX": 12, "mainMenuButtonCoordsY": 704,
    "backFromAwardRoomCoordsX": 20, "backFromAwardRoomCoordsY": 600, "awardsButtonCoordsX": 740,
    "awardsButtonCoordsY": 704, "playButtonCoordsX": 880, "playButtonCoordsY": 704,
    "playButtonRectX": 2, "playButtonRectY": 5, "playButtonRectW": 100, "playButtonRectH": 40}}})");
  // The labels are looked up during construction, so the texts have to be there first.
  mApp->mDefaultProperties = std::make_unique<Plumo::PlumoProperties>();
  mApp->mDefaultProperties->SetString(L"IDS_MAP_BTTN_Back", L"Back");
  mApp->mDefaultProperties->SetString(L"IDS_MAP_BTTN_Awards", L"Awards");
  ProbeMap map;
  // The children stand in the order they were added, which is neither the order of their ids nor
  // that of their places on the screen.
  ASSERT_EQ(map.mChildren.size(), 4u);
  EXPECT_EQ(map.mChildren[0], map.mMainMenuButton);
  EXPECT_EQ(map.mChildren[1], map.mBackButton);
  EXPECT_EQ(map.mChildren[2], map.mPlayButton);
  EXPECT_EQ(map.mChildren[3], map.mAwardsButton);
  struct Case {
    Plumo::ButtonWidget* button;
    int id;
    Plumo::Rect rect;
    Plumo::Rect face;
  };
  // A button's place is its coordinates plus the corner of its face: 12 + 3 = 15 and 704 + 11 =
  // 715 for the main menu. The face of 123 by 42 from (3, 11) ends exactly at the edges of the 126
  // by 53 picture. The play button takes its face from the settings instead, so 880 + 2 = 882 and
  // 704 + 5 = 709.
  const std::vector<Case> cases = {{map.mMainMenuButton, 0, {15, 715, 123, 42}, {3, 11, 123, 42}},
                                   {map.mBackButton, 5, {23, 611, 123, 42}, {3, 11, 123, 42}},
                                   {map.mPlayButton, 1, {882, 709, 100, 40}, {2, 5, 100, 40}},
                                   {map.mAwardsButton, 3, {743, 715, 123, 42}, {3, 11, 123, 42}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.button->mId, c.id);
    // The cast gives the address of the map's listener part, which is what the button holds and
    // may differ from the address of the map itself.
    EXPECT_EQ(c.button->mListener, static_cast<Plumo::ButtonListener*>(&map));
    EXPECT_EQ(c.button->GetRect(), c.rect);
    for (const Plumo::Rect& r :
         {c.button->mNormalRect, c.button->mOverRect, c.button->mDownRect, c.button->mDisabledRect})
      EXPECT_EQ(r, c.face);
    EXPECT_EQ(c.button->GetColor(0), Plumo::Color(255, 255, 255));
    EXPECT_EQ(c.button->GetColor(1), Plumo::Color(251, 194, 255));
    EXPECT_TRUE(c.button->mHandCursor);
    EXPECT_NE(c.button->mButtonImage, nullptr);
    // The pointer over a button and a press on it share one picture, so the two looks cannot be
    // told apart by image.
    EXPECT_EQ(c.button->mOverImage, c.button->mDownImage);
    EXPECT_NE(c.button->mDisabledImage, nullptr);
  }
  EXPECT_EQ(map.mPlayButton->mButtonImage, map.mPlayButtonImages[0].Get());
  EXPECT_EQ(map.mPlayButton->mDisabledImage, map.mPlayButtonImages[2].Get());
  // The back button exists from the start but stays hidden on a freshly built map, while the main
  // menu button is shown.
  EXPECT_FALSE(map.mBackButton->mVisible);
  EXPECT_TRUE(map.mMainMenuButton->mVisible);
  EXPECT_EQ(map.mBackButton->mLabel, L"Back");
  EXPECT_EQ(map.mAwardsButton->mLabel, L"Awards");
  // The button folder is loaded through its differently cased name.
  bool loaded = false;
  for (const std::wstring& id : Plumo::TResources::Instance().GetLoadedIds())
    loaded = loaded || id.find(L"button_1") != std::wstring::npos;
  EXPECT_TRUE(loaded);
}

}  // namespace
}  // namespace maptest
