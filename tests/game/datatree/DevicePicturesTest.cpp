// The placed devices' pictures and work sounds in the assembled tree: sheets that divide into
// their kind's grid with cels inside the 128 x 128 floor box, and loops of 1 to 3 seconds.
#include <gtest/gtest.h>

#include "game/devices/catalogue/DeviceCatalogue.h"
#include "game/devices/kinds/deviceBike.h"
#include "game/devices/kinds/deviceClientArticle.h"
#include "tests/game/datatree/DataTreeFiles.h"

namespace datatree {
namespace {

using gameSystem::deviceBike;

TEST(DevicePictures, TheBikeSheetDividesIntoItsCels) {
  const Picture sheet = decodePicture(resolve(deviceBike::kWorkPicture, pictureExtensions()));
  ASSERT_TRUE(sheet.ok);
  EXPECT_EQ(sheet.width % deviceBike::kColumns, 0);
  EXPECT_EQ(sheet.height % deviceBike::kRows, 0);
  const int celWidth = sheet.width / deviceBike::kColumns;
  const int celHeight = sheet.height / deviceBike::kRows;
  EXPECT_LE(24 + celWidth, 128);
  EXPECT_LE(9 + celHeight, 128);
  const Picture broken = decodePicture(resolve(deviceBike::kBrokenPicture, pictureExtensions()));
  ASSERT_TRUE(broken.ok);
  EXPECT_EQ(broken.width, celWidth);
  EXPECT_EQ(broken.height, celHeight);
}

TEST(DevicePictures, TheWaitingSeatIsItsHitBox) {
  const Picture seat =
      decodePicture(resolve(gameSystem::deviceClientArticle::kPicture, pictureExtensions()));
  ASSERT_TRUE(seat.ok);
  EXPECT_EQ(seat.width, 100);
  EXPECT_EQ(seat.height, 80);
}

TEST(DevicePictures, EveryWorkSoundIsAShortLoop) {
  int sounds = 0;
  for (std::int32_t type = 0; type <= 28; ++type) {
    const char* path = gameSystem::DeviceWorkSound(type);
    if (path == nullptr) continue;
    SCOPED_TRACE(path);
    ++sounds;
    const double seconds = decodeSound(resolve(path, soundExtensions()));
    EXPECT_GE(seconds, 1.0);
    EXPECT_LE(seconds, 3.05);
  }
  EXPECT_EQ(sounds, 17);
}

}  // namespace
}  // namespace datatree
