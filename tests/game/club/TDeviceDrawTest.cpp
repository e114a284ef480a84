/*
 * Draws devices into a recording graphics object and compares the recorded calls with the expected
 * pictures, rectangles, colours and modes. Each test sets the device's fields directly, calls one
 * draw method and filters the recording by call name. The recorder lives as long as the test, so
 * its call list is cleared between cases. Several tests also read the graphics state afterwards,
 * because a draw method has to leave colour, mode, font and tint as it found them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/fonts/PlumoFont.h"
#include "framework/images/PlumoImage.h"
#include "game/club/HandObject.h"
#include "game/shell/ResourceIds.h"
#include "tests/game/club/DeviceTestSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"

using clubtest::Device;
using Plumo::GameMode;
using Plumo::PlumoImage;
using testsupport::PointAt;

namespace {

using Ints = std::vector<int>;

class DeviceDrawTest : public clubtest::DeviceTest {
 protected:
  // The fonts are globals, so the test's own ones are put in their place and the old pointers
  // kept. TearDown puts those back before the font members are destroyed, otherwise the globals
  // would dangle.
  void SetUp() override {
    DeviceTest::SetUp();
    mOldSilver = FONT_SILVER;
    mOldNums = FONT_ARIAL_NUMS;
    FONT_SILVER = &mSilver;
    FONT_ARIAL_NUMS = &mNums;
  }
  void TearDown() override {
    FONT_SILVER = mOldSilver;
    FONT_ARIAL_NUMS = mOldNums;
    DeviceTest::TearDown();
  }
  // With no width the picture is never created and serves only as an identity to compare pointers
  // with. Tests that check source rectangles or centres pass a real size. The fixture owns the
  // result, so the pointer stays good until the test ends.
  PlumoImage* Picture(int width = 0, int height = 0, int columns = 1, int rows = 1) {
    auto image = std::make_unique<PlumoImage>();
    if (width > 0) image->Create(width, height);
    image->SetNumCols(columns);
    image->SetNumRows(rows);
    mPictures.push_back(std::move(image));
    return mPictures.back().get();
  }
  // Every sign picture of the device, each its own.
  void GiveSigns(Device& d) {
    for (auto* ref : {&d.brokenSign, &d.brokenSignHover, &d.wantStaffSign, &d.wantStaffSignHover,
                      &d.buySign, &d.buySignHover, &d.buySignGray, &d.buySignGrayHover})
      PointAt(*ref, Picture());
  }

  testsupport::RecordingPlumoGraphics g;  // first: its renderer makes the pictures' graphics
  std::vector<std::unique_ptr<PlumoImage>> mPictures;
  Plumo::PlumoFont mSilver;
  Plumo::PlumoFont mNums;
  Plumo::PlumoFont* mOldSilver = nullptr;
  Plumo::PlumoFont* mOldNums = nullptr;
};

// The price is 150, so 149 is one short and 150 is just enough. Too little money selects the gray
// pictures and turns the price red, and hovering picks the second picture of either pair.
TEST_F(DeviceDrawTest, BuySignShowsWhetherTheMoneyIsEnough) {
  const struct {
    int money;
    bool hovered;
    bool gray;
  } cases[] = {{149, false, true}, {149, true, true}, {150, false, false}, {150, true, false}};
  for (const auto& c : cases) {
    mGame.reset();
    Level().money = c.money;
    Device d;
    GiveSigns(d);
    d.showSigns = true;
    d.forSale = true;
    d.hovered = c.hovered;
    g.mCalls.clear();
    // Unusual colours are set on the graphics and the font beforehand, so the checks after drawing
    // can tell a restored value from a default one.
    g.SetColor(Plumo::Color(1, 2, 3, 4));
    mSilver.mColor = Plumo::Color(200, 200, 200, 255);
    d.DrawSigns(g, 100, 50);
    const auto images = g.Only("Image");
    ASSERT_EQ(images.size(), 1u);
    PlumoImage* expected = c.gray ? (c.hovered ? d.buySignGrayHover.Get() : d.buySignGray.Get())
                                  : (c.hovered ? d.buySignHover.Get() : d.buySign.Get());
    EXPECT_EQ(images[0].image, expected);
    EXPECT_EQ(images[0].args, (Ints{100, 50}));
    const auto texts = g.Only("Text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, L"150");
    // The price box starts 8 right of and 14 below the sign's corner (100, 50) and is 28 wide,
    // with the text centred in it.
    EXPECT_EQ(texts[0].args, (Ints{108, 64, 28, Plumo::JUSTIFY_CENTER}));
    const Plumo::Color red(255, 0, 0, 255);
    if (c.gray) {
      EXPECT_EQ(texts[0].color, red);
      EXPECT_EQ(texts[0].fontColor, red);
      EXPECT_TRUE(texts[0].tint);
    } else {
      EXPECT_EQ(texts[0].color, Plumo::Color(255, 255, 255, 255));
      EXPECT_FALSE(texts[0].tint);
    }
    EXPECT_EQ(g.GetFont(), &mSilver);
    EXPECT_EQ(mSilver.mColor, Plumo::Color(200, 200, 200, 255));
    EXPECT_FALSE(g.GetColorizeImages());
    EXPECT_EQ(g.GetColor(), Plumo::Color(1, 2, 3, 4));
  }
  // A bought device shows no sign.
  Device bought;
  // The purchase outweighs the other two flags, which on their own would show the buy sign.
  bought.showSigns = true;
  bought.forSale = true;
  bought.bought = true;
  g.mCalls.clear();
  bought.DrawSigns(g, 0, 0);
  EXPECT_TRUE(g.Only("Image").empty());
}

// Each row is one combination of device state. A broken device shows its sign until a staff member
// is there and working. A staff member who is present while the device isn't working doesn't hide
// it yet. The want-staff sign needs a working client and no staff member.
TEST_F(DeviceDrawTest, SignsFollowBrokenWantsStaffAndTheEarlyLevels) {
  struct Case {
    int levelNumber;
    bool broken, clientWorking, staff, working, showSigns, hovered;
    int sign;  // 0 none, 1 broken, 2 broken hovered, 3 want staff, 4 want staff hovered
  };
  const Case cases[] = {
      {4, true, false, false, false, true, false, 1},
      {4, true, false, false, false, true, true, 2},
      {3, true, false, false, false, true, false, 0},  // nothing breaks before level 4
      {4, true, false, true, true, true, false, 0},    // being repaired
      {4, true, false, true, false, true, false, 1},
      {4, false, true, false, true, true, false, 3},
      {4, false, true, false, true, true, true, 4},
      {4, false, true, true, true, true, false, 0},
      {4, true, false, false, false, false, false, 0},  // signs off
  };
  for (const Case& c : cases) {
    Play(GameMode::Classic, c.levelNumber);
    Plumo::Staff helper;
    Device d;
    GiveSigns(d);
    d.showSigns = c.showSigns;
    d.hovered = c.hovered;
    d.clientWorking = c.clientWorking;
    d.working = c.working;
    // Set so that the check below can see that drawing a sign switches the waiting pulse off.
    d.waitPulse = true;
    if (c.staff) d.staff = &helper;
    // Reaching the wear limit is what makes a device broken, and the limit is drawn at random, so
    // the count is copied from it.
    if (c.broken) d.useCount = d.wearLimit;
    g.mCalls.clear();
    d.DrawSigns(g, 7, 8);
    const auto images = g.Only("Image");
    // Indexed by the sign number of the case. Entry 0 is a filler, as that case expects no
    // picture.
    PlumoImage* const signs[] = {nullptr, d.brokenSign.Get(), d.brokenSignHover.Get(),
                                 d.wantStaffSign.Get(), d.wantStaffSignHover.Get()};
    if (c.sign == 0) {
      EXPECT_TRUE(images.empty()) << c.levelNumber << c.broken << c.staff;
    } else {
      ASSERT_EQ(images.size(), 1u);
      EXPECT_EQ(images[0].image, signs[c.sign]);
      EXPECT_FALSE(d.waitPulse);
    }
  }
}

// The lesson starts on step 0. Drawing the broken sign at level 4 moves it to the repair step,
// makes the game its listener, stops the game's timer and shows the drawer. Level 5 draws under
// the same conditions and must leave the lesson and the timer untouched.
TEST_F(DeviceDrawTest, BrokenSignMovesTheRepairLessonOnAtLevelFour) {
  for (int levelNumber : {4, 5}) {
    Play(GameMode::Classic, levelNumber);
    mGame.reset();
    TGame& game = Level();
    game.timerRunning = true;
    gameSystem::tutorial& lesson = gameSystem::tutorial::Instance();
    testsupport::SetTutorialSteps({"GameSecondTutorialComplete", "Repair"});
    testsupport::TutorialDrawerProbe drawer;
    Device d;
    d.showSigns = true;
    d.useCount = d.wearLimit;
    d.DrawSigns(g, 0, 0);
    if (levelNumber == 4) {
      EXPECT_EQ(lesson.currentStep, 1);
      EXPECT_EQ(lesson.listener, &game);
      EXPECT_FALSE(game.timerRunning);
      EXPECT_TRUE(drawer.Shown());
    } else {
      EXPECT_EQ(lesson.currentStep, 0);
      EXPECT_FALSE(drawer.Shown());
      EXPECT_TRUE(game.timerRunning);
    }
  }
}

TEST_F(DeviceDrawTest, QueuedDeviceShowsItsPlaceFromOne) {
  Level();
  Device other;
  Device d;
  d.showSigns = true;
  d.clientWorking = true;
  d.hoverRect = Plumo::Rect(40, 60, 100, 100);
  // The device has index 1 in the queue and the number shown counts from one, hence the text 2
  // below.
  mRegistry.staffQueue = {&other, &d};
  PointAt(mRegistry.tickImage, Picture());
  d.DrawSigns(g, 0, 0);
  const auto images = g.Only("Image");
  ASSERT_EQ(images.size(), 2u);
  // The tick is the second picture drawn, so it lies over the first. It sits on the hover
  // rectangle's corner (40, 60), and the number is 30 further right and down.
  EXPECT_EQ(images[1].image, mRegistry.tickImage.Get());
  EXPECT_EQ(images[1].args, (Ints{40, 60}));
  const auto texts = g.Only("Text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, L"2");
  EXPECT_EQ(texts[0].args[0], 70);
  EXPECT_EQ(texts[0].args[1], 90);
  EXPECT_EQ(g.GetFont(), &mNums);
  // The queue points at devices local to this test and the registry outlives them, so it is
  // emptied before they are destroyed.
  mRegistry.staffQueue.clear();
}

// The fill is the 60 wide inner part of the bar scaled by progress over length, cut to a whole
// number and held between 0 and 60. For example 999 * 60 / 1000 = 59.94 gives 59, and 2500 stops
// at 60.
TEST_F(DeviceDrawTest, ProgressBarFillsByProgressAndPulsesRedWhileWaiting) {
  Plumo::Client client;
  Device d;
  PointAt(d.scaleBackImage, Picture(62, 12));
  PointAt(d.scaleImage, Picture(62, 12));
  d.barX = 10.9f;
  d.barY = 20.2f;
  d.workLength = 1000;
  d.client = &client;
  // A progress of exactly 0 draws nothing, while 1 or -10 still draws the background with an empty
  // fill.
  d.DrawProgress(g, Device::kProgressBar, 0, 1.0f);
  EXPECT_TRUE(g.mCalls.empty());  // nothing at progress 0
  const struct {
    int progress;
    int fill;
  } cases[] = {{500, 30}, {1, 0}, {999, 59}, {1000, 60}, {2500, 60}, {-10, 0}};
  for (const auto& c : cases) {
    d.progress = c.progress;
    g.mCalls.clear();
    d.DrawProgress(g, Device::kProgressBar, 0, 1.0f);
    ASSERT_EQ(g.Names(), (std::vector<std::string>{"Push", "Image", "ImageSrc", "Pop"}));
    // The position is truncated from (10.9, 20.2). The fill then moves in by the insets 1 and 2,
    // both on the screen and within its picture.
    EXPECT_EQ(g.mCalls[1].args, (Ints{10, 20}));
    EXPECT_EQ(g.mCalls[2].args, (Ints{11, 22, 1, 2, c.fill, 8}));
  }
  // While waiting, background and fill are both tinted with the current red value and drawn in
  // mode 1.
  d.waitPulse = true;
  d.pulseRed = 120;
  g.mCalls.clear();
  d.DrawProgress(g, Device::kProgressBar, 0, 1.0f);
  for (const auto& draw : {g.Only("Image")[0], g.Only("ImageSrc")[0]}) {
    EXPECT_TRUE(draw.tint);
    EXPECT_EQ(draw.mode, 1);
    EXPECT_EQ(draw.color, Plumo::Color(120, 0, 0, 255));
  }
  EXPECT_FALSE(g.GetColorizeImages());  // the state was restored
  EXPECT_EQ(g.GetDrawMode(), 0);
  // Nothing for a length of 0.
  d.workLength = 0;
  g.mCalls.clear();
  d.DrawProgress(g, Device::kProgressBar, 0, 1.0f);
  EXPECT_TRUE(g.mCalls.empty());
}

// No device here has a client. Types 12, 13, 21 and 22 draw their bar anyway, but type 2 does so
// only during a repair, which takes a worn-out device, a staff member and work in progress.
TEST_F(DeviceDrawTest, BarWithoutClientOnlyForServiceKindsAndRepairs) {
  const struct {
    int type;
    bool repairing;
    bool drawn;
  } cases[] = {{12, false, true}, {13, false, true}, {21, false, true},
               {22, false, true}, {2, false, false}, {2, true, true}};
  Play(GameMode::Survival);
  for (const auto& c : cases) {
    Plumo::Staff helper;
    Device d;
    d.typeId = c.type;
    d.workLength = 100;
    d.progress = 50;
    if (c.repairing) {
      d.useCount = d.wearLimit;
      d.staff = &helper;
      d.working = true;
    }
    g.mCalls.clear();
    d.DrawProgress(g, Device::kProgressBar, 0, 1.0f);
    EXPECT_EQ(g.Only("Image").size(), c.drawn ? 1u : 0u) << c.type;
  }
}

// The indicator picks one cel of a grid by progress, with the last cel standing for finished work:
// 50 / 100 * 63 = 31.5 gives cel 31. The button form instead fills from the bottom up.
TEST_F(DeviceDrawTest, IndicatorAndButtonForms) {
  Device d;
  PointAt(d.progressImage, Picture(80, 80, 8, 8));
  d.workLength = 100;
  d.progress = 50;
  d.barX = 100;
  d.barY = 200;
  d.DrawProgress(g, Device::kProgressIndicator, 0, 2.0f);
  auto draws = g.Only("Transform");
  ASSERT_EQ(draws.size(), 1u);
  // cel 31 of 8 x 8 cels of 10 x 10: row 3, column 7.
  EXPECT_EQ(draws[0].args, (Ints{70, 30, 10, 10}));
  // The drawing point is a centre: half of a 10 pixel cel at scale 2 is 10. The bar's y of 200 is
  // raised by 50 first, which gives the 150.
  EXPECT_FLOAT_EQ(draws[0].x, 100 + 10.0f);
  EXPECT_FLOAT_EQ(draws[0].y, 150 + 10.0f);
  d.progress = 1000;  // past the length: the last cel
  g.mCalls.clear();
  d.DrawProgress(g, Device::kProgressIndicator, 0, 1.0f);
  EXPECT_EQ(g.Only("Transform")[0].args, (Ints{70, 70, 10, 10}));
  // The grid ends at cel 63. Since progress is past the length, cel 80 is chosen and falls
  // outside.
  d.progressLastCel = 80;  // past the picture's grid: nothing
  g.mCalls.clear();
  d.DrawProgress(g, Device::kProgressIndicator, 0, 1.0f);
  EXPECT_TRUE(g.Only("Transform").empty());

  PointAt(d.buttonScaleImage, Picture(62, 12));
  // This form is placed by the device's own position and not by barX and barY, which still hold
  // 100 and 200.
  d.x = 30.5f;
  d.y = 40.5f;
  d.progress = 50;
  g.mCalls.clear();
  d.DrawProgress(g, Device::kProgressButton, 0, 1.0f);
  ASSERT_EQ(g.Only("ImageSrc").size(), 1u);
  // Half of the inner height of 8 is 4. Both the screen y and the source y move down by the
  // missing 4, so the lower part of the picture shows.
  EXPECT_EQ(g.Only("ImageSrc")[0].args, (Ints{31, 40 + 2 + 8 - 4, 1, 2 + 8 - 4, 60, 4}));
}

TEST_F(DeviceDrawTest, GlowDrawsThreeAdditivePassesWhileBlinking) {
  Device d;
  PlumoImage* picture = Picture();
  // Without StartBlink the call draws nothing.
  d.DrawBlink(g, picture);
  EXPECT_TRUE(g.mCalls.empty());
  d.StartBlink();
  // Set after StartBlink, which puts the alpha back to 0.
  d.blinkAlpha = 90;
  d.x = 5.5f;
  d.workOffsetX = 2;
  d.DrawBlink(g, picture);
  const auto images = g.Only("Image");
  ASSERT_EQ(images.size(), 3u);
  for (const auto& draw : images) {
    // The three passes land on the same spot and add up in brightness. Its x is 5.5 + 2 = 7.5, cut
    // to 7.
    EXPECT_EQ(draw.args, (Ints{7, 0}));
    EXPECT_EQ(draw.color, Plumo::Color(255, 255, 255, 90));
    EXPECT_EQ(draw.mode, 1);
    EXPECT_TRUE(draw.tint);
  }
  EXPECT_EQ(g.GetDrawMode(), 0);
  EXPECT_FALSE(g.GetColorizeImages());
}

TEST_F(DeviceDrawTest, BonusPulseScalesTheBarBackgroundAroundItsCentre) {
  Device d;
  PointAt(d.scaleBackImage, Picture(62, 12));
  d.barX = 100;
  d.barY = 50;
  d.pulseOn = true;
  d.pulseScale = 1.5f;
  d.pulseAlpha = 128;
  d.DrawBonusPulse(g);
  const auto draws = g.Only("Transform");
  ASSERT_EQ(draws.size(), 1u);
  // The picture's centre, 100 + 62 / 2 and 50 + 12 / 2, so the bar grows evenly to both sides.
  EXPECT_FLOAT_EQ(draws[0].x, 131.0f);
  EXPECT_FLOAT_EQ(draws[0].y, 56.0f);
  EXPECT_FLOAT_EQ(draws[0].matrix.m[0][0], 1.5f);
  EXPECT_EQ(draws[0].color, Plumo::Color(255, 255, 255, 128));
  EXPECT_TRUE(draws[0].tint);
  EXPECT_FALSE(g.GetColorizeImages());
}

// A grid of 4 x 2 has cels 0 to 7, which makes 8 the first one outside. A null picture and one
// with zero columns must also be skipped.
TEST_F(DeviceDrawTest, CelDrawsInsideTheGridOnly) {
  Device d;
  PlumoImage* grid = Picture(40, 20, 4, 2);
  const struct {
    PlumoImage* picture;
    int cel;
    bool drawn;
  } cases[] = {{grid, 0, true},   {grid, 5, true},     {grid, 8, false},
               {grid, -1, false}, {nullptr, 0, false}, {Picture(10, 10, 0, 1), 0, false}};
  for (const auto& c : cases) {
    g.mCalls.clear();
    d.DrawCel(g, c.picture, 3, 4, c.cel);
    EXPECT_EQ(g.Only("Transform").size(), c.drawn ? 1u : 0u) << c.cel;
  }
  g.mCalls.clear();
  d.DrawCel(g, grid, 3, 4, 5);  // row 1, column 1
  const auto draw = g.Only("Transform")[0];
  EXPECT_EQ(draw.args, (Ints{10, 10, 10, 10}));
  // The top left corner (3, 4) plus half of a 10 x 10 cel.
  EXPECT_FLOAT_EQ(draw.x, 8.0f);
  EXPECT_FLOAT_EQ(draw.y, 9.0f);
}

// The order is shadow, glow, then the object itself, so the object lies on top. The shadow needs
// the full alpha of 255. The glow needs a hovered table whose hovered id is either this object's
// or -1, which stands for no particular one.
TEST_F(DeviceDrawTest, HandObjectsDrawShadowAtFullAlphaAndGlowWhenHovered) {
  TGame& game = Level();
  Plumo::HandObject juice;
  juice.instanceId = 7;
  juice.handKind = Plumo::HAND_JUICE;
  juice.images.emplace_back(Picture(30, 20), false);
  PointAt(juice.shadowImage, Picture());
  PointAt(juice.glowImage, Picture());
  game.handObjects = {&juice};
  struct Case {
    int alpha;
    bool hovered;
    int hoveredId;
    std::vector<PlumoImage*> drawn;
  };
  const std::vector<Case> cases = {
      {255, false, -1, {juice.shadowImage.Get(), juice.images[0].Get()}},
      {128, false, -1, {juice.images[0].Get()}},
      {255, true, 7, {juice.shadowImage.Get(), juice.glowImage.Get(), juice.images[0].Get()}},
      {128, true, -1, {juice.glowImage.Get(), juice.images[0].Get()}},
      {255, true, 8, {juice.shadowImage.Get(), juice.images[0].Get()}},
  };
  for (const Case& c : cases) {
    Device table;
    table.x = 100.7f;
    table.y = 50.2f;
    table.handObjectHovered = c.hovered;
    table.hoveredHandObjectId = c.hoveredId;
    g.mCalls.clear();
    // The object's alpha is taken from the graphics colour at the time of the call, while its red,
    // green and blue become 255.
    g.SetColor(Plumo::Color(10, 10, 10, c.alpha));
    table.DrawHandObjects(g, 7, 5, -3);
    // Drawing also moves the object: 100.7 + 5 and 50.2 - 3 are cut to 105 and 47, and its own
    // position is updated to match.
    EXPECT_FLOAT_EQ(juice.x, 105.0f);
    EXPECT_FLOAT_EQ(juice.y, 47.0f);
    const auto draws = g.Only("ImageRect");
    ASSERT_EQ(draws.size(), c.drawn.size());
    for (std::size_t i = 0; i < draws.size(); ++i) {
      EXPECT_EQ(draws[i].image, c.drawn[i]);
      EXPECT_EQ(draws[i].args, (Ints{105, 47, 30, 20}));
    }
    EXPECT_EQ(draws.back().color, Plumo::Color(255, 255, 255, c.alpha));
  }
  Device table;
  g.mCalls.clear();
  table.DrawHandObjects(g, 99, 0, 0);  // no hand object with that id
  EXPECT_TRUE(g.Only("ImageRect").empty());
  juice.handKind = Plumo::HAND_CLIENT;  // not lying on a table: moved, not drawn
  table.DrawHandObjects(g, 7, 1, 1);
  EXPECT_TRUE(g.Only("ImageRect").empty());
  EXPECT_FLOAT_EQ(juice.x, 1.0f);
  // The level's list points at a local object, so it is emptied before that object is gone.
  game.handObjects.clear();
}

}  // namespace
