// The start with files of the wrong kind in the per-user folder: a FIFO named log.txt and one among
// the screenshots. The start runs in a child process, so that one that waits on a FIFO fails
// after its time limit instead of holding the suite.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/util/PathUtils.h"
#include "framework/util/StringUtils.h"
#include "tests/game/startup/StartupTestSupport.h"
#include "tests/support/ChildTestRun.h"

namespace {

constexpr const char* kFifoStartTest =
    "StartupUserFolderHelper.DISABLED_StartsWithFifosInTheFolder";
constexpr int kFifoStartMilliseconds = 90000;

bool isFifoEntry(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

bool isBlackPixel(std::uint32_t rgba) { return (rgba & 0x00FFFFFFu) == 0; }

// Run only by the test below, in its child.
TEST(StartupUserFolderHelper, DISABLED_StartsWithFifosInTheFolder) {
  startuptest::FreshStart fresh;
  std::string folder = Plumo::WStringToString(Plumo::GetAppDataFolder());
  ASSERT_FALSE(folder.empty());
  std::replace(folder.begin(), folder.end(), '\\', '/');
  const std::string log = folder + "log.txt";
  const std::string shots = folder + "_screenshots";
  const std::string shot = shots + "/image0.png";
  ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
  std::filesystem::create_directories(shots);
  ASSERT_EQ(mkfifo(shot.c_str(), 0600), 0);

  testsupport::AppHarnessOptions options;
  options.dataTree = VANTOREL_DATA_DIR;
  options.keepUserFolder = true;
  startuptest::Harness h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  // The first logo fully in: the start drew its frames.
  h.step(86);
  EXPECT_EQ(startuptest::topActor(), "DevPubLogo");
  EXPECT_FALSE(isBlackPixel(h.pixel(512, 384)));

  h->TakeScreenshot();
  std::ifstream taken(shots + "/image1.png", std::ios::binary);
  std::string signature(4, '\0');
  taken.read(signature.data(), 4);
  EXPECT_EQ(signature, "\x89PNG");
  // Both FIFOs are left as they are.
  EXPECT_TRUE(isFifoEntry(log));
  EXPECT_TRUE(isFifoEntry(shot));
}

TEST(StartupUserFolderTest, AFifoForTheLogOrAScreenshotStartsAndDrawsWithoutALog) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const testsupport::ChildResult result = testsupport::runInChild(
      [] { return testsupport::execTestAlone(kFifoStartTest); }, kFifoStartMilliseconds);
  EXPECT_TRUE(testsupport::ranAlone(result, kFifoStartTest));
  // Said once, with the reason.
  const std::string said = "log.txt cannot be written (not a regular file); running without a log";
  const std::size_t first = result.output.find(said);
  EXPECT_NE(first, std::string::npos) << result.output;
  if (first != std::string::npos) {
    EXPECT_EQ(result.output.find(said, first + 1), std::string::npos) << result.output;
  }
}

}  // namespace
