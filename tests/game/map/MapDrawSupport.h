// The drawing tests' fixture: a four-stage map file with every picture it names present, so
// that each drawn picture can be told by its layer.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/game/map/MapBuildSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"

namespace maptest {

// Four stages of eight story points; fog piece k of stage s opens at level 8 s + 3 k.
inline std::string drawMapJson() {
  // Each string collects the inside of one JSON object, its entries parted by commas; the raw text
  // at the end puts the braces round it.
  std::string points, fog, humans, stages, titles, offsets, blockers;
  // Point i stands at (10 i, 20), so a test can work out a position from the index: point 7 is at
  // (70, 20).
  for (int i = 0; i < 32; ++i)
    points +=
        (i ? "," : "") + ("\"" + std::to_string(i) + "\": [" + std::to_string(10 * i) + ", 20]");
  for (int s = 0; s < 4; ++s) {
    const std::string n = "\"" + std::to_string(s) + "\"";
    const std::string stage = "stage" + std::to_string(s + 1);
    // The comma goes in front of an entry and is empty for stage 0, since a JSON object may not
    // begin or end with one.
    const std::string c = s ? "," : "";
    fog += c + n + ": {";
    for (int k = 0; k < 3; ++k) {
      // For stage 1 and piece 2 this gives stage2_dark3 at (100, 60), opened at level 8 + 6 = 14.
      // The comma after a piece is valid because the cover entry follows in the same object.
      fog += "\"" + std::to_string(k) + "\": {\"image\": \"" + stage + "_dark" +
             std::to_string(k + 1) + "\", \"coords\": [" + std::to_string(100 * s) + ", " +
             std::to_string(30 * k) + "], \"levelOpened\": " + std::to_string(8 * s + 3 * k) + "},";
    }
    // The cover takes key 3, after the three fog pieces, and carries no levelOpened.
    fog += "\"3\": {\"image\": \"" + stage + "_cover\", \"coords\": [" + std::to_string(100 * s) +
           ", 5]}}";
    humans += c + n + ": {\"0\": {\"sad\": \"" + stage + "_live1\", \"happy\": \"" + stage +
              "_live1_1\", \"sad_coords\": [1, 2], \"happy_coords\": [3, 4]}}";
    stages += c + n + ": \"s" + std::to_string(s + 1) + "\"";
    titles += c + n + ": \"title" + std::to_string(s + 1) + "\"";
    // This one string fills both the reward offsets and the title coordinates, so a change here
    // moves cups and titles together.
    offsets += c + n + ": [26, -14]";
    blockers += c + n + ": [" + std::to_string(100 * s + 50) + ", 60]";
  }
  // The three braces at the very end close stage_humans, Map and the whole document.
  return R"({"Map": {"storyPoints": {)" + points +
         R"(}, "relaxPoints": {"0": [10, 10], "1": [80, 10], "2": [150, 10], "3": [220, 10]},
    "survivalPoints": {"0": [10, 10], "1": [80, 10], "2": [150, 10], "3": [220, 10]},
    "relax_stage_costs": {"0": 0, "1": 50, "2": 80, "3": 120},
    "stage_blocker_coords": {)" +
         blockers + R"(}, "stage_points": {)" + stages +
         R"(}, "stage_rewards": {"0": "cup_plain", "1": "cup_silver", "2": "cup_gold"},
    "stage_rewards_onPointOffset": {)" +
         offsets + R"(}, "stage_titles": {)" + titles + R"(}, "stage_titles_coords": {)" + offsets +
         R"(}, "stage_war_fog": {)" + fog + R"(}, "stage_humans": {)" + humans + "}}}";
}

class MapDrawTest : public MapBuildTest {
 public:
  // The layer each picture of the map belongs to.
  static std::map<Plumo::PlumoImage*, std::string> layersOf(ProbeMap& map) {
    std::map<Plumo::PlumoImage*, std::string> names;
    const auto add = [&names](const Plumo::MapImage& image, const std::string& name) {
      // A picture that is not loaded has a null image and gets no entry, so null never becomes a
      // key. If two layers held the same image, the later name would win.
      if (image.Get() != nullptr) names[image.Get()] = name;
    };
    add(map.mMapImage, "map");
    add(map.mAwardRoomImage, "room");
    for (int s = 0; s < map.GetStageCount(); ++s) {
      for (int k = 0; k < map.GetWarFogCount(s); ++k) add(map.GetWarFogPiece(s, k)->mImage, "fog");
      add(map.GetStageCover(s)->mImage, "cover");
      add(map.GetStageHuman(s, 0)->mSadImage, "sad");
      add(map.GetStageHuman(s, 0)->mHappyImage, "happy");
      add(map.GetStageTitleImage(s), "title");
      add(map.GetStagePointImage(s), "point");
      add(map.GetStagePointOverImage(s), "point_over");
      add(map.GetStagePointNextImage(s), "next");
      add(map.GetStagePointNextOverImage(s), "next_over");
      add(map.GetStagePointIncompleteImage(s), "incomplete");
    }
    // Cups are told apart by reward index: cup0 is the plain one, cup1 the silver one and cup2 the
    // gold one of the map file.
    for (int r = 0; r < 3; ++r) add(map.GetStageRewardImage(r), "cup" + std::to_string(r));
    // The first sprite is read without a check, so a map passed in here must have at least one.
    add(map.mEnvSprites[0]->image, "sprite");
    add(map.mCoverImage1, "cover1");
    add(map.mCoverImage2, "cover2");
    add(map.mCoinsTopImage, "counter");
    add(map.mCoinsBgImage, "badge");
    add(map.mCoinsBlueImage, "blue");
    add(map.mRelaxTopImage, "purse");
    add(map.mRelaxBlockerImage, "blocker");
    add(map.mRelaxBlockerUnavailableImage, "chained");
    add(map.mStarImage, "star");
    for (const auto& image : map.mArrowImages) add(image, "arrow");
    return names;
  }

 protected:
  void SetUp() override {
    MapBuildTest::SetUp();
    // The map file and its pictures are written here, before a test body builds its ProbeMap.
    writeMap(drawMapJson());
    const std::string gui = "data/map/gui/map/";
    // File names count stages from 1 while the JSON keys count from 0: key 0 names s1, stage1 and
    // title1.
    for (int s = 1; s <= 4; ++s) {
      const std::string n = std::to_string(s);
      // The empty suffix makes the plain look, s1 beside s1_overed and the rest.
      for (const char* look : {"", "_overed", "_nextlevel", "_nextlevel_overed", "_incomplete"})
        picture(gui + "stage_points/s" + n + look);
      for (const char* piece : {"_dark1", "_dark2", "_dark3", "_cover"})
        picture(gui + "stage_war_fog/stage" + n + piece);
      picture(gui + "stage_humans/stage" + n + "_live1");
      picture(gui + "stage_humans/stage" + n + "_live1_1");
      picture(gui + "stage_titles/title" + n);
    }
    for (const char* cup : {"cup_plain", "cup_silver", "cup_gold"})
      picture(gui + "stage_points/rewards/" + cup);
    picture(gui + "map_full", 2048, 2);
    picture(gui + "awardRoomBG", 1024, 2);
    for (const char* name : {"cover1", "cover2", "star_map", "arrow_l", "arrow_r"})
      picture(gui + name);
    picture(gui + "anim/yacht/yacht_anim", 16, 4);
    for (const char* name : {"coins_bg", "coins_bg_blue", "coins_bg_top", "relax_top_bg",
                             "relax_stage_blocker", "relax_stage_blocker_unavailable"})
      picture(std::string("data/map/") + name);
  }

  // The drawn pictures' layers in order, each run of one layer once.
  static std::vector<std::string> layerRuns(ProbeMap& map,
                                            const testsupport::RecordingPlumoGraphics& g) {
    const auto names = layersOf(map);
    std::vector<std::string> runs;
    for (const auto& call : g.mCalls) {
      std::string name;
      if (call.name == "Fill" || call.name == "Text") {
        name = call.name;
      } else if (call.image != nullptr) {
        const auto found = names.find(call.image);
        // A picture missing from the table becomes "other", so an unexpected one fails the
        // comparison instead of vanishing from it.
        name = found != names.end() ? found->second : "other";
      } else {
        // A call with neither a picture nor one of the two names above adds no run and does not
        // break the current one.
        continue;
      }
      // Three fog pieces in a row give a single fog, but point, cup1, point stays three entries,
      // since each change of layer starts a new run.
      if (runs.empty() || runs.back() != name) runs.push_back(name);
    }
    return runs;
  }
};

}  // namespace maptest
