// The shipped map file checked as the map reads it in each mode: no diagnostic, the counts of a
// map of eight districts, every level point inside its district along a readable track, the
// rivals' names, the relax costs against the relax pay, and every picture present.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "game/data/DataLog.h"
#include "game/data/JsonDocument.h"
#include "game/map/MapJsonReader.h"
#include "tests/game/datatree/DataTreeFiles.h"
#include "tests/game/datatree/GameContent.h"

namespace datatree {
namespace {

using Plumo::GameMode;
using Plumo::MapLayout;
using MapPoint = Plumo::Point;

constexpr int kLevelsPerStage = 8;
constexpr int kBoxWidth = 44, kBoxHeight = 46;
constexpr int kRivals = 16;

struct District {
  const char* name;
  int left, right, top, bottom;
};
constexpr District kDistricts[kStages] = {
    {"Harbour Quay", 110, 430, 320, 600},        {"Old Town", 460, 700, 330, 600},
    {"Market Hill", 470, 740, 50, 300},          {"Green Park", 770, 1000, 60, 600},
    {"River Mills", 1030, 1250, 60, 560},        {"Stadium Row", 1280, 1500, 60, 560},
    {"University Gardens", 1530, 1720, 60, 580}, {"Lighthouse Cliffs", 1750, 1930, 40, 330},
};

bool boxInside(int x, int y, int w, int h, const District& d) {
  return x >= d.left && x + w <= d.right && y >= d.top && y + h <= d.bottom;
}

// The shipped file read in a mode, with the problems it reported.
struct Reading {
  MapLayout layout;
  std::vector<std::string> problems;
  std::vector<int> nameNumbers;
};

Reading readIn(GameMode mode) {
  Plumo::TakeDataProblems();
  Reading reading;
  Plumo::MapReadContext context;
  context.mode = mode;
  context.storyName = [&reading](std::int32_t n) {
    reading.nameNumbers.push_back(n);
    return std::wstring();
  };
  Plumo::MapJsonReader reader(context);
  const std::string text = treeFileText("data/properties/map.json");
  EXPECT_TRUE(reader.Parse(text.data(), text.size()));
  EXPECT_TRUE(reader.Apply(reading.layout));
  reading.problems = Plumo::TakeDataProblems();
  return reading;
}

TEST(MapContent, EachModeReadsWithoutADiagnosticAndWithItsCounts) {
  for (const GameMode mode : {GameMode::Classic, GameMode::Survival, GameMode::Relax}) {
    SCOPED_TRACE(static_cast<int>(mode));
    const Reading r = readIn(mode);
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    const MapLayout& m = r.layout;
    EXPECT_EQ(m.GetStagePointCount(),
              mode == GameMode::Classic ? kStages * kLevelsPerStage : kStages);
    EXPECT_EQ(m.GetStagePictureCount(), kStages);
    EXPECT_EQ(m.GetStageRewardCount(), 3);
    EXPECT_EQ(m.mStageRewardOffsets, std::vector<MapPoint>(kStages, MapPoint(26, -14)));
    EXPECT_EQ(m.GetStageTitleCount(), kStages);
    EXPECT_EQ(m.GetStageCount(), kStages);
    EXPECT_EQ(m.GetStageCoverCount(), kStages);
    EXPECT_EQ(m.GetStageHumanListCount(), kStages);
    EXPECT_EQ(m.mStarCounterDelay, 100);
    EXPECT_EQ(m.mStarCounterSteps, 100);
    EXPECT_EQ(m.mAwardRoomDeltaX, 0);
    EXPECT_EQ(m.mMainMenuButtonCoords, MapPoint(12, 704));
    EXPECT_EQ(m.mBackButtonCoords, MapPoint(12, 704));
    EXPECT_EQ(m.mAwardsButtonCoords, MapPoint(740, 704));
    EXPECT_EQ(m.mPlayButtonCoords, MapPoint(880, 704));
    for (const Plumo::Rect& rect : {m.mAwardsButtonRect, m.mPlayButtonRect, m.mMainMenuButtonRect})
      EXPECT_EQ(rect, Plumo::Rect(3, 11, 123, 42));
    if (mode == GameMode::Relax) {
      EXPECT_EQ(m.GetStageBlockerCount(), kStages);
      EXPECT_EQ(m.GetRelaxStageCostCount(), kStages);
    }
  }
}

TEST(MapContent, StoryPointsRunThroughTheirDistrictsWithRoomAroundThem) {
  const Reading r = readIn(GameMode::Classic);
  const MapLayout& m = r.layout;
  ASSERT_EQ(m.GetStagePointCount(), kStages * kLevelsPerStage);
  for (int n = 0; n < m.GetStagePointCount(); ++n) {
    const Plumo::MapStagePoint& p = *m.GetStagePoint(n);
    const District& d = kDistricts[n / kLevelsPerStage];
    EXPECT_TRUE(boxInside(p.mX, p.mY, kBoxWidth, kBoxHeight, d))
        << "level " << n + 1 << " " << d.name;
    EXPECT_EQ(p.mNameIndex, n % kRivals + 1) << n;
    if (n > 0) {
      const Plumo::MapStagePoint& q = *m.GetStagePoint(n - 1);
      const double gap = std::hypot(p.mX - q.mX, p.mY - q.mY);
      EXPECT_GE(gap, 50.0) << "levels " << n << " and " << n + 1;
      EXPECT_LE(gap, 110.0) << "levels " << n << " and " << n + 1;
    }
    for (int o = 0; o < n; ++o) {
      const Plumo::MapStagePoint& q = *m.GetStagePoint(o);
      const bool overlap = p.mX < q.mX + kBoxWidth && q.mX < p.mX + kBoxWidth &&
                           p.mY < q.mY + kBoxHeight && q.mY < p.mY + kBoxHeight;
      EXPECT_FALSE(overlap) << "levels " << o + 1 << " and " << n + 1;
    }
  }
}

TEST(MapContent, RivalsHaveNamesAndTitlesStandAtTheirDistricts) {
  const Reading r = readIn(GameMode::Classic);
  const Xml defaults = readXml("data/properties/default.xml");
  ASSERT_TRUE(defaults.ok);
  std::set<std::wstring> ids;
  for (const Plumo::XMLElement& e : defaults.elements) {
    const auto id = e.attributes.find(L"id");
    if (id != e.attributes.end()) ids.insert(id->second);
  }
  for (const int n : std::set<int>(r.nameNumbers.begin(), r.nameNumbers.end()))
    EXPECT_TRUE(ids.count(L"IDS_MAP_STORY_NAME_" + std::to_wstring(n))) << n;
  for (int s = 0; s < kStages; ++s) {
    EXPECT_EQ(r.layout.GetStageTitleCoords(s), MapPoint(kDistricts[s].left, kDistricts[s].top));
  }
}

TEST(MapContent, BranchesBlockersFogAndPeopleBelongToTheirDistricts) {
  const Reading r = readIn(GameMode::Relax);
  const MapLayout& m = r.layout;
  for (int s = 0; s < kStages; ++s) {
    SCOPED_TRACE(kDistricts[s].name);
    const District& d = kDistricts[s];
    const Plumo::MapStagePoint& branch = *m.GetStagePoint(s);
    EXPECT_TRUE(boxInside(branch.mX, branch.mY, kBoxWidth, kBoxHeight, d));
    const MapPoint lock = m.GetStageBlockerCoords(s);
    EXPECT_TRUE(boxInside(lock.x, lock.y, 1, 1, d));
    ASSERT_EQ(m.GetWarFogCount(s), 3);
    const int first = kLevelsPerStage * s;
    const int opened[3] = {first, first + 2, first + 5};
    for (int f = 0; f < 3; ++f) EXPECT_EQ(m.GetWarFogPiece(s, f)->mLevelOpened, opened[f]);
    EXPECT_EQ(m.GetStageCover(s)->mLevelOpened, first);
    ASSERT_EQ(m.GetStageHumanCount(s), 6);
    int perPiece[3] = {};
    for (int h = 0; h < 6; ++h) {
      const Plumo::MapStageHuman& human = *m.GetStageHuman(s, h);
      ASSERT_GE(human.mWarFogIndex, 0);
      ASSERT_LT(human.mWarFogIndex, 3);
      ++perPiece[human.mWarFogIndex];
      EXPECT_TRUE(boxInside(human.mSadX, human.mSadY, 1, 1, d));
    }
    EXPECT_EQ(perPiece[0], 2);
    EXPECT_EQ(perPiece[1], 2);
    EXPECT_EQ(perPiece[2], 2);
  }
  // A stage costs less than one level of the stage before it pays.
  EXPECT_EQ(m.mRelaxStageCosts,
            (std::vector<std::int32_t>{0, 250, 400, 550, 700, 850, 1000, 1150}));
  for (int k = 1; k < kStages; ++k) EXPECT_LT(m.GetRelaxStageCost(k), 300 + 150 * (k - 1)) << k;
}

TEST(MapContent, EveryNameIsSafeAndEveryPictureIsThere) {
  Plumo::JsonDocument document("map.json");
  const std::string text = treeFileText("data/properties/map.json");
  ASSERT_TRUE(document.Parse(text.data(), text.size()));
  const Plumo::JsonDocument::Node map = document.Root()["Map"];
  const std::string folder = "data/map/gui/map/";
  std::vector<std::string> paths;  // below the folder
  const auto members = [](const Plumo::JsonDocument::Node& object) {
    std::vector<Plumo::JsonDocument::Node> nodes;
    for (const std::string& name : object.MemberNames()) nodes.push_back(object[name]);
    return nodes;
  };
  for (const auto& point : members(map["stage_points"])) {
    for (const char* suffix : {"", "_overed", "_nextlevel", "_nextlevel_overed", "_incomplete"})
      paths.push_back("stage_points/" + point.Text("") + suffix);
  }
  for (const auto& cup : members(map["stage_rewards"]))
    paths.push_back("stage_points/rewards/" + cup.Text(""));
  for (const auto& title : members(map["stage_titles"]))
    paths.push_back("stage_titles/" + title.Text(""));
  for (const auto& stage : members(map["stage_war_fog"])) {
    for (const auto& piece : members(stage))
      paths.push_back("stage_war_fog/" + piece["image"].Text(""));
  }
  for (const auto& stage : members(map["stage_humans"])) {
    for (const auto& human : members(stage)) {
      paths.push_back("stage_humans/" + human["sad"].Text(""));
      paths.push_back("stage_humans/" + human["happy"].Text(""));
    }
  }
  // The defaults the reader falls back to.
  for (const char* fallback :
       {"stage_war_fog/stage1_dark1", "stage_humans/stage1_live1", "stage_humans/stage1_live1_1"})
    paths.push_back(fallback);
  EXPECT_EQ(paths.size(), 8u * 5 + 3 + 8 + 8 * 4 + 8 * 12 + 3);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(Plumo::MapJsonReader::IsSafeName(path.substr(path.rfind('/') + 1)));
    const std::string file = resolve(folder + path, pictureExtensions());
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(decodePicture(file).ok);
  }
  EXPECT_TRUE(Plumo::TakeDataProblems().empty());
}

}  // namespace
}  // namespace datatree
