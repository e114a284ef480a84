/*
 * Checks the registry that ties a device to its own sample slot, from registering through start,
 * mute and stop to release. Results are read from the slot number the registry reports, the state
 * the sound system holds for that slot, and the loudness of the mixed frames. Slots are taken from
 * 1023 downwards, so the next free number shows whether one was given back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "tests/game/devices/DeviceBench.h"

using devicetest::DeviceBench;

namespace {

class Quiet : public Plumo::TDevice {};

class DeviceSoundTest : public DeviceBench {
 protected:
  DeviceSoundRegistry& Sounds() { return DeviceSoundRegistry::Instance(); }
  bool Playing(const Plumo::TDevice& d) {
    const std::int32_t id = Sounds().SampleOf(&d);
    // An unregistered device has slot -1, which must be ruled out before the cast turns it into a
    // huge unsigned number.
    return id >= 0 && mSounds->IsSamplePlaying(static_cast<std::uint32_t>(id));
  }
  std::int32_t Volume(const Plumo::TDevice& d) {
    // Has no such check, so the device must be registered.
    return mSounds->GetCurrentSampleVolume(static_cast<std::uint32_t>(Sounds().SampleOf(&d)));
  }
  // The loudest mixed sample of the next frames.
  static int Peak(std::size_t frames = 2048) {
    int peak = 0;
    for (std::int16_t s : pull(frames)) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
  }
  Quiet a, b;
};

TEST_F(DeviceSoundTest, TwoDevicesOfOneKindGetTwoSlotsOfOneFile) {
  const std::string path = WorkSound();
  EXPECT_TRUE(Sounds().Register(&a, path));
  EXPECT_TRUE(Sounds().Register(&b, path));
  EXPECT_EQ(Sounds().SampleOf(&a), 1023);
  EXPECT_EQ(Sounds().SampleOf(&b), 1022);
  const auto loads = mCalls.named("LoadSample");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].number(1), 100);  // loaded at full volume
  EXPECT_EQ(loads[0].texts, loads[1].texts);
}

TEST_F(DeviceSoundTest, FailedRegistrationsLeaveTheDeviceSilent) {
  EXPECT_FALSE(Sounds().Register(&a, mFolder.path() + "/missing"));
  mSounds->mNoFreeSlot = true;
  EXPECT_FALSE(Sounds().Register(&b, WorkSound()));
  mSounds->mNoFreeSlot = false;
  EXPECT_EQ(Sounds().Count(), 0u);
  for (Quiet* d : {&a, &b}) {
    Sounds().Start(d);
    Sounds().Stop(d);
    EXPECT_EQ(Sounds().SampleOf(d), -1);
  }
  // Neither failure used up a slot: the highest one is still the next to be handed out.
  EXPECT_EQ(mSounds->GetFreeSampleId(), 1023);
}

TEST_F(DeviceSoundTest, StartingTwicePlaysOneLoop) {
  ASSERT_TRUE(Sounds().Register(&a, WorkSound()));
  Sounds().Start(&a);
  ASSERT_TRUE(Playing(a));
  const int once = Peak();
  Sounds().Start(&a);
  // A second copy of the loop mixed in would change the peak, so an equal peak shows that the
  // second start added nothing.
  EXPECT_EQ(Peak(), once);
  Sounds().Stop(&a);
  EXPECT_FALSE(Playing(a));
  EXPECT_EQ(Peak(), 0);
}

TEST_F(DeviceSoundTest, MuteRestoreAndStartUseTheLocalSoundVolume) {
  const std::string path = WorkSound();
  ASSERT_TRUE(Sounds().Register(&a, path));
  ASSERT_TRUE(Sounds().Register(&b, path));
  mApp->SetLocalSoundVolume(40);
  Sounds().Start(&a);
  Sounds().MuteAll();
  EXPECT_EQ(Volume(a), 0);
  EXPECT_TRUE(Playing(a));
  // A loop started after the mute is not muted.
  Sounds().Start(&b);
  EXPECT_EQ(Volume(b), 40);
  // Restoring at volume 0 must leave the loops running silently; were they stopped, raising the
  // volume to 70 afterwards would bring nothing back.
  mApp->SetLocalSoundVolume(0);
  Sounds().RestoreVolume();
  EXPECT_EQ(Volume(a), 0);
  EXPECT_TRUE(Playing(a));
  EXPECT_TRUE(Playing(b));
  mApp->SetLocalSoundVolume(70);
  Sounds().RestoreVolume();
  EXPECT_EQ(Volume(a), 70);
  EXPECT_EQ(Volume(b), 70);
}

TEST_F(DeviceSoundTest, RegisteringAgainReleasesTheOldSlot) {
  const std::string path = WorkSound();
  ASSERT_TRUE(Sounds().Register(&a, path));
  Sounds().Start(&a);
  ASSERT_TRUE(Sounds().Register(&a, path));
  EXPECT_EQ(Sounds().Count(), 1u);
  // Getting 1023 again means the old slot was released before the new one was taken; otherwise the
  // new one would be 1022.
  EXPECT_EQ(Sounds().SampleOf(&a), 1023);
  EXPECT_EQ(mSounds->GetFreeSampleId(), 1022);
  EXPECT_FALSE(Playing(a));
}

TEST_F(DeviceSoundTest, TheLevelsRegistryStopsAndFreesEverySlotWhenItGoes) {
  const std::string path = WorkSound();
  auto registry = std::make_unique<Plumo::DeviceSystem>();
  auto* device = new Quiet();
  registry->devices.push_back(device);
  ASSERT_TRUE(Sounds().Register(device, path));
  ASSERT_TRUE(Sounds().Register(&a, path));
  Sounds().Start(device);
  const std::int32_t stops = Sounds().stops;
  registry.reset();
  // Two slots are freed but the count rises by one, as only one loop was started. The entry of a
  // goes too, although a is not in this registry's device list.
  EXPECT_EQ(Sounds().stops, stops + 1);
  EXPECT_EQ(Sounds().Count(), 0u);
  EXPECT_EQ(mSounds->GetFreeSampleId(), 1023);
  EXPECT_EQ(Peak(), 0);
}

}  // namespace
