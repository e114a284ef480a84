#include <SDL.h>
#include <X11/X.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <thread>

#include "platform/log/PlatformLog.h"
#include "platform/seams/Seams.h"
#include "platform/win32/SingleInstance.h"
#include "platform/win32/User32.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ChildTestRun.h"
#include "tests/support/VirtualDisplay.h"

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

// Boxes on a display of the test's own, each closed by a termination request once its window is
// up: a signal (SIGTERM, SIGINT), a queued quit, or the end of the program that shows it. The boxes
// are shown by a fresh run of this program (the helper test below), which inherits no SDL state
// from the other tests; the test watches the display and makes the requests from outside.
constexpr char kBoxRequest[] = "VANTOREL_BOX_REQUEST";
constexpr char kHelperTest[] = "User32BoxHelper.DISABLED_ShowsBoxesUntilATerminationRequest";

struct Box {
  const char* caption;
  UINT type;
  int signal;          // what the test sends once the box is up
  const char* answer;  // what the helper prints then
  KeySym key = 0;      // pressed in the box instead of the signal
};

const Box kSignalledBoxes[] = {
    {"Warning", MB_OK | MB_ICONEXCLAMATION, SIGTERM, "Warning: 1, quit queued 1"},
    {"Save", MB_OKCANCEL, SIGINT, "Save: 2, quit queued 1"},
    {"Quit", MB_YESNO, SIGTERM, "Quit: 7, quit queued 1"}};
// SIGUSR1 has the helper queue a quit, as SDL does for a termination signal.
const Box kQuitBoxes[] = {
    {"Keep", MB_YESNOCANCEL | MB_ICONQUESTION, SIGUSR1, "Keep: 2, quit queued 1"},
    {"Copy", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, SIGUSR1, "Copy: 4, quit queued 1"},
    {"Load", MB_RETRYCANCEL, SIGUSR1, "Load: 2, quit queued 1"}};
const Box kBoxesOverAWindow[] = {
    {"Damaged", MB_OK | MB_ICONHAND, SIGTERM, "Damaged: 1, quit queued 1"},
    {"Retry", MB_RETRYCANCEL, SIGINT, "Retry: 2, quit queued 1"}};
const Box kAnsweredBoxes[] = {
    {"Answer", MB_YESNO | MB_DEFBUTTON2, 0, "Answer: 7, quit queued 0", XK_Return},
    {"Leave", MB_OKCANCEL, 0, "Leave: 2, quit queued 0", XK_Escape}};
// Shown by the helper itself, whose box process cannot start.
const Box kBoxesShownHere[] = {{"Here", MB_YESNO, 0, "Here: 6, quit queued 0", XK_Return}};
constexpr char kMissingBoxProgram[] = "/nonexistent/box program";
// Shown until the helper is killed.
const Box kHeldBoxes[] = {{"Held", MB_OK, SIGKILL, nullptr}};
const Box kHeldBoxesOverAWindow[] = {{"Held over a window", MB_OK, SIGKILL, nullptr}};

struct BoxRun {
  const char* request;
  std::span<const Box> boxes;
  // Shown while a window of the helper has the keyboard, as a game's boxes are.
  bool overAWindow;
};

const BoxRun kBoxRuns[] = {
    {"signal", kSignalledBoxes, false},  {"quit", kQuitBoxes, false},
    {"window", kBoxesOverAWindow, true}, {"answer", kAnsweredBoxes, true},
    {"held", kHeldBoxes, false},         {"held over a window", kHeldBoxesOverAWindow, true},
    {"here", kBoxesShownHere, false}};

const BoxRun& boxRun(const std::string& request) {
  for (const BoxRun& run : kBoxRuns)
    if (request == run.request) return run;
  return kBoxRuns[0];
}

// A window that has the keyboard; null when it never gets it.
SDL_Window* focusedWindow() {
  SDL_Window* window = SDL_CreateWindow("Owner", 0, 0, 320, 240, SDL_WINDOW_SHOWN);
  if (!window) return nullptr;
  SDL_SetWindowInputFocus(window);
  for (int tries = 0; tries < 2000; ++tries) {
    SDL_PumpEvents();
    if (SDL_GetKeyboardFocus() == window) return window;
    SDL_Delay(10);
  }
  return nullptr;
}

TEST(User32BoxHelper, DISABLED_ShowsBoxesUntilATerminationRequest) {
  const char* request = std::getenv(kBoxRequest);
  if (!request) GTEST_SKIP() << "run by the tests below";
  const BoxRun& run = boxRun(request);
  const bool queuesQuits = std::string(run.request) == "quit";
  platform::clearMessageBoxAnswer();
  if (run.boxes.data() == kBoxesShownHere) {
    platform::setBoxProgram(kMissingBoxProgram);
    platform::setLogSink([](const char* line) { std::printf("log: %s\n", line); });
  }
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  if (run.overAWindow) {
    ASSERT_NE(focusedWindow(), nullptr) << "the window never had the keyboard";
  }
  // SIGUSR1 is taken by a thread that waits for it, holding no lock while the boxes' processes
  // are started.
  sigset_t user;
  sigemptyset(&user);
  sigaddset(&user, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &user, nullptr);
  std::thread quitter([&] {
    if (!queuesQuits) return;
    for (std::size_t i = 0; i < run.boxes.size(); ++i) {
      int taken = 0;
      sigwait(&user, &taken);
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  });
  for (const Box& box : run.boxes) {
    const int answer = MessageBoxA(nullptr, "Close me.", box.caption, box.type);
    const bool quitQueued = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
    std::printf("%s: %d, quit queued %d\n", box.caption, answer, quitQueued);
    std::fflush(stdout);
    SDL_FlushEvent(SDL_QUIT);
  }
  quitter.join();
  SDL_Quit();
}

class User32BoxOnTheDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    mDisplay = std::make_unique<testsupport::VirtualDisplay>(1024, 768);
    ASSERT_TRUE(mDisplay->running()) << "Xvfb did not start";
  }

  // The helper on the display, in a session of its own that its processes keep.
  std::function<int()> Helper(const char* request) const {
    return [display = mDisplay->name(), request] {
      setsid();
      setenv("DISPLAY", display.c_str(), 1);
      setenv(kBoxRequest, request, 1);
      return testsupport::execTestAlone(kHelperTest);
    };
  }

  // Each box must show, answer its request and go from the display.
  void CloseEachBox(const char* request) {
    testsupport::RunningChild helper(Helper(request));
    for (const Box& box : boxRun(request).boxes) {
      if (!mDisplay->waitForWindowTitled(box.caption, true, 20000)) {
        FAIL() << box.caption << " not shown\n" << helper.finish(1000).output;
      }
      if (box.key) {
        EXPECT_TRUE(mDisplay->pressKey(box.caption, box.key)) << box.caption;
      } else {
        helper.kill(box.signal);
      }
      EXPECT_TRUE(helper.waitForLine(box.answer, 10000)) << box.caption << " did not close";
      EXPECT_TRUE(mDisplay->waitForWindowTitled(box.caption, false, 5000))
          << box.caption << " stayed on the display";
    }
    const testsupport::ChildResult result = helper.finish(20000);
    EXPECT_TRUE(testsupport::ranAlone(result, kHelperTest));
    // Shown on the display, not printed in its place.
    EXPECT_EQ(result.output.find("Close me."), std::string::npos) << result.output;
    mHelperOutput = result.output;
  }

  std::string mHelperOutput;

  std::unique_ptr<testsupport::VirtualDisplay> mDisplay;
};

// The box closes as Escape would close it, and the quit stays queued for the run loop.
TEST_F(User32BoxOnTheDisplay, ATerminationSignalClosesTheBoxWithItsEscapeButton) {
  CloseEachBox("signal");
}

// Without Cancel or No, the default button answers.
TEST_F(User32BoxOnTheDisplay, AQueuedQuitClosesTheBoxWithItsEscapeButton) { CloseEachBox("quit"); }

// As when a game's window has the keyboard while it reports an error.
TEST_F(User32BoxOnTheDisplay, ATerminationSignalClosesABoxShownOverAWindowWithTheKeyboard) {
  CloseEachBox("window");
}

// Return chooses the default button, Escape the Cancel or No one, and the box closes.
TEST_F(User32BoxOnTheDisplay, TheKeysPressedInTheBoxChooseItsAnswer) { CloseEachBox("answer"); }

// Without its process the box is shown by the program itself, which logs why.
TEST_F(User32BoxOnTheDisplay, WithoutABoxProcessTheProgramShowsTheBoxAndLogsWhy) {
  CloseEachBox("here");
  std::istringstream lines(mHelperOutput);
  bool logged = false;
  for (std::string line; std::getline(lines, line);)
    logged = logged || (line.starts_with("log: ") && line.find(kMissingBoxProgram) != line.npos &&
                        line.find(std::strerror(ENOENT)) != line.npos);
  EXPECT_TRUE(logged) << mHelperOutput;
}

// Nothing of the box stays on the display or among the processes once its program is killed.
TEST_F(User32BoxOnTheDisplay, AKilledProgramTakesItsBoxAlong) {
  for (const char* request : {"held", "held over a window"}) {
    SCOPED_TRACE(request);
    const char* caption = boxRun(request).boxes[0].caption;
    testsupport::RunningChild helper(Helper(request));
    const pid_t session = helper.pid();
    if (!mDisplay->waitForWindowTitled(caption, true, 20000)) {
      FAIL() << "the box was not shown\n" << helper.finish(1000).output;
    }
    helper.kill(SIGKILL);
    EXPECT_EQ(helper.finish(20000).signal, SIGKILL);
    EXPECT_TRUE(mDisplay->waitForWindowTitled(caption, false, 10000))
        << "the box outlived its program";
    EXPECT_TRUE(testsupport::waitForSessionEnd(session, 10000))
        << "a process of the program lives on";
  }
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
