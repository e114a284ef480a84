// The whole program in a child process on the display: from another folder, with a fresh
// per-user folder set to windowed, through logos, title screen and loading to the main-menu
// host; a termination signal then ends it cleanly with the settings written. A second instance
// ends quietly while the first runs on. With Direct3D libraries made missing, the program draws
// through the next renderer and names it in its log file. Each test starts a display of its own: on
// a desktop no taller than 768 pixels the program warns in a message box first, which the signal
// also ends.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/images/KImage.h"
#include "engine/window/KWindow.h"
#include "game/shell/GameApp.h"
#include "game/shell/Stage.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/seams/Seams.h"
#include "platform/win32/LibraryTable.h"
#include "platform/win32/SingleInstance.h"
#include "tests/program/smoke/ProgramOnItsOwnDisplay.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;

constexpr char kProgram[] = VANTOREL_PROGRAM_DIR "/vantorel";

// The game application, announcing the start-up screens it reaches and saving the back buffer
// at the updates where each is on screen.
class SmokeApp : public Plumo::GameApp {
 public:
  explicit SmokeApp(std::string shots) : mShots(std::move(shots)) {}

  void UpdateFrames() override {
    GameApp::UpdateFrames();
    ++mUpdates;
  }
  // Runs before the frame is presented: the back buffer holds it.
  void DrawDebugInfo() override {
    const char* shot = nullptr;
    if (mUpdates >= 90 && mUpdates < 240 && !mSaved[0]) shot = "logo1";
    if (mUpdates >= 340 && mUpdates < 400 && !mSaved[1]) shot = "logo2";
    if (Plumo::StartupStep == 2 && GetTitleScreen() && !mSaved[2]) shot = "title";
    if (Plumo::StartupStep == 3 && !mSaved[3] &&
        !GameTheater::Stage::Instance().GetActors().empty())
      shot = "host";
    if (!shot) return;
    const int index = std::string(shot) == "logo1"   ? 0
                      : std::string(shot) == "logo2" ? 1
                      : std::string(shot) == "title" ? 2
                                                     : 3;
    mSaved[index] = true;
    const std::string path = mShots + "/" + shot + ".bmp";
    const bool saved = GetWindow()->saveBackBuffer(path.c_str(), K_IMAGE_BMP, 0, 0);
    std::printf("%s %s\n", shot, saved ? "saved" : "not saved");
    std::fflush(stdout);
  }

 private:
  std::string mShots;
  int mUpdates = 0;
  bool mSaved[4] = {};
};

struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
  std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

Pixels Decode(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  KImage image;
  Pixels p;
  if (bytes.empty() || !image.decode(KImage::getKindFromName(file.c_str()), bytes.data(),
                                     static_cast<std::uint32_t>(bytes.size())))
    return p;
  p.width = image.getWidth();
  p.height = image.getHeight();
  p.argb.assign(image.getPixels(),
                image.getPixels() + static_cast<std::size_t>(p.width) * p.height);
  return p;
}

// How far two pixels' colours lie apart, the largest of the three channels.
int ColourDistance(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    most = std::max(most, d < 0 ? -d : d);
  }
  return most;
}

// The built program and the game application on a display of its own (see the fixture).
class ProgramSmokeTest : public programtest::ProgramOnItsOwnDisplay {
 protected:
  // The first instance's marker, once one listens; empty after the time-out.
  std::string WaitForListeningMarker(int timeoutMs) {
    const fs::path folder = platform::instanceMarkerFolder();
    for (int waited = 0; waited < timeoutMs; waited += 50) {
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (platform::instanceListening(entry.path().string())) return entry.path().string();
      }
      usleep(50 * 1000);
    }
    return {};
  }

  // The log file's first line once the program has written one; empty after the time-out.
  std::string WaitForLogLine(int timeoutMs) const {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
      std::ifstream in(mUser / "log.txt");
      std::string line;
      if (std::getline(in, line) && in) return line;
      usleep(50 * 1000);
    }
    return {};
  }

  // Waits until the display shows a drawing (more than one colour), or (!drawn) one colour
  // only; false on time-out.
  bool WaitForDrawing(bool drawn, int timeoutMs) const {
    for (int waited = 0; waited < timeoutMs; waited += 100) {
      const testsupport::VirtualDisplay::Picture shown = mDisplay->grab();
      const bool manyColours =
          std::any_of(shown.pixels.begin(), shown.pixels.end(),
                      [&](std::uint32_t pixel) { return pixel != shown.pixels.front(); });
      if (!shown.pixels.empty() && manyColours == drawn) return true;
      usleep(100 * 1000);
    }
    return false;
  }

  // The built program, run from another folder than its own, for a child process.
  std::function<int()> ProgramFromElsewhere() const {
    return [elsewhere = mElsewhere.path()] {
      if (chdir(elsewhere.c_str()) != 0) return 3;
      execl(kProgram, kProgram, static_cast<char*>(nullptr));
      return 4;
    };
  }

  void ExpectSettingsWritten() {
    const fs::path settings = mUser / "settings_reg.xml";
    struct stat info {};
    ASSERT_EQ(stat(settings.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(settings);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Last_User"), std::string::npos);
  }

  testsupport::TempFolder mElsewhere;
};

TEST_F(ProgramSmokeTest, TheGameReachesTheHostAndEndsCleanlyOnATerminationSignal) {
  const std::string shots = mElsewhere.path();
  testsupport::RunningChild child([&] {
    if (chdir(shots.c_str()) != 0) return 3;
    platform::setModuleFileName(kProgram);
    KMiscTools::refreshDataPath();
    SmokeApp app(shots);
    if (!app.Init()) return 2;
    app.Run();
    return app.HasFailed() ? 1 : 0;
  });
  for (const char* line : {"logo1 saved", "logo2 saved", "title saved", "host saved"})
    EXPECT_TRUE(child.waitForLine(line, 30000)) << line;
  child.kill(SIGTERM);
  const testsupport::ChildResult result = child.finish(60000);
  EXPECT_FALSE(result.timedOut);
  EXPECT_TRUE(result.exited) << result.output;
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  for (const char* shot : {"logo1", "logo2", "title", "host"})
    EXPECT_GT(fs::file_size(fs::path(shots) / (std::string(shot) + ".bmp")), 0u) << shot;
  ExpectSettingsWritten();
  // The title screen is its picture, away from the loading animation and text at the lower right.
  const Pixels title = Decode(fs::path(shots) / "title.bmp");
  const Pixels art = Decode(fs::path(VANTOREL_PROGRAM_DIR) / "data/loading/bg1.png");
  ASSERT_EQ(title.width, 1024);
  ASSERT_EQ(title.height, 768);
  ASSERT_EQ(art.width, 1024);
  ASSERT_EQ(art.height, 768);
  for (int y = 16; y < 768; y += 64) {
    for (int x = 16; x < 880; x += 64) {
      EXPECT_LE(ColourDistance(title.at(x, y), art.at(x, y)), 4) << x << ", " << y;
    }
  }
}

TEST_F(ProgramSmokeTest, TheBuiltProgramStartsAndEndsOnATerminationSignal) {
  testsupport::RunningChild child(ProgramFromElsewhere());
  // Some time on the logos, then the signal.
  usleep(3000 * 1000);
  child.kill(SIGTERM);
  const testsupport::ChildResult result = child.finish(60000);
  EXPECT_FALSE(result.timedOut);
  EXPECT_TRUE(result.exited) << result.output;
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  ExpectSettingsWritten();
}

TEST_F(ProgramSmokeTest, ASecondInstanceEndsQuietlyAndLeavesTheFirstRunning) {
  const auto program = ProgramFromElsewhere();
  testsupport::RunningChild first(program);
  const std::string marker = WaitForListeningMarker(30000);
  ASSERT_FALSE(marker.empty()) << "the first instance never listened";
  testsupport::RunningChild second(program);
  const testsupport::ChildResult quiet = second.finish(60000);
  EXPECT_FALSE(quiet.timedOut);
  EXPECT_TRUE(quiet.exited) << quiet.output;
  EXPECT_EQ(quiet.exitStatus, 0) << quiet.output;
  EXPECT_TRUE(platform::instanceListening(marker));
  first.kill(SIGTERM);
  const testsupport::ChildResult result = first.finish(60000);
  EXPECT_TRUE(result.exited) << result.output;
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  ExpectSettingsWritten();
}

struct RendererChoiceCase {
  // VANTOREL_RENDERER and VANTOREL_MISSING_DLLS; null: unset.
  const char* choice;
  const char* missing;
  const char* logged;
};

TEST_F(ProgramSmokeTest, TheProgramDrawsThroughTheRendererAskedForAndFallsBackWhereItIsMissing) {
  const RendererChoiceCase cases[] = {
      {nullptr, nullptr, "Renderer: OpenGL (kind 1)"},
      {"d3d9", nullptr, "Renderer: Direct3D 9 (kind 3)"},
      {"D3D8", nullptr, "Renderer: Direct3D 8 (kind 0)"},
      {"d3d9", "d3d9.dll", "Renderer: Direct3D 8 (kind 0)"},
  };
  for (const RendererChoiceCase& c : cases) {
    SCOPED_TRACE(std::string(c.choice ? c.choice : "unset") + ", missing " +
                 (c.missing ? c.missing : "none"));
    fs::remove(mUser / "log.txt");
    testsupport::RunningChild child([elsewhere = mElsewhere.path(), c] {
      if (chdir(elsewhere.c_str()) != 0) return 3;
      const auto put = [](const char* name, const char* value) {
        if (value)
          setenv(name, value, 1);
        else
          unsetenv(name);
      };
      put(platform::d3d::kRendererVariable, c.choice);
      put(platform::kMissingLibrariesVariable, c.missing);
      execl(kProgram, kProgram, static_cast<char*>(nullptr));
      return 4;
    });
    EXPECT_EQ(WaitForLogLine(30000), c.logged);
    EXPECT_TRUE(WaitForDrawing(true, 30000)) << "the window showed nothing";
    child.kill(SIGTERM);
    const testsupport::ChildResult result = child.finish(60000);
    EXPECT_FALSE(result.timedOut);
    EXPECT_TRUE(result.exited) << result.output;
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    // The window went with the program: the next run's drawing is its own.
    EXPECT_TRUE(WaitForDrawing(false, 5000));
  }
}

// A desktop too small for a window: the program warns in a message box before going full screen.
class ProgramSmokeTestOnASmallDesktop : public ProgramSmokeTest {
 protected:
  int DesktopWidth() const override { return 1366; }
  int DesktopHeight() const override { return 768; }
};

TEST_F(ProgramSmokeTestOnASmallDesktop, ATerminationSignalEndsTheProgramWhileItsWarningIsShown) {
  testsupport::RunningChild child(ProgramFromElsewhere());
  ASSERT_TRUE(mDisplay->waitForWindowTitled("Warning", true, 30000)) << "no warning shown";
  child.kill(SIGTERM);
  const testsupport::ChildResult result = child.finish(10000);
  EXPECT_FALSE(result.timedOut) << "the program hung in its warning";
  EXPECT_TRUE(result.exited) << result.output;
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  // The box went with the program, and no answer was printed in its place.
  EXPECT_TRUE(mDisplay->waitForWindowTitled("Warning", false, 5000));
  EXPECT_EQ(result.output.find("[Warning]"), std::string::npos) << result.output;
  ExpectSettingsWritten();
}

}  // namespace
