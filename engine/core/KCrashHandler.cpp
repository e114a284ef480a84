/*
 * Turns an unhandled exception into one call of the report function and then ends the process.
 * setCrashHandler stores that function and installs the filter; on a crash the filter names the
 * code, claims the crash for its thread, walks the stack into static buffers and passes the
 * results on. The first thread to claim the crash does the reporting.
 */
#include "engine/core/KCrashHandler.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/win32/Exceptions.h"
#include "platform/win32/Kernel32.h"

namespace {

struct ExceptionName {
  std::uint32_t code;
  const char* name;
};

// Searched from the top by code; no code appears twice, so the order of the rows does not matter.
constexpr ExceptionName kExceptionNames[] = {
    {0xC0000005, "EXCEPTION_ACCESS_VIOLATION"},
    {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0x80000003, "EXCEPTION_BREAKPOINT"},
    {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xC0000091, "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000092, "EXCEPTION_FLT_STACK_CHECK"},
    {0xC0000093, "EXCEPTION_FLT_UNDERFLOW"},
    {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {0xC0000006, "EXCEPTION_IN_PAGE_ERROR"},
    {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000026, "EXCEPTION_INVALID_DISPOSITION"},
    {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION"},
    {0x80000004, "EXCEPTION_SINGLE_STEP"},
    {0xC00000FD, "EXCEPTION_STACK_OVERFLOW"},
};

std::atomic<KCrashReportFunction> gReport{nullptr};
constexpr DWORD kParkedMilliseconds = 1000;

// The first failing thread; the filter only makes async-signal-safe calls, so this atomic is its
// lock.
std::atomic<std::thread::id> gCrashingThread{};

// Static, since the failing thread may have little stack left: the module names alone take 40 *
// 260 = 10,400 bytes. Only the thread that claimed the crash writes here.
void* gFrames[kCrashMaxFrames];
char gModules[kCrashMaxFrames][kCrashModuleNameSize];

void moduleNameFor(void* address, char (&out)[kCrashModuleNameSize]) {
  if (!platform::crashModuleName(address, out, kCrashModuleNameSize)) std::strcpy(out, "????");
}

LONG engineExceptionFilter(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD* record = exception->ExceptionRecord;
  const std::uint32_t code = record->ExceptionCode;
  const char* name = crashExceptionName(code);
  const bool accessViolation = code == 0xC0000005;
  // For an access violation the second parameter holds the data address; the count is checked
  // before it is read.
  const std::uintptr_t faultAddress =
      accessViolation && record->NumberParameters >= 2 ? record->ExceptionInformation[1] : 0;

  const std::thread::id self = std::this_thread::get_id();
  std::thread::id first{};
  // Succeeds only while no thread has claimed the crash; on failure, first receives the claiming
  // thread's id.
  if (!gCrashingThread.compare_exchange_strong(first, self)) {
    // Failing again inside the report ends at once; another thread waits for the first's end.
    if (first == self) std::_Exit(kCrashExitStatus);
    for (;;) Sleep(kParkedMilliseconds);
  }

  const int frames = platform::walkStack(exception->ContextRecord, gFrames, kCrashMaxFrames);
  for (int i = 0; i < frames; ++i) moduleNameFor(gFrames[i], gModules[i]);

  if (KCrashReportFunction report = gReport.load())
    report(0, code, name, accessViolation ? 1 : 0, faultAddress, 0, 0, frames, gFrames, gModules);

  // A crash is a failure: end at once, without exit routines in a damaged process.
  std::_Exit(kCrashExitStatus);
}

}  // namespace

const char* crashExceptionName(std::uint32_t code) {
  for (const ExceptionName& entry : kExceptionNames)
    if (entry.code == code) return entry.name;
  return "UNKNOWN";
}

// The function is stored before the filter is installed, so a crash right afterwards finds it.
// Null clears both.
void setCrashHandler(KCrashReportFunction report) {
  gReport = report;
  SetUnhandledExceptionFilter(report ? engineExceptionFilter : nullptr);
}
