// The player's hand on clients: picking up and swapping at a wanted device or on relax chairs,
// the towel or juice hand-over and its highlight, and what a finished device or item does to
// the order, the pay, the coins and the served count.
#include <gtest/gtest.h>

#include <vector>

#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/HandObject.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/menus/interior/interierManager.h"
#include "tests/game/club/InputTestSupport.h"
#include "tests/support/game/TaskTestSupport.h"

namespace {

using inputtest::Spot;

// The same numbers serve as a device's typeId and as an item of a client's order, which is how a
// test says whether a client stands at a device it wants.
constexpr std::int32_t kTrack = 1;
constexpr std::int32_t kBike = 2;

// Adds devices and a look-up of flights to the input bench. The tests wire client and device by
// hand, in both directions where the code under test reads both: client.device and device->client.
class ClientInteractionTest : public inputtest::InputBench {
 protected:
  Spot* Device(std::int32_t type) {
    Spot* device = Own<Spot>(0.0f, 0.0f, 10, 10);
    device->typeId = type;
    return device;
  }
  // The client a flight carries to the device, or none.
  Plumo::Client* FlyingTo(const Plumo::TDevice* device) {
    // The first match wins, so an old flight to the same device would hide a newer one. Tests that
    // loop therefore drop the flights or make new devices for each case.
    for (const TGame::FlyingTransfer* t : Level().transfers)
      if (t->device == device) return t->client;
    return nullptr;
  }
};

TEST_F(ClientInteractionTest, AClickWithAnEmptyCursorPicksTheClientUp) {
  Spot* track = Device(kTrack);
  const struct {
    // A client already at the device its order wants is sent on to the device's second spot by a
    // flight, and the cursor stays empty. One that wants something else goes into the hand
    // instead.
    std::vector<std::int32_t> order;
    bool sentToSecondSpot;
  } cases[] = {{{kTrack}, true}, {{kBike}, false}};
  for (const auto& c : cases) {
    // -1 means an empty hand; the second case leaves a carrier in it.
    Level().heldObjectId = -1;
    DropFlights();
    Plumo::Client& client = Standing(c.order, 0.0f, 0.0f);
    client.device = track;
    client.HandleClick();
    EXPECT_FALSE(client.visible);
    EXPECT_EQ(Level().pickedUpThisClick, 1);
    if (c.sentToSecondSpot) {
      EXPECT_EQ(FlyingTo(track), &client);
      EXPECT_EQ(Level().heldObjectId, -1);
    } else {
      EXPECT_EQ(Clients().heldClient, &client);
      // The hand holds an object of its own that points at the client, so heldClient and the
      // carrier's carriedClient must name the same one.
      Plumo::HandObject* carrier = Level().FindHandObjectById(Level().heldObjectId);
      ASSERT_NE(carrier, nullptr);
      EXPECT_EQ(carrier->handKind, Plumo::HAND_CLIENT);
      EXPECT_EQ(carrier->carriedClient, &client);
    }
  }
  // Same wish as the second case above, but a locked client ignores the click: it stays visible
  // and nothing enters the hand.
  Plumo::Client& locked = Standing({kBike}, 0.0f, 0.0f);
  locked.locked = true;
  Level().heldObjectId = -1;
  locked.HandleClick();
  EXPECT_TRUE(locked.visible);
  EXPECT_EQ(Level().heldObjectId, -1);
}

TEST_F(ClientInteractionTest, DroppingAClientOnOneWaitingAtItsDeviceTradesPlaces) {
  const struct {
    const char* what;
    std::int32_t formerType;
    bool keepsFormer;
  } cases[] = {{"from a bike", kBike, true}, {"from a reception seat", 0, false}};
  // Client a is carried from its former device and dropped on b, which waits at the track both of
  // them want. Then a flies to the track and b takes its place in the hand.
  for (const auto& c : cases) {
    Spot* track = Device(kTrack);
    Spot* former = Device(c.formerType);
    Plumo::Client& a = Standing({kTrack}, 0.0f, 0.0f);
    a.device = former;
    former->client = &a;
    Plumo::Client& b = Standing({kTrack}, 0.0f, 0.0f);
    b.device = track;
    track->client = &b;
    Carry(Plumo::HAND_CLIENT, &a);
    b.HandleClick();
    EXPECT_EQ(FlyingTo(track), &a) << c.what;
    EXPECT_EQ(a.device, track) << c.what;
    // The former device is free even when b now names it as its own: b is still in the hand, and
    // no link back is made here, unlike in the relax chair swap.
    EXPECT_EQ(former->client, nullptr) << c.what;
    // A bike becomes the place b belongs to, while a reception seat, type 0, is not passed on and
    // leaves b without a device.
    EXPECT_EQ(b.device, c.keepsFormer ? former : nullptr) << c.what;
    EXPECT_EQ(Clients().heldClient, &b) << c.what;
    EXPECT_FALSE(b.visible) << c.what;
    EXPECT_EQ(Level().GetHandObjectKindById(Level().heldObjectId), Plumo::HAND_CLIENT) << c.what;
  }
}

TEST_F(ClientInteractionTest, RelaxChairSwaps) {
  enum From { kSameChair, kSeat, kOther };
  for (From from : {kSameChair, kSeat, kOther}) {
    DropFlights();
    // Cleared so that the 1 expected below comes from this pass.
    Level().clickConsumed = 0;
    Spot* chair = Device(Plumo::Client::kRelaxChair);
    Spot* seat = Device(0);
    Spot* bike = Device(kBike);
    // Decides the outcome. If a came from this very chair or from a reception seat, it flies back
    // there and b stays seated; if it came from a bike, the two change places.
    Plumo::TDevice* origin = from == kSameChair ? chair : (from == kSeat ? seat : bike);
    Plumo::Client& a = Standing({kTrack}, 0.0f, 0.0f);
    a.device = origin;
    Plumo::Client& b = Standing({kTrack}, 0.0f, 0.0f);
    b.device = chair;
    chair->client = &b;
    Carry(Plumo::HAND_CLIENT, &a);
    b.HandleClick();
    if (from != kOther) {
      EXPECT_EQ(Level().clickConsumed, 1) << from;
      EXPECT_EQ(FlyingTo(origin), &a) << from;
      EXPECT_EQ(b.device, chair) << from;
      EXPECT_TRUE(b.visible) << from;
      continue;
    }
    EXPECT_EQ(FlyingTo(chair), &a);
    EXPECT_EQ(a.device, chair);
    // Both links are changed at once in this swap, on the chair and on the bike, although b is
    // still in the hand.
    EXPECT_EQ(chair->client, &a);
    EXPECT_EQ(b.device, bike);
    EXPECT_EQ(bike->client, &b);
    EXPECT_EQ(Clients().heldClient, &b);
    EXPECT_FALSE(b.visible);
  }
}

TEST_F(ClientInteractionTest, AJuiceLightsOnlyJuiceClientsYetGoesToATowelClientClicked) {
  Spot* left = Device(kBike);
  Spot* right = Device(kBike);
  Plumo::Client& thirsty = Standing({Plumo::Client::kJuice}, 100.0f, 200.0f);
  thirsty.device = left;
  left->client = &thirsty;
  Plumo::Client& sweaty = Standing({Plumo::Client::kTowel}, 300.0f, 200.0f);
  sweaty.device = right;
  right->client = &sweaty;
  Plumo::HandObject* juice = Carry(Plumo::HAND_JUICE);
  // The held juice gets a size of its own because it has no picture here to take one from.
  juice->width = juice->height = 40;

  EXPECT_TRUE(thirsty.MouseOver(100, 150));
  EXPECT_TRUE(thirsty.highlight);
  // Being under the cursor is not enough: the client is lit only if its open item fits what the
  // hand holds.
  EXPECT_FALSE(sweaty.MouseOver(300, 150));
  EXPECT_FALSE(sweaty.highlight);
  EXPECT_FALSE(thirsty.MouseOver(100, 200)) << "the foot row is outside";

  // MouseOver refused this client, so the hover is set by hand. It shows that the click does not
  // ask for a matching item and that the hand-over clears the hover and the highlight.
  Clients().hoveredClient = &sweaty;
  sweaty.highlight = true;
  sweaty.HandleClick();
  ASSERT_EQ(Level().transfers.size(), 1u);
  EXPECT_EQ(Level().transfers.front()->kind, Plumo::Object::kKindItem);
  EXPECT_EQ(Level().transfers.front()->device, right);
  EXPECT_EQ(Level().heldObjectId, -1);
  EXPECT_EQ(Clients().hoveredClient, nullptr);
  EXPECT_FALSE(sweaty.highlight);
}

TEST_F(ClientInteractionTest, FinishedExercisesPayThenTheShowerSendsTheClientOff) {
  ASSERT_NE(Level().interiorManager, nullptr);
  // The list holds plain pointers, and the upgrades put into it below die at the end of each pass,
  // so the original list has to go back before that.
  const auto original = Level().interiorManager->upgrades;
  Plumo::TaskRecord& served = tasktest::AddTask(Tasks(), Plumo::TASK_SERVE, 5);
  for (bool upgraded : {false, true}) {
    DropFlights();
    auto walls = std::make_unique<Plumo::interierManager::sUpgrade>(Level().interiorManager);
    auto floor = std::make_unique<Plumo::interierManager::sUpgrade>(Level().interiorManager);
    walls->isOn = upgraded;
    // The second place in the list is the one that raises the pay; the first stays off in both
    // passes.
    Level().interiorManager->upgrades = {floor.get(), walls.get()};
    Spot* track = Device(kTrack);
    Plumo::Client& client = Standing({kTrack, kBike}, 0.0f, 0.0f);
    client.device = track;
    track->client = &client;
    // The item to close is named by the argument, not by the client's device, so the bike can be
    // finished while the client is still at the track.
    client.FinishDeviceUse(kTrack);
    client.FinishDeviceUse(kBike);
    // Two exercises at 15 each make 30, or 40 at 20 each with the upgrade. The sum waits on the
    // client until the shower is done.
    EXPECT_EQ(client.payment, upgraded ? 40 : 30);
    EXPECT_EQ(OpenItems(client), std::vector<std::int32_t>{Plumo::Client::kShower});
    EXPECT_TRUE(Level().moneyFlyers.empty());
    client.FinishDeviceUse(Plumo::Client::kShower);
    ASSERT_EQ(Level().moneyFlyers.size(), 1u);
    EXPECT_EQ(Level().moneyFlyers.front().amount, upgraded ? 40 : 30);
    // The task lives across both passes, so its counter goes on from 1 to 2.
    EXPECT_EQ(served.counter, upgraded ? 2 : 1);
    EXPECT_EQ(track->client, nullptr);
    EXPECT_EQ(client.state, Plumo::Client::kLeavingClub);
    Level().interiorManager->upgrades = original;
  }
}

TEST_F(ClientInteractionTest, AShowerThatEmptiedTheOrderPaysNothing) {
  Plumo::TaskRecord& served = tasktest::AddTask(Tasks(), Plumo::TASK_SERVE, 5);
  Plumo::Client& client = Standing({Plumo::Client::kShower}, 0.0f, 0.0f);
  // Marks the shower in the order as the closing one, so finishing it ends the visit. With
  // leavesWithoutPay set, the 15 already on the client are not paid out and the visit does not
  // count as served.
  client.showerAdded = true;
  client.leavesWithoutPay = true;
  client.payment = 15;
  client.FinishDeviceUse(Plumo::Client::kShower);
  EXPECT_TRUE(Level().moneyFlyers.empty());
  EXPECT_EQ(served.counter, 0);
  EXPECT_EQ(client.state, Plumo::Client::kLeavingClub);
}

TEST_F(ClientInteractionTest, AServedTowelOpensEveryItemAgain) {
  Plumo::Client& client = Standing({kTrack, kBike, Plumo::Client::kTowel}, 0.0f, 0.0f);
  (*client.order)[0].open = false;
  (*client.order)[1].open = false;
  Clients().hoveredClient = &client;
  // Both closed exercises open again and the towel item is done, so the client trains once more.
  // The towel itself adds nothing to the payment.
  client.ServeHandObject(Plumo::HAND_TOWEL);
  EXPECT_EQ(OpenItems(client), (std::vector<std::int32_t>{kTrack, kBike}));
  EXPECT_EQ(client.payment, 0);
  EXPECT_EQ(Clients().hoveredClient, nullptr);
  // A kind of 0 serves nothing and leaves the order as it was.
  client.ServeHandObject(0);
  EXPECT_EQ(OpenItems(client), (std::vector<std::int32_t>{kTrack, kBike}));
}

TEST_F(ClientInteractionTest, AWishIsAskedAfterTheLastDeviceTooAndTheShowerFollowsIt) {
  // A wish is put in as an open item once the last device is finished, ahead of the shower. The
  // shower is added after the hand-over, so the client must not leave at either step.
  const struct {
    bool towel;
    std::int32_t item;
    std::int32_t handKind;
  } cases[] = {{false, Plumo::Client::kJuice, Plumo::HAND_JUICE},
               {true, Plumo::Client::kTowel, Plumo::HAND_TOWEL}};
  for (const auto& c : cases) {
    Plumo::Client& client = Standing({kTrack}, 0.0f, 0.0f);
    (c.towel ? client.wantsTowel : client.wantsJuice) = true;
    client.FinishDeviceUse(kTrack);
    EXPECT_EQ(OpenItems(client), std::vector<std::int32_t>{c.item});
    EXPECT_FALSE(client.showerAdded);
    client.ServeHandObject(c.handKind);
    EXPECT_EQ(OpenItems(client), std::vector<std::int32_t>{Plumo::Client::kShower});
    EXPECT_NE(client.state, Plumo::Client::kLeavingClub);
  }
}

}  // namespace
