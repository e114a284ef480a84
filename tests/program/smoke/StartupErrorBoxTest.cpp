// The built program stopped at start-up by a damaged data file, on a display of its own: while its
// error box is shown, a termination signal ends it within ten seconds, and killing it takes the
// box along, leaving no process behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "tests/program/smoke/ProgramOnItsOwnDisplay.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;

constexpr char kBuiltProgram[] = VANTOREL_PROGRAM_DIR "/vantorel";

struct DamagedFile {
  const char* what;
  const char* path;  // below the program's folder
  const char* bytes;
  const char* caption;  // of the box the start ends with
};

const DamagedFile kDamagedFiles[] = {
    {"a picture", "data/cursors/pointer.png", "not a picture", "ResourceManager Error"},
    {"the level tables", "data/properties/levels.json", "{ \"levels\": [", "Error"},
    {"the manifest", "data/properties/resources.xml",
     "<ResourceManifest>\n<Resources id=\"Init\">\n", "ResourceManager Error"},
};

// A copy of the program beside a tree of links to the built data, but for one damaged file.
class DamagedProgram {
 public:
  explicit DamagedProgram(const DamagedFile& damaged) {
    const fs::path folder(mFolder.path());
    fs::copy_file(kBuiltProgram, folder / "vantorel");
    linkTree(fs::path(VANTOREL_PROGRAM_DIR) / "data", folder / "data",
             fs::path(damaged.path).lexically_relative("data"));
    std::ofstream(folder / damaged.path, std::ios::binary) << damaged.bytes;
  }

  std::string path() const { return mFolder.path() + "/vantorel"; }

 private:
  // Links what `from` holds into `to`, but for the folders on the way to `left` (made, and filled
  // alike) and the file `left` itself.
  static void linkTree(const fs::path& from, const fs::path& to, const fs::path& left) {
    fs::create_directories(to);
    const fs::path first = *left.begin();
    for (const auto& entry : fs::directory_iterator(from)) {
      const fs::path name = entry.path().filename();
      if (name != first) {
        fs::create_symlink(entry.path(), to / name);
      } else if (const fs::path rest = left.lexically_relative(first); rest != ".") {
        linkTree(entry.path(), to / name, rest);
      }
    }
  }

  testsupport::TempFolder mFolder;
};

// The built program on a display of its own (see the fixture).
class StartupErrorBoxTest : public programtest::ProgramOnItsOwnDisplay {
 protected:
  // The program in a session of its own, which its processes keep.
  static std::function<int()> Start(const DamagedProgram& program) {
    return [path = program.path()] {
      setsid();
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      return 4;
    };
  }
};

TEST_F(StartupErrorBoxTest, ATerminationSignalEndsTheProgramWhileItsStartupErrorIsShown) {
  for (const DamagedFile& damaged : kDamagedFiles) {
    SCOPED_TRACE(damaged.what);
    const DamagedProgram program(damaged);
    testsupport::RunningChild child(Start(program));
    if (!mDisplay->waitForWindowTitled(damaged.caption, true, 30000)) {
      ADD_FAILURE() << "no box shown\n" << child.finish(1000).output;
      continue;
    }
    child.kill(SIGTERM);
    const testsupport::ChildResult result = child.finish(10000);
    EXPECT_FALSE(result.timedOut) << "the program hung in its box";
    EXPECT_TRUE(result.exited) << result.output;
    EXPECT_EQ(result.exitStatus, 1) << result.output;
    EXPECT_TRUE(mDisplay->waitForWindowTitled(damaged.caption, false, 5000));
    // Closed by the request, not answered in print in its place.
    EXPECT_EQ(result.output.find(std::string("[") + damaged.caption + "]"), std::string::npos)
        << result.output;
  }
}

TEST_F(StartupErrorBoxTest, AKilledProgramTakesItsStartupErrorAlong) {
  for (const DamagedFile& damaged : kDamagedFiles) {
    SCOPED_TRACE(damaged.what);
    const DamagedProgram program(damaged);
    testsupport::RunningChild child(Start(program));
    const pid_t session = child.pid();
    if (!mDisplay->waitForWindowTitled(damaged.caption, true, 30000)) {
      ADD_FAILURE() << "no box shown\n" << child.finish(1000).output;
      continue;
    }
    child.kill(SIGKILL);
    EXPECT_EQ(child.finish(10000).signal, SIGKILL);
    EXPECT_TRUE(mDisplay->waitForWindowTitled(damaged.caption, false, 10000))
        << "the box outlived the program";
    EXPECT_TRUE(testsupport::waitForSessionEnd(session, 10000))
        << "a process of the program lives on";
  }
}

}  // namespace
