// The clients' sheets in the assembled tree: every look has each animation of clients.json at its
// cel size and grid, the device animations lie where the level's resource list looks for them on
// their device's grid, and the fourteen looks differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "game/club/Client.h"
#include "game/data/TXML_params.h"
#include "tests/game/datatree/DataTreeFiles.h"
#include "tests/game/datatree/GameContent.h"

namespace datatree {
namespace {

using Plumo::TXML_params;

struct Grid {
  std::int32_t columns, rows;
};

// The grid a client sheet is cut on: "stand" 4 x 4, "walkN" and "walkE" that of "walkS".
Grid ExpectedGrid(const TXML_params& p, const std::string& name, std::size_t type) {
  if (name == "stand") return {4, 4};
  const TXML_params::ClientAnim* own = p.ClientAnimation(name);
  const TXML_params::ClientAnim* grid =
      (name == "walkN" || name == "walkE") ? p.ClientAnimation("walkS") : own;
  return {grid->col[type], grid->row[type]};
}

// One look per test: every sheet is decoded in full.
class ClientLookPictures : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ClientLookPictures, EachAnimationIsAtItsCelSizeAndGrid) {
  const ShippedTables& tables = shippedTables();
  ASSERT_NE(tables.params, nullptr);
  const TXML_params& p = *tables.params;
  const std::size_t type = GetParam();
  const std::string folder = Plumo::Client::PictureFolder(static_cast<std::int32_t>(type));
  for (const char* name : TXML_params::kClientAnimNames) {
    if (std::string(name) == "walkW") continue;  // drawn as walkE mirrored
    const TXML_params::ClientAnim* anim = p.ClientAnimation(name);
    ASSERT_NE(anim, nullptr) << name;
    const std::string path = folder + anim->img[type];
    SCOPED_TRACE(path);
    const Picture sheet = decodePicture(resolve(path, pictureExtensions()));
    ASSERT_TRUE(sheet.ok);
    EXPECT_TRUE(sheet.alpha);
    const Grid grid = ExpectedGrid(p, name, type);
    EXPECT_EQ(sheet.width, grid.columns * anim->rect[type].w);
    EXPECT_EQ(sheet.height, grid.rows * anim->rect[type].h);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLook, ClientLookPictures,
                         ::testing::Range<std::size_t>(0, TXML_params::kClientTypes));

TEST(ClientPictures, DeviceAnimationsLieWhereTheLevelPreloadsThemOnTheirDevicesGrid) {
  const TXML_params& p = *shippedTables().params;
  // The work sheets' columns x rows of the exercise devices, by type id.
  const std::map<std::int32_t, Grid> workSheets = {
      {1, {6, 4}}, {2, {5, 4}}, {3, {6, 6}},  {4, {5, 8}},  {5, {13, 1}}, {6, {6, 4}},
      {8, {8, 4}}, {9, {5, 4}}, {10, {5, 4}}, {19, {9, 3}}, {20, {7, 12}}};
  for (std::int32_t device = 0; device < 29; ++device) {
    const std::string named = Plumo::Client::GetDeviceAnimFolder(device);
    if (named.empty()) continue;
    SCOPED_TRACE(named);
    const TXML_params::ClientAnim* anim = p.ClientAnimation(Plumo::Client::DeviceAnimName(device));
    ASSERT_NE(anim, nullptr);
    for (std::size_t type = 0; type < TXML_params::kClientTypes; ++type) {
      // The resource list's name and the client's own are one file.
      EXPECT_EQ(anim->img[type], named);
      const std::string folder = Plumo::Client::PictureFolder(static_cast<std::int32_t>(type));
      EXPECT_FALSE(resolve(folder + named, pictureExtensions()).empty());
      const auto work = workSheets.find(device);
      if (work == workSheets.end()) continue;
      EXPECT_EQ(anim->col[type], work->second.columns);
      EXPECT_EQ(anim->row[type], work->second.rows);
    }
  }
}

TEST(ClientPictures, TheFourteenLooksDiffer) {
  std::set<std::vector<std::uint32_t>> looks;
  for (std::int32_t type = 0; type < 14; ++type) {
    const Picture stand =
        decodePicture(resolve(Plumo::Client::PictureFolder(type) + "stand", pictureExtensions()));
    ASSERT_TRUE(stand.ok) << type;
    looks.insert(stand.pixels);
  }
  EXPECT_EQ(looks.size(), 14u);
}

// The hue, in degrees, of the mean colour of a picture's opaque pixels; -1 when it has none.
double MeanHue(const Picture& p) {
  double red = 0, green = 0, blue = 0;
  int count = 0;
  for (std::uint32_t pixel : p.pixels) {
    if ((pixel >> 24) < 200) continue;
    red += pixel & 0xFF;
    green += (pixel >> 8) & 0xFF;
    blue += (pixel >> 16) & 0xFF;
    ++count;
  }
  if (count == 0) return -1;
  return std::fmod(
      std::atan2(std::sqrt(3.0) * (green - blue), 2 * red - green - blue) * 180 / M_PI + 360, 360);
}

// Content, impatient and angry are read apart at a glance over a client: each face in a hue of
// its own, at the size the mood animation places.
TEST(ClientPictures, TheThreeMoodFacesDifferInColour) {
  const char* kFaces[] = {"data/clients/smiles/smile_up", "data/clients/smiles/smile_middle",
                          "data/clients/smiles/smile_down"};
  std::vector<double> hues;
  for (const char* face : kFaces) {
    const Picture p = findPicture(face);
    ASSERT_TRUE(p.ok) << face;
    EXPECT_EQ(p.width, 36) << face;
    EXPECT_EQ(p.height, 36) << face;
    hues.push_back(MeanHue(p));
    EXPECT_GE(hues.back(), 0) << face << " has no opaque pixel";
  }
  for (std::size_t a = 0; a < hues.size(); ++a) {
    for (std::size_t b = a + 1; b < hues.size(); ++b) {
      const double apart = std::abs(hues[a] - hues[b]);
      EXPECT_GE(std::min(apart, 360 - apart), 20.0)
          << kFaces[a] << " (" << hues[a] << ") and " << kFaces[b] << " (" << hues[b] << ")";
    }
  }
}

}  // namespace
}  // namespace datatree
