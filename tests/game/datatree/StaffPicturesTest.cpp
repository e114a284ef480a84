// The staff and street pictures in the assembled tree: each staff look's sheets on the grids of
// personnel.json, long enough for the pauses of training and repair; the staff button's pictures;
// every picture passer.json names, with a type without wheels on every stage.
#include <gtest/gtest.h>

#include <string>

#include "game/club/Passer.h"
#include "game/club/PassersManager.h"
#include "game/club/Staffs_UI_button.h"
#include "game/data/TXML_params.h"
#include "tests/game/datatree/DataTreeFiles.h"
#include "tests/game/datatree/GameContent.h"

namespace datatree {
namespace {

using Plumo::TXML_params;

// The picture the code names, which must be there.
Picture LoadExisting(const std::string& path) {
  // The paths carry no extension, so resolve tries the picture extensions and gives an empty
  // string when no file matches. The check is EXPECT because ASSERT macros need a void function;
  // callers test ok themselves before they use the sizes.
  const std::string file = resolve(path, pictureExtensions());
  EXPECT_FALSE(file.empty()) << path;
  return file.empty() ? Picture{} : decodePicture(file);
}

// The look number picks the column in staffCels and staffRects, so the folders here must stay in
// the order of those tables.
TEST(StaffPictures, EachLookHasItsSheetsOnThePersonnelGrids) {
  const TXML_params& p = *shippedTables().params;
  const struct {
    const char* folder;
    std::size_t look;
  } looks[] = {{"data/staff_man_1/", 0}, {"data/staff_blonde_1/", 1}, {"data/hero/", 2}};
  for (const auto& look : looks) {
    for (std::size_t a = 0; a < TXML_params::kStaffAnims; ++a) {
      const std::string path = std::string(look.folder) + TXML_params::kStaffAnimNames[a];
      SCOPED_TRACE(path);
      const Picture sheet = LoadExisting(path);
      ASSERT_TRUE(sheet.ok);
      // The point holds rows in x and columns in y, so the width goes with y and the height with
      // x. A grid of x 2 and y 5 with cels 60 wide needs a sheet 300 wide.
      const TXML_params::Point grid = p.staffCels[a][look.look];  // rows, columns
      EXPECT_EQ(sheet.width, grid.y * p.staffRects[a][look.look].w);
      EXPECT_EQ(sheet.height, grid.x * p.staffRects[a][look.look].h);
      const std::string name = TXML_params::kStaffAnimNames[a];
      // Rows times columns is the number of cels. These three animations also have a lower bound:
      // a 5 by 5 grid is just enough for "train" but one cel short for "fix".
      if (name == "train") {
        EXPECT_GE(grid.x * grid.y, 25);
      }
      if (name == "fix") {
        EXPECT_GE(grid.x * grid.y, 26);
      }
      if (name == "b_stand") {
        EXPECT_GE(grid.x * grid.y, 31);
      }
    }
    // The glow picture only has to load; its size is not compared with a grid.
    EXPECT_TRUE(LoadExisting(std::string(look.folder) + "b_stand_glow").ok);
  }
}

TEST(StaffPictures, TheButtonsPicturesHaveItsSize) {
  const TXML_params& p = *shippedTables().params;
  for (const char* path :
       {Plumo::Staffs_UI_button::kNormalPicture, Plumo::Staffs_UI_button::kDisabledPicture,
        Plumo::Staffs_UI_button::kAttentionPicture}) {
    SCOPED_TRACE(path);
    const Picture button = LoadExisting(path);
    // A picture that fails to load ends the test here, before its sizes are compared.
    ASSERT_TRUE(button.ok);
    EXPECT_EQ(button.width, p.staffBttnPic.w);
    EXPECT_EQ(button.height, p.staffBttnPic.h);
  }
}

TEST(StaffPictures, EveryPasserPictureExistsAndEveryStageHasAWalker) {
  Plumo::PassersManager street;
  street.LoadTypesText(treeFileText("data/properties/passer.json"));
  // With no types the loop over their pictures would pass without checking anything.
  ASSERT_FALSE(street.types.empty());
  EXPECT_TRUE(LoadExisting(Plumo::Passer::kShadowPicture).ok);
  for (const Plumo::PasserType& type : street.types) {
    for (const std::string& name : {type.imgRight, type.imgLeft}) {
      // passer.json gives its names relative to data/, so the folder is put in front.
      const Picture walk = LoadExisting("data/" + name);
      ASSERT_TRUE(walk.ok) << name;
      // A type with wheels needs its pictures only to exist. For a walker the size must divide
      // evenly into cels, and cols and rows must not be zero, as they are divisors here.
      if (type.wheeled) continue;
      EXPECT_EQ(walk.width % type.cols, 0) << name;
      EXPECT_EQ(walk.height % type.rows, 0) << name;
    }
    if (type.wheeled) {
      EXPECT_TRUE(LoadExisting("data/" + type.wheelImg).ok);
    }
  }
  // A type serves a stage when the stage's digit occurs in its stages text. One type without
  // wheels is enough for each of the eight stages.
  for (int stage = 1; stage <= 8; ++stage) {
    bool walker = false;
    for (const Plumo::PasserType& type : street.types)
      walker =
          walker || (!type.wheeled && type.stages.find(std::to_string(stage)) != std::string::npos);
    EXPECT_TRUE(walker) << stage;
  }
}

}  // namespace
}  // namespace datatree
