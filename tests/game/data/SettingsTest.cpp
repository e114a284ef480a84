/*
 * Feeds JSON and XML text straight to the settings readers, without any files, and checks the
 * tables they fill. The readers share two habits: a missing value gets a default, and short
 * columns are padded so that tables keep their full length. Input they cannot use is reported to a
 * problem list instead of being thrown, and TakeDataProblems returns that list and empties it. The
 * last test reads the comics settings on a second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/TXML_params.h"

namespace {

using Plumo::TXML_params;

class SettingsTest : public ::testing::Test {
 protected:
  // The problem list is shared by the whole process, so leftovers from an earlier test are dropped
  // first.
  void SetUp() override { Plumo::TakeDataProblems(); }
  // The NoLoad tag builds the tables without reading files, so a test decides which reader runs
  // and on what text.
  TXML_params p{TXML_params::NoLoad{}};
};

TEST_F(SettingsTest, MissingUiFileGivesDefaultsAndFixedValues) {
  p.LoadUIText("");
  EXPECT_EQ(p.tablo_wid, 161);
  EXPECT_EQ(p.tablo_hei, 600);
  EXPECT_EQ(p.progressScaleRow, 8);
  EXPECT_EQ(p.progressScaleCol, 8);
  EXPECT_EQ(p.gameCompleteLevel, 64);
  EXPECT_EQ(p.staffBttn_priority, 0);
  EXPECT_TRUE(p.levels.empty());
  EXPECT_TRUE(p.timeColor.empty());
  EXPECT_EQ(p.smileThresholds, (std::vector<std::int32_t>{3, 4, 5, 6, 7, 999999}));
  EXPECT_EQ(p.stageNumbers.size(), 8u);
  EXPECT_EQ(p.carryOffsetY, 20);
  // The value is a float widened to double, which is not equal to the double 0.8.
  EXPECT_EQ(p.flightN, static_cast<double>(0.8f));
}

TEST_F(SettingsTest, UiSections) {
  p.LoadUIText(R"({"UI": {
    "Tablo": {"x": 3, "wid": 170, "bttn_x": 5},
    "TaskUI_coords": {"x": [1, 2, 3], "y": [4, 5, 6], "text_x": [7, 8], "text_y": [9, 10]},
    "levels": {"start": [1, 9], "end": [8, 16], "gameCompleteLevel": 16},
    "Timer": {"time_color_r": 200, "time_color_b": 10},
    "device": {"progress_scale_row": 2}
  }})");
  EXPECT_EQ(p.tablo_x, 3);
  EXPECT_EQ(p.tablo_wid, 170);
  // "Tablo" gives a width but no height: the width becomes 170 and the height keeps its default of
  // 600.
  EXPECT_EQ(p.tablo_hei, 600);
  EXPECT_EQ(p.tabloBttn.x, 5);
  ASSERT_EQ(p.taskUICoords.size(), 3u);
  EXPECT_EQ(p.taskUICoords[2].y, 6);
  EXPECT_EQ(p.taskUITextCoords[1].x, 8);
  // "text_x" has two numbers for three tasks, so the third is 0. The check coordinates are missing
  // altogether and still get three entries.
  EXPECT_EQ(p.taskUITextCoords[2].x, 0);
  EXPECT_EQ(p.taskUICheckCoords[2].y, 0);
  ASSERT_EQ(p.levels.size(), 2u);
  EXPECT_EQ(p.levels[1].start, 9);
  EXPECT_EQ(p.levels[1].end, 16);
  EXPECT_EQ(p.gameCompleteLevel, 16);
  // Green is not given and becomes 0, between the 200 and the 10 from the file.
  EXPECT_EQ(p.timeColor, (std::vector<std::int32_t>{200, 0, 10}));
  EXPECT_EQ(p.progressScaleRow, 2);
  EXPECT_EQ(p.progressScaleCol, 8);
  // Gaps like the ones above are filled without being reported.
  EXPECT_TRUE(Plumo::TakeDataProblems().empty());
}

TEST_F(SettingsTest, Personnel) {
  p.LoadPersonText(R"({"Personnel": {"scale": 0.5, "speed": {"0": 2.5, "1": 3},
    "staffs": {"b_stand": {"pic_x": [1, 2, 3], "pic_y": [4], "row": [2, 0, 3], "col": [4, 4, 4]}},
    "box": {"buy_cost": [100, 200], "num": [1]}, "costs": [50, 80]}})");
  EXPECT_EQ(p.staffScale, 0.5);
  EXPECT_EQ(p.staffSpeeds, (std::vector<double>{2.5, 3.0}));
  EXPECT_EQ(p.boxPrices, (std::vector<float>{100.0f, 200.0f}));
  // Two prices but one count: the missing count becomes 0, so both tables stay the same length.
  EXPECT_EQ(p.boxCounts, (std::vector<std::int32_t>{1, 0}));
  EXPECT_EQ(p.hireCosts, (std::vector<std::int32_t>{50, 80}));
  EXPECT_EQ(p.staffRects[0][2].x, 3);
  // "pic_y" holds a single number, so the second look gets 0.
  EXPECT_EQ(p.staffRects[0][1].y, 0);
  EXPECT_EQ(p.staffCels[0][1].x, 1);  // a grid below 1 x 1 is made 1 x 1
  // Only "b_stand" is in the text, yet the other animations must have full tables too, so that
  // code can index them by look without checking.
  for (std::size_t a = 0; a < TXML_params::kStaffAnims; ++a) {
    EXPECT_EQ(p.staffRects[a].size(), TXML_params::kStaffLooks);
    EXPECT_EQ(p.staffCels[a].size(), TXML_params::kStaffLooks);
  }
  EXPECT_FALSE(Plumo::TakeDataProblems().empty());  // short tables and the zero grid
}

TEST_F(SettingsTest, Clients) {
  p.LoadClientsText(R"({"Clients": {
    "stand": {"img": ["a","b","c","d","e","f","g","h","i","j","k","l","m","n"],
              "delay": [1,1,1,1,1,1,1,1,1,1,1,1]},
    "walkW": {"pic_x": [1,2,3,4,5,6,7,8,9,10,11,12,13,14]},
    "ClientsTypes": {"voices_num": 2,
                     "ordersnum3": {"x1": 5, "y1": 6, "x2": 7, "y2": 8, "x3": 9, "y3": 10}}}})");
  const auto* stand = p.ClientAnimation("stand");
  ASSERT_NE(stand, nullptr);
  EXPECT_EQ(stand->img[13], "n");
  EXPECT_EQ(stand->delay[11], 1);
  // "delay" has 12 numbers for 14 client types, so indexes 12 and 13 are padded with 0.
  EXPECT_EQ(stand->delay[12], 0);
  EXPECT_EQ(stand->delay[13], 0);
  EXPECT_EQ(p.ClientAnimation("walkW")->rect[13].x, 14);
  // "walkW" has no pictures of its own: no problem for the missing "img".
  for (const std::string& problem : Plumo::TakeDataProblems()) {
    EXPECT_EQ(problem.find("walkW/img"), std::string::npos) << problem;
  }
  // The text has no "rand", and -1 is what the field then holds.
  EXPECT_EQ(p.clientRand, -1);
  EXPECT_EQ(p.voicesNum, 2);
  // The number in the key is also the number of points: "ordersnum3" goes to index 2 and holds the
  // three points x1,y1 to x3,y3. "ordersnum4" is absent, yet index 3 still has its four points.
  ASSERT_EQ(p.ordersNum[2].size(), 3u);
  EXPECT_EQ(p.ordersNum[2][0].x, 5);
  EXPECT_EQ(p.ordersNum[2][1].y, 8);
  EXPECT_EQ(p.ordersNum[2][2].x, 9);
  EXPECT_EQ(p.ordersNum[3].size(), 4u);
}

// Every reader takes broken input without an exception and keeps its full-length tables.
TEST_F(SettingsTest, BadInput) {
  // One text goes to all three readers, and `problem` says that at least one report must come of
  // it. False only leaves the reports unchecked.
  struct Case {
    const char* name;
    std::string text;
    bool problem;
  };
  // "deep" nests 100000 arrays, which must not exhaust the stack. "uint" is 4294967296, one more
  // than 32 bits can hold, and "patience" gives a delta of 0 where at least 1 is required.
  const Case cases[] = {
      {"empty", "", true},
      {"unclosed", "{", true},
      {"deep", std::string(100000, '['), true},
      {"null sections", R"({"UI": null, "Personnel": null, "Clients": null})", false},
      {"text for number",
       R"({"UI": {"Tablo": {"wid": "x"}}, "Personnel": {"scale": "x"},
           "Clients": {"heart": {"num": ["x"]}}})",
       true},
      {"object for array",
       R"({"UI": {"levels": {"start": {"a": 1}}}, "Personnel": {"costs": {"a": 1}},
           "Clients": {"stand": {"img": {"a": 1}}}})",
       true},
      {"huge", R"({"UI": {"Tablo": {"wid": 1e300}}, "Clients": {"move": {"speed": [1e300]}}})",
       true},
      {"uint", R"({"UI": {"Tablo": {"wid": 4294967296}}})", true},
      {"fast", R"({"Personnel": {"speed": {"0": "fast", "2": 3}}})", true},
      {"patience", R"({"Clients": {"heart": {"num": [1], "delta_1": [0]}}})", true},
      {"rand", R"({"Clients": {"ClientsTypes": {"rand": 99}}})", true},
      {"escape", R"({"Clients": {"stand": {"img": ["../x", "/etc/x", "ok"]}}})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, so a value kept from one text cannot hide a failure in the next.
    TXML_params q{TXML_params::NoLoad{}};
    Plumo::TakeDataProblems();
    EXPECT_NO_THROW(q.LoadUIText(c.text));
    EXPECT_NO_THROW(q.LoadPersonText(c.text));
    EXPECT_NO_THROW(q.LoadClientsText(c.text));
    const auto problems = Plumo::TakeDataProblems();
    if (c.problem) {
      EXPECT_FALSE(problems.empty());
    }
    // The cases that name a width give an unusable one, so the default must survive in all of
    // them.
    EXPECT_EQ(q.tablo_wid, 161);
    EXPECT_EQ(q.staffScale, 1.0);
    EXPECT_EQ(q.clientRand, -1);
    for (const auto& anim : q.clientAnims) {
      EXPECT_EQ(anim.img.size(), TXML_params::kClientTypes);
      EXPECT_EQ(anim.row.size(), TXML_params::kClientTypes);
      // Image names come from the file, so one that climbs out of its folder, such as "../x", must
      // not be kept.
      for (const std::string& img : anim.img) EXPECT_EQ(img.find(".."), std::string::npos);
    }
    EXPECT_EQ(q.heartDeltas.size(), TXML_params::kClientTypes);
    for (const auto& deltas : q.heartDeltas) EXPECT_GE(deltas[0], 1);
    for (const auto& cels : q.staffCels) EXPECT_EQ(cels.size(), TXML_params::kStaffLooks);
    // The "fast" case gives a word for speed 0 and skips speed 1, yet whatever ends up in the
    // table must be above zero.
    for (const double speed : q.staffSpeeds) EXPECT_GT(speed, 0.0);
  }
}

TEST_F(SettingsTest, ComicNumbersOnALoadingThread) {
  const std::string xml =
      "<Settings><Show><Comics_01/><Comics_12/><Intro/></Show><Comics_05/></Settings>";
  std::atomic<bool> done{false};
  std::int32_t stage = 0;
  std::thread loader([&] {
    // Only numbered comics inside Show count: Comics_01 gives 1 and Comics_12 gives 12. Intro has
    // no number, and Comics_05 stands outside Show.
    p.ReadComicsSettingsText(xml);
    stage = Plumo::Levels_Manager::Instance().GetStageOfLevel(-1);
    // This release pairs with the acquire in the waiting loop. It lets the main thread read
    // p.comics and the plain `stage` before the join.
    done.store(true, std::memory_order_release);
  });
  while (!done.load(std::memory_order_acquire)) std::this_thread::yield();
  EXPECT_EQ(p.comics, (std::vector<std::int32_t>{1, 12}));
  // Level -1 lies before the first level and still gives stage 1.
  EXPECT_EQ(stage, 1);
  loader.join();
}

}  // namespace
