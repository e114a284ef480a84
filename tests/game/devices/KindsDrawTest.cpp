/*
 * Checks which pictures an exercise device draws, where, and in which order, by running Draw
 * against a recording graphics object and reading back the image, arguments and position of each
 * call. The tests build a device with Make, point its picture slots at images the fixture owns,
 * seat a client where one is needed and tick the device with Update to start the session. The
 * recorder belongs to the fixture, so calls pile up until a test clears them.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/game/devices/KindsSupport.h"

using devicetest::KindsBench;
using Plumo::PlumoImage;
using testsupport::PointAt;

namespace {

class KindsDrawTest : public KindsBench {
 protected:
  // Draws recorded with a null image are left out, so asking for a null picture gives an empty
  // list instead of the calls made for missing pictures.
  std::vector<testsupport::RecordingPlumoGraphics::Call> Of(PlumoImage* image) const {
    std::vector<testsupport::RecordingPlumoGraphics::Call> found;
    for (const auto& c : g.mCalls)
      if (c.image == image && image != nullptr) found.push_back(c);
    return found;
  }
  // Gives the first draw of the image. One that was not drawn gets the index past the last call,
  // so it sorts behind all that were.
  std::size_t IndexOf(PlumoImage* image) const {
    for (std::size_t i = 0; i < g.mCalls.size(); ++i)
      if (g.mCalls[i].image == image) return i;
    return g.mCalls.size();
  }
  testsupport::RecordingPlumoGraphics g;
};

// At rest, types 4, 5 and 20 show a separate idle picture at the picture position. The others show
// the first cel of the work sheet: 100 x 40 in 5 x 2 cels gives the source rectangle 0, 0, 20, 20.
// Once broken, all of them show only the broken picture.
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
    // Equality is enough to break the device; the count need not pass the limit.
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
  ASSERT_TRUE(rope->clientWorking);
  // A cel lasts two ticks, so eight more ticks bring the counter to cel 4.
  for (int i = 0; i < 8; ++i) rope->Update();
  EXPECT_EQ(rope->animFrame, 4);
  jumper.frame = 6;
  jumper.visible = true;
  rope->Draw(g);
  EXPECT_FALSE(jumper.visible);
  ASSERT_EQ(Of(pose).size(), 1u);
  // Frame 6 in a 4 x 2 grid is column 2, row 1, so with cels of 16 x 56 the source starts at (32,
  // 56). The recorded position is the cel's centre, hence the added halves 8 and 28, and 160 is
  // the device's 200 less the rope's work offset of 40.
  EXPECT_EQ(Of(pose)[0].args, (std::vector<int>{32, 56, 16, 56}));
  EXPECT_EQ(Of(pose)[0].x, 100 + jumper.GetDeviceOffsetX(5) + 8.0f);
  EXPECT_EQ(Of(pose)[0].y, 160 + jumper.GetDeviceOffsetY(5) + 28.0f);
  ASSERT_EQ(Of(sheet).size(), 1u);
  // The rope's cel comes from animFrame and not from the client's frame: cel 4 of 10 pixels starts
  // at 40.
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
    // Both sheets use the client's frame 7, which is column 2, row 1 of five columns: (40, 20) in
    // cels of 20 and (20, 10) in cels of 10.
    EXPECT_EQ(Of(sheet)[0].args, (std::vector<int>{40, 20, 20, 20}));
    ASSERT_EQ(Of(pose).size(), 1u);
    EXPECT_EQ(Of(pose)[0].args, (std::vector<int>{20, 10, 10, 10}));
    EXPECT_LT(IndexOf(sheet), IndexOf(pose));
    d->client = nullptr;
  }
}

// The cel grid of each kind's client sheet in the data tree; the work sheets share it.
struct ClientGrid {
  int type, columns, rows;
};
constexpr ClientGrid kClientGrids[] = {{1, 6, 4},  {2, 5, 4},  {3, 6, 6},  {4, 5, 8},
                                       {5, 13, 1}, {6, 6, 4},  {8, 8, 4},  {9, 5, 4},
                                       {10, 5, 4}, {19, 9, 3}, {20, 7, 12}};

// The cel a recorded cel draw took from a sheet of that many columns.
int CelOf(const testsupport::RecordingPlumoGraphics::Call& call, int columns) {
  // The row is found first and then the column, in whole numbers: source (40, 20) with cels of 20
  // and five columns gives 1 * 5 + 2 = 7.
  return call.args[1] / call.args[3] * columns + call.args[0] / call.args[2];
}

TEST_F(KindsDrawTest, AClientTrainsThroughEveryCelOfItsSheetAndNeverVanishes) {
  for (const ClientGrid& k : kClientGrids) {
    SCOPED_TRACE(k.type);
    gameSystem::deviceExercise* d = Make(k.type);
    PlumoImage* sheet = Picture(k.columns * 10, k.rows * 10, k.columns, k.rows);
    PlumoImage* pose = Picture(k.columns * 8, k.rows * 8, k.columns, k.rows);
    PointAt(d->workPicture, sheet);
    Plumo::Client& c = Seat(d, {k.type});
    PointAt(c.deviceAnimImages[k.type], pose);
    // It stood before it came: the 4 x 4 standing grid is the last one it was drawn with.
    PointAt(c.animImages[Plumo::Client::kStandImage], Picture(40, 40, 4, 4));
    c.GetStateImage(Plumo::Client::kAnimStand);
    std::set<int> poseCels, sheetCels;
    int bareDraws = 0;
    d->Update();
    ASSERT_TRUE(d->working);
    // Each round draws between the client's step and the device's tick, so each drawing falls
    // inside the session. A round that lacks exactly one pose and one sheet counts as bare.
    while (d->working) {
      c.AnimationStep(1.0f);
      g.mCalls.clear();
      d->Draw(g);
      if (Of(pose).size() != 1u || Of(sheet).size() != 1u) ++bareDraws;
      for (const auto& call : Of(pose)) poseCels.insert(CelOf(call, k.columns));
      for (const auto& call : Of(sheet)) sheetCels.insert(CelOf(call, k.columns));
      d->Update();
    }
    EXPECT_EQ(bareDraws, 0);
    const std::size_t cels = static_cast<std::size_t>(k.columns * k.rows);
    // A client still wrapping at the 16 standing cels would fall short here, for instance on the
    // 40 cels of type 4.
    EXPECT_EQ(poseCels.size(), cels);
    EXPECT_EQ(sheetCels.size(), cels);
    d->client = nullptr;
  }
}

// No client is seated here: the drop highlight together with the client on the cursor is what
// makes the rope draw the pose, at its first cel.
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
