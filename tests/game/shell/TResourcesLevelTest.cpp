/*
 * Checks which pictures a level load asks for, in what order, and which entries remain after
 * groups are unloaded. The fixture adds one known level to the shared picture fixture by filling
 * singletons: the registry, the level manager, the device table, the bonus records and the
 * profile's slots. Those outlive a test, so TearDown has to clean up after it. The load order is
 * compared with a hand-built list through a recording image source, the staff folders are read
 * from log lines, and the last test loads on a second thread before unloading on the main one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "framework/util/StringUtils.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/TXML_params.h"
#include "game/data/bonusSystem.h"
#include "game/data/levelsSystem.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "tests/game/shell/TResourcesTestSupport.h"

namespace restest {
namespace {

using gameSystem::bonusSystem;
using Plumo::GameMode;
using Plumo::Levels_Manager;

// The slots store these record uids, not the bonus kinds. They must differ from -1, which marks an
// empty slot, and from 99, which a test below uses as a uid without a record.
constexpr std::int32_t kFanUid = 21;
constexpr std::int32_t kUpgradeUid = 30;

// Level 5 of three two-level stages (stage 3): a bike and a shower (which has no client
// animation); the slots hold nothing, the fan and a bonus that places nothing.
class TResourcesLevelTest : public TResourcesTest {
 protected:
  void SetUp() override {
    // The base fixture goes first: it enters the temporary folder and creates the application and
    // mResources that the tests use.
    TResourcesTest::SetUp();
    mParams.levels = {{1, 2}, {3, 4}, {5, 6}};
    Plumo::TInstances::Instance().Params = &mParams;
    // The stage is a singleton too, so a level request left there is cleared before the manager is
    // given level 5.
    GameTheater::Stage::Instance().RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
    Levels_Manager::ResetForTests();
    // Levels count from 1 here but the keys of the device table from 0, so level 5 reads the entry
    // "4", the only one with devices. In the parameters it is the first level of the third pair,
    // {5, 6}, hence stage 3.
    Levels_Manager::Instance().SetLevel(5);
    gameSystem::levelsSystem::ResetForTests();
    gameSystem::levelsSystem::Instance().LoadFromText(0, R"({"Levels": {
      "0": {"devices": []}, "1": {"devices": []}, "2": {"devices": []}, "3": {"devices": []},
      "4": {"devices": [{"DEVICE_BIKE": [1, 2, 0, 0, 0]}, {"DEVICE_SHOWER": [3, 4, 0, 0, 0]}]}
    }})",
                                                      "levels.json");
    bonusSystem::UseForTests("{}");
    bonusSystem::Instance().AddRecordForTests(bonusSystem::BONUS_FAN, kFanUid);
    bonusSystem::Instance().AddRecordForTests(bonusSystem::BONUS_DEVICE_UPGRADE, kUpgradeUid);
    SetSlots(L"", -1, kFanUid, kUpgradeUid);
  }
  void TearDown() override {
    // A test may have written slots under any of the three mode prefixes, so all nine keys are
    // removed.
    for (const wchar_t* prefix : {L"", L"relax_", L"survival_"})
      for (int k = 1; k <= 3; ++k)
        profile().RemoveInteger(prefix + std::wstring(L"bonus_slot_") + std::to_wstring(k));
    profile().RemoveInteger(L"Level");
    profile().RemoveLevelValue(L"Bonus_13_1");
    profile().RemoveLevelValue(L"Bonus_14_1");
    bonusSystem::UseForTests("{}");
    gameSystem::levelsSystem::ResetForTests();
    Levels_Manager::ResetForTests();
    // mParams is a member of this fixture and dies with it; the registry must not keep pointing at
    // it.
    Plumo::TInstances::Instance().Params = nullptr;
    TResourcesTest::TearDown();
  }

  static GamePlay::Profile& profile() { return GamePlay::Profile::Instance(); }
  // The prefix selects the mode whose slots are written: empty for the ordinary one, "relax_" and
  // "survival_" for the others. A uid of -1 leaves the slot empty.
  static void SetSlots(const std::wstring& prefix, std::int32_t a, std::int32_t b, std::int32_t c) {
    profile().SetInteger(prefix + L"bonus_slot_1", a);
    profile().SetInteger(prefix + L"bonus_slot_2", b);
    profile().SetInteger(prefix + L"bonus_slot_3", c);
  }
  // One picture in each folder a level set may walk.
  void WriteLevelTree() {
    // Staff looks 1 and 3 and stages 1 and 3 are all written, so choosing a wrong folder would
    // show up as a wrong id. Client folders are left out on purpose, since their ids are requested
    // without looking for files.
    for (const char* folder : {"staff_blonde_1",
                               "staff_man_1",
                               "staff_blonde_3",
                               "staff_man_3",
                               "hero",
                               "devices/bonuses/fan",
                               "devices/bike",
                               "devices/shower",
                               "gfx",
                               "tasks",
                               "ingame",
                               "stage_1",
                               "stage_3",
                               "objects",
                               "clients",
                               "ui",
                               "statistic",
                               "game_tutorial",
                               "tutorial",
                               "passer_1",
                               "passer_2",
                               "passer_3",
                               "passers",
                               "game_bonuses",
                               "chars",
                               "pausemenu"})
      picture(std::string("data/") + folder + "/p.png");
  }

  testsupport::TempDataHome mHome;
  Plumo::TXML_params mParams{Plumo::TXML_params::NoLoad{}};
};

// Builds the list in load order: 14 clients with 9 ids each (the bike and 8 poses) make 126, then
// 6 staff and device folders and 17 general ones, 149 in total. The shower adds nothing per client
// because it has no client animation.
std::vector<std::wstring> ExpectedLevelRequests(const std::wstring& look) {
  std::vector<std::wstring> ids;
  for (int n = 1; n <= 14; ++n) {
    const std::wstring folder = L"data/client_" + std::to_wstring(n) + L"_e/";
    ids.push_back(folder + L"devices/bike");
    for (const wchar_t* pose :
         {L"anger", L"b_stand", L"b_walk", L"r_walk", L"sit", L"t_walk", L"think", L"think_end"})
      ids.push_back(folder + pose);
  }
  for (const std::wstring& folder :
       {L"staff_blonde_" + look, L"staff_man_" + look, std::wstring(L"hero"),
        std::wstring(L"devices/bonuses/fan"), std::wstring(L"devices/bike"),
        std::wstring(L"devices/shower")})
    ids.push_back(L"data/" + folder + L"/p");
  for (const wchar_t* folder :
       {L"gfx", L"tasks", L"ingame", L"stage_3", L"objects", L"clients", L"ui", L"statistic",
        L"game_tutorial", L"tutorial", L"passer_1", L"passer_2", L"passer_3", L"passers",
        L"game_bonuses", L"chars", L"pausemenu"})
    ids.push_back(std::wstring(L"data/") + folder + L"/p");
  return ids;
}

TEST_F(TResourcesLevelTest, LoadLevelAsksForTheSetInOrder) {
  WriteLevelTree();
  recordRequests();
  mResources->LoadLevel();
  // Compared unsorted, so the order counts as well as the contents. The recording source returns
  // empty pictures, yet the entries must still match the requests one for one.
  EXPECT_EQ(mRequests, ExpectedLevelRequests(L"1"));
  EXPECT_EQ(mResources->GetEntryIds(), mRequests);
}

TEST_F(TResourcesLevelTest, DeviceFoldersFollowTheModesSlots) {
  // The first three items stand for the three slots, in order. The empty slot and the upgrade,
  // which has no folder, keep an empty string so that the fan stays at index 1; the level's own
  // devices follow.
  EXPECT_EQ(mResources->GetLevelDeviceFolders(),
            (std::vector<std::string>{"", "data/devices/bonuses/fan", "", "data/devices/bike",
                                      "data/devices/shower"}));
  struct Case {
    GameMode mode;
    const wchar_t* prefix;
  };
  for (const Case& c : {Case{GameMode::Relax, L"relax_"}, Case{GameMode::Survival, L"survival_"}}) {
    Levels_Manager::Instance().SetMode(c.mode);
    // The fan moves to the first slot here, so reading the ordinary mode's slots by mistake would
    // fail. Uid 99 matches no record and must give an empty string, just as -1 does.
    SetSlots(c.prefix, kFanUid, 99, -1);
    const std::vector<std::string> folders = mResources->GetLevelDeviceFolders();
    // A fatal check, because the lines below index the vector and a shorter one would be read past
    // its end.
    ASSERT_GE(folders.size(), 3u);
    EXPECT_EQ(folders[0], "data/devices/bonuses/fan");
    EXPECT_EQ(folders[1], "");
    EXPECT_EQ(folders[2], "");
  }
}

TEST_F(TResourcesLevelTest, StaffFoldersOfTheCurrentLook) {
  struct Case {
    const wchar_t* key;  // set to 1 for the level before "Level" 2
    const char* look;
  };
  for (const Case& c : {Case{nullptr, "1"}, Case{L"Bonus_13_1", "2"}, Case{L"Bonus_14_1", "3"}}) {
    mResources->UnloadAll();
    profile().SetInteger(L"Level", 2);
    // Both keys are removed first, so that look 2 from one case cannot still be in force when the
    // next expects look 3.
    profile().RemoveLevelValue(L"Bonus_13_1");
    profile().RemoveLevelValue(L"Bonus_14_1");
    if (c.key) profile().SetPendingValue(c.key, 1);
    std::vector<std::string> log;
    Plumo::SetGameLogSink([&](const std::string& line) { log.push_back(line); });
    mResources->LoadLevelStaff();
    // The sink refers to this iteration's log, so it is taken away before that vector goes out of
    // scope.
    Plumo::SetGameLogSink(nullptr);
    const std::string look = c.look;
    // No files are written in this test: the line is logged for a folder even when it does not
    // exist, which is enough to see the choice.
    EXPECT_EQ(log, (std::vector<std::string>{"TResources::LoadDir(data/staff_blonde_" + look + ")",
                                             "TResources::LoadDir(data/staff_man_" + look + ")",
                                             "TResources::LoadDir(data/hero)"}));
  }
}

// The loading thread fills the lists while the main thread waits on its completion flag; the
// main thread then unloads. Run under ThreadSanitizer too.
TEST_F(TResourcesLevelTest, LoadOnASecondThreadThenUnloadOnTheMainThread) {
  WriteLevelTree();
  std::atomic<bool> done{false};
  std::thread loader([&] {
    mResources->LoadLevel();
    done.store(true, std::memory_order_release);
  });
  while (!done.load(std::memory_order_acquire)) std::this_thread::yield();
  // The acquire load that saw true already makes the loader's writes visible here; the join is
  // still needed, as destroying a joinable std::thread ends the program.
  loader.join();

  const std::size_t loaded = mResources->GetEntryIds().size();
  // Client pictures have no files here but keep their entries.
  EXPECT_EQ(loaded, 14u * 9u + 6u + 17u);
  // 149 entries less 126 client pictures and 4 folders leave 19.
  mResources->UnloadGroup(Plumo::TResources::kGroupLevel);
  // The clients, the fan, the bike, the shower and stage 3.
  EXPECT_EQ(mResources->GetEntryIds().size(), loaded - 14u * 9u - 4u);
  // Of those 19 the map group takes 17, among them the staff and the hero, and leaves the two
  // below.
  mResources->UnloadGroup(Plumo::TResources::kGroupMap);
  std::vector<std::wstring> left = mResources->GetEntryIds();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::wstring>{L"data/pausemenu/p", L"data/tutorial/p"}));
}

}  // namespace
}  // namespace restest
