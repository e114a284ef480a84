// Every record of the shipped level files gets a walking graph whose routes run from A to B in at
// most 50 points.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/club/GameGraph.h"
#include "game/data/levelsSystem.h"
#include "tests/game/club/RegistryTestSupport.h"

using gameSystem::levelsSystem;

namespace {

// A file that can't be opened gives an empty string, the same as an empty file, so the caller's
// check on the text catches both.
std::string ReadSourceFile(const std::string& path) {
  std::ifstream in(std::string(VANTOREL_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class GraphContentTest : public clubtest::RegistryTest {};

TEST_F(GraphContentTest, ShippedLevelsBuildBoundedRoutesFromAToB) {
  const struct {
    int mode;
    const char* file;
  } files[] = {{0, "data/properties/levels.json"},
               {1, "data/properties/levels_survival.json"},
               {2, "data/properties/levels_relax.json"}};
  // The level store is one shared instance, so it is emptied before loading and again at the end;
  // records of other tests would otherwise be counted here.
  levelsSystem::ResetForTests();
  std::size_t records = 0, longest = 0;
  for (const auto& f : files) {
    const std::string text = ReadSourceFile(f.file);
    ASSERT_FALSE(text.empty()) << f.file;
    levelsSystem::Instance().LoadFromText(f.mode, text, f.file);
    for (const auto& record : levelsSystem::Instance().GetList(f.mode)) {
      ++records;
      // The registry holds plain pointers, so the last record's devices are deleted before the
      // list is cleared. The graph built over them ended with the previous turn.
      for (Plumo::TDevice* d : mRegistry.devices) delete d;
      mRegistry.devices.clear();
      // Index 3 of values is skipped: the last number comes from values[4].
      for (const levelsSystem::LevelDeviceEntry& e : record->devices)
        mRegistry.CreateDevice(e.name, e.values[0], e.values[1], e.values[2], e.values[4], false);
      mRegistry.CreateDevice("PSEUDO_EXIT_DEVICE", 605, 173, 0, 0, false);
      Plumo::GameGraph graph;
      graph.Build(mRegistry.devices);
      // Each ordered pair is tried, so A to B and B to A count separately: three devices give six
      // routes.
      for (const Plumo::TDevice* from : mRegistry.devices) {
        for (const Plumo::TDevice* to : mRegistry.devices) {
          if (from == to) continue;
          const Plumo::GameGraph::Route route = graph.GetRoute(from, to);
          ASSERT_GE(route.size(), 1u);
          EXPECT_LE(route.size(), Plumo::GameGraph::kMaxRoutePoints);
          // Walk points are floats and route points integers, so both ends are truncated before
          // comparing.
          EXPECT_EQ(route.front(), Plumo::Point(Plumo::TruncFloat(from->walkPointX),
                                                Plumo::TruncFloat(from->walkPointY)));
          EXPECT_EQ(route.back(), Plumo::Point(Plumo::TruncFloat(to->walkPointX),
                                               Plumo::TruncFloat(to->walkPointY)));
          longest = std::max(longest, route.size());
        }
      }
    }
  }
  levelsSystem::ResetForTests();
  // Without a minimum, empty level lists would let the loops above pass with nothing checked.
  EXPECT_GT(records, 60u);
  RecordProperty("longestRoute", static_cast<int>(longest));
}

}  // namespace
