// The rooms of the stages and the interior upgrade window in the assembled tree: each picture at
// the size its drawing expects, the floors opaque in the room, every walls picture open where the
// door of its stage is drawn, the street behind every opening of the walls, and the people of the
// street seen through the doorway whole or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "framework/util/StringUtils.h"
#include "game/club/Client.h"
#include "game/club/Object.h"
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

// The clients on the street, at the door and on their way in or out, and the passers with a
// client's look walk behind the walls (their feet above the walls' foot line). Where the walls and
// the door's cel let the street through the doorway, such a figure shows there whole, its drawn
// rectangle inside the doorway, or not at all: never its legs under the door's frame.
TEST(InteriorPictures, TheStreetsPeopleShowThroughTheDoorwayWholeOrNotAtAll) {
  constexpr int kWallsX = -1;
  constexpr float kPasserScale = 0.65f;
  const ShippedTables& tables = shippedTables();
  ASSERT_TRUE(tables.params);
  const Plumo::TXML_params& params = *tables.params;
  // Each animation's rectangle of every look, drawn from the foot (x 0, y) at its scale: the
  // clients by their depth, the passers at theirs.
  struct Walker {
    const char* animation;
    std::vector<float> feet;
    bool passer;
  };
  const Walker walkers[] = {{"stand", {40, 50, 60, 65}, false},
                            {"walkN", {40, 50, 60, 65}, false},
                            {"walkS", {40, 50, 60, 65}, false},
                            {"walkE", {40, 50, 60, 65}, false},
                            {"walkW", {70, 75}, true}};
  struct Figure : Plumo::Object {};
  std::set<std::tuple<int, int, int, int>> figures;  // left of the foot, top, width, height
  for (const Walker& w : walkers) {
    const Plumo::TXML_params::ClientAnim* animation = params.ClientAnimation(w.animation);
    ASSERT_NE(animation, nullptr) << w.animation;
    for (const Plumo::TXML_params::Rect& r : animation->rect) {
      for (const float foot : w.feet) {
        Figure f;
        f.y = foot;
        f.offsetX = r.x;
        f.offsetY = r.y;
        f.width = r.w;
        f.height = r.h;
        f.SetScale(w.passer ? kPasserScale : Plumo::ClientDepthScale(foot));
        float left = 0.0f, top = 0.0f;
        f.FootToTopLeft(left, top);
        figures.insert({static_cast<int>(left), static_cast<int>(top), f.width, f.height});
      }
    }
  }
  ASSERT_FALSE(figures.empty());

  const auto& doors = params.interierDoorsCoords;
  ASSERT_EQ(doors.size(), static_cast<std::size_t>(kStages));
  for (int stage = 1; stage <= kStages; ++stage) {
    const Picture door = findPicture(Plumo::StrFormat("data/stage_%d/door_anim", stage));
    ASSERT_TRUE(door.ok);
    const int celWidth = door.width / kDoorCels;
    const int doorX = doors[static_cast<std::size_t>(stage - 1)].x;
    const int doorY = doors[static_cast<std::size_t>(stage - 1)].y;
    for (int look = 1; look <= 3; ++look) {
      const Picture walls = findPicture(Plumo::StrFormat("data/stage_%d/walls_%d", stage, look));
      ASSERT_TRUE(walls.ok);
      for (int cel = 0; cel < kDoorCels; ++cel) {
        SCOPED_TRACE(Plumo::StrFormat("stage %d, walls %d, door cel %d", stage, look, cel));
        // The doorway's pixels through which the street shows.
        std::vector<bool> open(static_cast<std::size_t>(celWidth * door.height));
        for (int y = 0; y < door.height; ++y)
          for (int x = 0; x < celWidth; ++x) {
            const int wx = doorX + x - kWallsX, wy = doorY + y;
            const bool wall = wx < walls.width && wy < walls.height && walls.alphaAt(wx, wy) == 255;
            open[static_cast<std::size_t>(y * celWidth + x)] =
                !wall && door.alphaAt(cel * celWidth + x, y) < 255;
          }
        if (std::find(open.begin(), open.end(), true) == open.end()) continue;
        std::string fault;
        for (const auto& [left, top, width, height] : figures) {
          for (int foot = doorX - width; foot <= doorX + celWidth + width && fault.empty();
               ++foot) {
            int shown = 0;
            for (int y = std::max(top, doorY); y < std::min(top + height, doorY + door.height); ++y)
              for (int x = std::max(foot + left, doorX);
                   x < std::min(foot + left + width, doorX + celWidth); ++x)
                if (open[static_cast<std::size_t>((y - doorY) * celWidth + x - doorX)]) ++shown;
            if (shown == 0 || shown == width * height) continue;
            fault = Plumo::StrFormat(
                "a figure of %d x %d from (%d, %d) shows %d of its pixels in the doorway", width,
                height, foot + left, top, shown);
          }
        }
        EXPECT_EQ(fault, "");
      }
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
