/*
 * Breaks off profile saves at many points and demands that a later load finds either the old or
 * the new values, not a mixture. The two value sets differ in each entry, so loadedSet can tell
 * which one a store holds. Two tests inject write faults step by step, putting the folder back
 * from a snapshot before each try; another kills a child process that saves without end. The last
 * test concerns threads instead and checks the handover from a loading thread to the main thread.
 */
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "platform/seams/Seams.h"
#include "tests/game/data/ProfileFixture.h"
#include "tests/support/ChildProcess.h"

namespace {

using profiletest::ProfileFolderTest;
using profiletest::readBytes;
using profiletest::writeBytes;

constexpr int kOld = 1;
constexpr int kNew = 2;

void setValues(GamePlay::Profile& profile, int set) {
  profile.SetInteger(L"V", set);
  profile.SetString(L"S", set == kOld ? L"old  one" : L"new");
  profile.SetBool(L"B", set == kNew);
}

// The set the loaded values form, 0 when they are mixed or missing.
int loadedSet(GamePlay::Profile& profile) {
  const int set = profile.GetInteger(L"V", 0);
  if (set != kOld && set != kNew) return 0;
  GamePlay::Profile expected(L"");
  setValues(expected, set);
  // The defaults differ from what is expected, so a missing key fails the comparison. In the old
  // set B is false, and an absent B would read as true.
  const bool same =
      profile.GetString(L"S", L"") == expected.GetString(L"S", L"-") &&
      profile.GetBool(L"B", !expected.GetBool(L"B", false)) == expected.GetBool(L"B", false);
  return same ? set : 0;
}

class ProfileInterruptionTest : public ProfileFolderTest {
 public:
  using Files = std::map<std::string, std::string>;

  // Ann and Bob, each saved twice so that both have backups.
  void SetUp() override {
    for (const wchar_t* name : {L"Ann", L"Bob"}) {
      ASSERT_TRUE(store->AddUser(name));
      setValues(*store, kOld);
      ASSERT_TRUE(store->SaveUser());
      ASSERT_TRUE(store->SaveUser());
    }
    snapshot = files();
  }

  Files files() const {
    Files result;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      result[entry.path().filename().string()] = readBytes(entry.path().string());
    return result;
  }

  void restore() const {
    // Clearing the folder first also removes files that an interrupted save may have left behind
    // and the snapshot doesn't hold.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      std::filesystem::remove(entry.path());
    for (const auto& [name, bytes] : snapshot) writeBytes(file(name), bytes);
  }

  // Runs the save once to count its steps, then again failing at every byte, fsync and rename;
  // after each, a fresh store must find the old or the new state.
  void failEverywhere(const std::function<bool(GamePlay::Profile&)>& save,
                      const std::function<void(GamePlay::Profile&)>& check) {
    restore();
    platform::setWriteFault({});
    ASSERT_TRUE(save(*freshStore()));
    const platform::WriteCounts counts = platform::writeCounts();
    std::vector<platform::WriteFaultSeam> faults;
    // Files, fsyncs and renames are numbered from 1, so 0 means that kind of step isn't hit. A
    // file of 100 bytes gives 100 faults, cut off after 0 to 99 bytes.
    for (std::size_t f = 0; f < counts.fileSizes.size(); ++f)
      for (std::size_t k = 0; k < counts.fileSizes[f]; ++k)
        faults.push_back({static_cast<int>(f + 1), k, 0, 0});
    for (int n = 1; n <= counts.fsyncs; ++n) faults.push_back({0, 0, n, 0});
    for (int n = 1; n <= counts.renames; ++n) faults.push_back({0, 0, 0, n});
    for (const platform::WriteFaultSeam& fault : faults) {
      restore();
      auto saver = freshStore();
      platform::setWriteFault(fault);
      // The result is ignored on purpose: what counts is what the reader then finds on disk.
      save(*saver);
      platform::clearWriteFault();
      auto reader = freshStore();
      check(*reader);
      EXPECT_FALSE(reader->IsCorrupted())
          << fault.file << "/" << fault.afterByte << "/" << fault.fsync << "/" << fault.rename;
      // A failed ASSERT in check leaves just the lambda, so the loop has to stop here itself
      // instead of repeating the failure for the remaining faults.
      if (HasFailure()) return;
    }
  }

  Files snapshot;
};

TEST_F(ProfileInterruptionTest, InterruptedUserSaveKeepsOldOrNewValues) {
  failEverywhere(
      [](GamePlay::Profile& p) {
        if (!p.LoadUser(L"Ann")) return false;
        setValues(p, kNew);
        return p.SaveUser();
      },
      [this](GamePlay::Profile& p) {
        // Bob's values and the user list have no part in Ann's save and must come through
        // unchanged.
        ASSERT_TRUE(p.LoadUser(L"Bob"));
        EXPECT_EQ(p.GetInteger(L"V", 0), kOld);
        ASSERT_TRUE(p.LoadUser(L"Ann"));
        EXPECT_NE(loadedSet(p), 0);
        EXPECT_EQ(readBytes(file("Users.xml")), snapshot.at("Users.xml"));
      });
}

TEST_F(ProfileInterruptionTest, InterruptedListSaveKeepsOldOrNewList) {
  failEverywhere(
      [](GamePlay::Profile& p) {
        // The name Users opens the list itself as if it were a user, so SaveUser writes the list.
        // Its strings map a user name to a file number, such as Ann to 1.
        if (!p.LoadUser(L"Users")) return false;
        p.SetString(L"Cy", L"9");
        return p.SaveUser();
      },
      [](GamePlay::Profile& p) {
        ASSERT_TRUE(p.LoadUser(L"Users"));
        EXPECT_EQ(p.GetString(L"Ann", L""), L"1");
        EXPECT_EQ(p.GetString(L"Bob", L""), L"2");
        const std::wstring cy = p.GetString(L"Cy", L"");
        EXPECT_TRUE(cy.empty() || cy == L"9");
        ASSERT_TRUE(p.LoadUser(L"Bob"));
        EXPECT_EQ(p.GetInteger(L"V", 0), kOld);
      });
}

TEST_F(ProfileInterruptionTest, KilledSaverLeavesOneWholeValueSet) {
  constexpr int kMoments = 200;
  constexpr int kLongestDelayUs = 20000;
  std::mt19937 random(31);
  std::uniform_int_distribution<int> delay(0, kLongestDelayUs);
  const std::wstring saveFolder = folder();
  for (int moment = 0; moment < kMoments; ++moment) {
    // The folder isn't restored between moments, so each child starts from whatever the previous
    // kill left. It saves the two sets in turn and returns just when Ann can't be loaded.
    testsupport::RunningChild child([&saveFolder] {
      GamePlay::Profile profile(saveFolder);
      if (!profile.LoadUser(L"Ann")) return 1;
      for (int set = kNew;; set = set == kNew ? kOld : kNew) {
        setValues(profile, set);
        profile.SaveUser();
      }
    });
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    child.kill(SIGKILL);
    child.finish();
    auto reader = freshStore();
    ASSERT_TRUE(reader->LoadUser(L"Ann")) << moment;
    ASSERT_NE(loadedSet(*reader), 0) << moment;
    ASSERT_FALSE(reader->IsCorrupted()) << moment;
  }
}

// The loading thread reads the bonus slots and two level values while the main thread waits for
// its done flag; only then does the main thread write.
TEST_F(ProfileInterruptionTest, LoadingThreadReadsBeforeTheMainThreadWrites) {
  store->SetInteger(L"Level", 4);
  store->SetInteger(L"bonus_slot_1", 13);
  store->SetLevelValue(L"Bonus_13", 1);
  std::atomic<bool> done{false};
  int slot = 0;
  int bonus = 0;
  std::thread loader([&] {
    slot = store->GetInteger(L"bonus_slot_1", -1);
    // Bonus_14 isn't set yet and reads as 0, so the sum is 1; a glimpse of the later write would
    // make it 2.
    bonus = store->GetLevelValue(L"Bonus_13", true) + store->GetLevelValue(L"Bonus_14", true);
    // This release pairs with the acquire in the main thread's loop, so the reads above happen
    // before the writes that follow it, without a lock.
    done.store(true, std::memory_order_release);
  });
  while (!done.load(std::memory_order_acquire)) std::this_thread::yield();
  store->SetInteger(L"bonus_slot_1", 14);
  store->SetLevelValue(L"Bonus_14", 1);
  loader.join();
  EXPECT_EQ(slot, 13);
  EXPECT_EQ(bonus, 1);
}

}  // namespace
