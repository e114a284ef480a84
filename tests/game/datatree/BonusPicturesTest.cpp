// The bonus panel's and chooser's pictures in the assembled tree, at the sizes their layouts
// expect, and an icon for every bonus uid of the catalogue.
#include <gtest/gtest.h>

#include <string>

#include "game/devices/bonus_ui/bonusDrawer.h"
#include "game/devices/bonus_ui/bonusSelector.h"
#include "game/devices/bonus_ui/bonusSelectorItemView.h"
#include "tests/game/datatree/DataTreeFiles.h"

namespace datatree {
namespace {

TEST(BonusPictures, ThePanelAndChooserPicturesHaveTheirSizes) {
  using gameSystem::bonusDrawer;
  using gameSystem::bonusSelector;
  using gameSystem::bonusSelectorItemView;
  const struct {
    const char* path;
    int width, height;
  } pictures[] = {
      {bonusDrawer::kBackgroundPicture, 420, 150},
      {bonusDrawer::kEmptySlotPicture, 110, 100},
      {bonusDrawer::kFilledSlotPicture, 110, 100},
      {bonusDrawer::kButtonPicture, 150, 40},
      {bonusDrawer::kButtonOverPicture, 150, 40},
      {bonusSelector::kPictures[bonusSelector::kOk], 150, 48},
      {bonusSelector::kPictures[bonusSelector::kOkOver], 150, 48},
      {bonusSelector::kPictures[bonusSelector::kScrollLine], 20, 330},
      {bonusSelector::kPictures[bonusSelector::kScrollThumb], 28, 40},
      {bonusSelector::kBackgroundPicture, 600, 560},
      // Two cels side by side: the empty box and the ticked one.
      {bonusSelectorItemView::kCheckPicture, 72, 36},
      {bonusSelectorItemView::kTabPicture, 520, 104},
  };
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.path);
    const Picture picture = findPicture(p.path);
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(picture.width, p.width);
    EXPECT_EQ(picture.height, p.height);
  }
}

TEST(BonusPictures, EveryBonusHasItsIcon) {
  // The catalogue's uids run from 0 to 16.
  for (int uid = 0; uid <= 16; ++uid) {
    SCOPED_TRACE(uid);
    const Picture icon = findPicture("data/bonuses/icons/" + std::to_string(uid));
    ASSERT_TRUE(icon.ok);
    EXPECT_EQ(icon.width, 84);
    EXPECT_EQ(icon.height, 84);
    // A glyph on a round plate: the centre is drawn, the corner is clear.
    EXPECT_EQ(icon.alphaAt(42, 42), 255);
    EXPECT_EQ(icon.alphaAt(1, 1), 0);
  }
}

}  // namespace
}  // namespace datatree
