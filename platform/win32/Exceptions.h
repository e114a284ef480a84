// Unhandled-exception filter over POSIX signals. Segmentation faults, bus errors, arithmetic
// errors, illegal instructions and aborts reach the installed filter as Windows exception records;
// the filter runs on an alternate stack, so a stack overflow is reported too.
#pragma once

#include <cstddef>

#include "platform/win32/Win32Types.h"

constexpr DWORD EXCEPTION_MAXIMUM_PARAMETERS = 15;

struct EXCEPTION_RECORD {
  DWORD ExceptionCode;
  DWORD ExceptionFlags;
  EXCEPTION_RECORD* ExceptionRecord;
  void* ExceptionAddress;
  DWORD NumberParameters;
  ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
};

// Only what the engine's stack walk reads.
struct CONTEXT {
  ULONG_PTR Rip;
  ULONG_PTR Rsp;
  ULONG_PTR Rbp;
};

struct EXCEPTION_POINTERS {
  EXCEPTION_RECORD* ExceptionRecord;
  CONTEXT* ContextRecord;
};

constexpr LONG EXCEPTION_EXECUTE_HANDLER = 1;
constexpr LONG EXCEPTION_CONTINUE_SEARCH = 0;

// Codes the layer produces; abort has no exception of its own on Windows and reports the
// fatal-application-exit status.
constexpr DWORD EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
constexpr DWORD EXCEPTION_IN_PAGE_ERROR = 0xC0000006;
constexpr DWORD EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D;
constexpr DWORD EXCEPTION_DATATYPE_MISALIGNMENT = 0x80000002;
constexpr DWORD EXCEPTION_BREAKPOINT = 0x80000003;
constexpr DWORD EXCEPTION_FLT_DENORMAL_OPERAND = 0xC000008D;
constexpr DWORD EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008E;
constexpr DWORD EXCEPTION_FLT_INEXACT_RESULT = 0xC000008F;
constexpr DWORD EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090;
constexpr DWORD EXCEPTION_FLT_OVERFLOW = 0xC0000091;
constexpr DWORD EXCEPTION_FLT_UNDERFLOW = 0xC0000093;
constexpr DWORD EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094;
constexpr DWORD EXCEPTION_INT_OVERFLOW = 0xC0000095;
constexpr DWORD EXCEPTION_PRIV_INSTRUCTION = 0xC0000096;
constexpr DWORD EXCEPTION_STACK_OVERFLOW = 0xC00000FD;
constexpr DWORD STATUS_FATAL_APP_EXIT = 0x40000015;

using LPTOP_LEVEL_EXCEPTION_FILTER = LONG (*)(EXCEPTION_POINTERS* exception);

// Installs the filter (null removes it) and returns the previous one.
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);

// Raises an exception with the given code on the calling thread (for tests of a filter).
void RaiseException(DWORD code, DWORD flags, DWORD argumentCount, const ULONG_PTR* arguments);

namespace platform {

// The return addresses of the faulting thread, starting at the context's instruction; at most
// capacity entries. Usable inside the filter.
int walkStack(const CONTEXT* context, void** frames, int capacity);

// Writes text to standard error with async-signal-safe calls.
void writeStderrSafe(const char* text);

// Gives the calling thread an alternate signal stack of its own, so that the filter still runs
// after the thread overflowed its stack. Every thread the layer starts gets one; the thread that
// installs the filter too.
void prepareThreadForCrashes();

// The file name (without its folder) of the module that holds the address, from the table of
// loaded modules read when the filter was installed; false for an address in none of them.
// Copies without locks or allocation, so the filter may call it.
bool crashModuleName(const void* address, char* out, std::size_t size);

}  // namespace platform
