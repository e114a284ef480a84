// The map screen's own pictures in the assembled tree: each present at the size the screen lays
// out, and every scenery sheet in equal cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/datatree/DataTreeFiles.h"

namespace datatree {
namespace {

// Both tests walk a table, decode each entry's picture from the tree and compare its dimensions
// with the table. Fixed pictures must match this struct's width and height exactly, while scenery
// sheets are held only to a cell count and a least cell width. Table paths carry no file
// extension, so resolve is handed the list of picture extensions along with each.
struct Sized {
  const char* path;
  int width, height;
};

TEST(MapPictures, EveryPictureHasItsSize) {
  const std::vector<Sized> pictures = {
      {"data/map/gui/map/map_full", 2048, 768},
      {"data/map/gui/map/cover1", 128, 768},
      {"data/map/gui/map/cover2", 128, 768},
      {"data/map/gui/map/point_incompl", 44, 46},
      {"data/map/gui/map/star_map", 24, 28},
      {"data/map/gui/map/arrow_l", 64, 128},
      {"data/map/gui/map/arrow_r", 64, 128},
      {"data/map/gui/map/awardRoomBG", 1024, 768},
      {"data/map/gui/map/Buttons/b_play", 126, 53},
      {"data/map/gui/map/Buttons/b_play_a", 126, 53},
      {"data/map/gui/map/Buttons/b_play_d", 126, 53},
      {"data/map/gui/map/Buttons/button_0", 126, 53},
      {"data/map/gui/map/Buttons/button_1", 126, 53},
      {"data/map/gui/map/Buttons/button_2", 126, 53},
      {"data/map/coins_bg_top", 172, 56},
      {"data/map/relax_top_bg", 202, 56},
      {"data/map/coins_bg", 84, 44},
      {"data/map/coins_bg_blue", 84, 44},
      {"data/map/relax_stage_blocker", 72, 80},
      {"data/map/relax_stage_blocker_unavailable", 72, 80},
      {"data/map/gui/map/info_lvl", 300, 165},
      {"data/map/gui/map/info_window", 300, 165},
      {"data/map/gui/map/stat_infowindow", 300, 110},
      {"data/map/gui/map/direction", 66, 130},
  };
  for (const Sized& s : pictures) {
    SCOPED_TRACE(s.path);
    const Picture picture = decodePicture(resolve(s.path, pictureExtensions()));
    // A picture that fails to decode ends the test here, leaving later entries unchecked; a wrong
    // size is recorded and the loop goes on.
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(picture.width, s.width);
    EXPECT_EQ(picture.height, s.height);
  }
}

TEST(MapPictures, ScenerySheetsHaveTheirCells) {
  // The number is how many cells stand side by side in the sheet; 1 marks a single picture.
  const std::vector<std::pair<const char*, int>> sheets = {
      {"yacht/yacht_anim", 8},       {"boat/boat_anim", 7},
      {"cutter/cutter_anim", 7},     {"whale/whale_anim", 7},
      {"tornado/tornado_anim", 6},   {"sea_mayak/sea_mayak_anim", 9},
      {"periscop/periscop_anim", 8}, {"liner/liner_anim", 8},
      {"delphin/delphin_anim", 9},   {"shark/shark", 1},
      {"airplan/airplan", 1}};
  for (const auto& [name, cells] : sheets) {
    SCOPED_TRACE(name);
    const Picture sheet =
        decodePicture(resolve(std::string("data/map/gui/map/anim/") + name, pictureExtensions()));
    ASSERT_TRUE(sheet.ok);
    // Eight cells divide a width of 512 into 64 each, while a width of 500 leaves 4 over and
    // fails.
    EXPECT_EQ(sheet.width % cells, 0);
    // For one-cell sheets the remainder is always zero, so this is the check that counts; it also
    // turns down a zero width, which divides evenly by any cell count.
    EXPECT_GE(sheet.width / cells, 24);
  }
}

}  // namespace
}  // namespace datatree
