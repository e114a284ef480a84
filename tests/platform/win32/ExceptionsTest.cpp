/*
 * Checks that faults, aborts and raised exceptions reach an unhandled-exception filter as records
 * with the expected codes. Each crash runs in a child process, where the filter prints the record
 * and exits with status 5; the parent then looks for the expected text in the child's output. A
 * second test checks that, once the filter is removed, the signal itself ends the process.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/win32/Exceptions.h"
#include "tests/support/ChildProcess.h"

namespace {

LONG printingFilter(EXCEPTION_POINTERS* e) {
  std::printf("code=%08X params=%u addr=%lx\n", e->ExceptionRecord->ExceptionCode,
              e->ExceptionRecord->NumberParameters,
              static_cast<unsigned long>(e->ExceptionRecord->ExceptionInformation[1]));
  // _exit does not flush stdio buffers, so without this the printed record would be lost.
  std::fflush(stdout);
  _exit(5);
}

// Volatile keeps the compiler from working out 7 / 0 itself, so the division really happens at run
// time.
volatile int gZero = 0;
// Read through a volatile, so the compiler cannot see the null and turn the write into a trap.
int* volatile gNull = nullptr;

// Deliberate faults: the sanitizers must not catch them before the filter does.
__attribute__((noinline, no_sanitize("undefined"))) void writeToNull() { *gNull = 1; }
__attribute__((noinline, no_sanitize("undefined"))) void divideByZero() {
  std::printf("%d", 7 / gZero);
}

TEST(Exceptions, SignalsArriveAsExceptionRecords) {
  struct Case {
    const char* name;
    void (*crash)();
    const char* expected;
  };
  const Case cases[] = {
      {"null write", writeToNull, "code=C0000005 params=2 addr=0"},
      {"integer division", divideByZero, "code=C0000094"},
      {"abort", [] { std::abort(); }, "code=40000015"},
      {"raised", [] { RaiseException(0xE0001234, 0, 0, nullptr); }, "code=E0001234"},
  };
  for (const Case& c : cases) {
    testsupport::ChildResult r = testsupport::runInChild([&] {
      SetUnhandledExceptionFilter(printingFilter);
      c.crash();
      return 0;
    });
    EXPECT_TRUE(r.exited) << c.name;
    EXPECT_EQ(r.exitStatus, 5) << c.name;
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.name << ": " << r.output;
  }
}

TEST(Exceptions, WithoutAFilterTheSignalEndsTheProcess) {
  testsupport::ChildResult r = testsupport::runInChild([] {
    SetUnhandledExceptionFilter(printingFilter);
    // Installing a filter and then passing null shows that null takes it away.
    SetUnhandledExceptionFilter(nullptr);
    std::abort();
    return 0;
  });
  EXPECT_FALSE(r.exited);
  EXPECT_EQ(r.signal, SIGABRT);
}

}  // namespace
