// Pictures that must look drawn, not blocked out: the hand that points with its fingertip where
// the arrows point, floors with a surface in both directions, and fog that lets the district
// under it show through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "framework/util/StringUtils.h"
#include "tests/game/datatree/DataTreeFiles.h"
#include "tests/game/datatree/GameContent.h"

namespace datatree {
namespace {

// The window draws a 48 x 48 pointer picture centred on the pointer: this pixel is the hot spot.
constexpr int kPointerHotSpot = 25;
// The walls cover the floor pictures above this row.
constexpr int kFloorShownFrom = 216;

int colourDistance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (int shift : {0, 8, 16})
    sum += std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255));
  return sum;
}

TEST(FinishedLooks, PointingPicturesHaveTheirTipAtTheHotSpot) {
  // The arrows, and the hand shown over buttons and while a thumb is held.
  for (const char* name :
       {"data/cursors/pointer", "data/cursors/pointer_down", "data/cursors/dragging"}) {
    SCOPED_TRACE(name);
    const Picture p = findPicture(name);
    ASSERT_TRUE(p.ok);
    int above = 0;
    for (int y = 0; y < kPointerHotSpot - 2; ++y)
      for (int x = 0; x < p.width; ++x) above = std::max<int>(above, p.alphaAt(x, y));
    EXPECT_LT(above, 40) << "drawn above the tip";
    int tip = 0;
    for (int y = kPointerHotSpot; y < kPointerHotSpot + 4; ++y)
      for (int x = kPointerHotSpot - 2; x <= kPointerHotSpot + 2; ++x)
        tip = std::max<int>(tip, p.alphaAt(x, y));
    EXPECT_GT(tip, 128) << "nothing at the tip";
  }
}

TEST(FinishedLooks, EveryFloorHasASurfaceInBothDirections) {
  for (int stage = 1; stage <= kStages; ++stage) {
    for (int look = 1; look <= 3; ++look) {
      const std::string path = Plumo::StrFormat("data/stage_%d/floor_%d", stage, look);
      SCOPED_TRACE(path);
      const Picture p = findPicture(path);
      ASSERT_TRUE(p.ok);
      ASSERT_GT(p.height, kFloorShownFrom + 1);
      // Joints, seams and flecks: neighbours that differ visibly, across and down.
      std::int64_t across = 0, down = 0, all = 0;
      std::set<std::uint32_t> colours;
      for (int y = kFloorShownFrom; y + 1 < p.height; ++y) {
        for (int x = 0; x + 1 < p.width; ++x) {
          const std::uint32_t c = p.pixels[static_cast<std::size_t>(y) * p.width + x];
          colours.insert(c & 0xffffffu);
          across += colourDistance(c, p.pixels[static_cast<std::size_t>(y) * p.width + x + 1]) > 6;
          down += colourDistance(c, p.pixels[static_cast<std::size_t>(y + 1) * p.width + x]) > 6;
          ++all;
        }
      }
      EXPECT_GT(across * 100, all) << "flat across";
      EXPECT_GT(down * 100, all) << "flat down";
      EXPECT_GE(colours.size(), 64u);
    }
  }
}

TEST(FinishedLooks, FogOverADistrictIsSeeThroughAndBillowed) {
  for (int stage = 1; stage <= kStages; ++stage) {
    for (const char* piece : {"cover", "dark1", "dark2", "dark3"}) {
      const std::string path =
          Plumo::StrFormat("data/map/gui/map/stage_war_fog/stage%d_%s", stage, piece);
      SCOPED_TRACE(path);
      const Picture p = findPicture(path);
      ASSERT_TRUE(p.ok);
      // The middle half of the picture, away from the soft rim.
      std::vector<int> alphas;
      for (int y = p.height / 4; y < p.height * 3 / 4; ++y)
        for (int x = p.width / 4; x < p.width * 3 / 4; ++x) alphas.push_back(p.alphaAt(x, y));
      ASSERT_FALSE(alphas.empty());
      std::sort(alphas.begin(), alphas.end());
      EXPECT_LE(alphas[alphas.size() / 2], 200) << "the district does not show through";
      EXPECT_GE(alphas.front(), 40) << "holes in the fog";
      EXPECT_GE(alphas[alphas.size() * 9 / 10] - alphas[alphas.size() / 10], 30)
          << "an even sheet, not clouds";
    }
  }
}

}  // namespace
}  // namespace datatree
