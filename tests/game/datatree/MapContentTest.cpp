// The shipped map file checked as the map reads it in each mode: no diagnostic, the counts of a
// map of eight districts, every level point inside its district along a readable track, the
// rivals' names, each district's name clear of the level marks, the figures and the buttons that
// stand still while the map scrolls, the relax costs against the relax pay, and every picture
// present.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "framework/widgets/Rect.h"
#include "game/data/DataLog.h"
#include "game/data/JsonDocument.h"
#include "game/devices/bonus_ui/BonusLayouts.h"
#include "game/devices/bonus_ui/bonusDrawer.h"
#include "game/map/MapJsonReader.h"
#include "tests/game/datatree/DataTreeFiles.h"
#include "tests/game/datatree/GameContent.h"
#include "tests/support/RectChecks.h"

namespace datatree {
namespace {

using Plumo::GameMode;
using Plumo::MapLayout;
using Plumo::Rect;
using MapPoint = Plumo::Point;
using testsupport::Overlap;
using testsupport::Text;

// Classic points are numbered from 0 through all districts, so point n belongs to district n / 8.
constexpr int kLevelsPerStage = 8;
constexpr int kBoxWidth = 44, kBoxHeight = 46;
constexpr int kRivals = 16;
// A district's name keeps this much room from the marks and buttons around it.
constexpr int kNameRoom = 2;
// Pixels at least this opaque hide what lies under them.
constexpr std::uint8_t kHidingAlpha = 128;
// The map is wider than this, so its scroll offset runs from 1024 minus the map's width up to 0.
constexpr int kMapScreenWidth = 1024;
const std::string kMapFolder = "data/map/gui/map/";

struct District {
  const char* name;
  int left, right, top, bottom;
};
// The order is that of the stages, and the index is the stage counted from 0. The edges are in map
// pixels, before scrolling.
constexpr District kDistricts[kStages] = {
    {"Harbour Quay", 110, 430, 320, 600},        {"Old Town", 460, 700, 330, 600},
    {"Market Hill", 470, 740, 50, 300},          {"Green Park", 770, 1000, 60, 600},
    {"River Mills", 1030, 1250, 60, 560},        {"Stadium Row", 1280, 1500, 60, 560},
    {"University Gardens", 1530, 1720, 60, 580}, {"Lighthouse Cliffs", 1750, 1930, 40, 330},
};

// Edges may be touched. In Harbour Quay a level box of 44 x 46 fits with x from 110 to 386 and y
// from 320 to 554.
bool boxInside(int x, int y, int w, int h, const District& d) {
  return x >= d.left && x + w <= d.right && y >= d.top && y + h <= d.bottom;
}

// The shipped file read in a mode, with the problems it reported.
struct Reading {
  MapLayout layout;
  std::vector<std::string> problems;
  // Numbers the reader asked a story name for, in the order of asking and with repeats.
  std::vector<int> nameNumbers;
};

Reading readIn(GameMode mode) {
  // Empties what earlier reads left behind, so the problems taken at the end belong to this read
  // alone.
  Plumo::TakeDataProblems();
  Reading reading;
  Plumo::MapReadContext context;
  context.mode = mode;
  // Stands in for the game's texts: it notes which number was asked for and gives back an empty
  // name. It refers to the local reading, so the reader must not outlive this function.
  context.storyName = [&reading](std::int32_t n) {
    reading.nameNumbers.push_back(n);
    return std::wstring();
  };
  Plumo::MapJsonReader reader(context);
  const std::string text = treeFileText("data/properties/map.json");
  EXPECT_TRUE(reader.Parse(text.data(), text.size()));
  EXPECT_TRUE(reader.Apply(reading.layout));
  // Taken after both Parse and Apply, since either step may report a problem.
  reading.problems = Plumo::TakeDataProblems();
  return reading;
}

// The picture names of the shipped map file, which the layout read without a picture cache keeps
// only as empty pictures.
class MapNames {
 public:
  MapNames() {
    const std::string text = treeFileText("data/properties/map.json");
    EXPECT_TRUE(mDocument.Parse(text.data(), text.size()));
  }
  Plumo::JsonDocument::Node Map() const { return mDocument.Root()["Map"]; }
  // The stage counts from 0, as the keys in the file do.
  std::string Title(int stage) const {
    return kMapFolder + "stage_titles/" + Map()["stage_titles"][std::to_string(stage)].Text("");
  }

 private:
  Plumo::JsonDocument mDocument{"map.json"};
};

// Where the picture's opaque pixels fall when it is drawn with its corner at (x, y).
Rect opaqueAt(const std::string& codePath, int x, int y) {
  // Holds each picture's bounds as if drawn at (0, 0), so a picture used at many places or in
  // several modes is decoded and scanned once.
  static std::map<std::string, Rect> bounds;
  auto found = bounds.find(codePath);
  if (found == bounds.end()) {
    const Picture p = findPicture(codePath);
    EXPECT_TRUE(p.ok) << codePath;
    // Pixels below half opacity, such as a soft edge, do not widen the bounds.
    const auto opaque = [&p](int px, int py) { return p.alphaAt(px, py) >= kHidingAlpha; };
    found =
        bounds.emplace(codePath, testsupport::BoundsWhere(p.width, p.height, opaque, 0, 0)).first;
  }
  const Rect& b = found->second;
  // Bounds of (5, 3, 30, 20) for a picture drawn at (100, 200) become (105, 203, 30, 20).
  return Rect(b.x + x, b.y + y, b.width, b.height);
}

TEST(MapContent, EachModeReadsWithoutADiagnosticAndWithItsCounts) {
  for (const GameMode mode : {GameMode::Classic, GameMode::Survival, GameMode::Relax}) {
    SCOPED_TRACE(static_cast<int>(mode));
    const Reading r = readIn(mode);
    // The message is built only on failure, when the list has a first entry to show.
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    const MapLayout& m = r.layout;
    EXPECT_EQ(m.GetStagePointCount(),
              mode == GameMode::Classic ? kStages * kLevelsPerStage : kStages);
    EXPECT_EQ(m.GetStagePictureCount(), kStages);
    EXPECT_EQ(m.GetStageRewardCount(), 3);
    // Each stage carries its own copy of the offset, so the whole vector is compared.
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
    // These are the buttons' faces relative to their corners, which is how fixedOf places them on
    // the screen.
    for (const Plumo::Rect& rect : {m.mAwardsButtonRect, m.mPlayButtonRect, m.mMainMenuButtonRect})
      EXPECT_EQ(rect, Plumo::Rect(3, 11, 123, 42));
    // Locks and costs are counted in relax alone, the mode whose locks marksOf draws.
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
    // The names repeat after sixteen levels: level 16 has name 16 and level 17 has name 1 again.
    EXPECT_EQ(p.mNameIndex, n % kRivals + 1) << n;
    if (n > 0) {
      const Plumo::MapStagePoint& q = *m.GetStagePoint(n - 1);
      // Distance between the corners of neighbouring levels. It is checked across district borders
      // too, so the track from level 8 to level 9 has to be as short as the others.
      const double gap = std::hypot(p.mX - q.mX, p.mY - q.mY);
      EXPECT_GE(gap, 50.0) << "levels " << n << " and " << n + 1;
      EXPECT_LE(gap, 110.0) << "levels " << n << " and " << n + 1;
    }
    // The gap alone does not keep boxes apart: corners 36 apart both ways are 50.9 pixels from
    // each other, yet boxes of 44 x 46 would still overlap. Every earlier level is compared, as
    // the track may turn back on itself.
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
  // Going through a set checks each name number once, however many levels use it.
  for (const int n : std::set<int>(r.nameNumbers.begin(), r.nameNumbers.end()))
    EXPECT_TRUE(ids.count(L"IDS_MAP_STORY_NAME_" + std::to_wstring(n))) << n;
  // Each district's name hangs on its bottom edge, starting inside it.
  const MapNames names;
  for (int s = 0; s < kStages; ++s) {
    const MapPoint at = r.layout.GetStageTitleCoords(s);
    const Picture banner = findPicture(names.Title(s));
    ASSERT_TRUE(banner.ok) << kDistricts[s].name;
    EXPECT_GE(at.x, kDistricts[s].left) << kDistricts[s].name;
    EXPECT_LT(at.x, kDistricts[s].right) << kDistricts[s].name;
    // The banner's middle lies on the district's bottom edge: with a bottom of 600 and a banner 40
    // high, y must be 580. Only the left end has to start inside the district; the right end may
    // pass its border.
    EXPECT_EQ(at.y + banner.height / 2, kDistricts[s].bottom) << kDistricts[s].name;
  }
}

// The smallest rectangle holding both; an empty one holds nothing.
Rect bounding(const Rect& a, const Rect& b) {
  // Lets a caller start from an empty Rect and add pictures one by one, as marksOf does for the
  // cups. Without it the corner of the empty Rect would be drawn into the result.
  if (a.width <= 0 || a.height <= 0) return b;
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  // Joining (0, 0, 10, 10) and (5, 20, 10, 10) gives (0, 0, 15, 30).
  return Rect(left, top, std::max(a.x + a.width, b.x + b.width) - left,
              std::max(a.y + a.height, b.y + b.height) - top);
}

struct Mark {
  std::string what;
  Rect at;
  // The default of -1 equals no stage, so an ordinary mark has to stay clear of every name.
  int lockedStage = -1;  // a lock, shown only while its district (and so its name) is not
};

// What the map draws at fixed places in a mode: each level point in every look with its cups,
// the districts' figures, and on the relax map the locks of the districts.
std::vector<Mark> marksOf(GameMode mode, const MapLayout& m, const MapNames& names) {
  const Plumo::JsonDocument::Node map = names.Map();
  std::vector<Mark> marks;
  for (int i = 0; i < m.GetStagePointCount(); ++i) {
    const Plumo::MapStagePoint& p = *m.GetStagePoint(i);
    // Outside classic there is one point for each stage, so the point's number is the stage
    // itself.
    const int stage = mode == GameMode::Classic ? i / kLevelsPerStage : i;
    const std::string level = "level point " + std::to_string(i + 1);
    const std::string look =
        kMapFolder + "stage_points/" + map["stage_points"][std::to_string(stage)].Text("");
    // The looks are joined into one rectangle, so a name that clears it stays readable whichever
    // look the point has at the moment.
    Rect point = opaqueAt(look, p.mX, p.mY);
    for (const char* suffix : {"_overed", "_nextlevel", "_nextlevel_overed", "_incomplete"})
      point = bounding(point, opaqueAt(look + suffix, p.mX, p.mY));
    marks.push_back({level, point});
    const MapPoint cup = m.GetStageRewardOffset(stage);
    Rect cups;
    // All the rewards are drawn at the same offset from the point, so their joined bounds cover
    // whichever cup is shown.
    for (const std::string& reward : map["stage_rewards"].MemberNames()) {
      const std::string picture = map["stage_rewards"][reward].Text("");
      cups = bounding(cups, opaqueAt(kMapFolder + "stage_points/rewards/" + picture, p.mX + cup.x,
                                     p.mY + cup.y));
    }
    marks.push_back({"the cup of " + level, cups});
  }
  for (int s = 0; s < m.GetStageHumanListCount(); ++s) {
    for (int h = 0; h < m.GetStageHumanCount(s); ++h) {
      const Plumo::MapStageHuman& human = *m.GetStageHuman(s, h);
      const Plumo::JsonDocument::Node entry =
          map["stage_humans"][std::to_string(s)][std::to_string(h)];
      // Both moods become marks of their own, since each has its own picture and position.
      for (const auto& [key, x, y] : {std::tuple{"sad", human.mSadX, human.mSadY},
                                      std::tuple{"happy", human.mHappyX, human.mHappyY}}) {
        const std::string picture = entry[key].Text("");
        marks.push_back(
            {"the figure " + picture, opaqueAt(kMapFolder + "stage_humans/" + picture, x, y)});
      }
    }
  }
  if (mode == GameMode::Relax) {
    // Starts at 1, so the first district, whose relax cost is 0, adds no lock. Both lock pictures
    // are marked, and s lets the district's own name lie under its lock.
    for (int s = 1; s < m.GetStageBlockerCount(); ++s) {
      const MapPoint at = m.GetStageBlockerCoords(s);
      for (const char* lock :
           {"data/map/relax_stage_blocker", "data/map/relax_stage_blocker_unavailable"})
        marks.push_back(
            {"the lock of district " + std::to_string(s + 1), opaqueAt(lock, at.x, at.y), s});
    }
  }
  return marks;
}

// What stays put on the screen while the map scrolls under it: the bonus panel's edge with its
// button, the mode's counter and the buttons along the bottom.
std::vector<Mark> fixedOf(GameMode mode, const MapLayout& m) {
  gameSystem::BonusDrawerLayout drawer;
  std::vector<gameSystem::BonusIconOffset> offsets;
  const std::string text = treeFileText("data/properties/bonusDrawer.json");
  EXPECT_TRUE(gameSystem::ReadBonusDrawerLayout(text.data(), text.size(), drawer, offsets));
  // Everything in this list is in screen pixels, while the marks and names are in map pixels. The
  // Bonuses button is placed relative to the panel, so moving the panel moves both.
  std::vector<Mark> fixed = {
      {"the bonus panel",
       opaqueAt(gameSystem::bonusDrawer::kBackgroundPicture, drawer.position_x, drawer.position_y)},
      {"the Bonuses button",
       opaqueAt(gameSystem::bonusDrawer::kButtonPicture, drawer.position_x + drawer.showButton_x,
                drawer.position_y + drawer.showButton_y)}};
  // The counters stand where the map draws them.
  if (mode == GameMode::Classic)
    fixed.push_back({"the star counter", opaqueAt("data/map/coins_bg_top", 844, 8)});
  if (mode == GameMode::Relax)
    fixed.push_back({"the money counter", opaqueAt("data/map/relax_top_bg", 814, 8)});
  // The face is added to the button's corner: the Play button at (880, 704) with face (3, 11, 123,
  // 42) covers (883, 715, 123, 42).
  for (const auto& [what, at, face] :
       {std::tuple{"the Main Menu button", m.mMainMenuButtonCoords, m.mMainMenuButtonRect},
        std::tuple{"the Awards button", m.mAwardsButtonCoords, m.mAwardsButtonRect},
        std::tuple{"the Play button", m.mPlayButtonCoords, m.mPlayButtonRect}})
    fixed.push_back({what, Rect(at.x + face.x, at.y + face.y, face.width, face.height)});
  return fixed;
}

// Every district's name readable on each map at every scroll: clear of the other names, of the
// level points, cups and figures, and never under what stays put on the screen.
TEST(MapContent, DistrictNamesStayClearOfMarksAndOfWhatStaysPut) {
  const MapNames names;
  const int mapWidth = findPicture(kMapFolder + "map_full").width;
  // Stops the test when the picture is not wider than the screen, as there would be no scrolling
  // to check.
  ASSERT_GT(mapWidth, kMapScreenWidth);
  for (const GameMode mode : {GameMode::Classic, GameMode::Survival, GameMode::Relax}) {
    SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)));
    const Reading r = readIn(mode);
    const std::vector<Mark> marks = marksOf(mode, r.layout, names);
    const std::vector<Mark> fixed = fixedOf(mode, r.layout);
    std::vector<Rect> titles;
    for (int s = 0; s < kStages; ++s) {
      const MapPoint at = r.layout.GetStageTitleCoords(s);
      const Rect t = opaqueAt(names.Title(s), at.x, at.y);
      // The name grows by 2 on each side, so (100, 50, 80, 20) becomes (98, 48, 84, 24). Names are
      // compared with one another in this grown form and so need twice that room between them.
      titles.push_back(Rect(t.x - kNameRoom, t.y - kNameRoom, t.width + 2 * kNameRoom,
                            t.height + 2 * kNameRoom));
    }
    for (int s = 0; s < kStages; ++s) {
      const std::string name = std::string(kDistricts[s].name) + " at " + Text(titles[s]);
      // The marks scroll together with the names, so a single comparison in map pixels holds for
      // every scroll position.
      for (const Mark& mark : marks)
        EXPECT_TRUE(mark.lockedStage == s || !Overlap(titles[s], mark.at))
            << name << " meets " << mark.what << " at " << Text(mark.at);
      // Starting after s tests each pair of names once.
      for (int o = s + 1; o < kStages; ++o)
        EXPECT_FALSE(Overlap(titles[s], titles[o])) << name << " meets " << kDistricts[o].name;
      for (const Mark& still : fixed) {
        // Tries each scroll offset in turn. Adding it to the map x gives the screen x, where the
        // fixed parts stand.
        for (int scroll = kMapScreenWidth - mapWidth; scroll <= 0; ++scroll) {
          Rect shown = titles[s];
          shown.x += scroll;
          if (!Overlap(shown, still.at)) continue;
          ADD_FAILURE() << name << " lies under " << still.what << " at " << Text(still.at)
                        << " when the map is scrolled to " << scroll;
          // One report for each name and fixed part is enough; otherwise the same clash would be
          // repeated for each further pixel.
          break;
        }
      }
    }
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
    // A size of 1 x 1 tests the corner alone, so the lock's picture may reach beyond the district.
    // The figures below are tested the same way.
    EXPECT_TRUE(boxInside(lock.x, lock.y, 1, 1, d));
    ASSERT_EQ(m.GetWarFogCount(s), 3);
    const int first = kLevelsPerStage * s;
    // Levels count from 0 here. For the second district the three pieces open at 8, 10 and 13,
    // that is at its first, third and sixth level.
    const int opened[3] = {first, first + 2, first + 5};
    for (int f = 0; f < 3; ++f) EXPECT_EQ(m.GetWarFogPiece(s, f)->mLevelOpened, opened[f]);
    EXPECT_EQ(m.GetStageCover(s)->mLevelOpened, first);
    ASSERT_EQ(m.GetStageHumanCount(s), 6);
    int perPiece[3] = {};
    for (int h = 0; h < 6; ++h) {
      const Plumo::MapStageHuman& human = *m.GetStageHuman(s, h);
      // ASSERT rather than EXPECT, because the index is used on perPiece just below.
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
  // For k = 1 the cost 250 stays below the pay of 300, and for k = 7 the cost 1150 stays below
  // 1200. The pay formula repeats the relax money goals in LevelContentTest and has to change with
  // them.
  for (int k = 1; k < kStages; ++k) EXPECT_LT(m.GetRelaxStageCost(k), 300 + 150 * (k - 1)) << k;
}

TEST(MapContent, EveryNameIsSafeAndEveryPictureIsThere) {
  Plumo::JsonDocument document("map.json");
  const std::string text = treeFileText("data/properties/map.json");
  ASSERT_TRUE(document.Parse(text.data(), text.size()));
  const Plumo::JsonDocument::Node map = document.Root()["Map"];
  const std::string folder = "data/map/gui/map/";
  std::vector<std::string> paths;  // below the folder
  // Returns the values of an object's members, whatever their keys, so the loops below do not
  // depend on how stages, pieces or people are numbered.
  const auto members = [](const Plumo::JsonDocument::Node& object) {
    std::vector<Plumo::JsonDocument::Node> nodes;
    for (const std::string& name : object.MemberNames()) nodes.push_back(object[name]);
    return nodes;
  };
  for (const auto& point : members(map["stage_points"])) {
    // The same five looks that marksOf joins; a look added to the level points has to be added in
    // both places and in the count below.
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
  // Adds up to 40 + 3 + 8 + 32 + 96 + 3 = 182 pictures. Without this total, a section missing from
  // the file would leave fewer paths to check and the loop would still pass.
  EXPECT_EQ(paths.size(), 8u * 5 + 3 + 8 + 8 * 4 + 8 * 12 + 3);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // The name check gets just the part after the last slash, because the folders come from this
    // test and not from the map file.
    EXPECT_TRUE(Plumo::MapJsonReader::IsSafeName(path.substr(path.rfind('/') + 1)));
    const std::string file = resolve(folder + path, pictureExtensions());
    // A picture that cannot be found ends the test here, before an empty path reaches the decoder.
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(decodePicture(file).ok);
  }
  EXPECT_TRUE(Plumo::TakeDataProblems().empty());
}

}  // namespace
}  // namespace datatree
