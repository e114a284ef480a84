/*
 * Tests that a second start finds a program already running under the same title and asks it to
 * come forward. A child plays the first instance and reports its progress in printed lines, and
 * the parent waits for "ready" before it starts the second child. The first is then killed, to
 * show that its claim on the title ends with the process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "engine/core/KMiscTools.h"
#include "platform/win32/SingleInstance.h"
#include "tests/support/ChildProcess.h"

namespace {

// The first instance's marker appears when its game window class is registered.
int runFirstInstance(const std::string& title) {
  if (KMiscTools::checkSingleInstance(title.c_str())) return 10;
  if (!platform::listenAsInstance(KMiscTools::instanceClassName())) return 11;
  std::printf("ready\n");
  std::fflush(stdout);
  // Polls at most 2000 times with 10 ms between, about 20 seconds, so a request that never comes
  // ends in "raised 0" and not in a hang.
  for (int i = 0; i < 2000 && platform::instanceRaiseRequests() == 0; ++i) usleep(10'000);
  std::printf("raised %d\n", platform::instanceRaiseRequests());
  std::fflush(stdout);
  // Stays alive until it is killed, because returning would end the instance the test still needs.
  for (;;) pause();
}

TEST(SingleInstance, SecondStartFindsTheFirstUntilItEnds) {
  // The process id keeps test runs going on at the same time from finding each other.
  const std::string title = "Vantorel test " + std::to_string(getpid());

  testsupport::RunningChild first([&] { return runFirstInstance(title); });
  ASSERT_TRUE(first.waitForLine("ready")) << first.finish().output;

  testsupport::ChildResult second = testsupport::runInChild([&] {
    const bool other = KMiscTools::checkSingleInstance(title.c_str());
    const std::wstring name = KMiscTools::instanceClassName();
    const std::wstring expected =
        L"__zembra_wclass_" + std::wstring(title.begin(), title.end()) + L"__";
    return other && KMiscTools::instanceClassSet() && name == expected ? 0 : 1;
  });
  EXPECT_EQ(second.exitStatus, 0) << second.output;
  EXPECT_TRUE(first.waitForLine("raised 1"));

  // Killed without cleaning up: the next start runs as the first instance again.
  first.kill(SIGKILL);
  first.finish();
  testsupport::ChildResult third = testsupport::runInChild(
      [&] { return KMiscTools::checkSingleInstance(title.c_str()) ? 1 : 0; });
  EXPECT_EQ(third.exitStatus, 0);
}

TEST(SingleInstance, LongTitlesAreCut) {
  const std::string title(600, 't');
  EXPECT_FALSE(KMiscTools::checkSingleInstance(title.c_str()));
  // The 600 letters and the text around them are cut to 255 characters in all.
  EXPECT_EQ(std::wstring(KMiscTools::instanceClassName()).size(), 255u);
}

}  // namespace
