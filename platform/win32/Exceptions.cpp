#include "platform/win32/Exceptions.h"

#include <execinfo.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> gFilter{nullptr};
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kAltStackSize = 256 * 1024;
alignas(16) char gAltStack[kAltStackSize];

DWORD codeForSignal(int signal, const siginfo_t* info) {
  const int code = info ? info->si_code : 0;
  switch (signal) {
    case SIGSEGV: return EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS: return code == BUS_ADRALN ? EXCEPTION_DATATYPE_MISALIGNMENT : EXCEPTION_IN_PAGE_ERROR;
    case SIGILL:
      return (code == ILL_PRVOPC || code == ILL_PRVREG) ? EXCEPTION_PRIV_INSTRUCTION
                                                         : EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGFPE:
      switch (code) {
        case FPE_INTDIV: return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF: return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV: return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF: return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND: return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES: return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTINV: return EXCEPTION_FLT_INVALID_OPERATION;
        default: return EXCEPTION_FLT_INVALID_OPERATION;
      }
    default: return STATUS_FATAL_APP_EXIT;
  }
}

void fillContext(const void* uc, CONTEXT& context) {
  std::memset(&context, 0, sizeof(context));
#if defined(__x86_64__)
  if (uc) {
    const auto* u = static_cast<const ucontext_t*>(uc);
    context.Rip = static_cast<ULONG_PTR>(u->uc_mcontext.gregs[REG_RIP]);
    context.Rsp = static_cast<ULONG_PTR>(u->uc_mcontext.gregs[REG_RSP]);
    context.Rbp = static_cast<ULONG_PTR>(u->uc_mcontext.gregs[REG_RBP]);
  }
#elif defined(__aarch64__)
  if (uc) {
    const auto* u = static_cast<const ucontext_t*>(uc);
    context.Rip = static_cast<ULONG_PTR>(u->uc_mcontext.pc);
    context.Rsp = static_cast<ULONG_PTR>(u->uc_mcontext.sp);
    context.Rbp = static_cast<ULONG_PTR>(u->uc_mcontext.regs[29]);
  }
#else
  (void)uc;
#endif
}

void restoreDefaultAndReraise(int signal) {
  struct sigaction action{};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);
}

void onSignal(int signal, siginfo_t* info, void* uc) {
  LPTOP_LEVEL_EXCEPTION_FILTER filter = gFilter.load();
  if (!filter) {
    restoreDefaultAndReraise(signal);
    return;
  }
  EXCEPTION_RECORD record{};
  record.ExceptionCode = codeForSignal(signal, info);
  CONTEXT context;
  fillContext(uc, context);
  record.ExceptionAddress = reinterpret_cast<void*>(context.Rip);
  if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION) {
    record.NumberParameters = 2;
    record.ExceptionInformation[0] = 0;
    record.ExceptionInformation[1] = reinterpret_cast<ULONG_PTR>(info ? info->si_addr : nullptr);
  }
  EXCEPTION_POINTERS pointers{&record, &context};
  filter(&pointers);
  // The filter did not end the process: let the signal take its default course.
  restoreDefaultAndReraise(signal);
}

void installHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Load the unwinder now: its first use may allocate, which a crashed process must not do.
  void* warm[2];
  backtrace(warm, 2);
  stack_t stack{};
  stack.ss_sp = gAltStack;
  stack.ss_size = kAltStackSize;
  sigaltstack(&stack, nullptr);
  for (int signal : kSignals) {
    struct sigaction action{};
    action.sa_sigaction = onSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

void removeHandlers() {
  for (int signal : kSignals) {
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
  LPTOP_LEVEL_EXCEPTION_FILTER previous = gFilter.exchange(filter);
  if (filter) installHandlers();
  return previous;
}

void RaiseException(DWORD code, DWORD flags, DWORD argumentCount, const ULONG_PTR* arguments) {
  EXCEPTION_RECORD record{};
  record.ExceptionCode = code;
  record.ExceptionFlags = flags;
  record.NumberParameters = argumentCount > EXCEPTION_MAXIMUM_PARAMETERS ? EXCEPTION_MAXIMUM_PARAMETERS
                                                                        : argumentCount;
  for (DWORD i = 0; arguments && i < record.NumberParameters; ++i)
    record.ExceptionInformation[i] = arguments[i];
  CONTEXT context{};
  context.Rip = reinterpret_cast<ULONG_PTR>(__builtin_return_address(0));
  record.ExceptionAddress = reinterpret_cast<void*>(context.Rip);
  EXCEPTION_POINTERS pointers{&record, &context};
  if (LPTOP_LEVEL_EXCEPTION_FILTER filter = gFilter.load()) filter(&pointers);
  // An exception nobody handled ends the process.
  removeHandlers();
  std::abort();
}

namespace platform {

int walkStack(const CONTEXT* context, void** frames, int capacity) {
  if (!frames || capacity <= 0) return 0;
  void* raw[128];
  const int count = backtrace(raw, 128);
  const auto ip = context ? reinterpret_cast<void*>(context->Rip) : nullptr;
  // Skip the handler's own frames: start at the faulting instruction when the unwinder passed it.
  int start = 0;
  for (int i = 0; ip && i < count; ++i) {
    if (raw[i] == ip) {
      start = i;
      break;
    }
  }
  int n = 0;
  if (ip && (start == 0 || raw[start] != ip)) frames[n++] = ip;
  for (int i = start; i < count && n < capacity; ++i) frames[n++] = raw[i];
  return n;
}

void writeStderrSafe(const char* text) {
  if (!text) return;
  std::size_t length = std::strlen(text);
  while (length > 0) {
    const ssize_t n = write(2, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<std::size_t>(n);
  }
}

}  // namespace platform
