// Damaged per-user files met at the start: the user list or a profile empty, cut in half, garbage
// or over the size limit, with and without a good backup. Afterwards the list still names every
// player, progress comes back when a good copy exists, and the player is told when it does not.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "platform/seams/Seams.h"
#include "tests/game/data/ProfileFixture.h"
#include "tests/support/TempDataHome.h"

namespace {

using profiletest::crcOf;
using profiletest::kBom;
using profiletest::ProfileFolderTest;
using profiletest::readBytes;
using profiletest::writeBytes;

using Names = std::vector<std::wstring>;

enum class Damage { Empty, Half, Garbage, Huge };

const char* nameOf(Damage damage) {
  switch (damage) {
    case Damage::Empty:
      return "empty";
    case Damage::Half:
      return "half";
    case Damage::Garbage:
      return "garbage";
    case Damage::Huge:
      return "huge";
  }
  return "";
}

class ProfileDamageTest : public ProfileFolderTest {
 public:
  // Ann and Bob with stars, every pair (the list's too) with a backup of the same values.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SaveAnnAndBob(true));
    ASSERT_TRUE(store->LoadUser(L"Users"));
    ASSERT_TRUE(store->SaveUser());
    ASSERT_TRUE(store->SaveUser());
  }

  // Damages the pair at name (and its backup too when the backup is to be lost).
  void damage(const std::string& name, Damage how, bool loseBackup) const {
    damageFile(name, how);
    if (loseBackup) damageFile(name + ".bak", how);
  }

  void damageFile(const std::string& name, Damage how) const {
    const std::string xml = readBytes(file(name));
    switch (how) {
      case Damage::Empty:
        writeBytes(file(name), "");
        break;
      case Damage::Half:
        writeBytes(file(name), xml.substr(0, xml.size() / 2));
        break;
      case Damage::Garbage:
        writeBytes(file(name), "\x01garbage<<\xff\xfe");
        break;
      case Damage::Huge: {
        // Well formed with a matching checksum: only its size is wrong. It names one more user
        // and another level, which must never be read.
        std::string huge = xml.substr(0, xml.rfind("</Profile>"));
        huge += "\t<Integer id=\"Level\" value=\"0\"/>\n\t<String id=\"Huge\" value=\"" +
                std::string(GamePlay::Profile::kMaxFileBytes, 'x') + "\"/>\n</Profile>\n";
        writeBytes(file(name), huge);
        writeBytes(file(name + ".crc"), kBom + std::to_string(crcOf(huge)));
        break;
      }
    }
  }

  // The users the pair at name lists, read from it alone.
  Names namesIn(const std::string& name) const {
    GamePlay::Profile reader(folder());
    reader.Load(platform::utf8ToUtf16(file(name)));
    return reader.GetUserNames();
  }

  bool exists(const std::string& name) const {
    struct stat st {};
    return lstat(file(name).c_str(), &st) == 0;
  }
};

const Names kBoth = {L"Ann", L"Bob"};

TEST_F(ProfileDamageTest, ADamagedListOrProfileLosesNoPlayerAndTellsWhenProgressIsGone) {
  struct Row {
    std::string file;
    bool goodBackup;
    // Ann's level afterwards (0: reset), whether the player is told that progress is gone or
    // that the list was rebuilt, and whether the damaged file is kept aside.
    int level;
    bool told;
    bool rebuilt;
    bool keptAside;
  };
  const Row rows[] = {
      {"Users.xml", true, 2, false, false, true},
      {"Users.xml", false, 2, false, true, true},
      {"1.xml", true, 2, false, false, true},
      {"1.xml", false, 0, true, false, true},
  };
  for (const Row& row : rows) {
    for (const Damage how : {Damage::Empty, Damage::Half, Damage::Garbage, Damage::Huge}) {
      SCOPED_TRACE(row.file + (row.goodBackup ? " with" : " without") + " a good backup, " +
                   nameOf(how));
      std::filesystem::remove_all(dir.path());
      std::filesystem::create_directories(dir.path());
      store = freshStore();
      SetUp();
      damage(row.file, how, !row.goodBackup);
      const std::string damaged = readBytes(file(row.file));

      // The start: the settings name Ann.
      auto game = freshStore();
      EXPECT_TRUE(game->LoadUser(L"Ann"));
      EXPECT_EQ(game->GetInteger(L"Level", 0), row.level);
      EXPECT_EQ(game->GetInteger(L"Stars_01", 0), row.level == 0 ? 0 : 3);
      EXPECT_EQ(game->GetString(L"Huge", L"none"), L"none");
      EXPECT_EQ(game->IsCorrupted(), row.told);
      const auto notice = game->TakeListRebuiltNotice();
      EXPECT_EQ(notice.has_value(), row.rebuilt);
      if (notice) {
        EXPECT_EQ(notice->namesNotFound, Names{});
        EXPECT_FALSE(notice->listMissing);
      }
      // A rebuilt list knows no last user.
      EXPECT_EQ(game->GetLastUserName(), row.rebuilt ? L"" : L"Ann");
      // A damaged file is kept aside as it was, and a good list is back in its place.
      EXPECT_EQ(exists(row.file + ".damaged"), row.keptAside);
      if (row.keptAside) {
        EXPECT_EQ(readBytes(file(row.file + ".damaged")), damaged);
      }
      EXPECT_EQ(namesIn("Users.xml"), kBoth);
      // Bob is untouched.
      ASSERT_TRUE(game->LoadUser(L"Bob"));
      EXPECT_EQ(game->GetInteger(L"Level", 0), 5);

      // Play on and save a few times: neither the list nor its backup loses a player.
      ASSERT_TRUE(game->LoadUser(L"Ann"));
      game->SetInteger(L"Level", 3);
      for (int n = 0; n < 2; ++n) {
        EXPECT_TRUE(game->SaveUser());
        EXPECT_TRUE(game->SaveLastUser(L"Ann"));
        ASSERT_TRUE(game->LoadUser(L"Ann"));
      }
      EXPECT_EQ(namesIn("Users.xml"), kBoth);
      EXPECT_EQ(namesIn("Users.xml.bak"), kBoth);
      auto next = freshStore();
      ASSERT_TRUE(next->LoadUser(L"Ann"));
      EXPECT_EQ(next->GetInteger(L"Level", 0), 3);
      EXPECT_FALSE(next->IsCorrupted());
    }
  }
}

// A full or read-only folder: every save fails with its reason, the player is to be told once,
// and every file on disk stays as it was, a damaged one without a backup included.
TEST_F(ProfileDamageTest, AFolderThatTakesNoFileLosesNothingAndSaysWhy) {
  damage("2.xml", Damage::Garbage, true);
  std::map<std::string, std::string> before;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    before[entry.path().filename().string()] = readBytes(entry.path().string());
  for (const int error : {ENOSPC, EROFS}) {
    SCOPED_TRACE(std::strerror(error));
    platform::setWriteFault({.refusal = error});
    auto game = freshStore();
    ASSERT_TRUE(game->LoadUser(L"Ann"));
    EXPECT_EQ(game->GetInteger(L"Level", 0), 2);
    // Bob's repair could not be written.
    EXPECT_EQ(game->SaveError(), error);
    game->SetInteger(L"Level", 3);
    EXPECT_FALSE(game->SaveUser());
    EXPECT_EQ(game->SaveError(), error);
    // The values stay in memory for a later try.
    EXPECT_EQ(game->GetInteger(L"Level", 0), 3);
    EXPECT_FALSE(game->AddUser(L"Player"));
    EXPECT_TRUE(game->TakeSaveFailureNotice());
    EXPECT_FALSE(game->TakeSaveFailureNotice());
    EXPECT_FALSE(game->SaveUser());
    EXPECT_FALSE(game->TakeSaveFailureNotice());
    platform::clearWriteFault();
    for (const auto& [name, bytes] : before) EXPECT_EQ(readBytes(file(name)), bytes) << name;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(before.count(name) != 0 || name.rfind("2.xml.damaged", 0) == 0) << name;
    }
  }
}

// Profiles saved before they held their names come back under made-up ones; a damaged profile
// without a backup stays on disk and out of the list.
TEST_F(ProfileDamageTest, ALostListIsRebuiltFromTheProfileFiles) {
  const std::string bob = readBytes(file("2.xml"));
  const std::size_t at = bob.find(platform::utf16ToUtf8(GamePlay::Profile::kOwnerNameKey));
  ASSERT_NE(at, std::string::npos);
  std::string unnamed = bob;
  unnamed.erase(unnamed.rfind('\t', at), unnamed.find('\n', at) - unnamed.rfind('\t', at) + 1);
  writePair("2.xml", unnamed);
  std::filesystem::remove(file("2.xml.bak"));
  writePair("3.xml", kBom + "<Profile/>\n");
  writeBytes(file("4.xml"), "damaged");
  for (const char* name : {"Users.xml", "Users.xml.crc", "Users.xml.bak", "Users.xml.bak.crc"})
    std::filesystem::remove(file(name));

  auto game = freshStore();
  ASSERT_TRUE(game->LoadUser(L"Users"));
  EXPECT_EQ(game->GetUserNames(), (Names{L"Ann", L"Player 2", L"Player 3"}));
  EXPECT_FALSE(game->IsCorrupted());
  // Told as missing, not as damaged.
  const auto notice = game->TakeListRebuiltNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_TRUE(notice->listMissing);
  ASSERT_TRUE(game->LoadUser(L"Player 2"));
  EXPECT_EQ(game->GetInteger(L"Level", 0), 5);
  EXPECT_EQ(readBytes(file("4.xml")), "damaged");
  EXPECT_EQ(namesIn("Users.xml"), (Names{L"Ann", L"Player 2", L"Player 3"}));
}

// Each start that meets a damaged file moves it aside owner-only, never copying it (the copy is
// the same file, with one name), and keeps the two copies before it.
TEST_F(ProfileDamageTest, DamagedFilesAreMovedAsideOwnerOnlyWithTheTwoCopiesBefore) {
  const struct {
    std::string file;
    bool goodBackup;
  } rows[] = {{"1.xml", false}, {"Users.xml", true}, {"Users.xml", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file + (row.goodBackup ? " with" : " without") + " a good backup");
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    store = freshStore();
    SetUp();
    if (!row.goodBackup) damageFile(row.file + ".bak", Damage::Garbage);
    std::vector<std::string> rounds;
    std::vector<ino_t> inodes;
    for (int round = 0; round < 4; ++round) {
      SCOPED_TRACE(round);
      // The last one is over the size limit.
      rounds.push_back(round < 3 ? "damaged " + std::to_string(round)
                                 : std::string(GamePlay::Profile::kMaxFileBytes + 1, 'x'));
      writeBytes(file(row.file), rounds.back());
      chmod(file(row.file).c_str(), 0644);
      struct stat before {};
      ASSERT_EQ(lstat(file(row.file).c_str(), &before), 0);
      inodes.push_back(before.st_ino);

      ASSERT_TRUE(freshStore()->LoadUser(L"Ann"));
      for (int n = 0; n < 4; ++n) {
        const std::string copy = row.file + ".damaged" + (n > 0 ? "." + std::to_string(n) : "");
        const int from = round - n;
        ASSERT_EQ(exists(copy), from >= 0 && n < 3) << copy;
        if (!exists(copy)) continue;
        EXPECT_EQ(readBytes(file(copy)), rounds[from]) << copy;
        EXPECT_TRUE(exists(copy + ".crc")) << copy;
        struct stat st {};
        ASSERT_EQ(lstat(file(copy).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << copy;
        EXPECT_EQ(st.st_ino, inodes[from]) << copy;
        EXPECT_EQ(st.st_nlink, 1u) << copy;
      }
    }
    EXPECT_EQ(namesIn("Users.xml"), kBoth);
  }
}

// A damaged backup is kept aside like a damaged pair, rather than dropped when the pair it backs
// becomes the backup: a pair and its backup both damaged, three starts with saves, the first on a
// full disk or not, leave every damaged file on disk, owner-only.
TEST_F(ProfileDamageTest, ADamagedBackupIsKeptAsideOwnerOnlyOverStartsAndSaves) {
  for (const std::string name : {"1.xml", "Users.xml"}) {
    for (const bool fullFirst : {false, true}) {
      SCOPED_TRACE(name + (fullFirst ? ", the first start on a full disk" : ""));
      std::filesystem::remove_all(dir.path());
      std::filesystem::create_directories(dir.path());
      store = freshStore();
      SetUp();
      damageFile(name, Damage::Garbage);
      damageFile(name + ".bak", Damage::Half);
      const std::vector<std::string> damaged = {readBytes(file(name)),
                                                readBytes(file(name + ".bak"))};
      for (const std::string& each : {name, name + ".bak", name + ".crc", name + ".bak.crc"})
        chmod(file(each).c_str(), 0644);
      for (int start = 0; start < 3; ++start) {
        if (fullFirst && start == 0) platform::setWriteFault({.refusal = ENOSPC});
        auto game = freshStore();
        ASSERT_TRUE(game->LoadUser(L"Ann"));
        game->SaveUser();
        game->SaveLastUser(L"Ann");
        platform::clearWriteFault();
      }
      std::vector<std::string> kept;
      for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string entryName = entry.path().filename().string();
        if (entryName.rfind(name + ".damaged", 0) != 0) continue;
        struct stat st {};
        ASSERT_EQ(lstat(entry.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << entryName;
        if (entryName.size() < 4 || entryName.compare(entryName.size() - 4, 4, ".crc") != 0) {
          kept.push_back(readBytes(entry.path().string()));
          EXPECT_TRUE(exists(entryName + ".crc")) << entryName;
        }
      }
      std::sort(kept.begin(), kept.end());
      std::vector<std::string> expected = damaged;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(kept, expected);
      EXPECT_EQ(namesIn("Users.xml"), kBoth);
      EXPECT_EQ(namesIn("Users.xml.bak"), kBoth);
    }
  }
}

// The copies a start finds beside the pair at name: two damaged copies, readable by all as
// earlier versions of the game left them.
void LeaveReadableCopies(const ProfileDamageTest& test, const std::string& name) {
  for (const std::string& copy : {name + ".damaged", name + ".damaged.1"}) {
    writeBytes(test.file(copy), "kept " + copy);
    writeBytes(test.file(copy + ".crc"), kBom + "1");
    chmod(test.file(copy).c_str(), 0644);
    chmod(test.file(copy + ".crc").c_str(), 0644);
  }
}

// A start that loads Ann and saves her and the list, as a run does.
void PlayAStart(const ProfileDamageTest& test) {
  auto game = test.freshStore();
  ASSERT_TRUE(game->LoadUser(L"Ann"));
  EXPECT_TRUE(game->SaveUser());
  EXPECT_TRUE(game->SaveLastUser(L"Ann"));
}

// Damaged copies that earlier versions left readable by all become owner-only as the next
// damaged file pushes them along, whichever way it is set aside.
TEST_F(ProfileDamageTest, ReadableDamagedCopiesBecomeOwnerOnlyAsTheyMoveAlong) {
  const struct {
    const char* what;
    std::string file;
    bool pairDamaged;
    bool backupDamaged;
  } rows[] = {
      {"a damaged profile with a good backup", "1.xml", true, false},
      // Set aside at the start, and the damaged backup at the save.
      {"a damaged profile and backup", "1.xml", true, true},
      {"a damaged backup of a good profile", "1.xml", false, true},
      {"a damaged list with a good backup", "Users.xml", true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    store = freshStore();
    SetUp();
    if (row.pairDamaged) damageFile(row.file, Damage::Garbage);
    if (row.backupDamaged) damageFile(row.file + ".bak", Damage::Half);
    LeaveReadableCopies(*this, row.file);
    PlayAStart(*this);
    const bool twice = row.pairDamaged && row.backupDamaged;
    EXPECT_EQ(readBytes(file(row.file + ".damaged.2")),
              "kept " + row.file + (twice ? ".damaged" : ".damaged.1"));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(row.file + ".damaged", 0) != 0) continue;
      struct stat st {};
      ASSERT_EQ(lstat(entry.path().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
  }
}

// A copy whose mode cannot be changed is moved along all the same, and the log file names it and
// the reason.
TEST_F(ProfileDamageTest, ACopyWhoseModeCannotChangeMovesOnAndIsLogged) {
  damage("1.xml", Damage::Garbage, false);
  LeaveReadableCopies(*this, "1.xml");
  testsupport::TempFolder logs;
  const std::string log = logs.path() + "/log.txt";
  KMiscTools::startLog(log.c_str(), "Vantorel", "test", false);
  platform::setModeFault({.path = file("1.xml.damaged"), .error = EPERM});
  PlayAStart(*this);
  platform::clearModeFault();
  KMiscTools::closeLog();
  const std::string said =
      "Profile: could not make " + file("1.xml.damaged") + " owner-only: " + std::strerror(EPERM);
  EXPECT_NE(readBytes(log).find(said + "\n"), std::string::npos) << readBytes(log);
  EXPECT_EQ(readBytes(file("1.xml.damaged.1")), "kept 1.xml.damaged");
  const struct {
    const char* name;
    unsigned mode;
  } modes[] = {{"1.xml.damaged.1", 0644}, {"1.xml.damaged.1.crc", 0600}, {"1.xml.damaged", 0600}};
  for (const auto& m : modes) {
    struct stat st {};
    ASSERT_EQ(lstat(file(m.name).c_str(), &st), 0) << m.name;
    EXPECT_EQ(st.st_mode & 0777, m.mode) << m.name;
  }
}

// The list's backup names the players of the list's save before last: a player added since (as
// a new player is, until the list's next save) is found by the profile file when the list is
// taken from its backup, and the player is told; a profile that does not verify stays out.
TEST_F(ProfileDamageTest, AListTakenFromItsBackupFindsThePlayersItLacksAndSaysSo) {
  const struct {
    const char* what;
    bool listMissing;
    bool bobDamaged;
  } rows[] = {
      {"the list missing", true, false},
      {"the list damaged", false, false},
      {"the list and Bob's profile damaged", false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    store = freshStore();
    for (const wchar_t* name : {L"Ann", L"Bob"}) {
      ASSERT_TRUE(store->AddUser(name));
      store->SetInteger(L"Level", name == std::wstring(L"Ann") ? 2 : 5);
      ASSERT_TRUE(store->SaveUser());
    }
    ASSERT_EQ(namesIn("Users.xml.bak"), Names{L"Ann"});
    if (row.listMissing) {
      std::filesystem::remove(file("Users.xml"));
      std::filesystem::remove(file("Users.xml.crc"));
    } else {
      damageFile("Users.xml", Damage::Garbage);
    }
    if (row.bobDamaged) damage("2.xml", Damage::Garbage, true);
    const std::string bob = readBytes(file("2.xml"));

    // The start: the settings name Bob, the player made last.
    auto game = freshStore();
    ASSERT_EQ(game->LoadUser(L"Bob"), !row.bobDamaged);
    if (!row.bobDamaged) {
      EXPECT_EQ(game->GetInteger(L"Level", 0), 5);
    }
    EXPECT_FALSE(game->IsCorrupted());
    const auto notice = game->TakeListRebuiltNotice();
    EXPECT_EQ(notice.has_value(), !row.bobDamaged);
    if (notice) {
      EXPECT_EQ(notice->listMissing, row.listMissing);
      EXPECT_EQ(notice->namesNotFound, Names{});
    }
    const Names listed = row.bobDamaged ? Names{L"Ann"} : kBoth;
    EXPECT_EQ(namesIn("Users.xml"), listed);
    EXPECT_EQ(readBytes(file("2.xml")), bob);
    ASSERT_TRUE(game->LoadUser(L"Ann"));
    EXPECT_EQ(game->GetInteger(L"Level", 0), 2);

    // Told once: the next start finds the list whole.
    auto next = freshStore();
    ASSERT_TRUE(next->LoadUser(L"Ann"));
    EXPECT_FALSE(next->TakeListRebuiltNotice().has_value());
    EXPECT_EQ(next->ReadSavedUserNames(), listed);
  }
}

std::vector<std::string> gLogged;
void noteLogLine(const char* text) { gLogged.emplace_back(text); }

// A list over the size limit is refused once in the log of a run, also while it cannot be
// replaced and is met at every read; then its good backup takes its place.
TEST_F(ProfileDamageTest, AnOversizedListIsLoggedOnceAndReplacedByItsGoodBackup) {
  damage("Users.xml", Damage::Huge, false);
  const std::string huge = readBytes(file("Users.xml"));
  gLogged.clear();
  setEngineLogSink(&noteLogLine);
  // Two starts in a read-only folder, then one in a writable folder.
  for (const bool refused : {true, true, false}) {
    SCOPED_TRACE(refused ? "write refused" : "write allowed");
    if (refused) platform::setWriteFault({.refusal = EROFS});
    auto game = freshStore();
    ASSERT_TRUE(game->LoadUser(L"Ann"));
    EXPECT_EQ(game->GetInteger(L"Level", 0), 2);
    game->SaveUser();
    game->SaveLastUser(L"Ann");
    EXPECT_EQ(game->GetLastUserName(), L"Ann");
    ASSERT_TRUE(game->LoadUser(L"Bob"));
    EXPECT_EQ(game->ReadSavedUserNames(), kBoth);
    platform::clearWriteFault();
    EXPECT_EQ(readBytes(file(refused ? "Users.xml" : "Users.xml.damaged")), huge);
  }
  setEngineLogSink(nullptr);
  const auto over = std::count_if(gLogged.begin(), gLogged.end(), [&](const std::string& line) {
    return line.find(file("Users.xml") + " is over") != std::string::npos;
  });
  EXPECT_EQ(over, 1);
  EXPECT_EQ(namesIn("Users.xml"), kBoth);
}

}  // namespace
