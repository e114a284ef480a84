// The result screen's layout reader: sections, defaults of present sections, numbered zones, and
// bad values giving defaults and a diagnostic; then the file below a data folder whose name is
// not ASCII, and the shipped file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "game/data/DataLog.h"
#include "game/results/StatisticLayout.h"
#include "platform/seams/Seams.h"
#include "tests/support/TempDataHome.h"

namespace {

using Plumo::Point;
using Plumo::Rect;
using Plumo::StatisticLayout;

// Reads into a fresh layout, so members of sections missing from the text show their initial
// values.
StatisticLayout Read(const std::string& text) {
  StatisticLayout layout;
  Plumo::ReadStatisticLayout(text.data(), text.size(), layout);
  return layout;
}

// The x values serve as marks that tell which zones were read and in what order.
std::vector<std::int32_t> ZoneXs(const StatisticLayout& layout) {
  std::vector<std::int32_t> xs;
  for (const auto& zone : layout.mZones) xs.push_back(zone.x);
  return xs;
}

// Taking the data problems also empties the pending list. Doing so before and after each test
// keeps one test's diagnostics from being counted in another.
class StatisticLayoutTest : public testing::Test {
 protected:
  void SetUp() override { Plumo::TakeDataProblems(); }
  void TearDown() override { Plumo::TakeDataProblems(); }
};

TEST_F(StatisticLayoutTest, OriginAndZonesByCase) {
  struct Case {
    const char* text;
    Point origin;
    // The expected zones fit a search for Zone_1 up to Zone_n, where n is the number of members in
    // the section. Zone_3 beside Zone_1 is not reached, as there are only two members, while
    // Zone_2 beside "Other" is. Zone_01 is no match for number 1, and an empty Zone_1 still counts
    // as a zone with x 0.
    std::vector<std::int32_t> zoneXs;
  };
  // Without a coords section the origin stays (0, 0), but a present one supplies 140 and 120 for
  // its missing keys, so theX 7 alone gives (7, 120). Fractions are cut towards zero, 12.9 to 12
  // and -3.7 to -3, and true and false count as 1 and 0.
  const Case cases[] = {
      {"", Point(0, 0), {}},
      {"{\"Other\": {}}", Point(0, 0), {}},
      {R"({"Statistic": {}})", Point(0, 0), {}},
      {R"({"Statistic": {"coords": {}}})", Point(140, 120), {}},
      {R"({"Statistic": {"coords": {"theX": 7}}})", Point(7, 120), {}},
      {R"({"Statistic": {"coords": {"theX": 12.9, "theY": true}}})", Point(12, 1), {}},
      {R"({"Statistic": {"coords": {"theX": -3.7, "theY": false}}})", Point(-3, 0), {}},
      {R"({"Statistic": {"Zones": {"Zone_1": {"x": 1}, "Zone_2": {"x": 2},
                                   "Zone_3": {"x": 3}}}})",
       Point(0, 0),
       {1, 2, 3}},
      {R"({"Statistic": {"Zones": {"Zone_3": {"x": 3}, "Zone_1": {"x": 1}}}})", Point(0, 0), {1}},
      {R"({"Statistic": {"Zones": {"Zone_2": {"x": 2}, "Other": 0}}})", Point(0, 0), {2}},
      {R"({"Statistic": {"Zones": {"Zone_1": {}, "Zone_01": {"x": 9}}}})", Point(0, 0), {0}},
      {R"({"Statistic": {"Zones": {}}})", Point(0, 0), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const StatisticLayout layout = Read(c.text);
    EXPECT_EQ(Point(layout.mOriginX, layout.mOriginY), c.origin);
    EXPECT_EQ(ZoneXs(layout), c.zoneXs);
  }
}

TEST_F(StatisticLayoutTest, BadValuesGiveTheKeysDefaultAndADiagnosticNamingIt) {
  struct Case {
    const char* text;
    Point origin;
    const char* problem;  // a part of the first reported problem
  };
  // A bad value costs only its own key: theX "12" gives 140 while theY 5 is kept. 4294967296 and
  // -2147483649 lie outside 32 bits and must give the default instead of wrapping; 2147483647 is
  // the largest value accepted. Null gives the default without a diagnostic. A section of the
  // wrong kind counts as absent, so the origin stays (0, 0) and not (140, 120).
  const Case cases[] = {
      {R"({"Statistic": {"coords": {"theX": "12", "theY": 5}}})", Point(140, 5), "/coords/theX"},
      {R"({"Statistic": {"coords": {"theX": [1], "theY": {}}}})", Point(140, 120), "/coords/theX"},
      {R"({"Statistic": {"coords": {"theX": 1e300}}})", Point(140, 120), "/coords/theX"},
      {R"({"Statistic": {"coords": {"theY": 4294967296}}})", Point(140, 120), "/coords/theY"},
      {R"({"Statistic": {"coords": {"theY": -2147483649}}})", Point(140, 120), "/coords/theY"},
      {R"({"Statistic": {"coords": {"theX": null, "theY": 2147483647}}})", Point(140, 2147483647),
       nullptr},
      {R"({"Statistic": {"coords": [1, 2]}})", Point(0, 0), "/Statistic/coords"},
      {R"({"Statistic": [1]})", Point(0, 0), "/Statistic"},
      {R"({"Statistic": {"Zones": 5}})", Point(0, 0), "/Statistic/Zones"},
      {R"({"Statistic": {"Zones": {"Zone_1": "text"}}})", Point(0, 0), "/Zones/Zone_1"},
      {"{\"Statistic\": ", Point(0, 0), "not JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StatisticLayout layout;
    // Bad input may not throw, whatever its kind, since the reader reports through the problem
    // list.
    ASSERT_NO_THROW(Plumo::ReadStatisticLayout(c.text, std::strlen(c.text), layout));
    EXPECT_EQ(Point(layout.mOriginX, layout.mOriginY), c.origin);
    // A zone that is not an object adds no entry, unlike the empty object, which adds a zone of
    // defaults.
    EXPECT_TRUE(layout.mZones.empty());
    // Taken once per case, so the next one starts with an empty list.
    const std::vector<std::string> problems = Plumo::TakeDataProblems();
    if (c.problem == nullptr) {
      EXPECT_TRUE(problems.empty());
    } else {
      // Stops the test here on an empty list, because the checks below use its first entry.
      ASSERT_FALSE(problems.empty());
      EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
      // A search limited to position 0 tests for a prefix: each diagnostic begins with the file's
      // name.
      EXPECT_EQ(problems.front().rfind("statistic.json: ", 0), 0u) << problems.front();
    }
  }
}

// 5000 opened brackets have to be refused without an exception or an exhausted stack. The origin
// stays (0, 0) and not (140, 120), so the coords section begun before them must not count as
// present.
TEST_F(StatisticLayoutTest, TooDeepNestingCountsAsNoFile) {
  StatisticLayout layout;
  const std::string deep = R"({"Statistic": {"coords": )" + std::string(5000, '[');
  ASSERT_NO_THROW(Plumo::ReadStatisticLayout(deep.data(), deep.size(), layout));
  EXPECT_EQ(Point(layout.mOriginX, layout.mOriginY), Point(0, 0));
}

TEST_F(StatisticLayoutTest, EverySectionFillsItsMembers) {
  // Nearly every key has a number of its own, so a swapped key or a mixed-up x and y shows in the
  // comparison. The 999 values stand under keys that must not reach any checked member. Left-out
  // keys such as the smile's y must give 0, and star_2 is a plain 0 that must pass without a
  // diagnostic.
  const StatisticLayout l = Read(R"({"Statistic": {
    "big_1": {"pic_x": 1, "pic_y": 2, "pic_wid": 3, "pic_hei": 4},
    "normal_1": {"pic_x": 5, "pic_wid": 6},
    "Stars_coords": {"start_x": 7, "start_y": 8, "delta_x": 9},
    "Intro": {"x": 10, "y": 11},
    "Imgs": {"star_1": {"x": 12, "y": 13}, "smile": {"x": 14}, "timer": {"y": 15}, "star_2": 0},
    "Title": {"scores_text_x": 16, "scores_text_y": 17, "task_text_x": 18, "task_text_y": 19,
              "text_x": 20, "text_y": 21, "num_c_x": 22, "num_c_y": 23},
    "Level_score": {"brand_x": 24, "brand_y": 25},
    "Smile_score": {"brand_x": 26, "brand_y": 27, "text_x": 28, "text_y": 29},
    "Score": {"ico_x": 30, "ico_y": 31, "value_x": 32, "value_y": 33, "star_x": 34, "star_y": 35,
              "text_x": 102, "text_y": 103},
    "Smiles": {"x": 36, "y": 37, "text_X1_x": 38, "text_X1_y": 39, "star_x": 40, "star_y": 41,
               "value_x": 42, "value_y": 43},
    "Total_score": {"x": 44, "y": 45, "value_x": 46, "value_y": 47},
    "Gold": {"time_x": 48, "time_y": 49, "brand_x": 50, "brand_y": 51},
    "Silver": {"time_x": 52, "time_y": 53, "brand_x": 54, "brand_y": 55},
    "ScPerSec": {"brand_x": 56, "brand_y": 57, "text_x": 58, "text_y": 59},
    "BestTime": {"title_x": 60, "title_y": 61, "name_x": 62, "name_y": 63, "value_x": 64,
                 "value_y": 65},
    "IntroPluses": {"plus_1_x": 66, "plus_1_y": 67, "plus_5_x": 68, "plus_5_y": 69},
    "IntroCubocs": {"gold_x": 70, "gold_y": 71, "silver_x": 72, "silver_y": 73},
    "Time_brand": {"x": 74, "y": 75, "star_x": 76, "star_y": 77, "value_x": 78, "value_y": 79,
                   "text_x": 104, "text_y": 105},
    "Trophy": {"x": 80, "y": 81, "star_x": 82, "star_y": 83, "cubocValue_x": 84,
               "cubocValue_y": 85, "value_x": 999, "text_x": 106, "text_y": 107},
    "Survival": {"main_x": 86, "main_y": 87, "win_bttn_x": 88, "win_bttn_y": 89,
                 "lose_ok_bttn_x": 90, "lose_ok_bttn_y": 91, "lose_replay_bttn_x": 92,
                 "lose_replay_bttn_y": 93},
    "Button": {"Intro_button": {"task_ok_x": 94, "task_ok_y": 95, "ok_x": 999},
               "Win": {"ok_x": 96, "ok_y": 97},
               "Lose": {"ok_x": 98, "ok_y": 99, "replay_x": 100, "replay_y": 101}},
    "Zones": {"Zone_1": {"x": 1, "y": 2, "wid": 3, "hei": 4, "id": 5, "wind_x": 6, "wind_y": 7,
                         "task": 8}}}})");
  EXPECT_EQ(l.mBigButtonRect, Rect(1, 2, 3, 4));
  // The left-out pic_y and pic_hei become 0, because the section itself is present.
  EXPECT_EQ(l.mButtonRect, Rect(5, 0, 6, 0));
  EXPECT_EQ(Point(l.mStarsStartX, l.mStarsStartY), Point(7, 8));
  EXPECT_EQ(l.mStarsDeltaX, 9);
  // Must stay in step with the list of wanted points below: a new member goes to the same place in
  // both. The pluses are numbered from 1 in the file and from 0 here, so plus_5 fills index 4, and
  // index 1 shows that an absent plus_2 gives (0, 0).
  const std::vector<Point> got = {l.mIntroPos,
                                  l.mIntroStarPos,
                                  l.mIntroSmilePos,
                                  l.mIntroTimerPos,
                                  l.mTitleScoresPos,
                                  l.mTitleTasksPos,
                                  l.mTitleTextPos,
                                  l.mTitleNumberPos,
                                  l.mLevelScorePos,
                                  l.mSmileScorePos,
                                  l.mSmileScoreTextPos,
                                  l.mScoreIconPos,
                                  l.mScoreValuePos,
                                  l.mScoreStarPos,
                                  l.mSmilesPos,
                                  l.mSmilesCountPos,
                                  l.mSmilesStarPos,
                                  l.mSmilesValuePos,
                                  l.mTotalPos,
                                  l.mTotalValuePos,
                                  l.mGoldTimePos,
                                  l.mGoldScorePos,
                                  l.mSilverTimePos,
                                  l.mSilverScorePos,
                                  l.mScPerSecPos,
                                  l.mScPerSecTextPos,
                                  l.mBestTimeTitlePos,
                                  l.mBestTimeNamePos,
                                  l.mBestTimeValuePos,
                                  l.mIntroPlusPos[0],
                                  l.mIntroPlusPos[1],
                                  l.mIntroPlusPos[4],
                                  l.mIntroGoldCupPos,
                                  l.mIntroSilverCupPos,
                                  l.mTimeBonusIconPos,
                                  l.mTimeBonusStarPos,
                                  l.mTimeBonusValuePos,
                                  l.mTrophyPos,
                                  l.mTrophyStarPos,
                                  l.mTrophyValuePos,
                                  l.mSurvivalPos,
                                  l.mSurvivalWinButtonPos,
                                  l.mSurvivalOkButtonPos,
                                  l.mSurvivalReplayButtonPos,
                                  l.mIntroOkPos,
                                  l.mWinOkPos,
                                  l.mLoseOkPos,
                                  l.mLoseReplayPos,
                                  l.mScoreTextPos,
                                  l.mTimeBonusTextPos,
                                  l.mTrophyTextPos};
  // The pairs follow the numbers in the text above. The trophy's value is (84, 85), taken from the
  // cubocValue keys and not from value_x.
  const std::vector<Point> want = {
      {10, 11},   {12, 13},   {14, 0},   {0, 15},  {16, 17}, {18, 19}, {20, 21}, {22, 23},
      {24, 25},   {26, 27},   {28, 29},  {30, 31}, {32, 33}, {34, 35}, {36, 37}, {38, 39},
      {40, 41},   {42, 43},   {44, 45},  {46, 47}, {48, 49}, {50, 51}, {52, 53}, {54, 55},
      {56, 57},   {58, 59},   {60, 61},  {62, 63}, {64, 65}, {66, 67}, {0, 0},   {68, 69},
      {70, 71},   {72, 73},   {74, 75},  {76, 77}, {78, 79}, {80, 81}, {82, 83}, {84, 85},
      {86, 87},   {88, 89},   {90, 91},  {92, 93}, {94, 95}, {96, 97}, {98, 99}, {100, 101},
      {102, 103}, {104, 105}, {106, 107}};
  EXPECT_EQ(got, want);
  // Checked before the first zone is referred to.
  ASSERT_EQ(l.mZones.size(), 1u);
  const StatisticLayout::sZone& z = l.mZones[0];
  EXPECT_EQ((std::vector<std::int32_t>{z.x, z.y, z.wid, z.hei, z.id, z.wind_x, z.wind_y, z.task}),
            (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(z.Contains(1, 2));
  // The right edge is exclusive: a zone at x 1 with width 3 covers 1 to 3, so 4 is outside.
  EXPECT_FALSE(z.Contains(4, 2));
  // Neither left-out keys nor unknown ones may be reported as problems.
  EXPECT_TRUE(Plumo::TakeDataProblems().empty());
}

// The right edge lies at 2147483600 + 2147483647, far past the 32-bit range; a wrapped sum would
// be -49 and shut out every point. The zone must still contain the largest x, and leave out the
// one just left of its start.
TEST_F(StatisticLayoutTest, ZoneEdgesDoNotOverflow) {
  StatisticLayout::sZone zone;
  zone.x = 2147483600;
  zone.y = -5;
  zone.wid = 2147483647;
  zone.hei = 10;
  EXPECT_TRUE(zone.Contains(2147483647, 0));
  EXPECT_FALSE(zone.Contains(2147483599, 0));
  // The zone's y runs from -5 for 10 pixels, so 4 is the last row inside and 5 is already out.
  EXPECT_FALSE(zone.Contains(2147483647, 5));
}

// Reading works section by section on what the layout already holds. No coords section leaves the
// origin's 5 alone, but the present Trophy section sets both coordinates, so its missing y goes
// from 7 to 0 instead of staying. A layout used twice therefore keeps values from the first
// reading.
TEST_F(StatisticLayoutTest, AnAbsentSectionKeepsWhatItsMembersHeld) {
  StatisticLayout layout;
  layout.mOriginX = 5;
  layout.mTrophyPos = Point(6, 7);
  const std::string text = R"({"Statistic": {"Trophy": {"x": 1}}})";
  Plumo::ReadStatisticLayout(text.data(), text.size(), layout);
  EXPECT_EQ(layout.mOriginX, 5);
  EXPECT_EQ(layout.mTrophyPos, Point(1, 0));
}

// Gives the loader a program folder below a temporary one, with two- and three-byte UTF-8
// characters in its name, so that opening the file is tested with a path that isn't ASCII.
class StatisticLayoutFileTest : public StatisticLayoutTest {
 protected:
  void SetUp() override {
    StatisticLayoutTest::SetUp();
    mProgram = mFolder.path() + "/pr\xC3\xB6gram \xE6\x97\xA5";
    std::filesystem::create_directories(mProgram);
    // The data path is worked out from the module's file name, so the name has to be set before
    // the refresh.
    platform::setModuleFileName(mProgram + "/vantorel");
    KMiscTools::refreshDataPath();
  }
  void TearDown() override {
    // Puts the module name and data path back while the temporary folder still exists, so that
    // later tests don't look for data in a deleted place.
    platform::setModuleFileName("");
    KMiscTools::refreshDataPath();
    StatisticLayoutTest::TearDown();
  }

  testsupport::TempFolder mFolder;
  std::string mProgram;
};

TEST_F(StatisticLayoutFileTest, ReadsTheFileBelowTheDataFolderAndIgnoresAMissingOne) {
  // No file has been written yet: the layout must stay untouched, and a missing file is not
  // reported as a problem.
  StatisticLayout missing;
  Plumo::LoadStatisticLayoutFile(missing);
  EXPECT_EQ(Point(missing.mOriginX, missing.mOriginY), Point(0, 0));
  EXPECT_TRUE(Plumo::TakeDataProblems().empty());

  // The path is relative to the temporary folder and has to repeat the program folder's bytes from
  // SetUp exactly.
  mFolder.write("pr\xC3\xB6gram \xE6\x97\xA5/data/properties/statistic.json",
                R"({"Statistic": {"coords": {"theX": 3}, "Zones": {"Zone_1": {"x": 4}}}})");
  // A second layout, so the result comes from the file alone: theX is 3, and the missing theY
  // takes its default of 120.
  StatisticLayout layout;
  Plumo::LoadStatisticLayoutFile(layout);
  EXPECT_EQ(Point(layout.mOriginX, layout.mOriginY), Point(3, 120));
  EXPECT_EQ(ZoneXs(layout), std::vector<std::int32_t>{4});
}

// Ties the shipped layout to values the screen relies on, so an edit of the data file that moves
// the origin, resizes a button or reorders zones fails here.
TEST_F(StatisticLayoutFileTest, TheShippedFileReadsCleanWithFiveInfoAndFiveTaskZones) {
  const std::string shipped = std::string(VANTOREL_SOURCE_DIR) + "/data/properties/statistic.json";
  // Copying a file creates no folders, so they are made first. The temporary folder is new, so no
  // earlier copy is in the way.
  std::filesystem::create_directories(mProgram + "/data/properties");
  std::filesystem::copy_file(shipped, mProgram + "/data/properties/statistic.json");
  StatisticLayout layout;
  Plumo::LoadStatisticLayoutFile(layout);
  EXPECT_TRUE(Plumo::TakeDataProblems().empty());
  EXPECT_EQ(Point(layout.mOriginX, layout.mOriginY), Point(140, 120));
  EXPECT_EQ(layout.mBigButtonRect, Rect(4, 4, 200, 60));
  EXPECT_EQ(layout.mButtonRect, Rect(4, 4, 157, 47));
  // The count has to be right before the loop, whose checks depend on each zone's position in the
  // list.
  ASSERT_EQ(layout.mZones.size(), 10u);
  for (std::size_t i = 0; i < layout.mZones.size(); ++i) {
    const auto& zone = layout.mZones[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(zone.task, i < 5 ? 0 : 1);
    // The first five zones have id 0, and the task zones count 1 to 5. A task zone shows the task
    // named by the zone before it, so the sixth zone leads to task 0 and the tenth, after a zone
    // with id 4, to task 4.
    EXPECT_EQ(zone.id, i < 5 ? 0 : static_cast<std::int32_t>(i) - 4);
    // A zone without width or height would contain no point, as its far edges are exclusive.
    EXPECT_GT(zone.wid, 0);
    EXPECT_GT(zone.hei, 0);
  }
}

}  // namespace
