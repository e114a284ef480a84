/*
 * Checks what a club client draws by recording the graphics calls and comparing them with
 * positions worked out by hand. The fixture builds one client directly, gives it pictures of known
 * sizes, and the tests change a few fields before calling one drawing method or the whole Draw.
 * The kind of call tells the parts apart: Transform for cels, the mood face and order icons, Image
 * for the order bubble, ImageSrc for the patience bar. One recorder serves a whole test, so mCalls
 * is cleared between cases to keep counts to a single draw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/shell/TweenEffect.h"
#include "tests/game/club/ClientOrderSupport.h"
#include "tests/game/club/ClientsTestSupport.h"
#include "tests/game/club/DrawTestPictures.h"
#include "tests/support/RecordingPlumoGraphics.h"

namespace {

using Plumo::Client;
using Plumo::OrderItem;
using Plumo::PlumoImage;
using Plumo::Rect;
using Ints = std::vector<int>;

class ClientDrawTest : public clubtest::ClientsTest {
 protected:
  // The picture sizes and bubble points set here enter the expected numbers of the tests, so
  // changing one of them shifts those numbers too.
  void SetUp() override {
    ClientsTest::SetUp();
    Start();
    mManager->moodImages.resize(3);
    mManager->moodImagesAlt.resize(3);
    for (std::size_t i = 0; i < 3; ++i) {
      mManager->moodImages[i] = pics.Ref(pics.Picture(30, 30));
      mManager->moodImagesAlt[i] = pics.Ref(pics.Picture(26, 12));
    }
    c = std::make_unique<Client>();
    c->state = Client::kInClub;
    c->direction = Client::kStanding;
    c->moving = false;
    // With a limit of 3000, wait 0 is full patience; the bar widths in the patience test are
    // worked out from this limit.
    c->patienceLimit = 3000;
    c->wait = 0;
    c->moodTween = std::make_unique<TweenEffect>();
    c->moodTween->mImage = pics.Ref(pics.Picture(30, 30));
    // Four icon animations, so an order of five items has more items than animations.
    for (int i = 0; i < 4; ++i) c->iconTweens.push_back(std::make_unique<TweenEffect>());
    c->InitTweens();
    c->orderBackground1 = pics.Ref(pics.Picture(60, 40));
    c->orderBackground2 = pics.Ref(pics.Picture(100, 50));
    for (int type : {1, 2, 9, 11, 22}) c->orderIcons[type] = pics.Ref(pics.Picture(20, 20));
    // A sheet of 4 by 4 cels, each 256 / 4 = 64 wide and 448 / 4 = 112 high.
    c->animImages[Client::kStandImage] = pics.Ref(pics.Picture(256, 448, 4, 4));
    // The lists are indexed by the number of open items less one: index 0 holds the point of a
    // single icon, index 2 the points of three. A point counts from the corner of the bubble's
    // background.
    mParams.ordersNum[0] = {{5, 6}};
    mParams.ordersNum[2] = {{10, 11}, {20, 21}, {30, 31}};
  }
  void TearDown() override {
    // The client is dropped before the base tears down, not later with the fixture's members.
    c.reset();
    ClientsTest::TearDown();
  }
  // Keeps the order of the calls, so a comparison checks the sequence of the icons as well as
  // which ones were drawn.
  std::vector<PlumoImage*> TransformImages() const {
    std::vector<PlumoImage*> images;
    for (const auto& call : g.Only("Transform")) images.push_back(call.image);
    return images;
  }

  testsupport::RecordingPlumoGraphics g;  // first: its renderer makes the pictures' graphics
  clubtest::DrawTestPictures pics;
  std::unique_ptr<Client> c;
};

TEST_F(ClientDrawTest, CelIsCutFromItsRowAndColumnAndDrawnFromItsCorner) {
  PlumoImage* grid = pics.Picture(160, 80, 4, 4);
  c->scale = 1.0f;
  // Cel 5 of a 4 by 4 sheet is 5 / 4 = row 1 and 5 % 4 = column 1, so the source starts at (40,
  // 20). Transform takes the centre of the cel: the corner (3, 4) plus half of 40 by 20 gives (23,
  // 14).
  c->DrawCel(g, grid, 3.0f, 4.0f, 5, false);  // row 1, column 1
  auto draws = g.Only("Transform");
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].args, (Ints{40, 20, 40, 20}));
  EXPECT_FLOAT_EQ(draws[0].x, 23.0f);
  EXPECT_FLOAT_EQ(draws[0].y, 14.0f);

  // Scaled and mirrored, the corner stays at the point.
  g.mCalls.clear();
  c->scale = 0.5f;
  // At half scale the cel covers 20 by 10, so its centre is (3 + 10, 4 + 5). Mirroring shows up as
  // a negative horizontal factor in the matrix and does not move the centre.
  c->DrawCel(g, grid, 3.0f, 4.0f, 0, true);
  draws = g.Only("Transform");
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_FLOAT_EQ(draws[0].matrix.m[0][0], -0.5f);
  EXPECT_FLOAT_EQ(draws[0].matrix.m[1][1], 0.5f);
  EXPECT_FLOAT_EQ(draws[0].x, 13.0f);
  EXPECT_FLOAT_EQ(draws[0].y, 9.0f);

  // Cels run from 0 to 15 here, so 16 is the first one past the end. A sheet with zero rows or
  // columns has no cel size to divide out, and a null picture has nothing to cut; each must record
  // no call at all.
  const struct {
    PlumoImage* picture;
    int cel;
  } nothing[] = {{grid, 16},
                 {grid, -1},
                 {nullptr, 0},
                 {pics.Picture(10, 10, 0, 1), 0},
                 {pics.Picture(10, 10, 1, 0), 0}};
  for (const auto& k : nothing) {
    g.mCalls.clear();
    c->DrawCel(g, k.picture, 3.0f, 4.0f, k.cel, false);
    EXPECT_TRUE(g.mCalls.empty()) << k.cel;
  }
}

TEST_F(ClientDrawTest, PatienceBarEmptiesFromTheRight) {
  // The width is the rest of the patience on a scale of 26: at 1500 of 3000 it is 13. At 2990 the
  // share is below one pixel, yet 1 is drawn. A wait at the limit or below zero gives the full 26.
  const struct {
    int wait;
    int width;
  } cases[] = {{0, 26}, {1500, 13}, {2990, 1}, {3000, 26}, {-1, 26}, {-5, 26}};
  for (const auto& k : cases) {
    g.mCalls.clear();
    c->wait = k.wait;
    c->DrawMood(g, Rect(100, 200, 64, 112), 1.0f);
    EXPECT_EQ(c->moodTween->mX, 117);
    EXPECT_EQ(c->moodTween->mY, 177);
    const auto bars = g.Only("ImageSrc");
    ASSERT_EQ(bars.size(), 1u) << k.wait;
    // The source starts at (0, 0) whatever the width, so the left part of the picture stays and
    // the right end is cut away.
    EXPECT_EQ(bars[0].args, (Ints{143, 187, 0, 0, k.width, 11})) << k.wait;
    EXPECT_TRUE(bars[0].tint);
  }
}

TEST_F(ClientDrawTest, MoodFaceOnlyWhenStandingStillInTheClub) {
  // Leaving the club shows the face even while moving; inside the club, moving hides it.
  const struct {
    int state;
    bool moving;
    bool shown;
  } cases[] = {{Client::kInClub, false, true},     {Client::kInClub, true, false},
               {Client::kLeavingClub, true, true}, {Client::kWalkingOut, false, false},
               {Client::kAtDoor, false, false},    {Client::kWalkingIn, false, false},
               {Client::kStrolling, false, false}, {Client::kWalkingAway, false, false}};
  for (const auto& k : cases) {
    g.mCalls.clear();
    c->state = k.state;
    c->moving = k.moving;
    c->DrawMood(g, Rect(100, 200, 64, 112), 1.0f);
    EXPECT_EQ(g.Only("Transform").size(), k.shown ? 1u : 0u) << k.state;
  }
  // The face got its animation on the first pass.
  EXPECT_EQ(c->moodTween->mPresetId, 6);
}

TEST_F(ClientDrawTest, ThreeOpenItemsUseTheLargeBubbleAndTheirPoints) {
  c->order = clubtest::OrderOf({1, 2, 9});
  c->DrawOrderBubble(g, c->order.get(), Rect(100, 200, 64, 112), 1.0f);
  // Anchor (117, 177), centre 132: the background's corner at (82, 177 - 50 + 8).
  const auto backgrounds = g.Only("Image");
  ASSERT_EQ(backgrounds.size(), 1u);
  EXPECT_EQ(backgrounds[0].image, c->orderBackground2.Get());
  EXPECT_EQ(backgrounds[0].args, (Ints{82, 135}));
  EXPECT_EQ(TransformImages(),
            (std::vector<PlumoImage*>{c->orderIcons[1].Get(), c->orderIcons[2].Get(),
                                      c->orderIcons[9].Get()}));
  // These repeat the three-item list from SetUp; the icons stand at the background's corner plus
  // the point, raised by iconLift.
  const int points[3][2] = {{10, 11}, {20, 21}, {30, 31}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(c->iconTweens[k]->mX, 82 + points[k][0]);
    EXPECT_EQ(c->iconTweens[k]->mY, 135 - c->iconLift + points[k][1]);
    // Half of the 20 pixel icon, so it turns and scales about its middle.
    EXPECT_EQ(c->iconTweens[k]->mPivotX, 10);
  }
  EXPECT_EQ(g.GetColor(), Plumo::Color(0, 0, 0, 255));
}

TEST_F(ClientDrawTest, TowelRequestShowsOnlyTheTowelOnTheSmallBubble) {
  // A negative type makes a closed item. One item stays open, so the one-point list and the 60
  // pixel background apply: 132 - 30 + 5 = 107 for the icon's x.
  c->order = clubtest::OrderOf({-1, -2, 22});
  c->DrawOrderBubble(g, c->order.get(), Rect(100, 200, 64, 112), 1.0f);
  const auto backgrounds = g.Only("Image");
  ASSERT_EQ(backgrounds.size(), 1u);
  EXPECT_EQ(backgrounds[0].image, c->orderBackground1.Get());
  // Drawn by the first animation, at the first point of the one-item list.
  EXPECT_EQ(TransformImages(), (std::vector<PlumoImage*>{c->orderIcons[22].Get()}));
  EXPECT_EQ(c->iconTweens[0]->mX, 132 - 30 + 5);

  // A shower icon sits three pixels lower.
  g.mCalls.clear();
  c->order = clubtest::OrderOf({11});
  c->DrawOrderBubble(g, c->order.get(), Rect(100, 200, 64, 112), 1.0f);
  // The background's top is 177 - 40 + 8 = 145; the point adds 6 and the shower 3 more.
  EXPECT_EQ(c->iconTweens[0]->mY, 177 - 40 + 8 - c->iconLift + 6 + 3);
}

TEST_F(ClientDrawTest, MoreOpenItemsThanAnimationsDrawNoIconPastThem) {
  // Five open items: no point list, the bubble alone; a closed item before a later open one
  // still reads its alpha from an animation that exists.
  c->order = clubtest::OrderOf({1, 2, 9, 11, 22});
  c->DrawOrderBubble(g, c->order.get(), Rect(100, 200, 64, 112), 1.0f);
  EXPECT_EQ(g.Only("Image").size(), 1u);
  EXPECT_TRUE(g.Only("Transform").empty());

  g.mCalls.clear();
  // With a list for four open items the icons come back. The last open item stands at index 4 of
  // the order, past the four animations, so animations have to be counted by open items, not by
  // place in the order.
  mParams.ordersNum[3] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
  c->order = clubtest::OrderOf({-1, 1, 2, 9, 22});
  c->DrawOrderBubble(g, c->order.get(), Rect(100, 200, 64, 112), 1.0f);
  EXPECT_EQ(g.Only("Transform").size(), 4u);
}

TEST_F(ClientDrawTest, NoBubbleWhenLeavingAngryOrWalkingThroughTheDoor) {
  c->order = clubtest::OrderOf({1});
  // An angry client loses its bubble although its state is still kInClub.
  const struct {
    int state;
    bool angry;
    bool bubble;
  } cases[] = {{Client::kInClub, false, true},
               {Client::kInClub, true, false},
               {Client::kWalkingOut, false, false},
               {Client::kWalkingIn, false, false}};
  for (const auto& k : cases) {
    g.mCalls.clear();
    c->state = k.state;
    c->leavingAngry = k.angry;
    c->Draw(g);
    bool drawn = false;
    // Looks for the bubble's own picture, as Draw may record other Image calls.
    for (const auto& call : g.Only("Image")) drawn |= call.image == c->orderBackground1.Get();
    EXPECT_EQ(drawn, k.bubble) << k.state << k.angry;
    EXPECT_FALSE(g.Only("Transform").empty());  // the client itself
  }
}

TEST_F(ClientDrawTest, ClientDrawsItsCelThenTheHighlightPass) {
  c->x = 300.0f;
  c->y = 300.0f;
  c->frame = 5;
  c->highlight = true;
  c->Draw(g);
  const auto draws = g.Only("Transform");
  // More Transform calls may follow, since a client standing in the club also draws its mood face;
  // the first two are the body and its highlight.
  ASSERT_GE(draws.size(), 2u);
  PlumoImage* stand = c->animImages[Client::kStandImage].Get();
  EXPECT_EQ(draws[0].image, stand);
  // Frame 5 is row 1, column 1 of the sheet, so the source corner is one cel in and one cel down.
  EXPECT_EQ(draws[0].args, (Ints{64, 112, 64, 112}));
  EXPECT_EQ(draws[0].mode, 0);
  EXPECT_EQ(draws[1].image, stand);
  EXPECT_EQ(draws[1].mode, 1);
  EXPECT_EQ(draws[1].color, Plumo::Color(255, 255, 255, 170));
  // The rectangle of "stand" scaled by the depth scale 1.0 at y 300.
  EXPECT_EQ(c->width, 64);
  EXPECT_EQ(c->height, 112);
  EXPECT_EQ(g.Names().front(), "Push");
  EXPECT_EQ(g.Names().back(), "Pop");
}

TEST_F(ClientDrawTest, GoneInvisibleOrPicturelessClientDrawsNothing) {
  c->state = Client::kGone;
  c->Draw(g);
  EXPECT_TRUE(g.mCalls.empty());
  c->state = Client::kInClub;
  c->visible = false;
  c->Draw(g);
  EXPECT_TRUE(g.mCalls.empty());
  c->visible = true;
  c->direction = 7;  // no animation
  c->Draw(g);
  // A missing picture is found only after the graphics state was pushed, so the Pop must still
  // come; the two earlier cases return before the Push.
  EXPECT_EQ(g.Names(), (std::vector<std::string>{"Push", "Pop"}));
}

}  // namespace
