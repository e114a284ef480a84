/*
 * Checks three devices that serve as places rather than machines: a client seat, an exit point and
 * the staff's waiting place. Each is placed at a known corner, and its spots, walk point and
 * offsets are compared with numbers that follow from that corner and the device's size. The seat
 * is also followed through being taken and freed. The staff place is checked for the order of its
 * spots and for the staff it hires while being placed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/images/PlumoImage.h"
#include "game/devices/kinds/deviceClientArticle.h"
#include "game/devices/kinds/devicePseudoExit.h"
#include "game/devices/kinds/deviceStaffPlace.h"
#include "tests/game/devices/DeviceBench.h"
#include "tests/support/RecordingPlumoGraphics.h"

using devicetest::DeviceBench;
using testsupport::PointAt;

namespace {

class ServicePointsTest : public DeviceBench {
 protected:
  // GoogleTest builds a new fixture for each test, so the recording starts out empty.
  testsupport::RecordingPlumoGraphics g;
};

TEST_F(ServicePointsTest, TheArticlesPictureLaysItOut) {
  Plumo::PlumoImage seat;
  seat.Create(100, 80);
  auto* article = Place<gameSystem::deviceClientArticle>("DEVICE_CLIENT_ARTICLE", 300, 40);
  ASSERT_NE(article, nullptr);
  // Without its file the seat is 0 x 0 and draws nothing.
  EXPECT_EQ(article->width, 0);
  // With a width of 0, the middle of the seat falls on its left edge.
  EXPECT_EQ(article->spot1X, 300.0f);
  PointAt(article->articleImage, &seat);
  // Sizes are read from the picture during layout, so a new picture counts only after another
  // LayOut. The middle is then 300 + 100 / 2 = 350 and the walk point the far corner, (400, 120).
  article->LayOut(300, 40, 6);
  EXPECT_EQ(article->width, 100);
  EXPECT_EQ(article->height, 80);
  EXPECT_EQ(article->spot1X, 350.0f);
  EXPECT_EQ(article->spot1Y, 86.0f);
  EXPECT_EQ(article->spot2X, 350.0f);
  EXPECT_EQ(article->spot2Y, 86.0f);
  EXPECT_EQ(article->plateOffsetX, 50);
  EXPECT_EQ(article->plateOffsetY, 6);
  EXPECT_EQ(article->depthBias, -50);
  EXPECT_EQ(article->walkPointX, 400.0f);
  EXPECT_EQ(article->walkPointY, 120.0f);
  EXPECT_FALSE(article->notSeat);
  EXPECT_TRUE(article->takesClients);
  // Laying out a second time must not list the picture twice.
  EXPECT_EQ(article->images.size(), 1u);
  article->Draw(g);
  ASSERT_EQ(g.Only("Image").size(), 1u);
  EXPECT_EQ(g.Only("Image")[0].args, (std::vector<int>{300, 40}));
}

TEST_F(ServicePointsTest, TheArticleIsFreeOnceItsClientIsPickedUp) {
  auto* article = Place<gameSystem::deviceClientArticle>("DEVICE_CLIENT_ARTICLE", 300, 40);
  Plumo::Client& client = NewClient({2});
  article->client = &client;
  article->StartUse();
  article->Update();
  EXPECT_TRUE(article->clientWorking);
  // Picking the client up does not free the seat by itself; the next Update sees the client in the
  // hand and does.
  Carry(Plumo::HAND_CLIENT, &client);
  article->Update();
  EXPECT_FALSE(article->clientWorking);
  article->StartUse();
  // The hand is emptied as well, so this time only the missing client can free the seat.
  Clients().heldClient = nullptr;
  article->client = nullptr;
  article->Update();
  EXPECT_FALSE(article->clientWorking);
}

TEST_F(ServicePointsTest, TheExitPointOnlyOffersItsSpot) {
  auto* exit = Place<gameSystem::devicePseudoExit>("PSEUDO_EXIT_DEVICE", 605, 173);
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->spot1X, 605.0f);
  // The spot lies 90 below the corner, 173 + 90 = 263, while the walk point stays on the corner
  // itself.
  EXPECT_EQ(exit->spot1Y, 263.0f);
  EXPECT_EQ(exit->plateOffsetX, 0);
  EXPECT_EQ(exit->plateOffsetY, 90);
  EXPECT_EQ(exit->walkPointX, 605.0f);
  EXPECT_EQ(exit->walkPointY, 173.0f);
  EXPECT_FALSE(exit->takesClients);
  EXPECT_FALSE(exit->wears);
  EXPECT_EQ(exit->width, 0);
  EXPECT_EQ(exit->workLength, 1000);
  Plumo::Client& client = NewClient({2});
  // Since the exit takes no clients, a carried client finds no device to be dropped on.
  EXPECT_EQ(Registry().FindDropTarget(&client, 0, 0), nullptr);
  exit->Draw(g);
  exit->Update();
  EXPECT_TRUE(g.mCalls.empty());
}

TEST_F(ServicePointsTest, TheStaffPlaceHandsOutItsNineSpotsThenStartsOver) {
  auto* place = Place<gameSystem::deviceStaffPlace>("STAFF_PLACE", 100, 200);
  ASSERT_NE(place, nullptr);
  EXPECT_FALSE(place->takesClients);
  EXPECT_EQ(place->width, 128);
  EXPECT_EQ(place->spot1X, 164.0f);
  EXPECT_EQ(place->spot1Y, 264.0f);
  EXPECT_EQ(place->plateOffsetX, 64);
  EXPECT_EQ(place->plateOffsetY, 0);
  // The spots form a 3 x 3 grid at offsets 21, 63 and 105 from the corner, handed out in a fixed
  // mixed order. The tenth request gets the first spot again.
  const int expected[][2] = {{121, 221}, {163, 263}, {205, 305}, {121, 305}, {205, 221},
                             {121, 263}, {163, 221}, {205, 263}, {163, 305}, {121, 221}};
  for (const auto& spot : expected) {
    int sx = 0, sy = 0;
    place->NextFreeSpot(sx, sy);
    EXPECT_EQ(sx, spot[0]);
    EXPECT_EQ(sy, spot[1]);
  }
}

TEST_F(ServicePointsTest, TheStaffPlaceHiresTheLevelsStartingStaff) {
  const struct {
    int atStart;
    std::size_t hired;
  } cases[] = {{2, 2}, {0, 0}, {-1, 0}};
  for (const auto& c : cases) {
    // The record has to be set before the place is created, because hiring happens during
    // placement. A negative count hires nobody.
    Record(R"("staffAtStart": )" + std::to_string(c.atStart) + R"(, "staffMax": 4)");
    Plumo::Staff_manager& staff = *Level().staffManager;
    // Staff from the previous case are deleted and the count reset, so the checks see only this
    // case's hires.
    for (Plumo::Staff* member : staff.staff) delete member;
    staff.staff.clear();
    Level().staffCount = 0;
    auto* place = Place<gameSystem::deviceStaffPlace>("STAFF_PLACE", 100, 200);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(Level().staffMax, 4);
    EXPECT_EQ(Level().staffCount, static_cast<int>(c.hired));
    ASSERT_EQ(staff.staff.size(), c.hired);
    EXPECT_EQ(place->freeSpots.size(), 9u - c.hired);
    if (c.hired == 2) {
      // New staff take the first spots of the hand-out order as their homes.
      EXPECT_EQ(staff.staff[0]->homeX, 121.0f);
      EXPECT_EQ(staff.staff[0]->homeY, 221.0f);
      EXPECT_EQ(staff.staff[1]->homeX, 163.0f);
      EXPECT_EQ(staff.staff[1]->homeY, 263.0f);
    }
  }
}

}  // namespace
