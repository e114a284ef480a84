/*
 * Tests the engine's helper functions: paths built on the program's folder, system names, the
 * clock and pause, folder walks, the log file and the message box. File tests work in a temporary
 * folder, and the clock tests put a fake time source behind the platform layer. The log is state
 * shared by the whole process: startLog opens it, both the engine's and the platform's logLine
 * write to it, and closeLog ends it, so the tests close the logs they open.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/KMiscTools.h"
#include "platform/log/PlatformLog.h"
#include "platform/seams/Seams.h"
#include "platform/text/Utf.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataHome.h"

namespace {

const std::string dataPath() { return KMiscTools::getDataPath(); }

std::string LogFileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(KMiscTools, DataFolderIsTheProgramsFolder) {
  char exe[4096];
  // readlink writes no terminating zero, so one byte of the array is kept back for it.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  ASSERT_GT(n, 0);
  exe[n] = 0;
  EXPECT_EQ(dataPath(), std::filesystem::path(exe).parent_path().string());
  EXPECT_NE(dataPath().back(), '/');
  EXPECT_EQ(platform::utf16ToUtf8(KMiscTools::getWideDataPath()), dataPath());
}

TEST(KMiscTools, MakeFilePathResolvesAgainstTheDataFolder) {
  struct Case {
    const char* name;
    std::string expected;
  };
  // One leading slash, backslash or colon is dropped, and backslashes become slashes. A name with
  // a drive is not joined to the data folder, and "/C:/a" shows that the leading character goes
  // before the drive is looked for.
  const Case cases[] = {
      {"data/x.png", dataPath() + "/data/x.png"},
      {"/data/x.png", dataPath() + "/data/x.png"},
      {"\\data\\x.png", dataPath() + "/data/x.png"},
      {":data/x.png", dataPath() + "/data/x.png"},
      {"C:/a/b", "C:/a/b"},
      {"/C:/a", "C:/a"},
      {"C:\\a\\b", "C:/a/b"},
      {"", dataPath() + "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(KMiscTools::makeFilePath(c.name), c.expected) << c.name;

  // The joined path is cut at 259 characters.
  const std::string longName(400, 'n');
  // 400 characters are over the limit whatever the folder, so the end of the name is lost while
  // the folder in front stays whole.
  const std::string cut = KMiscTools::makeFilePath(longName.c_str());
  EXPECT_EQ(cut.size(), 259u);
  EXPECT_EQ(cut.substr(0, dataPath().size() + 1), dataPath() + "/");
  // The limit holds for names with a drive too: 402 characters come back as 259.
  EXPECT_EQ(std::string(KMiscTools::makeFilePath(("Z:" + longName).c_str())).size(), 259u);
}

TEST(KMiscTools, OsNamesFollowTheVersionTable) {
  struct Case {
    unsigned major, minor;
    bool workstation;
    const char* name;
  };
  // The workstation flag separates systems that share a version number: 6.0 is Vista with it and
  // Server 2008 without.
  const Case cases[] = {
      {4, 0, true, "Windows 95"},    {4, 90, true, "Windows ME"},
      {4, 10, true, "Windows 98"},   {5, 0, true, "Windows 2000"},
      {5, 1, true, "Windows XP"},    {5, 2, false, "Windows Server 2003"},
      {6, 0, true, "Windows Vista"}, {6, 0, false, "Windows Server 2008"},
      {6, 1, true, "Windows 7"},     {6, 1, false, "Windows Server 2008 RC2"},
      {6, 2, true, "Windows Vista"}, {10, 0, true, "Windows"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(KMiscTools::osNameFor(c.major, c.minor, c.workstation), c.name)
        << c.major << "." << c.minor;
  // rfind from position 0 can match only at the start, which makes this a prefix test. The
  // trailing space excludes the bare "Windows" that 10.0 gives.
  EXPECT_EQ(std::string(KMiscTools::getOsName()).rfind("Windows ", 0), 0u);
}

TEST(KMiscTools, UserNameComesFromThePasswordDatabase) {
  EXPECT_GT(std::string(KMiscTools::getUserName()).size(), 0u);
}

class ClockTest : public testing::Test {
 protected:
  // The fake sources refer to locals of the test body, so they must be taken out before anything
  // reads the clock again, also after a failed assertion.
  void TearDown() override { platform::setClockSource(nullptr); }
};

TEST_F(ClockTest, MillisecondsFollowTheCounter) {
  std::atomic<std::int64_t> now{0};
  // The fake time starts at the real counter's value, so the clock makes no jump when the source
  // is swapped.
  const std::int64_t base = platform::monotonicNanoseconds();
  now = base;
  platform::setClockSource([&] { return now.load(); });
  const std::uint32_t start = KMiscTools::getMilliseconds();
  // 1,500,000,000 ns is a whole number of milliseconds, so the difference is exactly 1500 however
  // the base rounds.
  now = base + 1'500'000'000;
  EXPECT_EQ(KMiscTools::getMilliseconds() - start, 1500u);
}

TEST_F(ClockTest, PauseWaitsForTheClockAndStopsWhenItGoesBack) {
  std::atomic<std::int64_t> now{platform::monotonicNanoseconds()};
  std::atomic<int> reads{0};
  platform::setClockSource([&] {
    ++reads;
    return now += 1'000'000;  // each reading advances 1 ms
  });
  reads = 0;
  KMiscTools::pause(30, false);
  // At 1 ms for each reading, 30 ms take at least 30 readings. The upper bound leaves a few over
  // for the start and the end of the wait.
  EXPECT_GE(reads, 30);
  EXPECT_LE(reads, 33);

  for (bool pump : {false, true}) {
    reads = 0;
    platform::setClockSource([&] {
      // The second reading jumps back by a second.
      return ++reads == 2 ? now - 1'000'000'000 : now.load();
    });
    // The first reading sets the start and the second lies a second before it, which must end the
    // pause. The time stands still from then on, so a pause that ignored the step back would hang
    // here.
    KMiscTools::pause(10'000, pump);
    EXPECT_EQ(reads, 2) << pump;
  }
}

TEST(KMiscTools, FolderWalkListsEveryEntryAndStops) {
  testsupport::TempFolder folder;
  folder.write("a.txt", "");
  folder.write(".hidden", "");
  folder.write("sub/b.txt", "");
  struct Seen {
    std::set<std::string> files, folders;
    int calls = 0;
    int stopAfter = 1000;
  };
  // The lambda captures nothing and finds its results through the user pointer, which
  // enumerateFolder passes on to it.
  auto walk = [](const char* name, bool isFolder, void* user) {
    auto* seen = static_cast<Seen*>(user);
    (isFolder ? seen->folders : seen->files).insert(name);
    // Returning false stops the walk. With stopAfter at 2, the first call compares 1 < 2 and goes
    // on, the second compares 2 < 2 and ends it.
    return ++seen->calls < seen->stopAfter;
  };
  Seen all;
  KMiscTools::enumerateFolder(folder.path().c_str(), walk, &all);
  EXPECT_EQ(all.files, (std::set<std::string>{"a.txt", ".hidden"}));
  EXPECT_EQ(all.folders, (std::set<std::string>{".", "..", "sub"}));

  Seen two;
  two.stopAfter = 2;
  KMiscTools::enumerateFolder(folder.path().c_str(), walk, &two);
  EXPECT_EQ(two.calls, 2);

  // A missing folder, a null path and a null callback must each end the walk without a single
  // call, so one counter serves all three.
  Seen none;
  KMiscTools::enumerateFolder((folder.path() + "/missing").c_str(), walk, &none);
  KMiscTools::enumerateFolder(nullptr, walk, &none);
  KMiscTools::enumerateFolder(folder.path().c_str(), nullptr, &none);
  EXPECT_EQ(none.calls, 0);
}

TEST(KMiscTools, CreateDirectoryMakesOnlyOneLevel) {
  testsupport::TempFolder folder;
  const std::string one = folder.path() + "/one";
  EXPECT_TRUE(KMiscTools::createDirectory(one.c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(one));
  // An existing folder counts as failure, and so does a folder whose parent is missing, here
  // "two".
  EXPECT_FALSE(KMiscTools::createDirectory(one.c_str()));
  EXPECT_FALSE(KMiscTools::createDirectory((folder.path() + "/two/three").c_str()));
}

TEST(KMiscTools, LogFileIsCreatedEmptyAndRestartingClosesTheFirst) {
  testsupport::TempFolder folder;
  const std::string first = folder.write("log.txt", "old contents");
  const std::string second = folder.path() + "/log2.txt";
  KMiscTools::startLog(first.c_str(), "Vantorel", "1.0", false);
  KMiscTools::startLog(second.c_str(), "Vantorel", "1.0", true);
  // The old contents are gone, and the title and version given to startLog leave no text in the
  // file.
  EXPECT_EQ(std::filesystem::file_size(first), 0u);
  EXPECT_TRUE(std::filesystem::exists(second));
  KMiscTools::closeLog();
  // A second close must do nothing, as no log is open any more.
  KMiscTools::closeLog();
  EXPECT_EQ(std::filesystem::file_size(second), 0u);
  // A folder that does not exist: nothing happens.
  KMiscTools::startLog((folder.path() + "/none/log.txt").c_str(), "a", "b", false);
}

// The log lies in the per-user folder with the profiles: the user's own, as they are, also
// when an older program left it open to others.
TEST(KMiscTools, LogFileIsOwnerOnly) {
  testsupport::TempFolder folder;
  const std::string made = folder.path() + "/log.txt";
  const std::string left = folder.write("old/log.txt", "old contents");
  chmod(left.c_str(), 0644);
  // Under this mask a file created with the usual 0666 would end up as 0644, so the 0600 below has
  // to come from startLog. For the file that already exists a creation mode has no effect, so its
  // permissions must be changed as well.
  const mode_t previousMask = umask(022);
  for (const std::string& file : {made, left}) {
    KMiscTools::startLog(file.c_str(), "Vantorel", "1.0", false);
    KMiscTools::closeLog();
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0) << file;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
  }
  umask(previousMask);
}

TEST(KMiscTools, LogLinesReachOnlyTheOpenLogFile) {
  testsupport::TempFolder folder;
  const std::string file = folder.path() + "/log.txt";
  // No log is open yet, so this line must not turn up in the file started next.
  KMiscTools::logLine("before");
  KMiscTools::startLog(file.c_str(), "Vantorel", "1.0", false);
  KMiscTools::logLine("Renderer: OpenGL (kind 1)");
  // engineLog is a separate channel, whose text must stay out of the user's log file.
  engineLog("a diagnostic");
  // A null line adds nothing, not even an empty line.
  KMiscTools::logLine(nullptr);
  // Written out at once: a program ended by a signal keeps what it logged.
  EXPECT_EQ(LogFileText(file), "Renderer: OpenGL (kind 1)\n");
  KMiscTools::closeLog();
  KMiscTools::logLine("after");
  EXPECT_EQ(LogFileText(file), "Renderer: OpenGL (kind 1)\n");
}

// What the platform layer says of itself reaches the open log file and the diagnostics.
TEST(KMiscTools, PlatformLinesReachTheEnginesLog) {
  testsupport::TempFolder folder;
  const std::string file = folder.path() + "/log.txt";
  const testsupport::LogCapture diagnostics;
  KMiscTools::startLog(file.c_str(), "Vantorel", "1.0", false);
  platform::logLine("MessageBox: no box process (fork: out of memory)");
  KMiscTools::closeLog();
  EXPECT_EQ(LogFileText(file), "MessageBox: no box process (fork: out of memory)\n");
  EXPECT_TRUE(diagnostics.has("MessageBox: no box process (fork: out of memory)"));
}

TEST(KMiscTools, MessageBoxPrintsWithoutADisplay) {
  // Run in a child so that the printed text can be read back from its output.
  testsupport::ChildResult r = testsupport::runInChild([] {
    KMiscTools::messageBox("Warning", "Sound Card not detected.");
    return 0;
  });
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_NE(r.output.find("[Warning] Sound Card not detected."), std::string::npos) << r.output;
}

}  // namespace
