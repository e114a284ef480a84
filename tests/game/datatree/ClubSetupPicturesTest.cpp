// The level set-up's pictures in the assembled tree: the HUD column at the size the UI table
// gives its zone, and the carried staff pictures that only a carried staff member shows.
#include <gtest/gtest.h>

#include <string>

#include "game/club/TGameUIZone.h"
#include "tests/game/datatree/DataTreeFiles.h"
#include "tests/game/datatree/GameContent.h"

namespace datatree {
namespace {

TEST(ClubSetupPictures, TheHudColumnHasItsZonesSize) {
  const ShippedTables& tables = shippedTables();
  ASSERT_NE(tables.params, nullptr);
  const Picture ui = findPicture(TGame::sUI_zone::kPicture);
  ASSERT_TRUE(ui.ok);
  EXPECT_EQ(ui.width, tables.params->tablo_wid);
  EXPECT_EQ(ui.height, tables.params->tablo_hei);
  // The column covers the floor behind it.
  EXPECT_EQ(ui.alphaAt(2, ui.height / 2), 255);
}

TEST(ClubSetupPictures, CarriedStaffPicturesAreOneStandingCel) {
  for (const char* path :
       {"data/staff_female_1/b_stand", "data/staff_female_1/b_stand_glow", "data/hero/stand"}) {
    SCOPED_TRACE(path);
    const Picture p = findPicture(path);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.width, 64);
    EXPECT_EQ(p.height, 112);
    EXPECT_TRUE(p.alpha);
    EXPECT_EQ(p.alphaAt(0, 0), 0);
    EXPECT_GT(p.alphaAt(32, 56), 0);
  }
}

}  // namespace
}  // namespace datatree
