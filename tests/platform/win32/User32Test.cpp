#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/seams/Seams.h"
#include "platform/win32/SingleInstance.h"
#include "platform/win32/User32.h"
#include "tests/support/ChildProcess.h"

namespace {

TEST(User32, MessageBoxWithAnAnswerPrintsAndReturnsIt) {
  testsupport::ChildResult result = testsupport::runInChild([] {
    platform::setMessageBoxAnswer(0);
    const int ok = MessageBoxA(nullptr, "Text \xE9", "Caption", MB_OK | MB_ICONEXCLAMATION);
    const int no = MessageBoxA(nullptr, "Again?", "Q", MB_YESNO | MB_DEFBUTTON2);
    platform::setMessageBoxAnswer(IDYES);
    const int yes = MessageBoxW(nullptr, L"Wide", L"W", MB_YESNO);
    return (ok == IDOK && no == IDNO && yes == IDYES) ? 0 : 1;
  });
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  // Latin-1 text reaches standard error as UTF-8.
  EXPECT_NE(result.output.find("[Caption] Text \xC3\xA9"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("[W] Wide"), std::string::npos);
}

TEST(User32, CursorCountGoesBothWays) {
  const int start = ShowCursor(TRUE) - 1;
  EXPECT_EQ(ShowCursor(FALSE), start);
  EXPECT_EQ(ShowCursor(FALSE), start - 1);
  EXPECT_EQ(ShowCursor(TRUE), start);
}

std::wstring uniqueClass(const char* tag) {
  return L"__test_class_" + std::to_wstring(getpid()) + L"_" +
         std::wstring(tag, tag + std::strlen(tag)) + L"__";
}

TEST(SingleInstance, SecondInstanceFindsTheFirstAndAsksItForward) {
  const std::wstring name = uniqueClass("find");
  EXPECT_EQ(FindWindowW(name.c_str(), nullptr), nullptr);
  ASSERT_TRUE(platform::listenAsInstance(name.c_str()));
  EXPECT_FALSE(platform::listenAsInstance(name.c_str()));  // someone listens already

  const int before = platform::instanceRaiseRequests();
  testsupport::ChildResult child = testsupport::runInChild([&] {
    HWND found = FindWindowW(name.c_str(), nullptr);
    if (!IsWindow(found) || IsIconic(found)) return 1;
    return SetForegroundWindow(found) ? 0 : 2;
  });
  EXPECT_EQ(child.exitStatus, 0) << child.output;
  for (int i = 0; i < 200 && platform::instanceRaiseRequests() == before; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(platform::instanceRaiseRequests(), before + 1);

  platform::stopInstanceListener();
  EXPECT_EQ(FindWindowW(name.c_str(), nullptr), nullptr);
}

TEST(SingleInstance, MarkerIsPrivateAndStaleMarkersAreReplaced) {
  const std::wstring name = uniqueClass("stale");
  const std::string path = platform::instanceMarkerPath(name.c_str());
  struct stat st {};

  // A first instance killed without cleaning up leaves its socket behind.
  testsupport::RunningChild first([&] {
    if (!platform::listenAsInstance(name.c_str())) return 1;
    std::printf("listening\n");
    std::fflush(stdout);
    for (;;) pause();
  });
  ASSERT_TRUE(first.waitForLine("listening"));
  EXPECT_TRUE(platform::instanceListening(path));
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
  first.kill(SIGKILL);
  first.finish();

  EXPECT_EQ(FindWindowW(name.c_str(), nullptr), nullptr);
  EXPECT_TRUE(platform::listenAsInstance(name.c_str()));
  platform::stopInstanceListener();
}

TEST(SingleInstance, OtherRequestsAreIgnored) {
  const std::wstring name = uniqueClass("junk");
  ASSERT_TRUE(platform::listenAsInstance(name.c_str()));
  const int before = platform::instanceRaiseRequests();
  // Connect and say something else: nothing happens.
  testsupport::ChildResult child = testsupport::runInChild([&] {
    const std::string path = platform::instanceMarkerPath(name.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return 1;
    const char junk[] = "quit!\n";
    if (write(fd, junk, 6) != 6) return 2;
    close(fd);
    return 0;
  });
  EXPECT_EQ(child.exitStatus, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(platform::instanceRaiseRequests(), before);
  platform::stopInstanceListener();
}

}  // namespace
