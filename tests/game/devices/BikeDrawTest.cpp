/*
 * Draws the bike into a recording graphics object and checks which pictures it used, with which
 * cel, position, tint and order. The fixture creates blank pictures of known size and points the
 * bike's and the client's image references at them, so a recorded call is recognised by its image
 * pointer. The tests cover the bike at rest, broken, as a drop target and in use, then a bike
 * without pictures. The last one follows the fan's particle effect through a cycle, which Update
 * controls rather than Draw.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/images/PlumoImage.h"
#include "game/shell/particles/ParticleSystem.h"
#include "tests/game/devices/BikeSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"

using devicetest::BikeBench;
using devicetest::Fan;
using Plumo::PlumoImage;
using testsupport::PointAt;

namespace {

// The sizes give whole cels: the sheet of 520 by 476 in 5 columns and 4 rows has cels of 104 by
// 119, the size of the broken picture. The pose of 320 by 448 has cels of 64 by 112.
class BikeDrawTest : public BikeBench {
 protected:
  void SetUp() override {
    BikeBench::SetUp();
    sheet = Picture(520, 476, 5, 4);
    broken = Picture(104, 119);
    pose = Picture(320, 448, 5, 4);
    PointAt(bike->workPicture, sheet);
    PointAt(bike->brokenPicture, broken);
  }
  // mPictures owns the image; the returned pointer stays valid when the vector grows, because only
  // the unique_ptr is moved.
  PlumoImage* Picture(int width, int height, int columns = 1, int rows = 1) {
    auto image = std::make_unique<PlumoImage>();
    image->Create(width, height);
    image->SetNumCols(columns);
    image->SetNumRows(rows);
    mPictures.push_back(std::move(image));
    return mPictures.back().get();
  }
  // The client's picture on the bike.
  Plumo::Client& Rider(const std::vector<std::int32_t>& types) {
    Plumo::Client& c = NewClient(types);
    PointAt(c.deviceAnimImages[2], pose);
    return c;
  }
  // Calls without an image are left out, so a null argument finds nothing instead of matching
  // them.
  std::vector<testsupport::RecordingPlumoGraphics::Call> Of(PlumoImage* image) const {
    std::vector<testsupport::RecordingPlumoGraphics::Call> found;
    for (const auto& c : g.mCalls)
      if (c.image == image && c.image != nullptr) found.push_back(c);
    return found;
  }

  testsupport::RecordingPlumoGraphics g;
  std::vector<std::unique_ptr<PlumoImage>> mPictures;
  PlumoImage* sheet = nullptr;
  PlumoImage* broken = nullptr;
  PlumoImage* pose = nullptr;
};

// The cel is placed by its centre, half of 104 by 119 from the corner at 124, 209. The broken
// picture goes through "Image", whose recorded arguments are that corner itself and not a source
// rectangle.
TEST_F(BikeDrawTest, AtRestCelZeroAndWhenBrokenTheBrokenPicture) {
  bike->Draw(g);
  auto calls = Of(sheet);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (std::vector<int>{0, 0, 104, 119}));
  EXPECT_EQ(calls[0].x, 124.0f + 52.0f);
  EXPECT_EQ(calls[0].y, 209.0f + 59.5f);
  Break();
  g.mCalls.clear();
  bike->Draw(g);
  EXPECT_TRUE(Of(sheet).empty());
  calls = Of(broken);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "Image");
  EXPECT_EQ(calls[0].args, (std::vector<int>{124, 209}));
}

TEST_F(BikeDrawTest, ADropTargetShowsTheCarriedClientAndGlows) {
  Plumo::Client& carried = Rider({2});
  Carry(Plumo::HAND_CLIENT, &carried);
  bike->dropHighlight = true;
  bike->Draw(g);
  const auto sheets = Of(sheet);
  ASSERT_EQ(sheets.size(), 2u);
  // The preview, plain, with the client's picture at cel 0 on it.
  EXPECT_FALSE(sheets[0].tint);
  const auto poses = Of(pose);
  ASSERT_EQ(poses.size(), 1u);
  EXPECT_EQ(poses[0].args, (std::vector<int>{0, 0, 64, 112}));
  // Then the rest picture, colourised and additive.
  EXPECT_TRUE(sheets[1].tint);
  EXPECT_EQ(sheets[1].mode, 1);
  EXPECT_EQ(sheets[1].color.GetAlpha(), 170);
  // The glow must put the draw mode and colourising back, or whatever is drawn next would be
  // tinted and additive too.
  EXPECT_EQ(g.GetDrawMode(), 0);
  EXPECT_FALSE(g.GetColorizeImages());
}

TEST_F(BikeDrawTest, InUseTheSheetFollowsTheClientsFrame) {
  Plumo::Client& rider = Seat({2});
  PointAt(rider.deviceAnimImages[2], pose);
  bike->Update();
  ASSERT_TRUE(bike->clientWorking);
  // Both pictures have 5 columns, so frame 7 is column 2 of row 1. That gives the source corner
  // 208, 119 in the sheet and 128, 112 in the pose.
  rider.frame = 7;
  rider.visible = true;
  bike->Draw(g);
  // Draw hides the client again, since the bike draws it in its place.
  EXPECT_FALSE(rider.visible);
  const auto sheets = Of(sheet);
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].args, (std::vector<int>{208, 119, 104, 119}));
  const auto poses = Of(pose);
  ASSERT_EQ(poses.size(), 1u);
  EXPECT_EQ(poses[0].args, (std::vector<int>{128, 112, 64, 112}));
  const int offsetX = rider.GetDeviceOffsetX(2);
  const int offsetY = rider.GetDeviceOffsetY(2);
  // The pose is also placed by its centre: 32 and 56 are half of its cel, added to the client's
  // own offset for device type 2.
  EXPECT_EQ(poses[0].x, static_cast<float>(124 + offsetX + 32));
  EXPECT_EQ(poses[0].y, static_cast<float>(209 + offsetY + 56));
  // The sheet first, the client over it.
  std::size_t sheetAt = 0, poseAt = 0;
  for (std::size_t i = 0; i < g.mCalls.size(); ++i) {
    if (g.mCalls[i].image == sheet) sheetAt = i;
    if (g.mCalls[i].image == pose) poseAt = i;
  }
  EXPECT_LT(sheetAt, poseAt);
}

// This bike never gets the fixture's pictures, so its references stay null. The cycle must still
// start, and no recorded call may carry an image.
TEST_F(BikeDrawTest, WithoutItsFilesTheBikeRunsAndDrawsNothingOfItsOwn) {
  gameSystem::deviceBike bare;
  bare.Load(0, 0, 6);
  bare.typeId = 2;  // the factory's part
  EXPECT_EQ(bare.workPicture.Get(), nullptr);
  Plumo::Client& rider = NewClient({2});
  rider.landed = true;
  bare.client = &rider;
  bare.Update();
  EXPECT_TRUE(bare.working);
  bare.Draw(g);
  for (const auto& c : g.mCalls) EXPECT_EQ(c.image, nullptr) << c.name;
  bare.client = nullptr;
}

TEST_F(BikeDrawTest, TheFanEffectRunsWhileAFanAssistedCycleRuns) {
  ParticleSystem particles;
  particles.Init();
  // The local particle system stands in for the level's one, which is put back at the end because
  // the local one is destroyed with the test.
  ParticleSystem* levels = Level().particles;
  Level().particles = &particles;
  Fan* fan = Own<Fan>(true);
  // A broken bike alone starts nothing.
  Break();
  bike->Update();
  EXPECT_FALSE(bike->effectOn);
  // Resetting the use count mends the bike, so that a cycle can start.
  bike->useCount = 0;
  Plumo::Client& rider = Seat({2});
  bike->Update();
  EXPECT_TRUE(bike->effectOn);
  EXPECT_NE(bike->fanEffectId, -1);
  // The effect follows the fan during the cycle: it stops on the next Update after the fan goes
  // off and starts again when the fan is back on.
  fan->on = false;
  bike->Update();
  EXPECT_FALSE(bike->effectOn);
  fan->on = true;
  bike->Update();
  EXPECT_TRUE(bike->effectOn);
  RunCycle();
  EXPECT_FALSE(bike->effectOn);
  // After the cycle the stored number is -1 again, which means no effect is held.
  EXPECT_EQ(bike->fanEffectId, -1);
  (void)rider;
  Level().particles = levels;
}

}  // namespace
