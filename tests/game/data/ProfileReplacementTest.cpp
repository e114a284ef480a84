// A profile pair (and the user list's) is replaced as one: a write fault at any step leaves every
// file with its name, bytes and mode, start after start; a program stopped after any step leaves
// the next start a whole pair, the kept copies kept and owner-only; a player is deleted only from a
// list that could be saved; a file of the wrong kind put in a pair's place refuses the save.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/util/FolderHold.h"
#include "game/data/ProfilePairSwap.h"
#include "platform/seams/Seams.h"
#include "tests/game/data/ProfileFixture.h"
#include "tests/support/ChildProcess.h"

namespace {

using profiletest::crcOf;
using profiletest::kBom;
using profiletest::ProfileFolderTest;
using profiletest::readBytes;
using profiletest::writeBytes;
using Files = std::map<std::string, std::string>;
using Names = std::vector<std::wstring>;

// What a start meets: a damaged profile or list, with or without a good backup, or a good one
// with a damaged backup, which the run's save of that pair meets.
struct Start {
  const char* what;
  const char* damaged;  // the pair met damaged
  bool goodBackup;
  bool goodPair;  // only the backup is damaged
};

const Start kStarts[] = {
    {"a damaged profile with two earlier copies", "1.xml", false, false},
    {"a damaged profile with a good backup", "1.xml", true, false},
    {"a damaged list with two earlier copies", "Users.xml", false, false},
    {"a damaged list with a good backup", "Users.xml", true, false},
    {"a profile with a damaged backup and two earlier copies", "1.xml", false, true},
    {"a list with a damaged backup and two earlier copies", "Users.xml", false, true},
};

bool isDamagedCopy(const std::string& name) { return name.find(".damaged") != std::string::npos; }

int modeOf(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

class ProfileReplacementTest : public ProfileFolderTest {
 public:
  // Ann and Bob, each pair with a good backup.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SaveAnnAndBob(false));
    base = Folder();
  }
  void TearDown() override {
    platform::clearWriteFault();
    GamePlay::SetPairSwapStepHookForTests({});
    Plumo::ReleaseFolderHoldsForTests();
  }

  // The damaged file, its backup too when it is not to be good, and two earlier copies.
  void Prepare(const Start& start) {
    snapshot = base;
    Restore();
    const std::string name = start.damaged;
    if (!start.goodPair) writeBytes(file(name), "damaged now");
    if (!start.goodBackup) writeBytes(file(name + ".bak"), "damaged backup");
    for (const std::string& copy : {name + ".damaged", name + ".damaged.1"}) {
      writeBytes(file(copy), "kept " + copy);
      writeBytes(file(copy + ".crc"), kBom + "1");
    }
    snapshot = Files();
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      snapshot[entry.path().filename().string()] = readBytes(entry.path().string());
    Restore();
  }

  // Every entry: a file's bytes, or "folder" or "fifo".
  Files Folder() const {
    Files result;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      result[entry.path().filename().string()] = entry.is_directory() ? "folder"
                                                 : entry.is_fifo()
                                                     ? "fifo"
                                                     : readBytes(entry.path().string());
    return result;
  }

  // The files as a player's folder has them: damaged copies owner-only, as the game leaves them,
  // the others readable by all, as a damaged file may be.
  void Restore() const {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      std::filesystem::remove_all(entry.path());
    for (const auto& [name, bytes] : snapshot) {
      writeBytes(file(name), bytes);
      chmod(file(name).c_str(), isDamagedCopy(name) ? 0600 : 0644);
    }
  }

  // A start as the game makes it: the last user is loaded, which first reads the list. Where
  // only a backup is damaged, the run then saves that pair.
  static void StartGame(GamePlay::Profile& game, const Start& start) {
    game.LoadUser(L"Ann");
    if (!start.goodPair) return;
    if (std::string(start.damaged) == "Users.xml")
      game.SaveLastUser(L"Ann");
    else
      game.SaveUser();
  }

  // Runs work in a child that the replacement's step hook ends after its stop-th step, and checks
  // that the child ran up to exactly that step.
  static void RunStoppedAfterStep(int stop, const std::function<void()>& work) {
    const testsupport::ChildResult child = testsupport::runInChild([stop, &work] {
      int step = 0;
      GamePlay::SetPairSwapStepHookForTests([&step, stop] {
        if (++step < stop) return;
        std::printf("stopped after step %d\n", step);
        std::fflush(stdout);
        _exit(42);
      });
      work();
      return 0;
    });
    ASSERT_TRUE(child.exited);
    ASSERT_EQ(child.exitStatus, 42) << child.output;
    ASSERT_NE(child.output.find("stopped after step " + std::to_string(stop)), std::string::npos);
  }

  // The copies a finished replacement of the damaged pair leaves: the damaged file newest.
  void ExpectCopiesRotated(const Start& start) const {
    const std::string name = start.damaged;
    EXPECT_EQ(readBytes(file(name + ".damaged")),
              start.goodPair ? "damaged backup" : "damaged now");
    EXPECT_EQ(readBytes(file(name + ".damaged.1")), "kept " + name + ".damaged");
    EXPECT_EQ(readBytes(file(name + ".damaged.2")), "kept " + name + ".damaged.1");
    EXPECT_EQ(readBytes(file(name + ".damaged.1.crc")), kBom + "1");
    EXPECT_EQ(readBytes(file(name + ".damaged.2.crc")), kBom + "1");
  }

  // The modes Restore gives: a replacement undone puts back every mode it changed.
  void ExpectModesAsRestored() const {
    for (const auto& [entry, bytes] : Folder())
      EXPECT_EQ(modeOf(file(entry)), isDamagedCopy(entry) ? 0600 : 0644) << entry;
  }

  // A damaged copy holds what a player had: for the player's eyes only.
  void ExpectDamagedCopiesOwnerOnly() const {
    for (const auto& [entry, bytes] : Folder()) {
      if (isDamagedCopy(entry)) {
        EXPECT_EQ(modeOf(file(entry)), 0600) << entry;
      }
    }
  }

  Files base;
  Files snapshot;
};

TEST_F(ProfileReplacementTest, AWriteFaultAtAnyStepLeavesEveryFileOverThreeStarts) {
  for (const Start& start : kStarts) {
    SCOPED_TRACE(start.what);
    Prepare(start);
    // A start with room counts the steps of its one replacement.
    platform::setWriteFault({});
    StartGame(*freshStore(), start);
    const platform::WriteCounts counts = platform::writeCounts();
    ASSERT_NE(Folder(), snapshot);
    std::vector<platform::WriteFaultSeam> faults;
    for (std::size_t f = 0; f < counts.fileSizes.size(); ++f)
      faults.push_back({.file = static_cast<int>(f + 1), .afterByte = 0});
    for (int n = 1; n <= counts.fsyncs; ++n) faults.push_back({.fsync = n});
    for (int n = 1; n <= counts.renames; ++n) faults.push_back({.rename = n});
    faults.push_back({.refusal = ENOSPC});
    for (const platform::WriteFaultSeam& fault : faults) {
      SCOPED_TRACE(::testing::Message() << "file " << fault.file << ", fsync " << fault.fsync
                                        << ", rename " << fault.rename);
      Restore();
      for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        platform::setWriteFault(fault);
        auto game = freshStore();
        StartGame(*game, start);
        platform::clearWriteFault();
        EXPECT_EQ(Folder(), snapshot);
        ExpectModesAsRestored();
        // Told that the folder takes nothing, never that a profile was started afresh.
        EXPECT_TRUE(game->TakeSaveFailureNotice());
        EXPECT_FALSE(game->IsCorrupted());
      }
      if (HasFailure()) return;
    }
  }
}

// A replacement stopped after each of its steps (the program ended there): the next start finds
// the old pair whole and replaces it, or the new pair whole, and the copies are kept.
TEST_F(ProfileReplacementTest, AReplacementStoppedAfterAnyStepLeavesTheNextStartAWholePair) {
  for (const Start& start : kStarts) {
    SCOPED_TRACE(start.what);
    Prepare(start);
    int steps = 0;
    GamePlay::SetPairSwapStepHookForTests([&steps] { ++steps; });
    StartGame(*freshStore(), start);
    GamePlay::SetPairSwapStepHookForTests({});
    const Files whole = Folder();
    if (!start.goodBackup) ExpectCopiesRotated(start);
    ExpectDamagedCopiesOwnerOnly();
    ASSERT_GT(steps, 2);
    for (int stop = 1; stop <= steps; ++stop) {
      SCOPED_TRACE(stop);
      Restore();
      RunStoppedAfterStep(stop, [this, &start] { StartGame(*freshStore(), start); });
      if (HasFatalFailure()) return;

      auto next = freshStore();
      StartGame(*next, start);
      EXPECT_EQ(Folder(), whole);
      if (!start.goodBackup) ExpectCopiesRotated(start);
      ExpectDamagedCopiesOwnerOnly();
      // A profile started afresh is told, also when the run that did it ended first (unless it
      // ended right after the last step, when the replacement is no longer to be seen).
      if (stop < steps) {
        EXPECT_EQ(next->IsCorrupted(),
                  std::string(start.damaged) == "1.xml" && !start.goodBackup && !start.goodPair);
      }
      ASSERT_TRUE(next->LoadUser(L"Bob"));
      EXPECT_EQ(next->GetInteger(L"Level", 0), 5);
      EXPECT_EQ(next->ReadSavedUserNames(), (Names{L"Ann", L"Bob"}));
      if (HasFailure()) return;
    }
  }
}

// A plain save stopped after each step: the next start reads the old values or the new ones,
// each from a whole pair, with a whole backup.
TEST_F(ProfileReplacementTest, ASaveStoppedAfterAnyStepLeavesOldOrNewValuesWhole) {
  snapshot = Folder();
  const auto save = [this] {
    auto game = freshStore();
    if (!game->LoadUser(L"Ann")) return false;
    game->SetInteger(L"Level", 9);
    return game->SaveUser();
  };
  int steps = 0;
  GamePlay::SetPairSwapStepHookForTests([&steps] { ++steps; });
  ASSERT_TRUE(save());
  GamePlay::SetPairSwapStepHookForTests({});
  for (int stop = 1; stop <= steps; ++stop) {
    SCOPED_TRACE(stop);
    Restore();
    RunStoppedAfterStep(stop, [&save] { save(); });
    if (HasFatalFailure()) return;
    auto next = freshStore();
    ASSERT_TRUE(next->LoadUser(L"Ann"));
    const int level = next->GetInteger(L"Level", 0);
    EXPECT_TRUE(level == 2 || level == 9) << level;
    EXPECT_FALSE(next->IsCorrupted());
    // Both the pair and its backup verify; nothing of the replacement is left.
    for (const std::string pair : {"1.xml", "1.xml.bak"})
      EXPECT_EQ(readBytes(file(pair + ".crc")), kBom + std::to_string(crcOf(readBytes(file(pair)))))
          << pair;
    for (const auto& [name, bytes] : Folder()) EXPECT_TRUE(snapshot.count(name) != 0) << name;
    if (HasFailure()) return;
  }
}

// A list that cannot be saved keeps the player and every file of the player.
TEST_F(ProfileReplacementTest, DeletingAPlayerWhoseListCannotBeSavedRemovesNothing) {
  snapshot = Folder();
  const struct {
    const char* what;
    std::function<void()> block;
  } rows[] = {
      {"a full disk", [] { platform::setWriteFault({.refusal = ENOSPC}); }},
      {"a folder in place of the list's backup",
       [this] {
         std::filesystem::remove(file("Users.xml.bak"));
         std::filesystem::create_directory(file("Users.xml.bak"));
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Restore();
    auto game = freshStore();
    row.block();
    const Files before = Folder();
    ASSERT_TRUE(game->LoadUser(L"Ann"));
    EXPECT_FALSE(game->DeleteUser(L"Bob"));
    platform::clearWriteFault();
    EXPECT_EQ(Folder(), before);
    EXPECT_EQ(game->ReadSavedUserNames(), (Names{L"Ann", L"Bob"}));
    EXPECT_NE(game->SaveError(), 0);
    Plumo::ReleaseFolderHoldsForTests();
  }
}

// A folder that takes a file's place after the start is not the player's file to remove.
TEST_F(ProfileReplacementTest, DeletingAPlayerLeavesAFolderInAFilesPlace) {
  auto game = freshStore();
  ASSERT_TRUE(game->LoadUser(L"Ann"));
  std::filesystem::create_directory(file("2.xml.damaged"));
  EXPECT_TRUE(game->DeleteUser(L"Bob"));
  EXPECT_TRUE(std::filesystem::is_directory(file("2.xml.damaged")));
  EXPECT_FALSE(std::filesystem::exists(file("2.xml")));
  EXPECT_EQ(game->ReadSavedUserNames(), Names{L"Ann"});
}

// A folder or FIFO put in the place of a file of a pair while the game runs (a backup, a
// checksum, a damaged copy): the next save of that pair is refused, the player is told which file
// and why, and it stays where it was, as does every other file.
TEST_F(ProfileReplacementTest, AFileOfTheWrongKindPutInAPairsPlaceRefusesTheNextSave) {
  snapshot = Folder();
  const struct {
    const char* name;
    bool fifo;
  } rows[] = {
      {"1.xml.bak", false},
      {"1.xml.bak", true},
      {"1.xml.damaged", false},
      {"Users.xml.bak", true},
      {"Users.xml.damaged.crc", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.name) + (row.fifo ? ", FIFO" : ", folder"));
    Restore();
    auto game = freshStore();
    ASSERT_TRUE(game->LoadUser(L"Ann"));
    std::filesystem::remove(file(row.name));
    ASSERT_EQ(row.fifo ? mkfifo(file(row.name).c_str(), 0600) : mkdir(file(row.name).c_str(), 0700),
              0);
    const Files before = Folder();
    game->SetInteger(L"Level", 7);
    const bool list = std::string(row.name).rfind("Users", 0) == 0;
    EXPECT_FALSE(list ? game->SaveLastUser(L"Ann") : game->SaveUser());
    EXPECT_EQ(Folder(), before);
    const int error = row.fifo ? ENXIO : EISDIR;
    EXPECT_EQ(game->SaveError(), error);
    const std::optional<Plumo::FolderHold> hold = Plumo::TakeFolderHoldNotice(folder());
    EXPECT_TRUE(hold.has_value());
    if (hold) {
      EXPECT_EQ(hold->file, row.name);
      EXPECT_EQ(hold->error, error);
    }
    Plumo::ReleaseFolderHoldsForTests();
  }
}

// A number whose backup or damaged copy is still there is not handed to a new player, whose
// damaged file would otherwise be replaced by another player's backup.
TEST_F(ProfileReplacementTest, ANewPlayerTakesNoNumberThatAnotherPairStillHolds) {
  for (const char* left : {"3.xml.bak", "3.xml.damaged.crc"}) {
    SCOPED_TRACE(left);
    writeBytes(file(left), "left");
    auto game = freshStore();
    ASSERT_TRUE(game->AddUser(L"Cy"));
    EXPECT_EQ(game->GetUserFileName(L"Cy"), L"4");
    ASSERT_TRUE(game->DeleteUser(L"Cy"));
    std::filesystem::remove(file(left));
  }
}

}  // namespace
