// The rooms of the stages and the interior upgrade window in the assembled tree: each picture at
// the size its drawing expects, the floors opaque in the room, every walls picture open where the
// door of its stage is drawn, and the street behind every opening of the walls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/util/StringUtils.h"
#include "tests/game/datatree/DataTreeFiles.h"
#include "tests/game/datatree/GameContent.h"

namespace datatree {
namespace {

constexpr int kDoorCels = 5;

TEST(InteriorPictures, EveryStageHasItsRoomAtItsSizes) {
  for (int stage = 1; stage <= kStages; ++stage) {
    for (int look = 1; look <= 3; ++look) {
      const std::string floorPath = Plumo::StrFormat("data/stage_%d/floor_%d", stage, look);
      SCOPED_TRACE(floorPath);
      const Picture floor = findPicture(floorPath);
      ASSERT_TRUE(floor.ok);
      EXPECT_EQ(floor.width, 1024);
      EXPECT_EQ(floor.height, 768);
      EXPECT_EQ(floor.alphaAt(512, 500), 255);
      const Picture walls = findPicture(Plumo::StrFormat("data/stage_%d/walls_%d", stage, look));
      ASSERT_TRUE(walls.ok);
      EXPECT_GE(walls.width, 1025);
      EXPECT_GE(walls.height, 150);
    }
    const Picture street = findPicture(Plumo::StrFormat("data/stage_%d/outside_street", stage));
    ASSERT_TRUE(street.ok);
    EXPECT_EQ(street.width, 1024);
    const Picture door = findPicture(Plumo::StrFormat("data/stage_%d/door_anim", stage));
    ASSERT_TRUE(door.ok);
    EXPECT_EQ(door.width % kDoorCels, 0);
  }
}

TEST(InteriorPictures, TheDoorwayOfEveryWallsPictureIsWhereItsStageDrawsTheDoor) {
  const ShippedTables& tables = shippedTables();
  ASSERT_TRUE(tables.params);
  const auto& doors = tables.params->interierDoorsCoords;
  ASSERT_EQ(doors.size(), static_cast<std::size_t>(kStages));
  for (int stage = 1; stage <= kStages; ++stage) {
    const Picture door = findPicture(Plumo::StrFormat("data/stage_%d/door_anim", stage));
    ASSERT_TRUE(door.ok);
    const int celWidth = door.width / kDoorCels;
    // The walls are drawn at x -1: a screen point x lies at x + 1 in the picture.
    const int x = doors[static_cast<std::size_t>(stage - 1)].x + 1;
    const int y = doors[static_cast<std::size_t>(stage - 1)].y;
    for (int look = 1; look <= 3; ++look) {
      SCOPED_TRACE(Plumo::StrFormat("stage %d, walls %d", stage, look));
      const Picture walls = findPicture(Plumo::StrFormat("data/stage_%d/walls_%d", stage, look));
      ASSERT_TRUE(walls.ok);
      ASSERT_LT(x + celWidth, walls.width);
      ASSERT_LT(y + door.height, walls.height);
      // Open inside the doorway, solid wall beside it.
      EXPECT_EQ(walls.alphaAt(x + celWidth / 2, y + door.height / 2), 0);
      EXPECT_EQ(walls.alphaAt(x - 20, y + door.height / 2), 255);
      EXPECT_EQ(walls.alphaAt(x + celWidth + 20, y + door.height / 2), 255);
    }
  }
}

// The room is drawn street, floor, walls (the street at y -1 sorts before the floor at 0; the
// walls at x -1 come last): wherever a walls picture is not solid, its windows and doorway, the
// street is solid and every floor look clear, so the street shows there and not the floor.
TEST(InteriorPictures, TheWallsOpeningsShowTheStreetUnderEveryFloor) {
  constexpr int kWallsX = -1;
  constexpr int kStreetY = -1;
  constexpr int kScreenWidth = 1024;
  for (int stage = 1; stage <= kStages; ++stage) {
    const Picture street = findPicture(Plumo::StrFormat("data/stage_%d/outside_street", stage));
    ASSERT_TRUE(street.ok);
    std::vector<Picture> floors;
    for (int look = 1; look <= 3; ++look) {
      floors.push_back(findPicture(Plumo::StrFormat("data/stage_%d/floor_%d", stage, look)));
      ASSERT_TRUE(floors.back().ok);
    }
    for (int look = 1; look <= 3; ++look) {
      SCOPED_TRACE(Plumo::StrFormat("stage %d, walls %d", stage, look));
      const Picture walls = findPicture(Plumo::StrFormat("data/stage_%d/walls_%d", stage, look));
      ASSERT_TRUE(walls.ok);
      int openings = 0;
      int faults = 0;
      std::string first;
      for (int y = 0; y < walls.height; ++y) {
        for (int x = 0; x < kScreenWidth && x - kWallsX < walls.width; ++x) {
          if (walls.alphaAt(x - kWallsX, y) == 255) continue;
          ++openings;
          const int streetY = y - kStreetY;
          std::string fault;
          if (streetY >= street.height || street.alphaAt(x, streetY) != 255) fault = "no street";
          for (std::size_t f = 0; f < floors.size() && fault.empty(); ++f) {
            if (y < floors[f].height && floors[f].alphaAt(x, y) != 0)
              fault = Plumo::StrFormat("floor %d", static_cast<int>(f) + 1);
          }
          if (fault.empty()) continue;
          if (faults++ == 0) first = Plumo::StrFormat("(%d, %d): ", x, y) + fault;
        }
      }
      EXPECT_GT(openings, 0);
      EXPECT_EQ(faults, 0) << "first at " << first;
    }
  }
}

TEST(InteriorPictures, TheWindowsPicturesHaveTheirSizes) {
  const struct {
    const char* path;
    int width, height;
  } pictures[] = {
      {"data/upgrade/interior_info", 294, 72}, {"data/upgrade/tab_floor", 160, 56},
      {"data/upgrade/tab_walls", 160, 56},     {"data/upgrade/b_upgrade_small", 36, 36},
      {"data/upgrade/arrow", 128, 64},         {"data/ui/survival", 160, 44},
      {"data/ui/smile_down", 32, 32},
  };
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.path);
    const Picture picture = findPicture(p.path);
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(picture.width, p.width);
    EXPECT_EQ(picture.height, p.height);
  }
}

}  // namespace
}  // namespace datatree
