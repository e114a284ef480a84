// The map file reader: numbered objects, points by mode, pictures and their defaults, fog covers,
// settings with their defaults and clamps, and bad input giving defaults and a diagnostic.
#include <gtest/gtest.h>

#include <string>

#include "game/map/MapJsonReader.h"
#include "tests/game/map/MapTestSupport.h"

namespace maptest {
namespace {

using Plumo::GameMode;
using Plumo::MapJsonReader;
using Plumo::MapLayout;
using Plumo::Point;

// The layout lives as long as the test and is not reset between readings. Some tests rely on this
// to see what a second reading keeps, and the others assign a fresh MapLayout for each case.
class MapJsonReaderTest : public MapFolderTest {
 protected:
  // Parses {"Map": body} and applies it; false when it did not parse.
  bool read(const std::string& body, GameMode mode = GameMode::Classic, int level = 1) {
    return readText("{\"Map\": {" + body + "}}", mode, level);
  }
  bool readText(const std::string& text, GameMode mode = GameMode::Classic, int level = 1) {
    Plumo::MapReadContext context;
    context.mode = mode;
    context.profileLevel = level;
    // The name carries its number, so a test can tell from the text which index the reader looked
    // up.
    context.storyName = [](std::int32_t n) { return L"rival " + std::to_wstring(n); };
    context.images = cache();
    MapJsonReader reader(context);
    // A failed parse returns before Apply, so both layout and applied keep what an earlier reading
    // left in them.
    if (!reader.Parse(text.data(), text.size())) return false;
    applied = reader.Apply(layout);
    return true;
  }

  MapLayout layout;
  bool applied = false;
};

// Points are looked up by number, starting at 0, whatever their order in the text. The first
// missing number ends the list, so 0 and 2 give one point.
TEST_F(MapJsonReaderTest, StoryPointsFollowNumberedMembersAndPadTheirArrays) {
  struct Case {
    const char* points;
    int count;
    int x, y, name;  // of the first point
  };
  // A short array is filled up with zeros and values after the third are ignored. Only the empty
  // array differs: its name index becomes 1, while [9] gets 0.
  const Case cases[] = {
      {R"({"0": [5, 6, 7], "2": [8, 9, 10]})", 1, 5, 6, 7},
      {R"({"0": [120, 340]})", 1, 120, 340, 0},
      {R"({"0": []})", 1, 0, 0, 1},
      {R"({"0": [9]})", 1, 9, 0, 0},
      {R"({"0": [1, 2, 3, 4], "1": [5, 6, 7]})", 2, 1, 2, 3},
      {R"({"1": [1, 2, 3], "0": [4, 5, 6]})", 2, 4, 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    layout = MapLayout();
    ASSERT_TRUE(read(std::string("\"storyPoints\": ") + c.points));
    ASSERT_EQ(layout.GetStagePointCount(), c.count);
    const Plumo::MapStagePoint* first = layout.GetStagePoint(0);
    EXPECT_EQ(first->mIndex, 0);
    EXPECT_EQ(Point(first->mX, first->mY), Point(c.x, c.y));
    EXPECT_EQ(first->mNameIndex, c.name);
    EXPECT_EQ(first->mRecordHolder, L"rival " + std::to_wstring(c.name));
    EXPECT_EQ(first->mState, 0);
  }
}

// Each mode's group has its own number of points (1, 2 and 4), so the count alone shows which
// group was read.
TEST_F(MapJsonReaderTest, OnlyTheCurrentModesPointsAreRead) {
  const std::string body =
      R"("storyPoints": {"0": [1, 1, 1]}, "relaxPoints": {"0": [2, 2], "1": [3, 3]},
         "survivalPoints": {"0": [4, 4], "1": [5, 5], "2": [6, 6], "3": [7, 7]},
         "stage_blocker_coords": {"0": [10, 20]}, "relax_stage_costs": {"0": 0, "2": 80})";
  ASSERT_TRUE(read(body, GameMode::Relax));
  ASSERT_EQ(layout.GetStagePointCount(), 2);
  EXPECT_EQ(layout.GetStagePoint(1)->mX, 3);
  // Relax points carry no name index, so the holder is the fixed text none and not a name from
  // storyName.
  EXPECT_EQ(layout.GetStagePoint(1)->mRecordHolder, L"none");
  EXPECT_EQ(layout.GetStagePoint(1)->mNameIndex, Plumo::MapStagePoint::kNoName);
  EXPECT_EQ(layout.GetStageBlockerCoords(0), Point(10, 20));
  // A cost number without a member reads as 0 and keeps the later costs in place.
  EXPECT_EQ(layout.mRelaxStageCosts, (std::vector<std::int32_t>{0, 0}));

  layout = MapLayout();
  ASSERT_TRUE(read(body, GameMode::Classic));
  // Blockers and costs belong to Relax, so Classic leaves both lists empty although the file has
  // them.
  EXPECT_EQ(layout.GetStagePointCount(), 1);
  EXPECT_EQ(layout.GetStageBlockerCount(), 0);
  EXPECT_EQ(layout.GetRelaxStageCostCount(), 0);
}

TEST_F(MapJsonReaderTest, SurvivalPointsOpenByTheProfileLevel) {
  const std::string body =
      R"("survivalPoints": {"0": [4, 4], "1": [5, 5], "2": [6, 6], "3": [7, 7]})";
  struct Case {
    int level;
    std::vector<int> states;
  };
  // State 1 marks an open point. Level 1 opens just the first, level 17 the first three, and level
  // 24 all four, so the last one opens somewhere after 17.
  for (const Case& c : {Case{17, {1, 1, 1, 0}}, Case{1, {1, 0, 0, 0}}, Case{24, {1, 1, 1, 1}}}) {
    layout = MapLayout();
    ASSERT_TRUE(read(body, GameMode::Survival, c.level));
    std::vector<int> states;
    for (int i = 0; i < layout.GetStagePointCount(); ++i)
      states.push_back(layout.GetStagePoint(i)->mState);
    EXPECT_EQ(states, c.states) << "Level " << c.level;
  }
}

// The list in the file decides how many picture slots there are, not the files found. Slot 1
// exists although s2 has no picture, and its image is null. Variants are found by adding an ending
// to the name, and each may be missing on its own.
TEST_F(MapJsonReaderTest, StagePicturesLoadByNameWithTheirVariants) {
  picture("data/map/gui/map/stage_points/s1");
  picture("data/map/gui/map/stage_points/s1_nextlevel_overed");
  picture("data/map/gui/map/stage_points/rewards/cup_gold");
  picture("data/map/gui/map/stage_titles/title1", 30, 12);
  ASSERT_TRUE(read(R"("stage_points": {"0": "s1", "1": "s2"},
                      "stage_rewards": {"0": "cup_gold"},
                      "stage_rewards_onPointOffset": {"0": [26, -14]},
                      "stage_titles": {"0": "title1"}, "stage_titles_coords": {"0": [110, 320]})"));
  ASSERT_EQ(layout.GetStagePictureCount(), 2);
  EXPECT_NE(layout.GetStagePointImage(0).Get(), nullptr);
  EXPECT_NE(layout.GetStagePointNextOverImage(0).Get(), nullptr);
  EXPECT_EQ(layout.GetStagePointOverImage(0).Get(), nullptr);  // no file
  EXPECT_EQ(layout.GetStagePointImage(1).Get(), nullptr);
  EXPECT_NE(layout.GetStageRewardImage(0).Get(), nullptr);
  EXPECT_EQ(layout.GetStageRewardOffset(0), Point(26, -14));
  ASSERT_NE(layout.GetStageTitleImage(0).Get(), nullptr);
  EXPECT_EQ(layout.GetStageTitleImage(0).Get()->GetWidth(), 30);
  EXPECT_EQ(layout.GetStageTitleCoords(0), Point(110, 320));
}

// The entries name no pictures, so the reader has to find the default ones put in the folder here.
// The second live picture must be loaded separately, since a sad and a happy person may not share
// one image.
TEST_F(MapJsonReaderTest, FogAndPeopleFallBackToTheDefaultPictures) {
  picture("data/map/gui/map/stage_war_fog/stage1_dark1");
  picture("data/map/gui/map/stage_humans/stage1_live1");
  picture("data/map/gui/map/stage_humans/stage1_live1_1");
  ASSERT_TRUE(read(R"("stage_war_fog": {"0": {"0": {"coords": [7], "levelOpened": 5}}},
                      "stage_humans": {"0": {"0": {"warFogIndex": 2, "sad_coords": [1, 2],
                                                   "happy_coords": [3, 4]}}})"));
  const Plumo::MapWarFogPiece* fog = layout.GetWarFogPiece(0, 0);
  ASSERT_NE(fog, nullptr);
  EXPECT_NE(fog->mImage.Get(), nullptr);
  // A coordinate array with one value gives 0 for y, the same padding that points get.
  EXPECT_EQ(Point(fog->mX, fog->mY), Point(7, 0));
  EXPECT_EQ(fog->mLevelOpened, 5);
  EXPECT_TRUE(fog->mVisible);
  EXPECT_FALSE(fog->mLifting);
  EXPECT_EQ(fog->mAlpha, 255.0f);
  const Plumo::MapStageHuman* human = layout.GetStageHuman(0, 0);
  ASSERT_NE(human, nullptr);
  EXPECT_NE(human->mSadImage.Get(), nullptr);
  EXPECT_NE(human->mHappyImage.Get(), nullptr);
  EXPECT_NE(human->mSadImage.Get(), human->mHappyImage.Get());
  EXPECT_EQ(human->mWarFogIndex, 2);
  EXPECT_EQ(Point(human->mSadX, human->mSadY), Point(1, 2));
  EXPECT_EQ(Point(human->mHappyX, human->mHappyY), Point(3, 4));
  EXPECT_FALSE(human->mHappy);
  // A person starts unseen at alpha 0 while a fog piece starts opaque at 255; the progress
  // animations count from these values.
  EXPECT_EQ(human->mAlpha, 0.0f);
}

// Number 3 is taken out of a stage's pieces and put in a separate list of covers, so stage 0 has
// three pieces and not four. That list has no gaps: stage 1 has no cover, so index 1 holds the
// cover of stage 2, with level 30.
TEST_F(MapJsonReaderTest, PieceThreeIsTheCoverAndAMissingCoverShiftsTheLaterOnes) {
  ASSERT_TRUE(read(R"("stage_war_fog": {
      "0": {"0": {"levelOpened": 1}, "1": {}, "2": {}, "3": {"levelOpened": 10}},
      "1": {"0": {}, "1": {}},
      "2": {"0": {}, "1": {}, "2": {}, "3": {"levelOpened": 30}}})"));
  EXPECT_EQ(layout.GetStageCount(), 3);
  EXPECT_EQ(layout.GetWarFogCount(0), 3);
  EXPECT_EQ(layout.GetWarFogCount(1), 2);
  ASSERT_EQ(layout.GetStageCoverCount(), 2);
  EXPECT_EQ(layout.GetStageCover(0)->mLevelOpened, 10);
  EXPECT_EQ(layout.GetStageCover(1)->mLevelOpened, 30);
  // The range runs past both ends of the covers, so -1, 2, 3 and 4 must all give null.
  for (int stage = -1; stage <= 4; ++stage) {
    const bool inside = stage >= 0 && stage < 2;
    EXPECT_EQ(layout.GetStageCover(stage) != nullptr, inside) << stage;
    EXPECT_EQ(layout.GetWarFogPiece(stage, 3), nullptr);
    EXPECT_EQ(layout.GetWarFogPiece(stage, -1), nullptr);
  }
}

TEST_F(MapJsonReaderTest, AccessorsOutsideTheListsGiveEmptyValues) {
  ASSERT_TRUE(read(R"("storyPoints": {"0": [1, 2]}, "stage_points": {"0": "s1"},
                      "stage_titles_coords": {"0": [3, 4]}, "stage_humans": {"0": {"0": {}}})"));
  // Each list filled above has one entry, so 1 is the first index past its end. The other two
  // values check a negative index and one far outside.
  for (const int i : {-1, 1, 1000000}) {
    EXPECT_EQ(layout.GetStagePoint(i), nullptr);
    EXPECT_EQ(layout.GetStagePointImage(i).Get(), nullptr);
    EXPECT_EQ(layout.GetStagePointIncompleteImage(i).Get(), nullptr);
    EXPECT_EQ(layout.GetStageTitleCoords(i), Point());
    EXPECT_EQ(layout.GetStageBlockerCoords(i), Point());
    EXPECT_EQ(layout.GetRelaxStageCost(i), 0);
    EXPECT_EQ(layout.GetStageHuman(i, 0), nullptr);
    EXPECT_EQ(layout.GetStageHuman(0, i), nullptr);
    EXPECT_EQ(layout.GetStageHumanCount(i), 0);
    // There are twelve text offsets, 0 to 11, so positive values are moved up by 11 to begin at
    // 12.
    EXPECT_EQ(layout.GetInfoTextOffset(i < 0 ? i : i + 11), Point());
  }
}

// A step count of 0 is raised to 1, and a negative delay becomes 0. Each member has its own
// default: setting only the width of the awards button gives 99 and leaves 3, 11 and 42 as they
// were.
TEST_F(MapJsonReaderTest, SettingsDefaultsClampsAndFixedValues) {
  ASSERT_TRUE(read(R"("settings": {"brandCalcTime": 0, "brandFreezeTime": -5,
                                    "playButtonCoordsX": 880, "playButtonCoordsY": 704,
                                    "awardsButtonRectW": 99, "awardRoomDeltaX": 12})"));
  EXPECT_EQ(layout.mStarCounterSteps, 1);
  EXPECT_EQ(layout.mStarCounterDelay, 0);
  EXPECT_EQ(layout.mPlayButtonCoords, Point(880, 704));
  EXPECT_EQ(layout.mMainMenuButtonCoords, Point(350, 535));
  EXPECT_EQ(layout.mAwardsButtonRect, Plumo::Rect(3, 11, 99, 42));
  EXPECT_EQ(layout.mMainMenuButtonRect, Plumo::Rect(3, 11, 123, 42));
  EXPECT_EQ(layout.mAwardRoomDeltaX, 12);
  EXPECT_EQ(layout.mInfoWindowPos, Point(255, 70));
  EXPECT_EQ(layout.GetInfoTextOffset(0), Point(140, 12));
  EXPECT_EQ(layout.GetInfoTextOffset(11), Point(140, 55));
  EXPECT_EQ(layout.mDirectionOffset, Point(33, 125));
  EXPECT_EQ(layout.mInfoHideDelay, 100);
  EXPECT_EQ(layout.mInfoNearDistance, 60);
  // A second reading keeps two intro times.
  ASSERT_TRUE(read(R"("settings": {})"));
  // The layout was not reset, so two entries and not four prove that Apply replaces the intro
  // times. An empty settings object also puts the defaults back, which takes the step count from 1
  // to 100.
  EXPECT_EQ(layout.mIntroTimes, (std::vector<double>{2.0, 2.5}));
  EXPECT_EQ(layout.mStarCounterSteps, 100);
}

// Without a Map member Apply returns false and leaves the layout alone. With one, only the
// sections present are replaced: the new story points take over while the title coordinates of the
// first reading stay.
TEST_F(MapJsonReaderTest, AbsentMapOrSectionsChangeNothing) {
  ASSERT_TRUE(read(R"("storyPoints": {"0": [1, 2]}, "stage_titles_coords": {"0": [3, 4]})"));
  layout.mInfoHideDelay = 7;
  ASSERT_TRUE(readText(R"({"Other": {"storyPoints": {}}})"));
  EXPECT_FALSE(applied);
  EXPECT_EQ(layout.mInfoHideDelay, 7);
  EXPECT_EQ(layout.GetStagePointCount(), 1);
  ASSERT_TRUE(read(R"("storyPoints": {"0": [5, 6], "1": [7, 8]})"));
  EXPECT_TRUE(applied);
  EXPECT_EQ(layout.GetStagePointCount(), 2);
  EXPECT_EQ(layout.GetStageTitleCoords(0), Point(3, 4));
}

TEST_F(MapJsonReaderTest, BadInputGivesDefaultsAndADiagnostic) {
  picture("data/map/gui/map/stage_war_fog/stage1_dark1");
  struct Case {
    const char* body;
    const char* problem;  // a part of the reported text
  };
  // A problem is reported as the path of the value followed by the reason. Only a part of the text
  // is compared, so the rest of the message may change.
  const Case cases[] = {
      {R"("settings": {"brandCalcTime": "fast"})", "/Map/settings/brandCalcTime: not a number"},
      {R"("settings": {"playButtonCoordsX": 1e300})", "number out of range"},
      {R"("stage_points": {"0": {"name": "s1"}})", "/Map/stage_points/0: not a text"},
      {R"("stage_war_fog": {"0": {"0": {"image": "../x"}}})", "picture name refused"},
      {R"("stage_war_fog": {"0": {"0": {"image": {"a": 1}}}})", "image: not a text"},
      {R"("storyPoints": {"0": "far", "1": [1, "two", 3]})", "/Map/storyPoints/0: not a point"},
      {R"("stage_humans": [1, 2])", "/Map/stage_humans: not an object"},
      {R"("settings": 5)", "/Map/settings: not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // A fresh layout for each case keeps one bad body from hiding behind values left by the one
    // before.
    layout = MapLayout();
    ASSERT_TRUE(read(c.body));
    const std::vector<std::string> problems = Plumo::TakeDataProblems();
    bool found = false;
    for (const std::string& p : problems) found = found || p.find(c.problem) != std::string::npos;
    EXPECT_TRUE(found) << (problems.empty() ? "no problem" : problems.front());
  }
  EXPECT_EQ(layout.mStarCounterSteps, 100);
  // Each bad value is read as absent: defaults, skipped members, the fog default picture.
  layout = MapLayout();
  ASSERT_TRUE(read(R"("settings": {"brandCalcTime": "fast", "playButtonCoordsX": 1e300},
                      "storyPoints": {"0": "far", "1": [1, "two", 3]},
                      "stage_points": {"0": {"name": "s1"}, "1": "../s1"},
                      "stage_war_fog": {"0": {"0": {"image": "../x"}}})"));
  EXPECT_EQ(layout.mStarCounterSteps, 100);
  EXPECT_EQ(layout.mPlayButtonCoords.x, 350);
  // A bad point is skipped and does not end the list as a missing number would. The one that
  // remains keeps its own number, so mIndex is 1 at position 0. Its text value counts as 0, which
  // gives (1, 0).
  ASSERT_EQ(layout.GetStagePointCount(), 1);
  EXPECT_EQ(Point(layout.GetStagePoint(0)->mX, layout.GetStagePoint(0)->mY), Point(1, 0));
  EXPECT_EQ(layout.GetStagePoint(0)->mIndex, 1);
  ASSERT_EQ(layout.GetStagePictureCount(), 1);
  EXPECT_EQ(layout.GetStagePointImage(0).Get(), nullptr);
  ASSERT_NE(layout.GetWarFogPiece(0, 0), nullptr);
  // A refused picture name is treated like a missing one, so the piece still gets the default
  // picture from the folder.
  EXPECT_NE(layout.GetWarFogPiece(0, 0)->mImage.Get(), nullptr);
}

// Parse reports only whether the text is JSON. An array is valid and passes, and it is Apply that
// returns false because there is no Map to read.
TEST_F(MapJsonReaderTest, OnlyTextThatIsNotJsonFailsToParse) {
  EXPECT_FALSE(readText("{"));
  // Very deep nesting has to end in a plain failure, without using up the stack.
  EXPECT_FALSE(readText(std::string(100000, '[')));
  EXPECT_FALSE(readText(""));
  EXPECT_TRUE(readText("// comment\n{\"Map\": {}}"));
  EXPECT_TRUE(applied);
  EXPECT_TRUE(readText("[1, 2]"));
  EXPECT_FALSE(applied);
}

TEST_F(MapJsonReaderTest, FileReadingResolvesTheDataPath) {
  // The file name is written as UTF-8 bytes and opened below through a wide string, so the path
  // has to be converted correctly for the file to be found. The escape stops before the p, which
  // is not a hex digit.
  mFolder.write("maps/m\xC3\xA4p.json", R"({"Map": {"storyPoints": {"0": [1, 2]}}})");
  // Neither storyName nor images is set, so reading a story point has to work without them.
  Plumo::MapReadContext context;
  MapJsonReader reader(context);
  ASSERT_TRUE(reader.ParseFile(L"maps/m\u00E4p.json"));
  EXPECT_TRUE(reader.Apply(layout));
  EXPECT_EQ(layout.GetStagePointCount(), 1);
  EXPECT_FALSE(MapJsonReader(context).ParseFile(L"maps/none.json"));
}

// Letters, digits, underscore and hyphen are accepted. Dots, slashes, backslashes, spaces, other
// bytes and the empty name are refused, so a name from the file cannot lead to another folder.
TEST(MapJsonReaderNames, OnlyPlainNamesMakePaths) {
  for (const char* good : {"s1", "stage1_live1_1", "cup-gold", "A9"})
    EXPECT_TRUE(MapJsonReader::IsSafeName(good)) << good;
  for (const char* bad : {"", "../x", "a/b", "a\\b", "a.b", "name ", "\xC3\xA4"})
    EXPECT_FALSE(MapJsonReader::IsSafeName(bad)) << bad;
}

}  // namespace
}  // namespace maptest
