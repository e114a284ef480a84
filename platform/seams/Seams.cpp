/*
 * Holds the replaceable answers the platform layer asks for: clock, waits, desktop, message boxes,
 * file faults, refusals and program paths. Tests install a value through a setter, and the layer
 * reads it through a query that falls back to real behaviour, or reports nothing, when none is
 * installed. Structures, strings and functions are guarded by mutexes and simple switches are
 * atomics, so setters and queries may run on different threads. The write fault also counts calls,
 * and presentWait ties the clock to the wait source.
 */
#include "platform/seams/Seams.h"

#include <atomic>
#include <ctime>
#include <mutex>
#include <string>

namespace platform {
namespace {

std::mutex gClockMutex;
ClockSource gClockSource;
std::atomic<bool> gClockOverridden{false};

std::mutex gDesktopMutex;
bool gDesktopInstalled = false;
DesktopSeam gDesktop;

std::atomic<bool> gPbufferContextsRefused{false};
std::atomic<bool> gFullScreenRefused{false};

std::mutex gWriteMutex;
WriteFaultSeam gWriteFault;
WriteCounts gWriteCounts;

std::atomic<bool> gAnswerInstalled{false};
std::atomic<int> gAnswer{0};

}  // namespace

void setClockSource(ClockSource source) {
  std::lock_guard lock(gClockMutex);
  // The flag is set before the move, since a moved-from function has no reliable state to test.
  gClockOverridden = static_cast<bool>(source);
  gClockSource = std::move(source);
}

std::int64_t monotonicNanoseconds() {
  if (gClockOverridden) {
    std::lock_guard lock(gClockMutex);
    // The source runs with the clock mutex held, so it must not call setClockSource or
    // monotonicNanoseconds itself.
    if (gClockSource) return gClockSource();
  }
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void setPbufferContextsRefused(bool refused) { gPbufferContextsRefused = refused; }
bool pbufferContextsRefused() { return gPbufferContextsRefused; }

void setFullScreenRefused(bool refused) { gFullScreenRefused = refused; }
bool fullScreenRefused() { return gFullScreenRefused; }

void setMessageBoxAnswer(int answer) {
  // The answer is stored before the flag, so a thread that sees the flag also sees this answer or
  // a later one.
  gAnswer = answer;
  gAnswerInstalled = true;
}

void clearMessageBoxAnswer() { gAnswerInstalled = false; }

bool messageBoxAnswerInstalled(int* answer) {
  if (!gAnswerInstalled) return false;
  if (answer) *answer = gAnswer;
  return true;
}

void setDesktop(const DesktopSeam& desktop) {
  std::lock_guard lock(gDesktopMutex);
  gDesktop = desktop;
  gDesktopInstalled = true;
}

void clearDesktop() {
  std::lock_guard lock(gDesktopMutex);
  gDesktopInstalled = false;
}

bool desktopInstalled(DesktopSeam* desktop) {
  std::lock_guard lock(gDesktopMutex);
  if (!gDesktopInstalled) return false;
  if (desktop) *desktop = gDesktop;
  return true;
}

void setWriteFault(const WriteFaultSeam& fault) {
  std::lock_guard lock(gWriteMutex);
  gWriteFault = fault;
  // Counting starts again here, so clearWriteFault resets the counts too.
  gWriteCounts = {};
}

void clearWriteFault() { setWriteFault({}); }

WriteCounts writeCounts() {
  std::lock_guard lock(gWriteMutex);
  return gWriteCounts;
}

int beginSeamFile(std::size_t size, std::size_t* allowed, int* refusal) {
  std::lock_guard lock(gWriteMutex);
  *refusal = gWriteFault.refusal;
  // The size is recorded even when the file is refused, so the numbers count attempts. With file 2
  // and afterByte 10, a second file of 100 bytes may write 10, while one of 8 bytes is not cut.
  gWriteCounts.fileSizes.push_back(size);
  const int number = static_cast<int>(gWriteCounts.fileSizes.size());
  *allowed =
      (number == gWriteFault.file && gWriteFault.afterByte < size) ? gWriteFault.afterByte : size;
  return number;
}

bool seamFsyncFails() {
  std::lock_guard lock(gWriteMutex);
  // Counts first and then compares: the first call is number 1, so a fault of 0 matches none.
  return ++gWriteCounts.fsyncs == gWriteFault.fsync;
}

bool seamRenameFails() {
  std::lock_guard lock(gWriteMutex);
  return ++gWriteCounts.renames == gWriteFault.rename;
}

namespace {

std::mutex gReadMutex;
ReadFaultSeam gReadFault;

}  // namespace

void setReadFault(const ReadFaultSeam& fault) {
  std::lock_guard lock(gReadMutex);
  gReadFault = fault;
}

void clearReadFault() { setReadFault({}); }

int seamReadFault(const std::string& path, bool atRead) {
  std::lock_guard lock(gReadMutex);
  if (gReadFault.path.empty() || gReadFault.path != path || gReadFault.atRead != atRead) return 0;
  return gReadFault.error;
}

namespace {

std::mutex gModeMutex;
ModeFaultSeam gModeFault;

}  // namespace

void setModeFault(const ModeFaultSeam& fault) {
  std::lock_guard lock(gModeMutex);
  gModeFault = fault;
}

void clearModeFault() { setModeFault({}); }

int seamModeFault(const std::string& path) {
  std::lock_guard lock(gModeMutex);
  if (gModeFault.path.empty() || gModeFault.path != path) return 0;
  return gModeFault.error;
}

}  // namespace platform

namespace platform {
namespace {

std::mutex gWaitMutex;
WaitSource gWaitSource;
std::atomic<bool> gWaitOverridden{false};
std::atomic<std::int64_t> gPresentTime{0};
std::atomic<std::int64_t> gPresentRefreshPeriod{0};

std::mutex gModuleMutex;
std::string gModuleFileName;

}  // namespace

void setWaitSource(WaitSource source) {
  std::lock_guard lock(gWaitMutex);
  gWaitOverridden = static_cast<bool>(source);
  gWaitSource = std::move(source);
}

void setPresentTime(std::int64_t nanoseconds) { gPresentTime = nanoseconds; }

void setPresentRefreshPeriod(std::int64_t nanoseconds) { gPresentRefreshPeriod = nanoseconds; }

void waitNanoseconds(std::int64_t nanoseconds) {
  if (nanoseconds <= 0) return;
  if (gWaitOverridden) {
    WaitSource source;
    {
      std::lock_guard lock(gWaitMutex);
      // The source is copied and called without the lock, so it may itself wait or install another
      // source.
      source = gWaitSource;
    }
    // An empty copy means the source was removed after the flag was read; the real sleep follows.
    if (source) {
      source(nanoseconds);
      return;
    }
  }
  timespec ts{static_cast<time_t>(nanoseconds / 1000000000LL),
              static_cast<long>(nanoseconds % 1000000000LL)};
  // An interrupted nanosleep writes the time left into ts, so the loop sleeps only for the rest.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

void presentWait() {
  if (!gWaitOverridden) return;
  const std::int64_t period = gPresentRefreshPeriod;
  // With a period of 16 and the clock at 35 the wait is 16 - 35 % 16 = 13; exactly on a multiple,
  // at 32, it is a whole period.
  const std::int64_t duration =
      period > 0 ? period - monotonicNanoseconds() % period : gPresentTime.load();
  WaitSource source;
  {
    std::lock_guard lock(gWaitMutex);
    source = gWaitSource;
  }
  if (source && duration > 0) source(duration);
}

void setModuleFileName(const std::string& path) {
  std::lock_guard lock(gModuleMutex);
  gModuleFileName = path;
}

bool moduleFileNameInstalled(std::string* path) {
  std::lock_guard lock(gModuleMutex);
  if (gModuleFileName.empty()) return false;
  if (path) *path = gModuleFileName;
  return true;
}

}  // namespace platform

namespace platform {
namespace {
std::mutex gRecorderMutex;
MessageBoxRecorder gRecorder;
}  // namespace

void setMessageBoxRecorder(MessageBoxRecorder recorder) {
  std::lock_guard lock(gRecorderMutex);
  gRecorder = std::move(recorder);
}

void recordMessageBox(const std::string& caption, const std::string& text) {
  MessageBoxRecorder recorder;
  {
    std::lock_guard lock(gRecorderMutex);
    // Copied out so that the recorder may call back into this code without a deadlock on its
    // mutex.
    recorder = gRecorder;
  }
  if (recorder) recorder(caption, text);
}

}  // namespace platform

namespace platform {
namespace {
std::mutex gBoxProgramMutex;
std::string gBoxProgram;
}  // namespace

void setBoxProgram(const std::string& path) {
  std::lock_guard lock(gBoxProgramMutex);
  gBoxProgram = path;
}

std::string boxProgram() {
  std::lock_guard lock(gBoxProgramMutex);
  // On Linux this path is a link to the running program's own file.
  return gBoxProgram.empty() ? "/proc/self/exe" : gBoxProgram;
}

}  // namespace platform
