/*
 * Checks how a device name becomes a device: the lookup of type numbers, the shared fields
 * CreateDevice fills in, the names that build nothing, and the sample slots two devices of one
 * kind receive. The tests work on the bench's level registry, which already holds what the level's
 * set-up placed. They therefore compare with an earlier copy of the list or look at its end, not
 * at its total size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/data/DeviceTypes.h"
#include "tests/game/devices/DeviceBench.h"

using devicetest::DeviceBench;
using Plumo::TDevice;

namespace {

using FactoryTest = DeviceBench;

// The lookup is case-sensitive and answers 28 for names it does not take. The two directions do
// not mirror each other: type 25 is named DEVICE_NONE, yet that name looks up as 28.
TEST_F(FactoryTest, NamesAndFolders) {
  EXPECT_EQ(DeviceTypeFromName("DEVICE_BIKE"), 2);
  EXPECT_EQ(DeviceTypeFromName("device_bike"), 28);
  EXPECT_EQ(DeviceTypeFromName("DEVICE_NONE"), 28);
  EXPECT_EQ(DeviceTypeName(2), "DEVICE_BIKE");
  EXPECT_EQ(DeviceTypeName(25), "DEVICE_NONE");
  EXPECT_EQ(GetDeviceImageFolder(19), "");
  EXPECT_EQ(BuildDeviceTypeTable().size(), 26u);
}

TEST_F(FactoryTest, SetsTheSharedFieldsByType) {
  const struct {
    const char* name;
    // In these cases a bike is for sale at 1 but not at 0 or -3, and the relax chair is not for
    // sale even at 1. Signs are decided separately: the bike keeps them at 0, while the juice
    // table is for sale without them.
    int sale;
    int type;
    bool forSale, showSigns;
  } cases[] = {
      {"DEVICE_BIKE", 1, 2, true, true},           {"DEVICE_BIKE", 0, 2, false, true},
      {"DEVICE_BIKE", -3, 2, false, true},         {"DEVICE_HAMMER", 1, 4, true, true},
      {"DEVICE_BALLS_BATH", 1, 19, true, true},    {"DEVICE_JUICE", 1, 21, true, false},
      {"DEVICE_TOWEL", 1, 22, true, true},         {"DEVICE_RELAX_CHAIR", 1, 7, false, false},
      {"DEVICE_SHOWER", 1, 11, false, false},      {"DEVICE_CLIENT_ARTICLE", 1, 0, false, false},
      {"BONUS_FAN", 1, 12, false, false},          {"BONUS_ADVERT_ROBOT", 1, 27, false, false},
      {"PSEUDO_EXIT_DEVICE", 1, 24, false, false},
  };
  for (const auto& c : cases) {
    TDevice* d = Registry().CreateDevice(c.name, 100, 200, c.sale, 9, true);
    ASSERT_NE(d, nullptr) << c.name;
    EXPECT_EQ(Registry().devices.back(), d);
    EXPECT_EQ(d->typeId, c.type) << c.name;
    EXPECT_EQ(d->kind, Plumo::Object::kKindDevice);
    EXPECT_EQ(d->factoryMark, 3323);
    EXPECT_EQ(d->levelValue, 9);
    EXPECT_EQ(d->clickPriority, 6) << c.name;
    EXPECT_EQ(d->forSale, c.forSale) << c.name << " " << c.sale;
    EXPECT_EQ(d->showSigns, c.showSigns) << c.name;
    // The advertising robot walks its own fixed line.
    EXPECT_EQ(d->x, c.type == 27 ? 418.0f : 100.0f) << c.name;
    EXPECT_EQ(d->y, c.type == 27 ? 38.0f : 200.0f) << c.name;
  }
}

TEST_F(FactoryTest, FreePlacesAndUnknownNamesBuildNothing) {
  // The level's set-up has placed its pseudo exit already.
  const std::vector<TDevice*> placed = Registry().devices;
  // All four calls return null, yet together they leave one free place, at the coordinates passed
  // in.
  for (const char* name : {"DEVICE_NONE", "device_bike", "", "FREE_PLACE_2"})
    EXPECT_EQ(Registry().CreateDevice(name, 300, 400, 1, 0, false), nullptr) << name;
  EXPECT_EQ(Registry().devices, placed);
  ASSERT_EQ(Registry().freePlaces.size(), 1u);
  EXPECT_EQ(Registry().freePlaces[0].x, 300);
  EXPECT_EQ(Registry().freePlaces[0].y, 400);
  EXPECT_FALSE(Registry().freePlaces[0].taken);
  EXPECT_EQ(DeviceSoundRegistry::Instance().Count(), 0u);
}

TEST_F(FactoryTest, EntriesKeepTheirOrderAndEachGetsItsOwnSample) {
  const std::string sound = WorkSound();
  TDevice* first = Place("DEVICE_BIKE", 0, 0);
  TDevice* article = Place("DEVICE_CLIENT_ARTICLE", 200, 0);
  TDevice* second = Place("DEVICE_BIKE", 400, 0);
  // After what the level's set-up placed.
  const std::vector<TDevice*>& devices = Registry().devices;
  ASSERT_GE(devices.size(), 3u);
  ASSERT_EQ(std::vector<TDevice*>(devices.end() - 3, devices.end()),
            (std::vector<TDevice*>{first, article, second}));
  // The shipped tree is not there: nothing loads, nothing is recorded.
  EXPECT_EQ(DeviceSoundRegistry::Instance().SampleOf(first), -1);
  EXPECT_EQ(DeviceSoundRegistry::Instance().SampleOf(article), -1);
  // Emptied so that the loads counted below come from the two Register calls alone.
  mCalls.clear();
  DeviceSoundRegistry::Instance().Register(first, sound);
  DeviceSoundRegistry::Instance().Register(second, sound);
  // Slots are handed out from the top down, so the second bike gets 1022 although both load the
  // same file.
  EXPECT_EQ(DeviceSoundRegistry::Instance().SampleOf(first), 1023);
  EXPECT_EQ(DeviceSoundRegistry::Instance().SampleOf(second), 1022);
  const auto loads = mCalls.named("LoadSample");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].texts, loads[1].texts);
}

}  // namespace
