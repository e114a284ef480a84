// The street: passer types read from text, the types of a stage, spawn intervals, riders that
// share the street, the walkers' drawing and the removal of passers that have crossed.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "game/club/Passer.h"
#include "game/club/PassersManager.h"
#include "game/data/TXML_params.h"
#include "tests/game/club/DeviceTestSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"

namespace {

using Plumo::Passer;
using Plumo::PassersManager;

// Makes one numbered passer entry with a fixed move speed of 2 and scale 1. The extra text is
// pasted straight after the scale, so it must bring its own leading comma, as in ",
// \"anim_delay\": 1".
std::string Walker(int n, const std::string& stages, const std::string& extra = "") {
  return "\"Passer_" + std::to_string(n) + "\": {\"img_r\": \"passers/w\", \"stages\": \"" +
         stages + "\", \"move_speed\": 2, \"scale\": 1" + extra + "}";
}

// The boolean "x" is what makes the type wheeled. No scale is given, so the default of 4 applies,
// and the wheel offsets expected further down are multiplied by it.
std::string Rider(int n, const std::string& stages) {
  return "\"Passer_" + std::to_string(n) + "\": {\"x\": true, \"stages\": \"" + stages +
         "\", \"move_speed\": 3, \"wheel1_x_r\": 2, \"wheel1_x_l\": 5}";
}

// Wraps the entries in the object the loader looks for. Callers join several entries with commas
// themselves.
std::string File(const std::string& types) { return "{\"Passers\": {" + types + "}}"; }

class PassersTest : public clubtest::DeviceTest {
 protected:
  // With these ranges Stage(2) plays level (2 - 1) * 5 + 1 = 6, the first level of the second
  // stage.
  void SetUp() override {
    DeviceTest::SetUp();
    // Stages of five levels each.
    mParams.levels = {{1, 5}, {6, 10}, {11, 15}};
    // The shared instances now point into the fixture, so the parameters must live as long as the
    // code under test may read them.
    Plumo::TInstances::Instance().Params = &mParams;
  }
  // Classic mode on a level of the stage.
  static void Stage(int stage) { Play(Plumo::GameMode::Classic, (stage - 1) * 5 + 1); }

  Plumo::TXML_params mParams{Plumo::TXML_params::NoLoad{}};
  PassersManager mStreet;
};

TEST_F(PassersTest, TypesAreReadWithTheirDefaults) {
  mStreet.LoadTypesText(File(Walker(1, "1") + ", \"Passer_3\": {\"cols\": \"x\", \"x\": 4.5}"));
  ASSERT_EQ(mStreet.types.size(), 1u);  // Passer_2 is missing and 3 is past the member count
  // A second load replaces the types of the first. Wrong kinds of value are not errors: the text
  // in "cols" leaves the default of 5, and the text in "x" does not make the type wheeled.
  mStreet.LoadTypesText(File(Walker(1, "1") + ", \"Passer_2\": {\"cols\": \"x\", \"x\": \"y\"}"));
  ASSERT_EQ(mStreet.types.size(), 2u);
  const Plumo::PasserType& t = mStreet.types[1];
  EXPECT_FALSE(t.wheeled);
  EXPECT_EQ(t.cols, 5);
  EXPECT_EQ(t.rows, 2);
  EXPECT_EQ(t.scale, 4.0);
  // A delay of -1 marks a type whose interval has not been drawn yet, with one slot for each type.
  EXPECT_EQ(mStreet.delays, (std::vector<std::int32_t>{-1, -1}));

  // Two types are still loaded when the first bad text arrives, so a failed load must also clear
  // what was there before.
  for (const char* bad : {"", "not json", "{}", "{\"Passers\": 3}", "{\"Passers\": {}}"}) {
    mStreet.LoadTypesText(bad);
    EXPECT_TRUE(mStreet.types.empty()) << bad;
  }
}

TEST_F(PassersTest, PictureNamesStayBelowTheDataFolder) {
  mStreet.LoadTypesText(File(
      "\"Passer_1\": {\"img_r\": \"/etc/passwd\", \"img_l\": \"../x\", \"wheel_img\": \"a/b\"}"));
  ASSERT_EQ(mStreet.types.size(), 1u);
  // The absolute path and the one that climbs out with ".." are both dropped to an empty name,
  // while a plain relative path with a subfolder is kept.
  EXPECT_EQ(mStreet.types[0].imgRight, "");
  EXPECT_EQ(mStreet.types[0].imgLeft, "");
  EXPECT_EQ(mStreet.types[0].wheelImg, "a/b");
}

TEST_F(PassersTest, ATypeWalksOnTheStagesItNames) {
  // Both types name their stages in the same way. What sets the second apart is its freeze_time_a
  // of 999990, and the list for stage 3 is expected to be empty although that type names it.
  mStreet.LoadTypesText(
      File(Walker(1, "1,2") + "," + Walker(2, "3", ", \"freeze_time_a\": 999990")));
  const struct {
    int stage;
    std::vector<std::int32_t> allowed;
  } cases[] = {{1, {0}}, {2, {0}}, {3, {}}};
  for (const auto& c : cases) {
    Stage(c.stage);
    EXPECT_EQ(mStreet.CollectTypesForStage(), c.allowed) << c.stage;
  }
  // On stage 3 the type's timer sends nothing or a client-look walker.
  Stage(3);
  // Type 0 names stages 1 and 2 only, so none of these calls may put an ordinary walker of that
  // type on the street. The outcome varies from call to call, hence the forty tries.
  for (int i = 0; i < 40; ++i) mStreet.CreatePasser(0, false);
  for (const Passer* p : mStreet.passers) {
    EXPECT_TRUE(p->clientLook);
    EXPECT_EQ(p->typeIndex, Passer::kClientLook);
    EXPECT_FLOAT_EQ(p->scale, 0.65f);
  }
  // At least one of the forty calls must have sent nobody.
  EXPECT_LT(mStreet.passers.size(), 40u);
}

TEST_F(PassersTest, TheIntervalIsDrawnAtTheFirstCheckAndScaledByTheFrameFactor) {
  Stage(1);
  mStreet.LoadTypesText(File(Walker(1, "1", ", \"freeze_time_a\": 100, \"freeze_time_b\": 200")));
  mStreet.Update();  // the first check only draws the delay
  EXPECT_TRUE(mStreet.passers.empty());
  const int delay = mStreet.delays[0];
  EXPECT_GE(delay, 100);
  EXPECT_LE(delay, 200);
  int ticks = 0;
  // The limit turns a passer that never comes into a failed check instead of an endless loop.
  while (mStreet.passers.empty() && ticks < 1000) {
    mStreet.Update();
    ++ticks;
  }
  // The timer has to pass the scaled delay, which costs one tick more than its whole part. A delay
  // of 100 gives 166 + 1 = 167 ticks and a delay of 200 gives 333 + 1 = 334, both inside the
  // bounds below.
  EXPECT_EQ(ticks, static_cast<int>(1.6666666f * static_cast<float>(delay)) + 1);
  EXPECT_GE(ticks, 166);
  EXPECT_LE(ticks, 335);
  // Sending a passer restarts the timer of its type.
  EXPECT_EQ(mStreet.timers[0], 0);
}

TEST_F(PassersTest, ASecondRiderOnASideSwitchesSideAndAThirdWalks) {
  Stage(1);
  mStreet.LoadTypesText(File(Rider(1, "1") + "," + Walker(2, "1")));
  // All three calls ask for the rider type. The first takes a side, the second is moved to the
  // other side, and the third finds both taken and is redrawn as the walker.
  for (int i = 0; i < 3; ++i) mStreet.CreatePasser(0, false);
  ASSERT_EQ(mStreet.passers.size(), 3u);
  const Passer& a = *mStreet.passers[0];
  const Passer& b = *mStreet.passers[1];
  const Passer& c = *mStreet.passers[2];
  EXPECT_TRUE(a.wheeled && b.wheeled);
  EXPECT_NE(a.side, b.side);
  EXPECT_FALSE(c.wheeled);
  EXPECT_EQ(c.typeIndex, 1);
  // Creation is counted from 0 over all types, so the third passer has index 2.
  EXPECT_EQ(c.creationIndex, 2);
  // Riders keep their rows and the wheels of their side.
  for (const Passer* p : {&a, &b}) {
    EXPECT_EQ(p->y, p->side == 1 ? 39.0f : 52.0f);
    // Side 1 takes wheel1_x_l, 5 * 4 = 20, and side 0 takes wheel1_x_r, 2 * 4 = 8.
    EXPECT_EQ(p->wheelOffsets[0], (p->side == 1 ? 5.0f : 2.0f) * 4.0f);  // default scale 4
    EXPECT_EQ(p->cols, 1);
  }
  EXPECT_GE(c.y, 70.0f);
  EXPECT_LE(c.y, 75.0f);
}

TEST_F(PassersTest, AnAllWheeledFileEndsTheRedrawAndMakesNoThirdPasser) {
  Stage(1);
  mStreet.LoadTypesText(File(Rider(1, "1") + "," + Rider(2, "1")));
  // Once each side has its rider, a redraw can find no walker among these types. It has to give
  // up, or the third call would never return.
  for (int i = 0; i < 5; ++i) mStreet.CreatePasser(i % 2, false);
  EXPECT_EQ(mStreet.passers.size(), 2u);
}

TEST_F(PassersTest, AnEmptyOrMissingFileGivesAnEmptyStreet) {
  for (const char* text : {"", "{\"Passers\": {}}"}) {
    // A new manager for each text, so nothing from the first pass can hide a fault in the second.
    PassersManager street;
    street.LoadTypesText(text);
    for (int i = 0; i < 500; ++i) street.Update();
    EXPECT_TRUE(street.passers.empty());
    EXPECT_TRUE(street.CollectTypesForStage().empty());
  }
}

TEST_F(PassersTest, FinishedPassersLeaveOnePerTick) {
  Stage(1);
  // The huge freeze time keeps the timer from adding passers while the removals are counted.
  mStreet.LoadTypesText(File(Walker(1, "1", ", \"freeze_time_a\": 999990")));
  for (int i = 0; i < 3; ++i) mStreet.CreatePasser(0, false);
  ASSERT_EQ(mStreet.passers.size(), 3u);
  for (Passer* p : mStreet.passers) {
    // A path whose one point is the passer's own position is finished by a single frame update.
    p->pathX = {p->x};
    p->pathY = {p->y};
    p->UpdateF(1.0f);
    EXPECT_TRUE(p->finishedFlag);
  }
  // Three passers are done at once, yet each tick takes away just one, so the size goes 3, 2, 1,
  // 0. The list of finished ones is already empty again after each tick.
  for (std::size_t left : {2u, 1u, 0u}) {
    mStreet.Update();
    EXPECT_EQ(mStreet.passers.size(), left);
    EXPECT_TRUE(mStreet.finished.empty());
  }
}

TEST_F(PassersTest, AWalkerCrossesTheStreetAndFinishes) {
  Stage(1);
  mStreet.LoadTypesText(File(Walker(1, "1", ", \"anim_delay\": 1")));
  mStreet.CreatePasser(0, false);
  ASSERT_EQ(mStreet.passers.size(), 1u);
  Passer& p = *mStreet.passers[0];
  const float start = p.x;
  // Both starting points lie 1224 apart, and a walker ends where the other side starts.
  EXPECT_EQ(start, p.side == 0 ? -100.0f : 1124.0f);
  int frames = 0;
  while (!p.finishedFlag && frames < 2000) {
    // Only frame updates run here. Update is what removes finished passers, and p must still be on
    // the street for the checks after the loop.
    mStreet.UpdateF(1.0f);
    ++frames;
  }
  EXPECT_TRUE(p.finishedFlag);
  // More than 500 frames for 1224 units means an average step below 2.5.
  EXPECT_GT(frames, 500);
  EXPECT_EQ(p.x, p.side == 0 ? 1124.0f : -100.0f);
}

TEST_F(PassersTest, WheelsTurnAgainstTheRide) {
  Stage(1);
  mStreet.LoadTypesText(File(Rider(1, "1")));
  mStreet.CreatePasser(0, false);
  Passer& p = *mStreet.passers[0];
  // Each frame turns the wheels by 0.3, so ten frames give -3 on side 0 and 3 on side 1. The
  // tolerance covers the rounding of the repeated sum.
  for (int i = 0; i < 10; ++i) p.UpdateF(1.0f);
  // anim delay 0: the wheels turn on every frame update.
  EXPECT_NEAR(p.wheelAngle, (p.side == 0 ? -0.3f : 0.3f) * 10, 1e-4);
}

TEST_F(PassersTest, DrawingSkipsEmptyGridsAndMirrorsSideOne) {
  Passer p(0, false);
  p.visible = true;
  p.scale = 1.0f;
  auto picture = std::make_unique<Plumo::PlumoImage>();
  picture->Create(100, 40);
  testsupport::RecordingPlumoGraphics g;
  // The cel size comes from dividing by the columns and rows, so a grid with zero or negative
  // counts must be turned away before any drawing.
  for (auto [cols, rows] : {std::pair{0, 2}, std::pair{5, 0}, std::pair{-1, 1}}) {
    p.DrawCel(g, picture.get(), 0.0f, 0.0f, 0, 0.0f, cols, rows);
  }
  p.DrawCel(g, picture.get(), 0.0f, 0.0f, 10, 0.0f, 5, 2);  // past the grid
  p.DrawCel(g, nullptr, 0.0f, 0.0f, 0, 0.0f, 5, 2);
  // 100 pixels over 200 columns leave a cel width of 0 in whole pixels.
  p.DrawCel(g, picture.get(), 0.0f, 0.0f, 0, 0.0f, 200, 1);  // cells under a pixel
  EXPECT_TRUE(g.Only("Transform").empty());

  // Cel 7 of a 5 by 2 grid is column 2 in row 1. Cels are 100 / 5 = 20 wide and 40 / 2 = 20 high,
  // so the source starts at (40, 20). The drawing point is the middle of the cel, (10 + 10, 20 +
  // 10).
  p.DrawCel(g, picture.get(), 10.0f, 20.0f, 7, 0.0f, 5, 2);
  ASSERT_EQ(g.Only("Transform").size(), 1u);
  const auto call = g.Only("Transform")[0];
  EXPECT_EQ(call.args, (std::vector<std::int32_t>{40, 20, 20, 20}));
  EXPECT_FLOAT_EQ(call.x, 20.0f);
  EXPECT_FLOAT_EQ(call.y, 30.0f);
  EXPECT_GT(call.matrix.m[0][0], 0.0f);

  p.mirrored = true;
  p.DrawCel(g, picture.get(), 10.0f, 20.0f, 7, 0.0f, 5, 2);
  // The recorder keeps earlier calls, so this draw is entry 1 and the next is entry 2. A negative
  // first matrix element means the picture is flipped.
  EXPECT_LT(g.Only("Transform")[1].matrix.m[0][0], 0.0f);
  // noMirror wins over mirrored, which is still set.
  p.noMirror = true;
  p.DrawCel(g, picture.get(), 10.0f, 20.0f, 7, 0.0f, 5, 2);
  EXPECT_GT(g.Only("Transform")[2].matrix.m[0][0], 0.0f);
}

TEST_F(PassersTest, ClientLooksAreCountedByType) {
  Stage(1);
  mStreet.LoadTypesText(File(Walker(1, "1")));
  mStreet.CreatePasser(Passer::kClientLook, false);
  mStreet.CreatePasser(0, false);
  ASSERT_EQ(mStreet.passers.size(), 2u);
  // Set by hand so that the slot to look at is known.
  mStreet.passers[0]->clientType = 3;
  std::vector<std::int32_t> counts(14, 0);
  mStreet.CountClientLooks(counts);
  EXPECT_EQ(counts[3], 1);
  // The sum shows that the ordinary walker was counted nowhere.
  EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 1);
}

}  // namespace
