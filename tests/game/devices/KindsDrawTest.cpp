#include <gtest/gtest.h>

#include "tests/game/devices/KindsSupport.h"

using devicetest::KindsBench;
using Plumo::PlumoImage;
using testsupport::PointAt;

namespace {

class KindsDrawTest : public KindsBench {
 protected:
  std::vector<testsupport::RecordingPlumoGraphics::Call> Of(PlumoImage* image) const {
    std::vector<testsupport::RecordingPlumoGraphics::Call> found;
    for (const auto& c : g.mCalls)
      if (c.image == image && image != nullptr) found.push_back(c);
    return found;
  }
  std::size_t IndexOf(PlumoImage* image) const {
    for (std::size_t i = 0; i < g.mCalls.size(); ++i)
      if (g.mCalls[i].image == image) return i;
    return g.mCalls.size();
  }
  testsupport::RecordingPlumoGraphics g;
};

TEST_F(KindsDrawTest, AtRestAndBrokenEachKindShowsItsOwnPicture) {
  for (int type : kExerciseTypes) {
    SCOPED_TRACE(type);
    Play(Plumo::GameMode::Classic, 1);
    gameSystem::deviceExercise* d = Make(type);
    PlumoImage* sheet = Picture(100, 40, 5, 2);
    PlumoImage* broken = Picture(20, 20);
    PlumoImage* idle = Picture(30, 30);
    PointAt(d->workPicture, sheet);
    PointAt(d->brokenPicture, broken);
    if (d->hasRestPicture) PointAt(d->idlePicture, idle);
    const bool variantB = type == 4 || type == 5 || type == 20;
    EXPECT_EQ(d->hasRestPicture, variantB);
    g.mCalls.clear();
    d->Draw(g);
    if (variantB) {
      EXPECT_TRUE(Of(sheet).empty());
      ASSERT_EQ(Of(idle).size(), 1u);
      EXPECT_EQ(Of(idle)[0].args, (std::vector<int>{d->PictureX(), d->PictureY()}));
    } else {
      ASSERT_EQ(Of(sheet).size(), 1u);
      EXPECT_EQ(Of(sheet)[0].args, (std::vector<int>{0, 0, 20, 20}));
    }
    EXPECT_TRUE(Of(broken).empty());
    Play(Plumo::GameMode::Classic, 5);
    d->useCount = d->wearLimit;
    g.mCalls.clear();
    d->Draw(g);
    EXPECT_TRUE(Of(sheet).empty());
    EXPECT_TRUE(Of(idle).empty());
    ASSERT_EQ(Of(broken).size(), 1u);
    EXPECT_EQ(Of(broken)[0].args, (std::vector<int>{d->PictureX(), d->PictureY()}));
  }
}

TEST_F(KindsDrawTest, TheRopeSwingsOnItsOwnCounterInFrontOfTheClient) {
  gameSystem::deviceExercise* rope = Make(5);
  PlumoImage* sheet = Picture(130, 50, 13, 1);
  PlumoImage* pose = Picture(64, 112, 4, 2);
  PointAt(rope->workPicture, sheet);
  Plumo::Client& jumper = Seat(rope, {5});
  PointAt(jumper.deviceAnimImages[5], pose);
  rope->Update();
  ASSERT_TRUE(rope->wantsStaff);
  for (int i = 0; i < 8; ++i) rope->Update();
  EXPECT_EQ(rope->animFrame, 4);
  jumper.frame = 6;
  jumper.visible = true;
  rope->Draw(g);
  EXPECT_FALSE(jumper.visible);
  ASSERT_EQ(Of(pose).size(), 1u);
  EXPECT_EQ(Of(pose)[0].args, (std::vector<int>{32, 56, 16, 56}));
  EXPECT_EQ(Of(pose)[0].x, 100 + jumper.GetDeviceOffsetX(5) + 8.0f);
  EXPECT_EQ(Of(pose)[0].y, 160 + jumper.GetDeviceOffsetY(5) + 28.0f);
  ASSERT_EQ(Of(sheet).size(), 1u);
  EXPECT_EQ(Of(sheet)[0].args, (std::vector<int>{40, 0, 10, 50}));
  EXPECT_LT(IndexOf(pose), IndexOf(sheet));
  // Without the client's picture nothing of the rope is drawn.
  jumper.deviceAnimImages.clear();
  g.mCalls.clear();
  rope->Draw(g);
  EXPECT_TRUE(Of(sheet).empty());
  // A rope without its sheet draws only the client.
  PointAt(jumper.deviceAnimImages[5], pose);
  PointAt(rope->workPicture, nullptr);
  g.mCalls.clear();
  rope->Draw(g);
  EXPECT_EQ(Of(pose).size(), 1u);
  rope->client = nullptr;
}

TEST_F(KindsDrawTest, TheOtherKindsMoveTheirSheetWithTheClient) {
  for (int type : {19, 20, 8}) {
    SCOPED_TRACE(type);
    gameSystem::deviceExercise* d = Make(type);
    PlumoImage* sheet = Picture(100, 40, 5, 2);
    PlumoImage* pose = Picture(50, 20, 5, 2);
    PointAt(d->workPicture, sheet);
    Plumo::Client& c = Seat(d, {type});
    PointAt(c.deviceAnimImages[type], pose);
    d->Update();
    c.frame = 7;
    g.mCalls.clear();
    d->Draw(g);
    ASSERT_EQ(Of(sheet).size(), 1u);
    EXPECT_EQ(Of(sheet)[0].args, (std::vector<int>{40, 20, 20, 20}));
    ASSERT_EQ(Of(pose).size(), 1u);
    EXPECT_EQ(Of(pose)[0].args, (std::vector<int>{20, 10, 10, 10}));
    EXPECT_LT(IndexOf(sheet), IndexOf(pose));
    d->client = nullptr;
  }
}

TEST_F(KindsDrawTest, ACarriedClientIsPreviewedOnTheRopeBehindIt) {
  gameSystem::deviceExercise* rope = Make(5);
  PlumoImage* sheet = Picture(130, 50, 13, 1);
  PlumoImage* pose = Picture(64, 112, 4, 2);
  PointAt(rope->workPicture, sheet);
  Plumo::Client& carried = NewClient({5});
  PointAt(carried.deviceAnimImages[5], pose);
  Carry(Plumo::HAND_CLIENT, &carried);
  rope->dropHighlight = true;
  rope->Draw(g);
  ASSERT_EQ(Of(pose).size(), 1u);
  EXPECT_EQ(Of(pose)[0].args, (std::vector<int>{0, 0, 16, 56}));
  EXPECT_LT(IndexOf(pose), IndexOf(sheet));
}

}  // namespace
