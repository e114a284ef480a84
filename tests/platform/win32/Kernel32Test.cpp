/*
 * Exercises the platform layer's own versions of Win32 calls: clocks, threads, critical sections,
 * library look-up, folders and path pieces. The tests steer it through process-wide switches (a
 * replaceable clock, the choice of offered Direct3D runtimes, an environment variable naming
 * absent libraries) and put them back as their last steps, because later tests run in the same
 * process. Thread tests use real threads whose procedures are lambdas without captures, so the
 * state they share with the test is static.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/d3d/D3D8.h"
#include "platform/d3d/D3D9.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/seams/Seams.h"
#include "platform/win32/Advapi32.h"
#include "platform/win32/Kernel32.h"
#include "platform/win32/LibraryTable.h"
#include "platform/win32/Shlwapi.h"
#include "platform/win32/Window.h"

namespace {

TEST(Kernel32, CounterFollowsTheClockSeam) {
  std::int64_t now = 5'000'000'000;
  // The lambda reads now by reference, so adding to the variable moves the layer's clock. The
  // source must be taken out again before now goes out of scope.
  platform::setClockSource([&] { return now; });
  LARGE_INTEGER frequency, a, b;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  QueryPerformanceCounter(&a);
  now += 250'000'000;  // 250 ms
  QueryPerformanceCounter(&b);
  // Multiplying by 1000 before dividing keeps the milliseconds in integer arithmetic and makes the
  // check independent of the counter's frequency.
  EXPECT_EQ((b.QuadPart - a.QuadPart) * 1000 / frequency.QuadPart, 250);
  // The millisecond clock shares the source, which counts nanoseconds: 5,000,000,000 + 250,000,000
  // is 5250 ms.
  EXPECT_EQ(timeGetTime(), 5250u);
  platform::setClockSource(nullptr);
  // With the source gone, the counter no longer stands at the frozen value read into b.
  QueryPerformanceCounter(&a);
  EXPECT_NE(a.QuadPart, b.QuadPart);
}

TEST(Kernel32, ThreadRunsAndIsWaitedFor) {
  // Static, because a lambda converts to a thread procedure only when it captures nothing.
  static std::atomic<int> ran{0};
  static int seven = 7;
  // Static values outlive the test body, so a repeated run in the same process has to start from
  // zero again.
  ran = 0;
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        Sleep(20);
        ran = *static_cast<int*>(p);
        return 0;
      },
      &seven, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST));  // a refusal is ignored
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(ran, 7);
  // A timeout of zero only polls. A successful wait does not use up a thread's signal, so waiting
  // again succeeds at once.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // still signalled
  EXPECT_TRUE(CloseHandle(thread));
}

TEST(Kernel32, WaitTimesOutOnARunningThread) {
  static std::atomic<bool> release{false};
  release = false;
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID) -> DWORD {
        while (!release) Sleep(1);
        return 0;
      },
      nullptr, 0, nullptr);
  // The thread loops until it is released, so this wait can end only by running out of time.
  EXPECT_EQ(WaitForSingleObject(thread, 10), WAIT_TIMEOUT);
  // Must come before the endless wait below, which would otherwise never return.
  release = true;
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  CloseHandle(thread);
}

// A thread is signalled once it has ended, its thread-local destructors included: a waiter, or a
// process forked meanwhile, never finds it half way out.
TEST(Kernel32, AThreadIsSignalledOnlyOnceItHasEnded) {
  // Handshake between the test and a thread held in its thread-local destructor: the thread sets
  // exiting, the test sets released, and both flags are guarded by the mutex.
  struct Exit {
    std::mutex mutex;
    std::condition_variable changed;
    bool exiting = false;
    bool released = false;
  };
  static Exit exit;
  struct Tail {
    // Runs after the thread procedure has returned, and keeps the thread in that state until the
    // test releases it.
    ~Tail() {
      std::unique_lock lock(exit.mutex);
      exit.exiting = true;
      exit.changed.notify_all();
      // Waiting gives up the mutex, which lets the test see exiting and later set released.
      exit.changed.wait(lock, [] { return exit.released; });
    }
  };
  exit.exiting = exit.released = false;
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID) -> DWORD {
        // A thread-local object inside a function is built when control reaches its declaration;
        // without passing here there would be no destructor to block in.
        thread_local Tail tail;
        (void)tail;
        return 0;
      },
      nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  auto release = [] {
    std::lock_guard lock(exit.mutex);
    exit.released = true;
    exit.changed.notify_all();
  };
  {
    std::unique_lock lock(exit.mutex);
    const bool exiting =
        exit.changed.wait_for(lock, std::chrono::seconds(20), [] { return exit.exiting; });
    // release() locks the same mutex, which is not recursive, so it has to be free first.
    lock.unlock();
    // The fatal assertion below leaves the test, so the thread is let go beforehand; otherwise a
    // late destructor would block for good.
    if (!exiting) release();
    ASSERT_TRUE(exiting);
  }
  // The procedure has returned by now but the destructor has not, so the handle must still be
  // unsignalled.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(thread, 10), WAIT_TIMEOUT);
  release();
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(thread));
}

// The owner enters again without blocking; another thread gets in only after the owner has
// left as often as it entered.
TEST(Kernel32, CriticalSectionIsReentrantAndExcludesOtherThreads) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EnterCriticalSection(&section);
  std::atomic<bool> entered{false};
  std::thread other([&] {
    EnterCriticalSection(&section);
    entered = true;
    LeaveCriticalSection(&section);
  });
  // Brings the owner's count from two to one, which must still keep the other thread out.
  LeaveCriticalSection(&section);
  // Gives the other thread time to reach the section and, were the count ignored, to get in.
  Sleep(50);
  EXPECT_FALSE(entered) << "entered while the owner still held it once";
  LeaveCriticalSection(&section);
  // The thread uses the section until it ends, so it is joined before the section is deleted.
  other.join();
  EXPECT_TRUE(entered);
  DeleteCriticalSection(&section);
}

TEST(Kernel32, LibrariesResolveToTheLayersOwnFunctions) {
  HMODULE advapi = LoadLibraryW(L"ADVAPI32.DLL");
  ASSERT_NE(advapi, nullptr);
  using GetUserNameFn = BOOL (*)(LPSTR, DWORD*);
  auto getUser = reinterpret_cast<GetUserNameFn>(GetProcAddress(advapi, "GetUserNameA"));
  ASSERT_NE(getUser, nullptr);
  char name[256];
  DWORD size = sizeof(name);
  ASSERT_TRUE(getUser(name, &size));
  EXPECT_GT(std::strlen(name), 0u);
  // The size goes in as the buffer's capacity and comes out counting the terminator: a
  // three-letter name gives 4.
  EXPECT_EQ(size, std::strlen(name) + 1);
  // A name the layer does not provide gives null, even though the library itself was found.
  EXPECT_EQ(GetProcAddress(advapi, "RegOpenKeyExA"), nullptr);
  EXPECT_TRUE(FreeLibrary(advapi));

  EXPECT_NE(GetProcAddress(LoadLibraryW(L"imm32.dll"), "ImmDisableIME"), nullptr);
  // Both Direct3D runtimes where they are offered.
  platform::d3d::setLibrariesOffered(true, true);
  EXPECT_EQ(GetProcAddress(LoadLibraryW(L"d3d9.dll"), "Direct3DCreate9"),
            reinterpret_cast<FARPROC>(&Direct3DCreate9));
  EXPECT_EQ(GetProcAddress(LoadLibraryW(L"d3d8.dll"), "Direct3DCreate8"),
            reinterpret_cast<FARPROC>(&Direct3DCreate8));
  platform::d3d::resetSeams();
}

TEST(Kernel32, Direct3DIsFoundUnlessTakenAway) {
  // One runtime per row: the name in capitals is loaded, the lower-case one goes into the
  // environment variable, and the flags offer this runtime alone.
  struct Case {
    const wchar_t* library;
    const char* name;
    const char* entryPoint;
    FARPROC function;
    bool offer9, offer8;
  };
  const Case cases[] = {
      {L"D3D9.DLL", "d3d9.dll", "Direct3DCreate9", reinterpret_cast<FARPROC>(&Direct3DCreate9),
       true, false},
      {L"D3D8.DLL", "d3d8.dll", "Direct3DCreate8", reinterpret_cast<FARPROC>(&Direct3DCreate8),
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::d3d::setLibrariesOffered(c.offer9, c.offer8);
    HMODULE library = LoadLibraryW(c.library);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(GetProcAddress(library, c.entryPoint), c.function);
    // The library is already loaded, so this shows that the setting is consulted at look-up, not
    // at load.
    platform::d3d::d3dSeams().missingEntryPoint = c.entryPoint;
    EXPECT_EQ(GetProcAddress(library, c.entryPoint), nullptr);
    // The runtime is still offered here; being named in the variable is enough to make loading
    // fail.
    ASSERT_EQ(setenv(platform::kMissingLibrariesVariable, c.name, 1), 0);
    EXPECT_EQ(LoadLibraryW(c.library), nullptr);
    ASSERT_EQ(unsetenv(platform::kMissingLibrariesVariable), 0);
    // Turns the offer round: for the first row true, false becomes false, true, so only the other
    // runtime can be found.
    platform::d3d::setLibrariesOffered(!c.offer9, !c.offer8);
    EXPECT_EQ(LoadLibraryW(c.library), nullptr);
    platform::d3d::resetSeams();
  }
}

TEST(Kernel32, User32OffersTheCallsLookedUpByName) {
  HMODULE user32 = LoadLibraryW(L"user32.dll");
  ASSERT_NE(user32, nullptr);
  auto aware = reinterpret_cast<BOOL (*)()>(GetProcAddress(user32, "SetProcessDPIAware"));
  ASSERT_NE(aware, nullptr);
  EXPECT_TRUE(aware());
  auto flash =
      reinterpret_cast<BOOL (*)(const FLASHWINFO*)>(GetProcAddress(user32, "FlashWindowEx"));
  ASSERT_NE(flash, nullptr);
  // Not a window of ours, or a record of another size: refused without touching anything.
  FLASHWINFO info{sizeof(FLASHWINFO), nullptr, FLASHW_STOP, 0, 0};
  EXPECT_FALSE(flash(&info));
  info.cbSize = 20;
  EXPECT_FALSE(flash(&info));
  EXPECT_FALSE(flash(nullptr));
}

TEST(Kernel32, NamedLibrariesGoMissing) {
  // The list is matched without regard to case, blanks after a comma are skipped, and the empty
  // entry after the last comma does not make other libraries vanish.
  ASSERT_EQ(setenv(platform::kMissingLibrariesVariable, "d3d9.dll, ADVAPI32.dll,", 1), 0);
  EXPECT_EQ(LoadLibraryW(L"advapi32.dll"), nullptr);
  EXPECT_NE(LoadLibraryW(L"imm32.dll"), nullptr);
  ASSERT_EQ(unsetenv(platform::kMissingLibrariesVariable), 0);
  // The variable is read at each load, so clearing it takes effect without a restart.
  EXPECT_NE(LoadLibraryW(L"advapi32.dll"), nullptr);
}

TEST(Kernel32, UserNameRefusesASmallBuffer) {
  char name[1];
  DWORD size = sizeof(name);
  // One character has room for the terminator only. The call fails and reports through size how
  // much it needs.
  EXPECT_FALSE(GetUserNameA(name, &size));
  EXPECT_GT(size, 1u);
}

TEST(Kernel32, ModuleFileNameIsTheRunningProgram) {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(GetModuleHandleA(nullptr), path, MAX_PATH);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(path[0], '/');
  EXPECT_NE(std::string(path).find("test_platform_win32"), std::string::npos);
  wchar_t wide[MAX_PATH];
  EXPECT_EQ(GetModuleFileNameW(nullptr, wide, MAX_PATH), n);
  char small[8];
  // A path that does not fit is cut: eight bytes hold seven characters and the terminator, and the
  // return value counts the seven.
  EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof(small)), 7u);
  EXPECT_EQ(small[7], 0);
}

TEST(Kernel32, CreateDirectoryMakesOneFolder) {
  // A writable array, because mkdtemp puts the folder's real name over the X characters.
  char base[] = "/tmp/vantorel-dir-XXXXXX";
  ASSERT_NE(mkdtemp(base), nullptr);
  const std::string folder = std::string(base) + "/new";
  EXPECT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(folder.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // Only the last part of a path is created; here its parent "a" does not exist, which gives a
  // different error from a folder that is already there.
  EXPECT_FALSE(CreateDirectoryA((folder + "/a/b").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // The inner folder goes first, since rmdir removes only empty folders.
  rmdir(folder.c_str());
  rmdir(base);
}

TEST(Shlwapi, PathPieces) {
  struct Case {
    const char* in;
    const char* folder;
  };
  // Both kinds of slash separate. The root keeps its slash, and a bare file name leaves an empty
  // folder.
  const Case cases[] = {
      {"/opt/game/vantorel", "/opt/game"},
      {"C:\\Game\\game.exe", "C:\\Game"},
      {"/vantorel", "/"},
      {"game.exe", ""},
  };
  for (const Case& c : cases) {
    char buffer[MAX_PATH];
    // The call shortens the string in place, so each literal is copied into a buffer first.
    std::strcpy(buffer, c.in);
    PathRemoveFileSpecA(buffer);
    EXPECT_STREQ(buffer, c.folder) << c.in;
  }
  EXPECT_STREQ(PathFindFileNameA("/usr/lib/libSDL2.so"), "libSDL2.so");
  EXPECT_STREQ(PathFindFileNameA("C:\\a\\b.dll"), "b.dll");
  EXPECT_STREQ(PathFindFileNameA("plain"), "plain");
}

}  // namespace
