/*
 * Sends mouse events to the bike and checks what a click, hover or cancel does for each object on
 * the cursor and each state of the bike. The results show in the bike's flags, the level's money
 * and held object, the staff queue and the clickConsumed mark. Refusals and purchases are also
 * checked by sound: the fixture gives the level a real TAudio and counts the recorded sample
 * calls. Counts are compared with the value just before a click, because they add up over a whole
 * test.
 */
#include <gtest/gtest.h>

#include "game/shell/TAudio.h"
#include "tests/game/devices/BikeSupport.h"
#include "tests/support/game/TaskTestSupport.h"

using devicetest::BikeBench;

namespace {

class BikeInputTest : public BikeBench {
 protected:
  void SetUp() override {
    BikeBench::SetUp();
    mAudio = std::make_unique<TAudio>(mApp.get());
    Level().audio = mAudio.get();
  }
  // The level's pointer is cleared before the audio object goes, and both before the base fixture
  // is taken down, because the audio was built on its application.
  void TearDown() override {
    Level().audio = nullptr;
    mAudio.reset();
    BikeBench::TearDown();
  }
  // Table sounds played so far (the refusal, the purchase).
  std::size_t Sounds() const { return mCalls.named("PlaySampleGap").size(); }

  std::unique_ptr<TAudio> mAudio;
};

// Only the first case has nothing against it; each of the others changes one condition and must
// end in one refusal sound, with the client not sent.
TEST_F(BikeInputTest, ACarriedClientIsSentOnlyWhereItCanTrain) {
  const struct {
    const char* what;
    std::vector<std::int32_t> order;
    bool broken, forSale;
    bool sent;
  } cases[] = {
      {"wants the bike", {2}, false, false, true},
      {"wants another kind", {9}, false, false, false},
      {"bike broken", {2}, true, false, false},
      {"bike for sale", {2}, false, true, false},
  };
  for (const auto& c : cases) {
    Play(Plumo::GameMode::Classic, c.broken ? 5 : 1);
    // Uses equal to the wear limit make the bike broken, but only at a level where wear counts,
    // hence level 5 for that case.
    bike->useCount = c.broken ? bike->wearLimit : 0;
    bike->forSale = c.forSale;
    bike->client = nullptr;
    Plumo::Client& carried = NewClient(c.order);
    Carry(Plumo::HAND_CLIENT, &carried);
    const std::size_t before = Sounds();
    bike->MouseDown();
    EXPECT_EQ(carried.device == bike, c.sent) << c.what;
    EXPECT_EQ(Level().IsClientInTransit(&carried), c.sent) << c.what;
    EXPECT_EQ(Sounds(), before + (c.sent ? 0u : 1u)) << c.what;
    if (c.sent) {
      // The client is put at the bike's second spot at once, and the cursor is empty again, shown
      // by -1.
      EXPECT_EQ(carried.x, 24.0f + bike->spot2X);
      EXPECT_EQ(Level().heldObjectId, -1);
    }
  }
}

TEST_F(BikeInputTest, BuyingNeedsTheWholePrice) {
  bike->forSale = true;
  bike->MouseEnter();
  ASSERT_TRUE(bike->hovered);
  // One short of the price is the closest refusal: the money is untouched and the bike stays for
  // sale. The exact price is enough and leaves 0.
  Level().money = bike->price - 1;
  std::size_t before = Sounds();
  bike->MouseDown();
  EXPECT_TRUE(bike->forSale);
  EXPECT_FALSE(bike->bought);
  EXPECT_EQ(Level().money, bike->price - 1);
  EXPECT_EQ(Sounds(), before + 1);  // refused
  Level().money = bike->price;
  before = Sounds();
  bike->MouseDown();
  EXPECT_FALSE(bike->forSale);
  EXPECT_TRUE(bike->bought);
  EXPECT_EQ(Level().money, 0);
  // A refusal and a purchase each play one sound, so the count alone cannot tell them apart; the
  // flags and the money do.
  EXPECT_EQ(Sounds(), before + 1);  // "Money_fly"
}

TEST_F(BikeInputTest, AJuiceTheSeatedClientWantsIsHandedOver) {
  Plumo::TaskRecord& juices = tasktest::AddTask(Tasks(), Plumo::TASK_SELL, 5, 0);
  Plumo::Client& client = Seat({2, 21});
  // With patience to spare: one in its last points takes nothing.
  client.wait = 0;
  client.patienceLimit = 3000;
  Plumo::HandObject* juice = Carry(Plumo::HAND_JUICE);
  bike->MouseDown();
  // The juice answers item 21 and only that one; the bike's own item 2 stays open for training.
  EXPECT_EQ(OpenItems(client), std::vector<std::int32_t>{2});
  EXPECT_EQ(juices.counter, 1);  // one juice sold
  EXPECT_EQ(juice->x, -100.0f);
  EXPECT_EQ(juice->y, -100.0f);
  EXPECT_TRUE(juice->IsTaken());
  EXPECT_TRUE(juice->IsDelivered());
  EXPECT_EQ(Level().heldObjectId, -1);
  EXPECT_TRUE(Level().clickConsumed);
  // A towel nobody wants stays on the cursor.
  Plumo::HandObject* towel = Carry(Plumo::HAND_TOWEL);
  // The juice click set this mark, so it is cleared to show that the towel click leaves it alone.
  Level().clickConsumed = 0;
  bike->MouseDown();
  EXPECT_FALSE(towel->IsTaken());
  EXPECT_EQ(Level().heldObjectId, towel->instanceId);
  EXPECT_FALSE(Level().clickConsumed);
}

// With staff already coming the click is ignored and not consumed; once nobody is on the way, the
// same click marks the bike as the target.
TEST_F(BikeInputTest, ACarriedStaffMemberGoesWhereNobodyIsComing) {
  Carry(Plumo::HAND_STAFF);
  bike->staffComing = true;
  bike->MouseDown();
  EXPECT_FALSE(Level().clickConsumed);
  bike->staffComing = false;
  bike->MouseDown();
  EXPECT_TRUE(Level().clickConsumed);
  EXPECT_TRUE(bike->targeted);
}

// A bike in order with no client offers nothing to click, so it does not take the hover. A broken
// one does, unless staff are already coming.
TEST_F(BikeInputTest, HoverAndCancelFollowTheBikesState) {
  bike->MouseEnter();
  EXPECT_FALSE(bike->hovered);  // nothing to do here
  Break();
  bike->staffComing = true;
  bike->MouseEnter();
  EXPECT_FALSE(bike->hovered);
  bike->staffComing = false;
  bike->MouseEnter();
  EXPECT_TRUE(bike->hovered);
  bike->MouseDown();
  ASSERT_EQ(Registry().FindInStaffQueue(bike), 0);
  // Leaving ends the hover, so the first cancel changes nothing. The bike can be hovered again
  // while its call is waiting, and then the cancel clears the call and its queue entry.
  bike->MouseLeave();
  bike->CancelStaffCall();  // only while hovered
  EXPECT_TRUE(bike->repairCalled);
  bike->MouseEnter();
  bike->CancelStaffCall();
  EXPECT_FALSE(bike->repairCalled);
  EXPECT_EQ(Registry().FindInStaffQueue(bike), -1);
}

}  // namespace
