/*
 * Turns fatal POSIX signals into Win32-style exception records and passes them to the installed
 * top-level filter. Installing a filter records the loaded modules, gives the calling thread an
 * alternate signal stack and hooks the signals; a crash then builds its record and context on that
 * stack and calls the filter. If the filter returns, the signal takes its default course.
 * RaiseException reaches the same filter without a signal and then aborts. The helpers at the end
 * serve a filter writing a report, and work from data gathered beforehand because a crashed
 * process may hold the allocator's or loader's locks.
 */
#include "platform/win32/Exceptions.h"

#include <execinfo.h>
#include <link.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> gFilter{nullptr};
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kAltStackSize = 256 * 1024;

// A thread's alternate signal stack, switched off and freed when the thread ends.
struct ThreadAltStack {
  // Set on the first attempt whatever its outcome, so a thread is examined once.
  bool checked = false;
  std::unique_ptr<char[]> memory;
  ~ThreadAltStack() {
    // No memory means this object installed no stack, and one owned by someone else must not be
    // disabled. Otherwise the kernel has to let go of the stack before the member's destructor
    // frees it.
    if (!memory) return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
  }
};
thread_local ThreadAltStack tAltStack;

// The loaded modules, read when the filter is installed: the filter looks addresses up here
// instead of calling dladdr, which takes the loader's lock.
constexpr int kMaxModules = 256;
constexpr std::size_t kModuleNameSize = 260;
struct ModuleRange {
  std::uintptr_t start;
  std::uintptr_t end;
  char name[kModuleNameSize];
};
ModuleRange gModules[kMaxModules];
std::atomic<int> gModuleCount{0};

// Bounded copy without the C library's locale or allocation.
void copyName(const char* from, char* out, std::size_t size) {
  std::size_t n = 0;
  for (; from[n] && n + 1 < size; ++n) out[n] = from[n];
  out[n] = 0;
}

void copyBaseName(const char* path, char (&out)[kModuleNameSize]) {
  const char* slash = std::strrchr(path, '/');
  copyName(slash ? slash + 1 : path, out, kModuleNameSize);
}

// Called by dl_iterate_phdr per module; returning 1 ends the walk once the table is full, and 0
// goes on. The recorded range spans from the lowest loadable segment to the end of the highest,
// gaps included.
int addModule(dl_phdr_info* info, std::size_t, void* countPointer) {
  int& count = *static_cast<int*>(countPointer);
  if (count >= kMaxModules) return 1;
  std::uintptr_t start = UINTPTR_MAX;
  std::uintptr_t end = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    start = std::min<std::uintptr_t>(start, info->dlpi_addr + segment.p_vaddr);
    end = std::max<std::uintptr_t>(end, info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
  }
  // Without a loadable segment start is still UINTPTR_MAX and end 0, so the module is skipped and
  // uses no slot.
  if (start >= end) return 0;
  ModuleRange& module = gModules[count++];
  module.start = start;
  module.end = end;
  if (info->dlpi_name && info->dlpi_name[0]) {
    copyBaseName(info->dlpi_name, module.name);
  } else {
    // The program itself has no name in the list.
    char path[kModuleNameSize] = {};
    // readlink does not terminate its result; the zeroed buffer and the byte held back do.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    copyBaseName(n > 0 ? path : "????", module.name);
  }
  return 0;
}

void readModules() {
  // The count drops to 0 while the entries are rewritten and is published with release order
  // afterwards, pairing with the acquire load in crashModuleName.
  gModuleCount.store(0);
  int count = 0;
  dl_iterate_phdr(addModule, &count);
  gModuleCount.store(count, std::memory_order_release);
}

// Maps the signal, refined by si_code, to the nearest Win32 code. SIGABRT has no case of its own
// and becomes STATUS_FATAL_APP_EXIT.
DWORD codeForSignal(int signal, const siginfo_t* info) {
  const int code = info ? info->si_code : 0;
  switch (signal) {
    case SIGSEGV:
      return EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS:
      return code == BUS_ADRALN ? EXCEPTION_DATATYPE_MISALIGNMENT : EXCEPTION_IN_PAGE_ERROR;
    case SIGILL:
      return (code == ILL_PRVOPC || code == ILL_PRVREG) ? EXCEPTION_PRIV_INSTRUCTION
                                                        : EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGFPE:
      switch (code) {
        case FPE_INTDIV:
          return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF:
          return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV:
          return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF:
          return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND:
          return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES:
          return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTINV:
          return EXCEPTION_FLT_INVALID_OPERATION;
        default:
          return EXCEPTION_FLT_INVALID_OPERATION;
      }
    default:
      return STATUS_FATAL_APP_EXIT;
  }
}

// The x86-64 register names serve both architectures: on aarch64 they hold the program counter,
// the stack pointer and x29, the frame pointer. Elsewhere the context stays zero, and the
// exception address with it.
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

// The signal is blocked while its own handler runs, so when called from onSignal the raised one
// stays pending and takes effect once the handler returns.
void restoreDefaultAndReraise(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);
}

void onSignal(int signal, siginfo_t* info, void* uc) {
  LPTOP_LEVEL_EXCEPTION_FILTER filter = gFilter.load();
  // Clearing the filter leaves the handlers installed, so a signal may arrive with nobody to tell;
  // it then gets its default action.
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
  // Repeated for each filter that is set, which picks up libraries loaded since the last time; the
  // handlers below go in once.
  readModules();
  platform::prepareThreadForCrashes();
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Load the unwinder now: its first use may allocate, which a crashed process must not do.
  void* warm[2];
  backtrace(warm, 2);
  for (int signal : kSignals) {
    struct sigaction action {};
    action.sa_sigaction = onSignal;
    // SA_ONSTACK moves the handler to the alternate stack, without which a stack overflow would
    // leave it no room to run. Threads that have not called prepareThreadForCrashes have no such
    // stack from this code.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

void removeHandlers() {
  for (int signal : kSignals) {
    struct sigaction action {};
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
  // Extra arguments are cut to the record's fixed array, and a null argument pointer leaves the
  // values at zero.
  record.NumberParameters =
      argumentCount > EXCEPTION_MAXIMUM_PARAMETERS ? EXCEPTION_MAXIMUM_PARAMETERS : argumentCount;
  for (DWORD i = 0; arguments && i < record.NumberParameters; ++i)
    record.ExceptionInformation[i] = arguments[i];
  CONTEXT context{};
  // The return address stands in for a faulting instruction, so the report points at the caller.
  context.Rip = reinterpret_cast<ULONG_PTR>(__builtin_return_address(0));
  record.ExceptionAddress = reinterpret_cast<void*>(context.Rip);
  EXCEPTION_POINTERS pointers{&record, &context};
  if (LPTOP_LEVEL_EXCEPTION_FILTER filter = gFilter.load()) filter(&pointers);
  // An exception nobody handled ends the process.
  removeHandlers();
  std::abort();
}

namespace platform {

// Returns at most capacity frames. For raw frames {walker, filter, fault, main} with the fault's
// address in the context, the result is {fault, main}. If the address is not among them it is put
// in front of the full list, and without a context the list is returned as unwound.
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

void prepareThreadForCrashes() {
  if (tAltStack.checked) return;
  tAltStack.checked = true;
  stack_t current{};
  // A stack set up by someone else (a sanitizer, the thread's owner) stays.
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
  auto memory = std::make_unique<char[]>(kAltStackSize);
  stack_t stack{};
  stack.ss_sp = memory.get();
  stack.ss_size = kAltStackSize;
  // Ownership passes to the thread's object just when the kernel took the stack; on failure the
  // local pointer frees the memory.
  if (sigaltstack(&stack, nullptr) == 0) tAltStack.memory = std::move(memory);
}

// Ranges are half-open, so an address equal to a module's end is not part of it. When nothing
// matches, the function returns false and leaves the output untouched.
bool crashModuleName(const void* address, char* out, std::size_t size) {
  if (!out || size == 0) return false;
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  const int count = gModuleCount.load(std::memory_order_acquire);
  for (int i = 0; i < count; ++i) {
    if (at < gModules[i].start || at >= gModules[i].end) continue;
    copyName(gModules[i].name, out, size);
    return true;
  }
  return false;
}

// Goes straight to write, avoiding stdio's buffers and locks. A short write continues with the
// remainder, and an error abandons the rest.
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
