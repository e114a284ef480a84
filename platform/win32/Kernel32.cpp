/*
 * Carries out kernel32 calls for clocks, threads, critical sections, modules, folders and version
 * data with POSIX and pthread calls. A thread's ThreadState is shared by its Handle and by
 * threadMain, so it outlives whichever lets go first. CreateThread sets the state up, threadMain
 * marks it finished, WaitForSingleObject waits for that mark and then joins through joinFinished,
 * and CloseHandle detaches a thread nobody joined. The state's mutex guards those flags, so each
 * pthread is joined or detached once. Folder and attribute calls leave their failure code in a
 * per-thread variable that GetLastError reads.
 */
#include "platform/win32/Kernel32.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/crt/Crt.h"
#include "platform/seams/Seams.h"
#include "platform/text/Utf.h"
#include "platform/win32/Exceptions.h"
#include "platform/win32/LibraryTable.h"

namespace {

// Thread-local, so a failure on one thread cannot overwrite the code another is about to read.
// Successful calls here do not reset it.
thread_local DWORD tLastError = 0;

void setErrorFromErrno(int err) {
  switch (err) {
    case EEXIST:
      tLastError = ERROR_ALREADY_EXISTS;
      break;
    case ENOENT:
      tLastError = ERROR_PATH_NOT_FOUND;
      break;
    case EACCES:
    case EPERM:
      tLastError = ERROR_ACCESS_DENIED;
      break;
    default:
      tLastError = 0x1F;
      break;  // ERROR_GEN_FAILURE
  }
}

}  // namespace

// Clock ---------------------------------------------------------------------------------------

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) return FALSE;
  // One tick is a nanosecond, matching QueryPerformanceCounter: a difference of 2,500,000 ticks
  // divided by this frequency is 0.0025 seconds. The two must change together.
  frequency->QuadPart = 1000000000LL;
  return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) return FALSE;
  count->QuadPart = platform::monotonicNanoseconds();
  return TRUE;
}

// The cast wraps to 0 after 4,294,967,296 ms, about 49.7 days. Unsigned subtraction of two
// readings still gives the right interval across one wrap.
DWORD timeGetTime() { return static_cast<DWORD>(platform::monotonicNanoseconds() / 1000000); }

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Threads -------------------------------------------------------------------------------------

namespace {

// Not the address of a Handle: SetThreadPriority and CloseHandle compare with it before they cast
// and dereference.
constexpr std::uintptr_t kCurrentThreadPseudoHandle = static_cast<std::uintptr_t>(-2);

struct ThreadState {
  LPTHREAD_START_ROUTINE start = nullptr;
  LPVOID parameter = nullptr;
  pthread_t thread{};
  std::mutex mutex;
  // Told when the start routine returns and when a join ends.
  std::condition_variable changed;
  bool finished = false;  // the start routine returned; the thread may still be exiting
  bool joining = false;   // a waiter is in pthread_join
  bool joined = false;    // the thread has ended (or was detached)
  // Stays 0 until threadMain stores the kernel's thread id; SetThreadPriority takes 0 to mean that
  // the thread has not got that far.
  pid_t tid = 0;
  bool priorityPending = false;
  int pendingPriority = 0;
};

// A kernel handle: threads are the only waitable objects the engine makes.
struct Handle {
  std::shared_ptr<ThreadState> thread;
};

// Maps a Windows priority, where higher is more urgent, to a nice value, where lower is more
// urgent. Normal gives 0, anything between lowest and normal gives 5, anything between normal and
// highest gives -3.
int niceForPriority(int priority) {
  // Best effort: raising needs privileges and a refusal is ignored.
  if (priority <= THREAD_PRIORITY_LOWEST) return 10;
  if (priority < THREAD_PRIORITY_NORMAL) return 5;
  if (priority == THREAD_PRIORITY_NORMAL) return 0;
  if (priority < THREAD_PRIORITY_HIGHEST) return -3;
  return -5;
}

void applyPriority(pid_t tid, int priority) {
  // On Linux, PRIO_PROCESS with a thread id changes that one thread, not the whole process.
  setpriority(PRIO_PROCESS, static_cast<id_t>(tid), niceForPriority(priority));
}

void* threadMain(void* arg) {
  // Takes its own reference before freeing the heap copy CreateThread made, so the state survives
  // even if the handle is closed while the thread runs.
  std::shared_ptr<ThreadState> state(*static_cast<std::shared_ptr<ThreadState>*>(arg));
  delete static_cast<std::shared_ptr<ThreadState>*>(arg);
  platform::prepareThreadForCrashes();
  {
    // The id is published and a pending priority applied under one lock. A concurrent
    // SetThreadPriority therefore either leaves its request before this block or finds the id
    // after it; no request is lost.
    std::lock_guard lock(state->mutex);
    state->tid = static_cast<pid_t>(syscall(SYS_gettid));
    if (state->priorityPending) applyPriority(state->tid, state->pendingPriority);
  }
  // Runs without the mutex, so waiters and priority changes are not blocked for the thread's
  // lifetime.
  state->start(state->parameter);
  {
    // Setting the flag under the mutex keeps a waiter from testing it, missing the notification
    // and then sleeping on.
    std::lock_guard lock(state->mutex);
    state->finished = true;
  }
  state->changed.notify_all();
  return nullptr;
}

// Joins the thread whose start routine returned, once: a thread is signalled only after it has
// ended, thread-local destructors included (a process forked then finds no thread half way out).
// The first waiter joins; the others wait for it. False when the deadline passed first.
bool joinFinished(ThreadState& state, std::unique_lock<std::mutex>& lock, bool forever,
                  std::chrono::steady_clock::time_point deadline) {
  // Entered and left with the lock held. Each pass either waits for the current joiner or becomes
  // the joiner, and if a timed joiner gives up, a woken waiter finds both flags false and takes
  // over.
  while (!state.joined) {
    if (state.joining) {
      if (forever)
        state.changed.wait(lock);
      else if (state.changed.wait_until(lock, deadline) == std::cv_status::timeout)
        return state.joined;
      continue;
    }
    // The flag is set before the lock is dropped, because two simultaneous pthread_join calls on
    // one thread are undefined. Dropping the lock lets other waiters, and CloseHandle, see that a
    // join is under way.
    state.joining = true;
    lock.unlock();
    int rc;
    if (forever) {
      rc = pthread_join(state.thread, nullptr);
    } else {
      // What is left of the thread's exit, against the wall clock pthread_timedjoin_np takes.
      const auto left = std::max(deadline - std::chrono::steady_clock::now(),
                                 std::chrono::steady_clock::duration::zero());
      // A deadline already past leaves zero, so the join still succeeds if the thread has ended.
      // The time is then split for timespec: 12.25 s becomes 12 seconds and 250,000,000
      // nanoseconds.
      const auto until = std::chrono::system_clock::now() + left;
      const auto seconds = std::chrono::time_point_cast<std::chrono::seconds>(until);
      const timespec at{
          static_cast<time_t>(seconds.time_since_epoch().count()),
          static_cast<long>(
              std::chrono::duration_cast<std::chrono::nanoseconds>(until - seconds).count())};
      rc = pthread_timedjoin_np(state.thread, nullptr, &at);
    }
    lock.lock();
    state.joining = false;
    // A failed or timed-out join leaves the thread joinable, so a later wait can try again.
    state.joined = rc == 0;
    state.changed.notify_all();
    if (rc != 0) return false;
  }
  return true;
}

}  // namespace

HANDLE CreateThread(void*, std::size_t stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD, DWORD* threadId) {
  if (!start) return nullptr;
  auto state = std::make_shared<ThreadState>();
  state->start = start;
  state->parameter = parameter;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // Zero keeps the default stack size; smaller requests are raised, so 4096 becomes 65536.
  if (stackSize > 0) pthread_attr_setstacksize(&attr, std::max<std::size_t>(stackSize, 65536));
  // pthread_create passes only a raw pointer, so a heap-held shared_ptr carries the reference.
  // threadMain frees it; if the thread never starts, it must be freed here.
  auto* arg = new std::shared_ptr<ThreadState>(state);
  const int rc = pthread_create(&state->thread, &attr, threadMain, arg);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete arg;
    return nullptr;
  }
  if (threadId) *threadId = 0;
  return new Handle{std::move(state)};
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
  if (reinterpret_cast<std::uintptr_t>(thread) == kCurrentThreadPseudoHandle) {
    applyPriority(static_cast<pid_t>(syscall(SYS_gettid)), priority);
    return TRUE;
  }
  auto* handle = static_cast<Handle*>(thread);
  if (!handle || !handle->thread) return FALSE;
  std::lock_guard lock(handle->thread->mutex);
  // Once the routine has returned, the kernel may reuse the thread id, and a change could hit an
  // unrelated thread.
  if (handle->thread->finished) return TRUE;
  if (handle->thread->tid != 0) {
    applyPriority(handle->thread->tid, priority);
  } else {
    handle->thread->priorityPending = true;
    handle->thread->pendingPriority = priority;
  }
  return TRUE;
}

HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(kCurrentThreadPseudoHandle); }

DWORD_PTR SetThreadAffinityMask(HANDLE, DWORD_PTR mask) {
  // Reports the previous mask but leaves the thread free: the monotonic clock agrees across
  // processors, and Linux threads would inherit the binding where Windows threads do not.
  if (mask == 0) return 0;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (pthread_getaffinity_np(pthread_self(), sizeof(set), &set) != 0) return 1;
  // Bit i stands for processor i: processors 0 to 3 give 0xF. Processors beyond the width of the
  // mask are left out, and the result is kept nonzero because 0 signals failure.
  DWORD_PTR previous = 0;
  for (unsigned i = 0; i < sizeof(DWORD_PTR) * 8 && i < CPU_SETSIZE; ++i)
    if (CPU_ISSET(i, &set)) previous |= DWORD_PTR{1} << i;
  return previous ? previous : 1;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  auto* handle = static_cast<Handle*>(object);
  if (!handle || !handle->thread) return WAIT_FAILED;
  ThreadState& state = *handle->thread;
  const bool forever = milliseconds == INFINITE;
  // One deadline covers both phases: with 100 ms, a routine that returns after 80 ms leaves 20 ms
  // for the join. The value is not used when waiting forever.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  std::unique_lock lock(state.mutex);
  const auto finished = [&] { return state.finished; };
  if (forever)
    state.changed.wait(lock, finished);
  else if (!state.changed.wait_until(lock, deadline, finished))
    return WAIT_TIMEOUT;
  return joinFinished(state, lock, forever, deadline) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE object) {
  if (!object || reinterpret_cast<std::uintptr_t>(object) == kCurrentThreadPseudoHandle)
    return FALSE;
  auto* handle = static_cast<Handle*>(object);
  if (handle->thread) {
    // A thread nobody waited for cleans up after itself when it ends.
    std::lock_guard lock(handle->thread->mutex);
    // A joined thread must not be detached again, and one being joined is cleaned up by that
    // waiter. The guard's scope ends before the delete below, which may drop the last reference to
    // the mutex.
    if (!handle->thread->joined && !handle->thread->joining) {
      pthread_detach(handle->thread->thread);
      handle->thread->joined = true;
    }
  }
  delete handle;
  return TRUE;
}

// Critical sections ---------------------------------------------------------------------------

void InitializeCriticalSection(CRITICAL_SECTION* section) {
  // Recursive, because a Windows critical section may be entered again by its owner; each entry
  // needs its own leave. DeleteCriticalSection frees the mutex.
  if (section) section->impl = new std::recursive_mutex;
}

void DeleteCriticalSection(CRITICAL_SECTION* section) {
  if (!section) return;
  delete static_cast<std::recursive_mutex*>(section->impl);
  section->impl = nullptr;
}

void EnterCriticalSection(CRITICAL_SECTION* section) {
  if (section && section->impl) static_cast<std::recursive_mutex*>(section->impl)->lock();
}

void LeaveCriticalSection(CRITICAL_SECTION* section) {
  if (section && section->impl) static_cast<std::recursive_mutex*>(section->impl)->unlock();
}

// Modules -------------------------------------------------------------------------------------

namespace {

// The program's own module handle; other handles are library entries or code bases.
HMODULE programModule() {
  // Only the address matters: it is unique in the process and never null.
  static char marker;
  return reinterpret_cast<HMODULE>(&marker);
}

std::string executablePath() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return {};
  // readlink writes no terminator, so the length must come from its result.
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::string moduleFileName(HMODULE module) {
  if (!module || module == programModule()) {
    std::string installed;
    return platform::moduleFileNameInstalled(&installed) ? installed : executablePath();
  }
  // The library table is asked first; only a handle it does not know is treated as a code address
  // and looked up with dladdr.
  if (const char* name = platform::libraryName(module)) return name;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(module), &info) && info.dli_fname && info.dli_fname[0]) {
    return info.dli_fname;
  }
  return {};
}

}  // namespace

HMODULE GetModuleHandleA(LPCSTR name) { return name ? nullptr : programModule(); }

BOOL SetCurrentDirectoryA(LPCSTR path) {
  if (!path) return FALSE;
  std::string folder(path);
  std::replace(folder.begin(), folder.end(), '\\', '/');
  return chdir(folder.c_str()) == 0;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  const std::string path = moduleFileName(module);
  if (path.empty()) {
    buffer[0] = 0;
    return 0;
  }
  // Truncates to leave room for the terminator, which the result does not count: a 13-character
  // path in a buffer of 8 yields 7 characters and returns 7.
  const DWORD n = static_cast<DWORD>(std::min<std::size_t>(path.size(), size - 1));
  std::memcpy(buffer, path.data(), n);
  buffer[n] = 0;
  return n;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  const std::wstring path = platform::utf8ToUtf16(moduleFileName(module));
  const DWORD n = static_cast<DWORD>(std::min<std::size_t>(path.size(), size - 1));
  std::copy_n(path.data(), n, buffer);
  buffer[n] = 0;
  return n;
}

HMODULE LoadLibraryA(LPCSTR name) { return name ? platform::findLibrary(name) : nullptr; }

HMODULE LoadLibraryW(LPCWSTR name) {
  return name ? platform::findLibrary(platform::utf16ToUtf8(name).c_str()) : nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  return module && name ? platform::findExport(module, name) : nullptr;
}

// Nothing is unloaded, so the handle stays usable afterwards.
BOOL FreeLibrary(HMODULE module) { return module ? TRUE : FALSE; }

std::size_t VirtualQuery(LPCVOID address, MEMORY_BASIC_INFORMATION* info, std::size_t size) {
  if (!info || size < sizeof(MEMORY_BASIC_INFORMATION)) return 0;
  Dl_info dl{};
  if (!address || !dladdr(address, &dl) || !dl.dli_fbase) return 0;
  // Only the two addresses are filled in; other fields read as zero. An address outside every
  // loaded module, such as heap memory, has already returned 0.
  std::memset(info, 0, sizeof(*info));
  info->BaseAddress = const_cast<void*>(address);
  info->AllocationBase = dl.dli_fbase;
  return sizeof(MEMORY_BASIC_INFORMATION);
}

// Folders and errors --------------------------------------------------------------------------

BOOL CreateDirectoryA(LPCSTR path, void*) {
  if (!path || !*path) {
    tLastError = ERROR_PATH_NOT_FOUND;
    return FALSE;
  }
  // The folder gets the user's own permissions, never opened to everyone.
  std::string native(path);
  // Turns "saves\slot1\" into "saves/slot1"; the size test below keeps a lone "/" intact.
  for (char& c : native)
    if (c == '\\') c = '/';
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  // Creates only the last folder: a missing parent fails with ERROR_PATH_NOT_FOUND, an existing
  // folder with ERROR_ALREADY_EXISTS.
  if (mkdir(native.c_str(), 0700) != 0) {
    setErrorFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR path, void* securityAttributes) {
  if (!path) return FALSE;
  return CreateDirectoryA(platform::utf16ToUtf8(path).c_str(), securityAttributes);
}

DWORD GetFileAttributesW(LPCWSTR path) {
  if (!path) return INVALID_FILE_ATTRIBUTES;
  const std::string native = platform::resolvePath(path);
  struct stat st {};
  if (stat(native.c_str(), &st) != 0) {
    setErrorFromErrno(errno);
    return INVALID_FILE_ATTRIBUTES;
  }
  // Tested before write access, so a folder without write permission is still reported as a
  // directory.
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  return access(native.c_str(), W_OK) == 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

DWORD GetLastError() { return tLastError; }
void SetLastError(DWORD error) { tLastError = error; }

// Version -------------------------------------------------------------------------------------

BOOL GetVersionExA(OSVERSIONINFOEXA* info) {
  if (!info || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOEXA)) return FALSE;
  // The record carries the kernel's release numbers; the service-pack text names the system.
  utsname name{};
  if (uname(&name) != 0) return FALSE;
  unsigned major = 0, minor = 0, patch = 0;
  // A release such as "6.8.0-45-generic" gives 6, 8 and 0; parts that cannot be read stay 0.
  std::sscanf(name.release, "%u.%u.%u", &major, &minor, &patch);
  info->dwMajorVersion = major;
  info->dwMinorVersion = minor;
  info->dwBuildNumber = patch;
  info->dwPlatformId = 2;
  std::string system = std::string(name.sysname) + " " + name.release;
  // Cut to one less than the field, so that the copy of size() + 1 bytes fits with its terminator.
  system.resize(std::min(system.size(), sizeof(info->szCSDVersion) - 1));
  std::memcpy(info->szCSDVersion, system.c_str(), system.size() + 1);
  info->wProductType = VER_NT_WORKSTATION;
  return TRUE;
}

BOOL AllocConsole() { return TRUE; }
