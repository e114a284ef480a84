// Per-user files that are there but cannot be read at the start (refused, failing, a FIFO or a
// folder in their place): the run changes nothing in the folder, says once which file and why,
// and the next start with the file readable finds every player as they were.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/util/FolderHold.h"
#include "framework/util/PathUtils.h"
#include "game/menus/notices/readFailed.h"
#include "platform/crt/Crt.h"
#include "platform/seams/Seams.h"
#include "tests/game/data/ProfileFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using profiletest::readBytes;
using profiletest::writeBytes;
using Names = std::vector<std::wstring>;

// The application's settings reading and writing, without a window.
class SettingsOnlyApp : public Plumo::PlumoAppBase {};

enum class Fault { Refused, Failing, Fifo, Folder };

struct FaultCase {
  Fault fault;
  const char* label;
  const char* reason;
};

const FaultCase kFaults[] = {
    {Fault::Refused, "refused", "Permission denied"},
    {Fault::Failing, "failing", "Input/output error"},
    {Fault::Fifo, "FIFO", "not a regular file"},
    {Fault::Folder, "folder", "Is a directory"},
};

// Every entry of the folder: its kind and, for a file, its bytes.
using Snapshot = std::map<std::string, std::string>;

class ProfileReadFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Plumo::ReleaseFolderHoldsForTests();
    mFolder = Plumo::GetAppDataFolder();
    mNative = platform::resolvePath(mFolder.c_str());
    while (mNative.size() > 1 && mNative.back() == '/') mNative.pop_back();
    // Made once a run; the test before may have emptied the data home.
    std::filesystem::create_directories(mNative);
  }
  void TearDown() override {
    platform::clearReadFault();
    Plumo::ReleaseFolderHoldsForTests();
  }

  std::string file(const std::string& name) const { return mNative + "/" + name; }

  // Alice (file 1) at level 2 and Abe (file 2), whose files and their copies are damaged, so a
  // start that may write repairs Abe's before it reaches Alice's; the settings name Alice.
  void MakePlayers() {
    SettingsOnlyApp app;
    app.ReadSettings();
    GamePlay::Profile store(mFolder);
    for (const wchar_t* name : {L"Alice", L"Abe"}) {
      ASSERT_TRUE(store.AddUser(name));
      store.SetInteger(L"Level", 2);
      ASSERT_TRUE(store.SaveUser());
      ASSERT_TRUE(store.SaveUser());
    }
    for (const char* name : {"2.xml", "2.xml.bak"}) writeBytes(file(name), "damaged");
    app.GetSettingsProperties()->SetString(L"Last_User", L"Alice");
    app.WriteSettings();
  }

  Snapshot Snap() const {
    Snapshot snapshot;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mNative)) {
      struct stat st {};
      const std::string path = entry.path().string();
      EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
      const std::string name = path.substr(mNative.size());
      if (S_ISREG(st.st_mode))
        snapshot[name] = "file " + readBytes(path);
      else
        snapshot[name] = S_ISDIR(st.st_mode) ? "folder" : S_ISFIFO(st.st_mode) ? "fifo" : "other";
    }
    return snapshot;
  }

  void Break(const std::string& name, Fault fault) {
    const std::string path = file(name);
    switch (fault) {
      case Fault::Refused:
        platform::setReadFault({.path = path, .atRead = false, .error = EACCES});
        break;
      case Fault::Failing:
        platform::setReadFault({.path = path, .atRead = true, .error = EIO});
        break;
      case Fault::Fifo:
        ASSERT_EQ(unlink(path.c_str()), 0);
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
      case Fault::Folder:
        ASSERT_EQ(unlink(path.c_str()), 0);
        ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        break;
    }
  }

  // A run with the file broken, which changes nothing in the folder; the hold it leaves.
  std::optional<Plumo::FolderHold> PlayARunWithBroken(const std::string& name, Fault fault) {
    Break(name, fault);
    const Snapshot before = Snap();
    PlayARun();
    EXPECT_EQ(Snap(), before);
    return Plumo::TakeFolderHoldNotice(mFolder);
  }

  // The folder back as a snapshot of regular files had it.
  void RestoreFolder(const Snapshot& snapshot) const {
    std::filesystem::remove_all(mNative);
    std::filesystem::create_directories(mNative);
    for (const auto& [entry, content] : snapshot) writeBytes(file(entry), content.substr(5));
  }

  void Mend(const std::string& name, const std::string& bytes) {
    platform::clearReadFault();
    std::filesystem::remove(file(name));
    writeBytes(file(name), bytes);
    Plumo::ReleaseFolderHoldsForTests();
  }

  // A run as the program makes it: the settings, the last user or a new "Player", some play
  // and saves, a new player, and the settings written at the end.
  void PlayARun() {
    SettingsOnlyApp app;
    app.ReadSettings();
    GamePlay::Profile game(mFolder);
    const std::wstring last = app.GetSettingsProperties()->GetString(L"Last_User", L"");
    if (!game.LoadUser(last) && !game.LoadUser(L"Player")) game.RefreshUserList(L"Player");
    game.SetInteger(L"Level", 3);
    game.SaveUser();
    game.SaveLastUser(game.GetUserName());
    game.AddUser(L"Kim");
    game.DeleteUser(L"Abe");
    app.RegistryWriteString(L"Last_User", L"Kim", true);
    app.WriteSettings();
  }

  std::wstring mFolder;
  std::string mNative;
};

TEST_F(ProfileReadFailureTest, AFileThatCannotBeReadLeavesTheFolderAsItWasAndIsToldOnce) {
  // Backups count as much as the pairs they keep.
  const char* files[] = {"Users.xml", "Users.xml.crc", "1.xml",
                         "1.xml.crc", "Users.xml.bak", "Users.xml.bak.crc",
                         "1.xml.bak", "1.xml.bak.crc", "settings_reg.xml"};
  MakePlayers();
  const Snapshot made = Snap();
  for (const char* name : files) {
    for (const FaultCase& fault : kFaults) {
      SCOPED_TRACE(std::string(name) + ", " + fault.label);
      const std::string bytes = readBytes(file(name));
      const std::optional<Plumo::FolderHold> hold = PlayARunWithBroken(name, fault.fault);
      ASSERT_TRUE(hold.has_value());
      EXPECT_FALSE(Plumo::TakeFolderHoldNotice(mFolder).has_value());
      const std::wstring told = Plumo::FolderHoldWhereAndWhy(*hold);
      EXPECT_EQ(told, platform::utf8ToUtf16(mNative + " (" + name + "): " + fault.reason));

      // Readable again: the next start finds both players and Alice's progress.
      Mend(name, bytes);
      ASSERT_EQ(Snap(), made);
      GamePlay::Profile next(mFolder);
      ASSERT_TRUE(next.LoadUser(L"Alice"));
      EXPECT_EQ(next.GetInteger(L"Level", 0), 2);
      EXPECT_EQ(next.ReadSavedUserNames(), (Names{L"Abe", L"Alice"}));
      EXPECT_FALSE(Plumo::FolderHeld(mFolder).has_value());
      RestoreFolder(made);
    }
  }
}

// A damaged list with a good backup is not repaired in a folder held for a profile, nor for a
// file that no list names and no repair of the list reads (a backup, a checksum, a damaged
// copy): every file is read before any is changed.
TEST_F(ProfileReadFailureTest, AHeldFolderWithADamagedListKeepsItsDamagedList) {
  MakePlayers();
  writeBytes(file("Users.xml"), "damaged");
  for (const char* copy : {"1.xml.damaged", "1.xml.damaged.crc", "2.xml.damaged.1.crc"})
    writeBytes(file(copy), "kept");
  const Snapshot made = Snap();
  for (const char* name : {"1.xml", "1.xml.bak", "1.xml.bak.crc", "1.xml.damaged",
                           "1.xml.damaged.crc", "2.xml.damaged.1.crc"}) {
    for (const FaultCase& fault : kFaults) {
      SCOPED_TRACE(std::string(name) + ", " + fault.label);
      const std::string bytes = readBytes(file(name));
      const std::optional<Plumo::FolderHold> hold = PlayARunWithBroken(name, fault.fault);
      ASSERT_TRUE(hold.has_value());
      EXPECT_EQ(hold->file, name);
      Mend(name, bytes);
      RestoreFolder(made);
    }
  }
}

// A settings file over the limit is neither read nor taken for one that cannot be read: its
// keys do not count, the log names it by its real path, and the end of the run replaces it.
TEST_F(ProfileReadFailureTest, AnOversizedSettingsFileIsLeftUnreadAndReplaced) {
  const std::string settings = file("settings_reg.xml");
  writeBytes(settings, "<Properties>\n<Integer id=\"MusicVolume\">80</Integer>\n<!--" +
                           std::string(std::size_t{1} << 20, 'x') + "-->\n</Properties>\n");
  testsupport::LogCapture log;
  SettingsOnlyApp app;
  app.ReadSettings();
  EXPECT_EQ(app.GetMusicVolume(), 25);
  const std::string line =
      "Plumo: the settings file " + settings + " is over 1048576 bytes; not read";
  EXPECT_TRUE(log.has(line)) << ::testing::PrintToString(log.lines());
  EXPECT_FALSE(Plumo::FolderHeld(mFolder).has_value());
  app.WriteSettings();
  EXPECT_LT(readBytes(settings).size(), 4096u);
}

}  // namespace
