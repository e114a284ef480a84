/*
 * Tests a crash filter by crashing for real. Each fault happens in a child process that installs
 * printReport through setCrashHandler and then fails, so the test runner itself survives. The
 * report goes out as one printed line, and the parent judges the child by its exit status or
 * signal and by the text it captured. The last test needs no child: it asks the name lookup
 * directly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/core/KCrashHandler.h"
#include "engine/core/KSysThread.h"
#include "platform/win32/Exceptions.h"
#include "tests/support/ChildProcess.h"

namespace {

void printReport(int, std::uint32_t code, const char* name, std::int32_t isAccessViolation,
                 std::uintptr_t faultAddress, int, int, int frameCount, void* const* frames,
                 const char (*modules)[kCrashModuleNameSize]) {
  // The parent searches for pieces of this line, so its layout matters: a null write must read
  // "code=C0000005 av=1 addr=0 ", with the space after the zero ruling out longer addresses.
  std::printf("%s code=%08X av=%d addr=%lx frames=%d first=%s\n", name, code, isAccessViolation,
              static_cast<unsigned long>(faultAddress), frameCount,
              frameCount > 0 ? modules[0] : "-");
  for (int i = 0; i < frameCount; ++i)
    if (!frames[i] || !modules[i][0]) std::printf("bad frame %d\n", i);
  // Flushed while still inside the filter, since an exit that skips the stdio cleanup would lose
  // the buffered report.
  std::fflush(stdout);
}

// Volatile, so the compiler can neither fold 7 / gZero nor work out the end condition of overflow
// in advance.
volatile int gZero = 0;
// Read through a volatile, so the compiler cannot see the null and turn the write into a trap.
int* volatile gNull = nullptr;

// Deliberate faults: the sanitizers must not catch them before the filter does.
#define DELIBERATE_FAULT __attribute__((noinline, no_sanitize("undefined")))

DELIBERATE_FAULT void writeToNull() { *gNull = 1; }
DELIBERATE_FAULT void divideByZero() { std::printf("%d", 7 / gZero); }

DELIBERATE_FAULT int recurse(int depth) {
  // The volatile local is read again after the call, which together with the barrier keeps a real
  // stack frame for each level instead of a loop.
  volatile int local = depth;
  if (depth == 0) writeToNull();
  const int below = depth > 0 ? recurse(depth - 1) : 0;
  asm volatile("" ::: "memory");
  return below + local;
}

TEST(KCrashHandler, ReportsNamesTheFailureAndEndsWithAFailureStatus) {
  struct Case {
    const char* label;
    void (*crash)();
    const char* expected;
  };
  const Case cases[] = {
      {"null write", writeToNull, "EXCEPTION_ACCESS_VIOLATION code=C0000005 av=1 addr=0 "},
      {"integer division", divideByZero, "EXCEPTION_INT_DIVIDE_BY_ZERO code=C0000094 av=0 addr=0 "},
      {"unknown code", [] { RaiseException(0xE06D7363, 0, 0, nullptr); }, "UNKNOWN code=E06D7363"},
      {"uncaught exception", [] { std::thread([] { throw 1; }).join(); }, "UNKNOWN code=40000015"},
  };
  for (const Case& c : cases) {
    testsupport::ChildResult r = testsupport::runInChild([&] {
      setCrashHandler(printReport);
      c.crash();
      return 0;
    });
    EXPECT_TRUE(r.exited) << c.label;
    EXPECT_EQ(r.exitStatus, kCrashExitStatus) << c.label;
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.label << ": " << r.output;
    EXPECT_EQ(r.output.find("bad frame"), std::string::npos) << r.output;
  }
}

TEST(KCrashHandler, DeepStacksReportFortyFramesStartingInTheProgram) {
  testsupport::ChildResult r = testsupport::runInChild([] {
    setCrashHandler(printReport);
    // Depths 100 down to 0 give 101 frames before the write, well over the 40 that the report may
    // hold.
    return recurse(100);
  });
  EXPECT_EQ(r.exitStatus, kCrashExitStatus);
  EXPECT_NE(r.output.find("frames=40 first=test_engine_core"), std::string::npos) << r.output;
}

DELIBERATE_FAULT int overflow(int depth) {
  // Each level takes at least 1 KB of stack, so even 8 MB would be used up within about 8000
  // calls.
  volatile char block[1024];
  block[0] = static_cast<char>(depth);
  if (depth == gZero - 1) return 0;  // never: only there so the recursion has an end
  const int below = overflow(depth + 1);
  asm volatile("" ::: "memory");
  return below + block[0];
}

void overflowThread(KSysThreadArg, KSysThreadArg) { overflow(0); }

// The engine's threads (decoding, sound refill) overflow on their own stacks; the filter runs on
// the thread's own alternate stack and still reports.
TEST(KCrashHandler, AStackOverflowOnAnEngineThreadIsReported) {
  testsupport::ChildResult r = testsupport::runInChild([] {
    setCrashHandler(printReport);
    KSysThread thread(&overflowThread, 0, 0);
    thread.wait();
    return 0;
  });
  EXPECT_TRUE(r.exited) << r.output;
  EXPECT_EQ(r.exitStatus, kCrashExitStatus);
  // The overflow is expected under the access violation name, although the name table also holds
  // EXCEPTION_STACK_OVERFLOW.
  EXPECT_NE(r.output.find("EXCEPTION_ACCESS_VIOLATION"), std::string::npos) << r.output;
}

TEST(KCrashHandler, RemovedFilterLetsTheSignalThrough) {
  testsupport::ChildResult r = testsupport::runInChild([] {
    setCrashHandler(printReport);
    setCrashHandler(nullptr);
    writeToNull();
    return 0;
  });
  // With the filter gone the signal's default action applies, so the child dies by SIGSEGV instead
  // of exiting with kCrashExitStatus.
  EXPECT_FALSE(r.exited);
  EXPECT_EQ(r.signal, SIGSEGV);
  EXPECT_EQ(r.output.find("EXCEPTION"), std::string::npos);
}

TEST(KCrashHandler, NamesEveryTableCode) {
  EXPECT_STREQ(crashExceptionName(0xC00000FD), "EXCEPTION_STACK_OVERFLOW");
  EXPECT_STREQ(crashExceptionName(0x80000004), "EXCEPTION_SINGLE_STEP");
  EXPECT_STREQ(crashExceptionName(0xC0000092), "EXCEPTION_FLT_STACK_CHECK");
  EXPECT_STREQ(crashExceptionName(0), "UNKNOWN");
}

}  // namespace
