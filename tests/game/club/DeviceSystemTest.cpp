/*
 * Pins down the registry's searches, staff queue, free places, drop target for a carried client
 * and sale prices. Tests fill the device list with Place and then query it, so the order of the
 * Place calls is part of the test wherever the first match or a tie matters. Clients are locals
 * that devices only point to, and those pointers are cleared again before a test ends. The
 * registry owns its devices and deletes them, as the last test shows.
 */
#include <gtest/gtest.h>

#include "game/club/DeviceSystem.h"
#include "tests/game/club/RegistryTestSupport.h"

using clubtest::Device;
using clubtest::RegistryTest;
using Plumo::DeviceSystem;
using Plumo::GameMode;
using Plumo::Point;
using Plumo::Rect;

namespace {

TEST_F(RegistryTest, LookupsTakeTheFirstMatchInListOrder) {
  Device* bike1 = Place(2);
  Place(2);
  Device* place = Place(DeviceSystem::kTypeStaffPlace);
  Device* busyShower = Place(11);
  Device* runningShower = Place(11);
  Device* shower = Place(11);
  Device* takenArticle = Place(0);
  Device* article = Place(0);
  Plumo::Client someone;
  // A shower counts as free only with no client and not working, so one shower fails each
  // condition and the third, last in the list, must be found.
  busyShower->client = &someone;
  runningShower->working = true;
  takenArticle->client = &someone;

  EXPECT_EQ(mRegistry.FindDeviceOfKind(2), bike1);
  EXPECT_EQ(mRegistry.FindDeviceOfKind(5), nullptr);
  EXPECT_EQ(mRegistry.FindStaffPlace(), place);
  EXPECT_EQ(mRegistry.FindFreeShower(), shower);
  EXPECT_EQ(mRegistry.FindFreeArticle(), article);
  busyShower->client = nullptr;
  takenArticle->client = nullptr;
}

TEST_F(RegistryTest, UsableMeansNotForSaleOrBought) {
  Device* d = Place(3);
  d->forSale = true;
  EXPECT_FALSE(mRegistry.HasUsableDeviceOfKind(3));
  d->bought = true;
  EXPECT_TRUE(mRegistry.HasUsableDeviceOfKind(3));
  EXPECT_FALSE(mRegistry.HasUsableDeviceOfKind(4));
}

TEST_F(RegistryTest, ExtremeArticleAndShowerKeepTheFirstOnTies) {
  // With no device of the kind the searches still return a point: (0, 0) for the rightmost, (9999,
  // 9999) for the leftmost.
  EXPECT_EQ(mRegistry.FindRightmostArticle(), Point(0, 0));
  EXPECT_EQ(mRegistry.FindLeftmostShower(), Point(9999, 9999));
  Place(0, 100.7f, 10.0f);
  Place(0, 300.9f, 20.0f);
  Place(0, 300.9f, 30.0f);
  Place(11, 500.0f, 40.0f);
  Place(11, 400.2f, 50.0f);
  Place(11, 400.2f, 60.0f);
  // Coordinates lose their fraction, 300.9 giving 300 and 400.2 giving 400. Of two at the same x
  // the earlier one wins, so y is 20 and not 30, 50 and not 60.
  EXPECT_EQ(mRegistry.FindRightmostArticle(), Point(300, 20));
  EXPECT_EQ(mRegistry.FindLeftmostShower(), Point(400, 50));
}

TEST_F(RegistryTest, FreePlacesAreTakenInOrderAndNeverTwice) {
  EXPECT_FALSE(mRegistry.HasFreePlace());
  // (0, 0) stands for no free place, so a caller needs HasFreePlace to tell it from a real place
  // at the origin.
  EXPECT_EQ(mRegistry.TakeFreePlace(), Point(0, 0));
  mRegistry.freePlaces = {{10, 20, false}, {30, 40, true}, {50, 60, false}};
  EXPECT_EQ(mRegistry.TakeFreePlace(), Point(10, 20));
  EXPECT_TRUE(mRegistry.HasFreePlace());
  EXPECT_EQ(mRegistry.TakeFreePlace(), Point(50, 60));
  EXPECT_FALSE(mRegistry.HasFreePlace());
  EXPECT_EQ(mRegistry.TakeFreePlace(), Point(0, 0));
  for (const DeviceSystem::FreePlace& p : mRegistry.freePlaces) EXPECT_TRUE(p.taken);
  EXPECT_EQ(mRegistry.freePlaces.size(), 3u);
}

TEST_F(RegistryTest, StaffQueueRefusesDuplicates) {
  Device* a = Place(2);
  Device* b = Place(3);
  mRegistry.AddToStaffQueue(a);
  mRegistry.AddToStaffQueue(b);
  mRegistry.AddToStaffQueue(a);
  EXPECT_EQ(mRegistry.staffQueue.size(), 2u);
  EXPECT_EQ(mRegistry.FindInStaffQueue(b), 1);
  mRegistry.RemoveFromStaffQueue(a);
  EXPECT_EQ(mRegistry.FindInStaffQueue(a), -1);
  // Removal closes the gap, so b moves from index 1 to 0. An index is good only until the queue
  // changes.
  EXPECT_EQ(mRegistry.FindInStaffQueue(b), 0);
  mRegistry.RemoveFromStaffQueue(a);  // absent: nothing
  EXPECT_EQ(mRegistry.staffQueue.size(), 1u);
}

TEST_F(RegistryTest, CollectUpdateFAndHighlights) {
  struct Counting : Device {
    void UpdateF(float dt) override { total += dt; }
    float total = 0.0f;
  };
  auto* a = new Counting();
  mRegistry.devices.push_back(a);
  Device* b = Place(2);
  a->dropHighlight = b->dropHighlight = true;
  mRegistry.UpdateF(0.5f);
  mRegistry.UpdateF(0.25f);
  EXPECT_FLOAT_EQ(a->total, 0.75f);
  mRegistry.ClearHighlights();
  EXPECT_FALSE(a->dropHighlight);
  EXPECT_FALSE(b->dropHighlight);
  // The leading null shows that CollectDevices appends and leaves what the vector already held.
  std::vector<Plumo::TDevice*> all{nullptr};
  mRegistry.CollectDevices(all);
  EXPECT_EQ(all, (std::vector<Plumo::TDevice*>{nullptr, a, b}));
}

TEST(RectsOverlapTest, EdgesThatOnlyTouchDoNotOverlap) {
  // The rectangle covers 0 up to but not including 10 on both axes. Rect(10, 0, 5, 5) begins where
  // it ends and misses it, while Rect(9, 9, 1, 1) shares its last pixel.
  const Rect a(0, 0, 10, 10);
  const struct {
    Rect b;
    bool overlap;
  } cases[] = {
      {Rect(5, 5, 10, 10), true},   {Rect(10, 0, 5, 5), false}, {Rect(-5, 0, 5, 5), false},
      {Rect(0, 10, 5, 5), false},   {Rect(0, -5, 5, 5), false}, {Rect(9, 9, 1, 1), true},
      {Rect(-5, -5, 30, 30), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Plumo::RectsOverlap(a, c.b), c.overlap) << c.b.x << "," << c.b.y;
}

// A client whose picture rectangle is 100 x 100 at (ox, oy), wanting the given types.
struct CarriedClient : Plumo::Client {
  explicit CarriedClient(const std::vector<std::int32_t>& wants) {
    width = 100;
    height = 100;
    clubtest::GiveOrder(*this, wants);
  }
};

TEST_F(RegistryTest, DropTargetSkipsWhatCannotTakeTheClient) {
  // Type 22 is in the order so that the towel case fails for its kind and not for a missing wish.
  // Type 3 is not ordered and is refused, yet type 7 is accepted without being ordered.
  CarriedClient client({2, 22});
  Plumo::Client other;
  const struct {
    const char* name;
    int type;
    void (*prepare)(Plumo::TDevice&, Plumo::Client*);
    bool found;
  } cases[] = {
      {"free bike", 2, [](Plumo::TDevice&, Plumo::Client*) {}, true},
      {"towel", 22, [](Plumo::TDevice&, Plumo::Client*) {}, false},
      {"occupied", 2, [](Plumo::TDevice& d, Plumo::Client* o) { d.client = o; }, false},
      {"for sale", 2, [](Plumo::TDevice& d, Plumo::Client*) { d.forSale = true; }, false},
      {"bought", 2,
       [](Plumo::TDevice& d, Plumo::Client*) {
         d.forSale = true;
         d.bought = true;
       },
       true},
      {"takes no client", 2, [](Plumo::TDevice& d, Plumo::Client*) { d.takesClients = false; },
       false},
      {"broken", 2, [](Plumo::TDevice& d, Plumo::Client*) { RegistryTest::Break(d); }, false},
      {"not ordered", 3, [](Plumo::TDevice&, Plumo::Client*) {}, false},
      {"relax chair", 7, [](Plumo::TDevice&, Plumo::Client*) {}, true},
  };
  for (const auto& c : cases) {
    Play(GameMode::Classic, 1);
    Device* d = Place(c.type, 100.0f, 100.0f);
    c.prepare(*d, &other);
    EXPECT_EQ(mRegistry.FindDropTarget(&client, 100, 100) == d, c.found) << c.name;
    d->client = nullptr;
    // The list is emptied before the delete, or the registry would later delete the device a
    // second time. The next case then starts with an empty list.
    mRegistry.devices.clear();
    delete d;
  }
}

TEST_F(RegistryTest, DropTargetStoresTheBoxAndTakesTheNearestCentre) {
  CarriedClient client({2});
  client.offsetX = -50;
  client.offsetY = -100;
  EXPECT_EQ(mRegistry.FindDropTarget(&client, 5, 6), nullptr);  // no devices
  EXPECT_EQ(mRegistry.FindDropTarget(nullptr, 5, 6), nullptr);
  Place(2, 0.0f, 0.0f);
  Device* near = Place(2, 50.0f, 50.0f);
  Place(2, 51.0f, 51.0f);  // one pixel farther
  // Where the client stood counts for nothing (the box is its picture rectangle at the pointer):
  // a device under the box moved by its place as well is not taken.
  Place(2, 250.0f, 420.0f);
  for (const float at : {0.0f, 200.0f}) {
    SCOPED_TRACE(at);
    client.x = at;
    client.y = at * 1.5f;
    // Box (-50 + 100, -100 + 150, 100, 100) shrunk by 30 and 40: (65, 70, 70, 60), centre
    // (100, 100).
    EXPECT_EQ(mRegistry.FindDropTarget(&client, 100, 150), near);
    EXPECT_EQ(client.dropBox, Rect(50, 50, 100, 100));
  }
  // A fixed box is used as stored, whatever the offset.
  client.dropBoxFixed = true;
  client.dropBox = Rect(2000, 2000, 100, 100);
  // The stored box lies far from the devices, so finding nothing shows that the pointer was not
  // used: (100, 150) gave a hit above.
  EXPECT_EQ(mRegistry.FindDropTarget(&client, 100, 150), nullptr);
  EXPECT_EQ(client.dropBox, Rect(2000, 2000, 100, 100));
}

TEST_F(RegistryTest, RandomExerciseTypeSkipsServicesAndUnboughtDevices) {
  for (int type : {0, 7, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27}) Place(type);
  Device* forSale = Place(4);
  forSale->forSale = true;
  // The placed kinds are all excluded and the one exercise device is unbought, so no type is left
  // to draw and 28 comes back, though no device of type 28 was placed.
  EXPECT_EQ(mRegistry.PickRandomExerciseType(), 28);
  EXPECT_EQ(mRegistry.PickRandomExerciseTypeExcept(4), 28);
  Place(9);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(mRegistry.PickRandomExerciseType(), 9);
    EXPECT_EQ(mRegistry.PickRandomExerciseTypeExcept(9), 9);  // only 9 left: 9 after all
  }
  Place(1);
  Place(20);
  // The draws are random, so repeated ones check that each result stays within the allowed set;
  // they do not demand that each type turns up.
  for (int i = 0; i < 50; ++i) {
    const int t = mRegistry.PickRandomExerciseTypeExcept(9);
    EXPECT_TRUE(t == 1 || t == 20) << t;
    const int any = mRegistry.PickRandomExerciseType();
    EXPECT_TRUE(any == 1 || any == 9 || any == 20) << any;
  }
}

TEST_F(RegistryTest, SalePricesClimbTheLadderOutsideClassic) {
  Play(GameMode::Relax);
  Level().devicePriceLadder = {150, 200, 250, 300, 350, 400, 450, 500};
  Device* sale = Place(2);
  sale->forSale = true;
  Device* bought = Place(3);
  bought->forSale = true;
  bought->bought = true;
  bought->price = 77;
  Device* plain = Place(4);
  plain->price = 88;
  // Each call moves the step up by one and the price is read at the new step: after three calls,
  // ladder entry 3, counted from 0, is 300. Only the device that is for sale and not yet bought
  // follows.
  for (int i = 0; i < 3; ++i) mRegistry.RaiseSalePrices();
  EXPECT_EQ(mGame->devicePriceStep, 3);
  EXPECT_EQ(sale->price, 300);
  EXPECT_EQ(bought->price, 77);
  EXPECT_EQ(plain->price, 88);
  for (int i = 0; i < 10; ++i) mRegistry.RaiseSalePrices();
  // Step 13 is past the eight entries, so the price stays at the last one, 500, while the step
  // goes on counting.
  EXPECT_EQ(sale->price, 500);
  // An empty ladder counts the purchase and prices nothing.
  mGame->devicePriceLadder.clear();
  sale->price = 1;
  mRegistry.RaiseSalePrices();
  EXPECT_EQ(mGame->devicePriceStep, 14);
  EXPECT_EQ(sale->price, 1);
  // Classic: nothing at all.
  Play(GameMode::Classic, 5);
  mRegistry.RaiseSalePrices();
  EXPECT_EQ(mGame->devicePriceStep, 14);
}

TEST(DeviceSystemLife, DeletesEveryDeviceInListOrder) {
  // The devices write here from their destructors, so the vector must outlive the registry. The
  // inner block ends the registry before the check.
  std::vector<int> order;
  struct Logged : clubtest::Device {
    Logged(std::vector<int>& log, int n) : log(log), n(n) {}
    ~Logged() override { log.push_back(n); }
    std::vector<int>& log;
    int n;
  };
  {
    DeviceSystem registry;
    EXPECT_TRUE(registry.devices.empty());
    EXPECT_FALSE(registry.workSpeedBonusOn);
    EXPECT_EQ(registry.workSpeedBonus, 0);
    for (int i = 0; i < 3; ++i) registry.devices.push_back(new Logged(order, i));
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

}  // namespace
