// The main menu's scene drawn into a recording context: the order of the steps, skipped pictures
// and the turn of a rotated picture about its pivot.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/menus/MainMenuTestSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"

namespace {

using GameScreens::MainMenu;
using menutest::MainMenuTest;
using testsupport::PointAt;

// The tests empty every picture of a menu, give a few of its sprites pictures of known size, and
// draw the menu into a context that records each call with its image, numbers and matrix. Sprites
// left without a picture must add no call, so the recorded list shows exactly the steps that were
// set up. The pictures belong to the fixture, and their addresses tell which one a call has drawn.
// Clear has to run before pictures are given, as it would release those too.
class MainMenuDrawTest : public MainMenuTest {
 protected:
  Plumo::PlumoImage* Picture(std::int32_t w, std::int32_t h) {
    mPictures.push_back(std::make_unique<Plumo::PlumoImage>());
    mPictures.back()->Create(w, h);
    return mPictures.back().get();
  }
  // Every picture of the menu empty, then a few given.
  void Clear(MainMenu& menu) {
    for (GameScreens::MenuImageRef* ref : {&menu.mBgImage, &menu.mClientsImage, &menu.mLogoImage,
                                           &menu.mHeroImages[0], &menu.mHeroImages[1]})
      ref->Release();
    for (auto& s : menu.mFlowers) s->image.Release();
    for (auto& s : menu.mEyes) s->image.Release();
    for (auto& s : menu.mHands) s->image.Release();
    for (auto& s : menu.mShines) s->image.Release();
    for (auto& s : menu.mOpeningSprites) s.image.Release();
  }
  // Held by pointer, so the addresses already handed out stay good when the vector grows.
  std::vector<std::unique_ptr<Plumo::PlumoImage>> mPictures;
};

TEST_F(MainMenuDrawTest, StepsInOrderAndMissingPicturesSkipped) {
  MainMenu& menu = NewMenu();
  Clear(menu);
  Plumo::PlumoImage* bg = Picture(1024, 768);
  Plumo::PlumoImage* flower = Picture(400, 430);
  Plumo::PlumoImage* clients = Picture(560, 360);
  Plumo::PlumoImage* hero = Picture(440, 740);
  Plumo::PlumoImage* eyes = Picture(50, 20);
  Plumo::PlumoImage* hand = Picture(40, 85);
  Plumo::PlumoImage* panel = Picture(305, 88);
  Plumo::PlumoImage* logo = Picture(512, 960);
  Plumo::PlumoImage* shine = Picture(62, 42);
  PointAt(menu.mBgImage, bg);
  PointAt(menu.mFlowers[3]->image, flower);
  PointAt(menu.mClientsImage, clients);
  PointAt(menu.mHeroImages[0], hero);
  PointAt(menu.mEyes[1]->image, eyes);
  PointAt(menu.mEyes[2]->image, eyes);
  // Two pairs of eyes have a picture but one is visible, so exactly one eyes call is expected.
  menu.mEyes[1]->visible = true;  // eyes 2 stay hidden
  PointAt(menu.mHands[1]->image, hand);
  PointAt(menu.mOpeningSprites[5].image, panel);
  PointAt(menu.mLogoImage, logo);
  menu.mLogo.started = true;
  menu.mLogo.frame = 7;
  menu.mLogo.alpha = 255;
  PointAt(menu.mShines[2]->image, shine);
  // Fractions on purpose: the draw cuts them off, so 100.7 goes out as 100 and the flower's 254.9
  // as 254.
  menu.mShines[2]->alpha = 100.7f;
  menu.mFlowers[3]->alpha = 254.9f;

  testsupport::RecordingPlumoGraphics g;
  menu.Draw(&g);
  const std::vector<std::string> expected = {
      "Push",  "Color", "Fill",      "Image",               // 1-3
      "Tint",  "Color", "Transform", "Tint",                // 4: one flower
      "Image", "Image", "Image",     "Transform", "Image",  // 5-9
      "Tint",  "Color", "Cel",       "Tint",      "Color",  // 10: the logo
      "Tint",  "Color", "Transform", "Tint",      "Pop"};   // 11, 13
  EXPECT_EQ(g.Names(), expected);
  // The indexes below count from 0 through the whole list: 0 to 3 background, 4 to 7 flower, 8 to
  // 12 clients, hero, eyes, hand and panel, 13 to 17 logo, 18 to 22 shine and the final Pop.
  const auto& calls = g.mCalls;
  EXPECT_EQ(calls[1].args, (std::vector<std::int32_t>{0, 0, 0, 255}));
  EXPECT_EQ(calls[2].args, (std::vector<std::int32_t>{0, 0, 1024, 768}));
  EXPECT_EQ(calls[3].image, bg);
  EXPECT_EQ(calls[5].args, (std::vector<std::int32_t>{255, 255, 255, 254}));
  // The flower is drawn with the tint on, so its alpha of 254 takes effect.
  EXPECT_TRUE(calls[6].tint);
  EXPECT_EQ(calls[8].image, clients);
  EXPECT_EQ(calls[8].args, (std::vector<std::int32_t>{457, 376}));
  EXPECT_EQ(calls[9].args, (std::vector<std::int32_t>{-25, 25}));
  EXPECT_EQ(calls[10].image, eyes);
  EXPECT_EQ(calls[10].args, (std::vector<std::int32_t>{692, 424}));
  EXPECT_EQ(calls[11].image, hand);
  // The hand is turned like the flower but drawn without tint; the flower step has to have
  // switched it off again.
  EXPECT_FALSE(calls[11].tint);
  EXPECT_EQ(calls[12].image, panel);
  EXPECT_EQ(calls[12].args, (std::vector<std::int32_t>{1024, 680}));
  // Position and cel number; the cel is the frame set above.
  EXPECT_EQ(calls[15].args, (std::vector<std::int32_t>{494, 105, 7}));
  // The logo leaves the colour at opaque black, not at its own tint.
  EXPECT_EQ(calls[17].args, (std::vector<std::int32_t>{0, 0, 0, 255}));
  EXPECT_EQ(calls[19].args, (std::vector<std::int32_t>{255, 255, 255, 100}));
  EXPECT_EQ(calls[20].image, shine);

  // A hero index past the list draws no hero; without the logo started, no logo.
  menu.mHeroIndex = 2;
  // The hero list holds indexes 0 and 1, so the index of 2 set above is the first one past its
  // end.
  menu.mLogo.started = false;
  // A fresh recorder, so that the hero and logo calls of the first draw are not found again.
  testsupport::RecordingPlumoGraphics second;
  menu.Draw(&second);
  for (const auto& c : second.mCalls) EXPECT_NE(c.image, hero);
  EXPECT_TRUE(second.Only("Cel").empty());
}

TEST_F(MainMenuDrawTest, RotationTurnsAboutThePivot) {
  MainMenu& menu = NewMenu();
  Clear(menu);
  Plumo::PlumoImage* flower = Picture(416, 430);
  PointAt(menu.mFlowers[0]->image, flower);  // at (-82, 97), pivot (208, 215)
  // No turn, a slanted one, a quarter turn and a negative one past 90 degrees.
  for (float angle : {0.0f, 37.0f, 90.0f, -140.0f}) {
    SCOPED_TRACE(angle);
    menu.mFlowers[0]->angle = angle;
    testsupport::RecordingPlumoGraphics g;
    menu.Draw(&g);
    const auto draws = g.Only("Transform");
    // Even at angle 0 the flower goes through the transform call, so all angles can be checked in
    // the same way.
    ASSERT_EQ(draws.size(), 1u);
    const auto& c = draws[0];
    // The position passed stays that of the unturned picture; the turn is wholly in the matrix.
    EXPECT_FLOAT_EQ(c.x, -82.0f);
    EXPECT_FLOAT_EQ(c.y, 97.0f);
    // The picture is drawn about its centre: the pivot, at (208 - W/2, 215 - H/2) from the
    // centre, stays at (pivotX, pivotY) from the unturned top-left for every angle.
    const float px = 208.0f - 416.0f / 2.0f;
    // Here the pivot is the centre: 208 - 208 = 0 and 215 - 215 = 0. The rotation terms drop out,
    // and the shift alone must be (208, 215) at every angle.
    const float py = 215.0f - 430.0f / 2.0f;
    const auto& m = c.matrix.m;
    EXPECT_NEAR(m[0][0] * px + m[0][1] * py + m[0][2], 208.0f, 1e-3);
    EXPECT_NEAR(m[1][0] * px + m[1][1] * py + m[1][2], 215.0f, 1e-3);
    // And the matrix turns by the angle.
    const float rad = angle * 3.14159265f / 180.0f;
    EXPECT_NEAR(m[0][0], std::cos(rad), 1e-4);
    // The sine is compared by size only, so this check does not fix which way a positive angle
    // turns.
    EXPECT_NEAR(std::fabs(m[1][0]), std::fabs(std::sin(rad)), 1e-4);
  }
}

}  // namespace
