#include <gtest/gtest.h>

#include "game/club/DeviceSystem.h"
#include "game/data/levelsSystem.h"
#include "game/devices/catalogue/StandInDevice.h"
#include "tests/game/club/RegistryTestSupport.h"
#include "tests/support/game/TaskTestSupport.h"

using clubtest::RegistryTest;
using Plumo::TDevice;

namespace {

class FactoryTest : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    gameSystem::levelsSystem::ResetForTests();
    // The staff place test depends on these two numbers: 2 members hired at once, 4 at most. They
    // have to be loaded before the place is built, as the hiring happens during CreateDevice.
    gameSystem::levelsSystem::Instance().LoadFromText(
        0, R"({"Levels": {"0": {"properties": {"staffAtStart": 2, "staffMax": 4}}}})", "t.json");
  }
  void TearDown() override {
    gameSystem::levelsSystem::ResetForTests();
    RegistryTest::TearDown();
  }
  // The stand-in kind of that type at (0, 0), in the registry (the kinds with their own class
  // no longer come through the factory as stand-ins).
  TDevice* StandIn(std::int32_t type) {
    auto* device = new gameSystem::StandInDevice(type, 0, 0);
    // The registry deletes the devices in its list when it is destroyed, so a test must not delete
    // the returned pointer.
    mRegistry.devices.push_back(device);
    return device;
  }
};

TEST_F(FactoryTest, TheKindsLastBuiltAsStandInsHaveTheirOwnClassNow) {
  for (const char* name : {"DEVICE_SHOWER", "DEVICE_RELAX_CHAIR", "BONUS_FAN", "DEVICE_JUICE"}) {
    TDevice* d = mRegistry.CreateDevice(name, 100, 200, 0, 9, true);
    ASSERT_NE(d, nullptr) << name;
    EXPECT_EQ(mRegistry.devices.back(), d);
    EXPECT_EQ(dynamic_cast<gameSystem::StandInDevice*>(d), nullptr) << name;
    EXPECT_EQ(d->kind, Plumo::Object::kKindDevice);
    EXPECT_EQ(d->factoryMark, 3323);
    EXPECT_EQ(d->levelValue, 9);
    EXPECT_EQ(d->x, 100.0f);
  }
}

TEST_F(FactoryTest, FreePlacesAndUnknownNamesBuildNothing) {
  for (const char* name : {"DEVICE_NONE", "device_bike", "", "FREE_PLACE_2"})
    EXPECT_EQ(mRegistry.CreateDevice(name, 300, 400, 1, 0, false), nullptr) << name;
  EXPECT_TRUE(mRegistry.devices.empty());
  // Four calls with the same coordinates leave one entry, so at least three of the names leave no
  // trace at all.
  ASSERT_EQ(mRegistry.freePlaces.size(), 1u);
  EXPECT_EQ(mRegistry.freePlaces[0].x, 300);
  EXPECT_EQ(mRegistry.freePlaces[0].y, 400);
  EXPECT_FALSE(mRegistry.freePlaces[0].taken);
}

TEST_F(FactoryTest, StaffPlaceHiresTheStartingStaff) {
  TDevice* place = mRegistry.CreateDevice("STAFF_PLACE", 100, 200, 0, 0, false);
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(mGame->staffMax, 4);
  EXPECT_EQ(mGame->staffCount, 2);
  ASSERT_EQ(mStaff.staff.size(), 2u);
  // The place holds a single staff pointer, and after two hires it names the second member, while
  // both members target the place.
  EXPECT_EQ(place->staff, mStaff.staff[1]);
  for (Plumo::Staff* s : mStaff.staff) EXPECT_EQ(s->targetDevice, place);
}

TEST_F(FactoryTest, StandInKindWorksForItsClientAndCallsStaff) {
  Play(Plumo::GameMode::Classic, 5);
  TDevice* bike = StandIn(1);
  Plumo::Client client;
  clubtest::GiveOrder(client, {3});
  bike->client = &client;
  bike->StartUse();
  EXPECT_FALSE(bike->working);  // not in the order
  clubtest::GiveOrder(client, {1, 9});
  bike->StartUse();
  ASSERT_TRUE(bike->working);
  bike->MouseDown();  // a trainer call
  EXPECT_TRUE(bike->trainCalled);
  EXPECT_EQ(mRegistry.FindInStaffQueue(bike), 0);
  bike->CancelStaffCall();
  EXPECT_FALSE(bike->trainCalled);
  EXPECT_EQ(mRegistry.FindInStaffQueue(bike), -1);
  const Plumo::TaskRecord& workouts = tasktest::AddTask(mTasks, Plumo::TASK_TRAIN, 4, bike->typeId);
  int ticks = 0;
  // The limit keeps a device that does not finish from hanging the test.
  while (bike->working && ticks < 5000) {
    bike->Update();
    ++ticks;
  }
  EXPECT_EQ(ticks, 1001);
  // Finishing takes type 1 off the order {1, 9} and adds one to the training task for that type.
  EXPECT_EQ(clubtest::OpenTypes(client), std::vector<std::int32_t>{9});
  EXPECT_EQ(workouts.counter, 1);
  // The client is a local, while the bike stays in the registry beyond this test body.
  bike->client = nullptr;

  // Broken: a click queues the repair once.
  bike->useCount = bike->wearLimit;
  bike->MouseDown();
  bike->MouseDown();
  EXPECT_TRUE(bike->repairCalled);
  EXPECT_EQ(mRegistry.staffQueue.size(), 1u);

  // For sale: bought only with enough money.
  TDevice* sale = StandIn(4);
  sale->forSale = true;
  mGame->money = sale->price - 1;
  sale->MouseDown();
  EXPECT_FALSE(sale->bought);
  mGame->money = sale->price;
  sale->MouseDown();
  EXPECT_TRUE(sale->bought);
  EXPECT_EQ(mGame->money, 0);
}

}  // namespace
