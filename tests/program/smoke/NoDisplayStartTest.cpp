// The built program started where no window can be opened, with no display named and with
// DISPLAY naming a display that no server holds: it says so in one line on standard error, naming
// the display it tried, ends with an error within seconds, and leaves the per-user folder as it
// was, with no player in it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDataHome.h"

namespace {

namespace fs = std::filesystem;

constexpr char kProgramFile[] = VANTOREL_PROGRAM_DIR "/vantorel";
constexpr char kCouldNotRun[] = "could not run the program";

// A display number no server holds (no socket, no lock file), far above those test servers take.
std::string DisplayWithoutServer() {
  for (int number = 7900; number < 8000; ++number) {
    const std::string n = std::to_string(number);
    std::error_code error;
    if (!fs::exists("/tmp/.X11-unix/X" + n, error) && !fs::exists("/tmp/.X" + n + "-lock", error))
      return ":" + n;
  }
  return {};
}

// Every file below a folder with its bytes.
std::map<std::string, std::string> FilesBelow(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().string()] =
        entry.is_directory() ? "folder" : std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

class NoDisplayStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mUser = fs::path(mHome.path()) / "Korvanta" / "VantorelYolv";
    fs::create_directories(mUser);
    std::ofstream(mUser / "settings_reg.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n"
           "  <Boolean id=\"IsWindowed\">true</Boolean>\n</Properties>\n";
    std::ofstream(mUser / "log.txt") << "the last run's log\n";
  }

  // The program with the display variable set to display (unset when none) and no other display
  // named; only its standard error is collected.
  static testsupport::ChildResult RunWith(const std::optional<std::string>& display) {
    return testsupport::runInChild(
        [display] {
          unsetenv("WAYLAND_DISPLAY");
          unsetenv("SDL_VIDEODRIVER");
          if (display)
            setenv("DISPLAY", display->c_str(), 1);
          else
            unsetenv("DISPLAY");
          const int nowhere = open("/dev/null", O_WRONLY);
          if (nowhere < 0 || dup2(nowhere, 1) < 0) return 3;
          execl(kProgramFile, kProgramFile, static_cast<char*>(nullptr));
          std::fprintf(stderr, "%s\n", kCouldNotRun);
          return 4;
        },
        20000);
  }

  testsupport::TempDataHome mHome;
  testsupport::TempFolder mRuntime;
  // The instance marker meets neither a running game nor another test.
  testsupport::ScopedEnvironment mRuntimeVariable{"XDG_RUNTIME_DIR", mRuntime.path()};
  fs::path mUser;
};

TEST_F(NoDisplayStartTest, TheProgramSaysWhichDisplayItTriedAndEndsAtOnceWritingNothing) {
  const std::string deadDisplay = DisplayWithoutServer();
  ASSERT_FALSE(deadDisplay.empty()) << "every display number is taken";
  const struct {
    const char* what;
    std::optional<std::string> display;
    std::string named;
  } cases[] = {{"no display named", std::nullopt, "(DISPLAY is unset)"},
               {"a display no server holds", deadDisplay, "DISPLAY=" + deadDisplay}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = FilesBelow(mHome.path());
    const auto start = std::chrono::steady_clock::now();
    const testsupport::ChildResult result = RunWith(c.display);
    const auto took = std::chrono::steady_clock::now() - start;

    ASSERT_EQ(result.output.find(kCouldNotRun), std::string::npos) << result.output;
    EXPECT_FALSE(result.timedOut) << "the program ran on without a window";
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_TRUE(result.exited) << result.output;
    EXPECT_NE(result.exitStatus, 0) << result.output;
    // One line, from the program, naming the display and what to do.
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    EXPECT_EQ(result.output.rfind("Vantorel: Yolv cannot start: ", 0), 0u) << result.output;
    EXPECT_NE(result.output.find(c.named), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("set DISPLAY to a running X server"), std::string::npos)
        << result.output;
    EXPECT_EQ(FilesBelow(mHome.path()), before);
    for (const char* player : {"Users.xml", "1.xml"})
      EXPECT_FALSE(fs::exists(mUser / player)) << player;
  }
}

}  // namespace
