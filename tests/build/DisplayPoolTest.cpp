// A test program takes a display of the pool that no other holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/RunConditions.h"
#include "tests/support/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;

class DisplayPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mLocks = fs::temp_directory_path() / ("vantorel-display-locks-" + std::to_string(getpid()));
    fs::create_directories(mLocks);
    setenv("VANTOREL_DISPLAY_LOCKS", mLocks.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("VANTOREL_DISPLAY_POOL");
    unsetenv("VANTOREL_DISPLAY_LOCKS");
    fs::remove_all(mLocks);
  }

  // Holds the display's lock as another test program would.
  int Hold(const std::string& number) {
    const std::string path = (mLocks / ("display-" + number + ".lock")).string();
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    return fd;
  }

  // DISPLAY as the tests start, and as it was once they end.
  testsupport::DisplayVariable mDisplay{":0"};
  fs::path mLocks;
};

TEST_F(DisplayPoolTest, TakesTheFirstDisplayNoOtherHoldsAndOnlyOnce) {
  const int held = Hold("901");
  setenv("VANTOREL_DISPLAY_POOL", "901 902 903", 1);
  testsupport::useDisplayFromPool();
  EXPECT_STREQ(std::getenv("DISPLAY"), ":902");
  // Taken: a program started from this one keeps it.
  EXPECT_EQ(std::getenv("VANTOREL_DISPLAY_POOL"), nullptr);
  // And holds it: the next one gets the third.
  setenv("VANTOREL_DISPLAY_POOL", "901 902 903", 1);
  testsupport::useDisplayFromPool();
  EXPECT_STREQ(std::getenv("DISPLAY"), ":903");
  close(held);
}

TEST_F(DisplayPoolTest, WithoutAPoolOrWithAMalformedOneDisplayStaysAsItIs) {
  for (const char* pool : {"", "9a1", ":901", "901;rm"}) {
    setenv("VANTOREL_DISPLAY_POOL", pool, 1);
    testsupport::useDisplayFromPool();
    EXPECT_STREQ(std::getenv("DISPLAY"), ":0") << pool;
  }
  unsetenv("VANTOREL_DISPLAY_POOL");
  testsupport::useDisplayFromPool();
  EXPECT_STREQ(std::getenv("DISPLAY"), ":0");
}

}  // namespace
