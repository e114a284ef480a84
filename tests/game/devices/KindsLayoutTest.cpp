/*
 * Pins down the fixed data of the exercise kinds: the places each one derives from its position,
 * the sheet size and picture paths it is registered with, and the pace of its animation. Expected
 * values sit in tables of offsets and grids, and each test walks its table and compares a freshly
 * made device with it. The layout and animation tests make devices by type number through Make,
 * while the factory test places them by their level name.
 */
#include <gtest/gtest.h>

#include "game/data/DeviceTypes.h"
#include "game/devices/kinds/deviceKinds.h"
#include "game/shell/particles/ParticleSystem.h"
#include "tests/game/devices/KindsSupport.h"

using devicetest::KindsBench;

namespace {

using KindsLayoutTest = KindsBench;

// An offset from the device position; the test adds it to (100, 200) before comparing.
struct P {
  float x, y;
};

// Every kind's layout at (100, 200), with the bar 61 x 11 and the sign 41 x 37 (halves 30, 5
// and 20, 18); a centred bar or sign names its offset before the halves are taken off.
struct Row {
  int type;
  const char* name;
  int workX, workY, depthBias;
  P spot1, spot2, effect, smoke, bar;
  bool barCentred;
  P sign;
  bool signCentred;
  P corner;
};

// clang-format off
const Row kRows[] = {
    {1, "DEVICE_ARMS_WEIGHT", 2, 0, 0, {-16, 120}, {56, 110}, {60, 30}, {96, 50}, {84, 118}, true, {94, 74}, true, {128, 128}},
    {19, "DEVICE_BALLS_BATH", 0, 0, -50, {-17, 130}, {0, 0}, {38, 40}, {58, 65}, {30, 120}, false, {58, 52}, false, {120, 130}},
    {2, "DEVICE_BIKE", 24, 9, 0, {-26, 110}, {65, 80}, {30, 7}, {50, 70}, {64, 118}, true, {94, 74}, true, {128, 128}},
    {3, "DEVICE_BOXING_ROBOT", 44, -6, 0, {-16, 120}, {15, 120}, {-8, 50}, {60, 80}, {96, 123}, true, {94, 74}, true, {128, 128}},
    {20, "DEVICE_DANCE_CENTRAL", -10, 0, 0, {-10, 130}, {-10, 0}, {54, 27}, {104, 37}, {44, 107}, false, {74, 47}, false, {159, 110}},
    {4, "DEVICE_HAMMER", 43, 15, 0, {-16, 120}, {24, 100}, {-4, 32}, {60, 50}, {84, 108}, true, {94, 74}, true, {128, 128}},
    {5, "DEVICE_JUMPING_ROPE", 0, -40, 0, {-19, 166}, {0, -40}, {59, 60}, {101, 110}, {40, 100}, false, {76, 20}, false, {140, 140}},
    {6, "DEVICE_LEGS_WEIGHT", 5, 26, 0, {-16, 110}, {26, 70}, {60, 10}, {20, 50}, {64, 118}, true, {94, 74}, true, {128, 128}},
    {8, "DEVICE_ROCK_CLIMBER", -40, -100, -50, {60, 210}, {-40, -100}, {83, 97}, {83, 97}, {10, 90}, false, {83, 87}, false, {160, 170}},
    {9, "DEVICE_RUNNING_TRACK", 0, 8, -50, {-16, 120}, {80, 50}, {100, 20}, {71, 67}, {64, 118}, true, {94, 74}, true, {128, 128}},
    {10, "DEVICE_WALKING_TRACK", 26, 21, 0, {-16, 110}, {55, 50}, {30, -2}, {36, 42}, {64, 118}, true, {94, 74}, true, {128, 128}},
};
// clang-format on

TEST_F(KindsLayoutTest, EveryKindLaysItselfOutFromItsPosition) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    gameSystem::deviceExercise* d = Make(r.type);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->x, 100.0f);
    EXPECT_EQ(d->y, 200.0f);
    EXPECT_EQ(d->clickPriority, 6);
    // The device's own rectangle is 128 x 128 for each kind, whatever its offsets or pictures are.
    EXPECT_EQ(d->GetRect(), Plumo::Rect(100, 200, 128, 128));
    EXPECT_EQ(d->workLength, 1000);
    EXPECT_EQ(d->workOffsetX, r.workX);
    EXPECT_EQ(d->workOffsetY, r.workY);
    EXPECT_EQ(d->depthBias, r.depthBias);
    EXPECT_EQ(d->spot1X, 100 + r.spot1.x);
    EXPECT_EQ(d->spot1Y, 200 + r.spot1.y);
    EXPECT_EQ(d->spot2X, 100 + r.spot2.x);
    EXPECT_EQ(d->spot2Y, 200 + r.spot2.y);
    EXPECT_EQ(d->fanEffectX, 100 + r.effect.x);
    EXPECT_EQ(d->fanEffectY, 200 + r.effect.y);
    EXPECT_EQ(d->smokeX, 100 + r.smoke.x);
    EXPECT_EQ(d->smokeY, 200 + r.smoke.y);
    // A centred bar is moved back by the truncated halves of 61 x 11. For type 1 that gives 100 +
    // 84 - 30 = 154 and 200 + 118 - 5 = 313, while type 19 takes its offset as it stands and gets
    // 130 and 320.
    EXPECT_EQ(d->barX, 100 + r.bar.x - (r.barCentred ? 30 : 0));
    EXPECT_EQ(d->barY, 200 + r.bar.y - (r.barCentred ? 5 : 0));
    // The sign follows the same rule with halves 20 and 18: type 1 lands at 174 and 256, type 19
    // at 158 and 252.
    const float signX = 100 + r.sign.x - (r.signCentred ? 20 : 0);
    const float signY = 200 + r.sign.y - (r.signCentred ? 18 : 0);
    EXPECT_EQ(d->signX, signX);
    EXPECT_EQ(d->signY, signY);
    // The hover area is the sign's own rectangle, so it has to move along whenever the sign does.
    EXPECT_EQ(d->hoverRect, Plumo::Rect(static_cast<int>(signX), static_cast<int>(signY), 41, 37));
    EXPECT_EQ(d->walkPointX, 100 + r.corner.x);
    EXPECT_EQ(d->walkPointY, 200 + r.corner.y);
    EXPECT_EQ(d->plateOffsetX, static_cast<int>(r.spot1.x));
    // The plate offset is relative to the device, not to the screen, and comes from the first spot
    // raised by 64: for type 1 it is -16 and 120 - 64 = 56.
    EXPECT_EQ(d->plateOffsetY, static_cast<int>(r.spot1.y - 64));
    using Cells = std::vector<std::pair<std::int32_t, std::int32_t>>;
    // These cells are the same for each kind; they do not depend on the row.
    EXPECT_EQ(d->cellsA, (Cells{{1, 0}, {0, 1}}));
    EXPECT_EQ(d->cellsB, (Cells{{2, 1}, {1, 2}}));
    EXPECT_TRUE(d->particlesWanted);
    EXPECT_NE(d->particles, nullptr);
  }
  // The bike's plate offset, as the level flies items to it.
  EXPECT_EQ(Make(2)->plateOffsetX, -26);
  EXPECT_EQ(Make(2)->plateOffsetY, 46);
}

TEST_F(KindsLayoutTest, TheFactoryBuildsEveryKindOfItsOwnClass) {
  const struct {
    const char* name;
    const char* folder;
    int columns, rows;
    bool restPicture, animates;
  } cases[] = {
      {"DEVICE_ARMS_WEIGHT", "armsWeight", 6, 4, false, false},
      {"DEVICE_BALLS_BATH", "fun/ballsBath", 9, 3, false, true},
      {"DEVICE_BOXING_ROBOT", "boxingRobot", 6, 6, false, true},
      {"DEVICE_DANCE_CENTRAL", "fun/danceCentral", 7, 12, true, true},
      {"DEVICE_HAMMER", "hammer", 5, 8, true, true},
      {"DEVICE_JUMPING_ROPE", "jumpingRope", 13, 1, true, true},
      {"DEVICE_LEGS_WEIGHT", "legsWeight", 6, 4, false, false},
      {"DEVICE_ROCK_CLIMBER", "rockClimber", 8, 4, false, true},
      {"DEVICE_RUNNING_TRACK", "runningTrack", 5, 4, false, true},
      {"DEVICE_WALKING_TRACK", "walkingTrack", 5, 4, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Placing by name goes through the level's way of making devices, so a name tied to the wrong
    // class shows up in the type, the cel count or the flags below.
    auto* d = Place<gameSystem::deviceExercise>(c.name, 100, 200);
    ASSERT_NE(d, nullptr);
    const int type = DeviceTypeFromName(c.name);
    EXPECT_EQ(d->typeId, type);
    // The cel count is the whole grid, for instance 7 x 12 = 84 for the dance kind, and it is
    // where the animation counter wraps.
    EXPECT_EQ(d->sheetCels, c.columns * c.rows);
    EXPECT_EQ(d->animates, c.animates);
    EXPECT_EQ(d->hasRestPicture, c.restPicture);
    const gameSystem::deviceExercise::KindLayout* layout = gameSystem::FindKindLayout(type);
    ASSERT_NE(layout, nullptr);
    // The folder may hold a subfolder, as in data/devices/fun/ballsBath/work. The paths carry no
    // file extension.
    const std::string folder = std::string("data/devices/") + c.folder + "/";
    EXPECT_EQ(layout->workPicture, folder + "work");
    EXPECT_EQ(layout->brokenPicture, folder + "broken");
    if (c.restPicture) {
      EXPECT_EQ(layout->idlePicture, folder + "image");
    } else {
      // A kind without a rest picture must have a null path here, not an empty one.
      EXPECT_EQ(layout->idlePicture, nullptr);
    }
  }
  // The table lookup gives null for a type it has no entry for. The bike, type 2, is an exercise
  // kind all the same, so callers have to expect null even for a valid kind.
  EXPECT_EQ(gameSystem::FindKindLayout(2), nullptr);
  EXPECT_EQ(gameSystem::FindKindLayout(21), nullptr);
}

TEST_F(KindsLayoutTest, AnimatingKindsStepACelEverySecondTickAndWrap) {
  for (int type : kExerciseTypes) {
    SCOPED_TRACE(type);
    gameSystem::deviceExercise* d = Make(type);
    if (!d->animates) {
      // Kinds that do not animate ignore the steps and stay on cel 0.
      for (int i = 0; i < 10; ++i) d->AnimStep();
      EXPECT_EQ(d->animFrame, 0);
      continue;
    }
    d->AnimStep();
    EXPECT_EQ(d->animFrame, 0);
    d->AnimStep();
    EXPECT_EQ(d->animFrame, 1);
    // Two steps are already taken, so the loop brings the total to twice the cel count. For the
    // rope that is 2 + 24 = 26 steps for 13 cels, which lands on cel 0 again.
    for (int i = 2; i < 2 * d->sheetCels; ++i) d->AnimStep();
    EXPECT_EQ(d->animFrame, 0) << "wraps after " << d->sheetCels << " cels";
    // Two more steps show that the two-tick pace carries on unchanged after the wrap.
    d->AnimStep();
    d->AnimStep();
    EXPECT_EQ(d->animFrame, 1);
  }
  // The rope's own counter swings through 13 cels.
  EXPECT_EQ(Make(5)->sheetCels, 13);
}

}  // namespace
