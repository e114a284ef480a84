// The bonus catalogue read from its file: a folder named outside ASCII, a missing or broken file
// throwing cantLoadFile, Instance trying again after a throw, and the owned flags refreshed on
// the loading thread while the main thread waits for its done flag.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/KMiscTools.h"
#include "game/data/DataLog.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "platform/seams/Seams.h"
#include "tests/support/TempDataHome.h"

namespace {

using gameSystem::bonusSystem;

// The fixture builds a program folder of its own, makes it current and names it as the module's
// folder, so the catalogue looks for its file there. No file exists until a test calls Write.
class BonusCatalogueFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mPrevious = std::filesystem::current_path();
    std::filesystem::create_directories(mProgram);
    std::filesystem::current_path(mProgram);
    platform::setModuleFileName(mProgram + "/vantorel");
    // The data path is refreshed after the module name has changed, here and again in TearDown.
    KMiscTools::refreshDataPath();
    // Problems left by earlier tests are drained, so that a later count of one belongs to this
    // test.
    Plumo::TakeDataProblems();
    // Instance keeps its catalogue between calls. Without forgetting it, a test would get the one
    // loaded by the test before.
    bonusSystem::ForgetForTests();
  }
  void TearDown() override {
    bonusSystem::ForgetForTests();
    platform::setModuleFileName("");
    KMiscTools::refreshDataPath();
    // The working directory moves out of the temporary folder before the fixture's members, and
    // with them mFolder, are destroyed.
    std::filesystem::current_path(mPrevious);
  }
  void Write(const std::string& text) {
    mFolder.write("bonus-ß/data/properties/bonuses.json", text);
  }

  testsupport::TempDataHome mHome;
  testsupport::TempFolder mFolder;
  // Built from mFolder, which must therefore stay declared above it.
  const std::string mProgram = mFolder.path() + "/bonus-ß";
  std::filesystem::path mPrevious;
};

TEST_F(BonusCatalogueFileTest, ReadsTheFileBelowTheProgramsFolder) {
  Write(R"({"Bonuses": {"BONUS_FAN": {"uid": 0, "type": "active", "starsCost": 5}}})");
  bonusSystem bonuses;
  ASSERT_NE(bonuses.FindByUid(0), nullptr);
  EXPECT_FALSE(bonuses.FindByUid(0)->passive);
  EXPECT_TRUE(Plumo::TakeDataProblems().empty());
}

TEST_F(BonusCatalogueFileTest, AMissingOrBrokenFileThrowsCantLoadFile) {
  EXPECT_THROW(bonusSystem(), bonusSystem::cantLoadFile);
  const std::vector<std::string> problems = Plumo::TakeDataProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "bonuses.json: missing or unreadable");
  // The text ends after the colon, so the file now exists but cannot be parsed.
  Write("{\"Bonuses\": ");
  EXPECT_THROW(bonusSystem(), bonusSystem::cantLoadFile);
}

TEST_F(BonusCatalogueFileTest, InstanceTriesTheFileAgainAfterAThrow) {
  EXPECT_THROW(bonusSystem::Instance(), bonusSystem::cantLoadFile);
  Write("{");
  EXPECT_THROW(bonusSystem::Instance(), bonusSystem::cantLoadFile);
  Write(R"({"Bonuses": {"BONUS_SHOP": {"uid": 6}}})");
  bonusSystem& bonuses = bonusSystem::Instance();
  ASSERT_NE(bonuses.FindByUid(6), nullptr);
  // Later calls keep the same catalogue and its records at the same addresses.
  const bonusSystem::BonusRecord* shop = bonuses.FindByUid(6);
  // A second read would now throw, so the unchanged answers below show that the file is not opened
  // again.
  Write("{");
  EXPECT_EQ(&bonusSystem::Instance(), &bonuses);
  EXPECT_EQ(bonusSystem::Instance().FindByUid(6), shop);
}

TEST_F(BonusCatalogueFileTest, OwnedFlagsRefreshedOnTheLoadingThreadAreSeenAfterItsDoneFlag) {
  Write(R"({"Bonuses": {"BONUS_FAN": {"uid": 0}, "BONUS_SHOP": {"uid": 6}}})");
  bonusSystem& bonuses = bonusSystem::Instance();
  GamePlay::Profile::Instance().CreateUser(L"Ann");
  GamePlay::Profile::Instance().SetInteger(L"Bonus_06", 1);
  std::atomic<bool> done{false};
  std::thread loader([&] {
    bonuses.RefreshOwned();
    // The release store pairs with the acquire load in the waiting loop, which makes the flags
    // written by RefreshOwned visible to the main thread.
    done.store(true, std::memory_order_release);
  });
  while (!done.load(std::memory_order_acquire)) std::this_thread::yield();
  EXPECT_TRUE(bonuses.HasBonus(bonusSystem::BONUS_SHOP));
  EXPECT_FALSE(bonuses.HasBonus(bonusSystem::BONUS_FAN));
  // Joined after the checks, so that they rest on the done flag and not on the join's own
  // synchronisation.
  loader.join();
}

}  // namespace
