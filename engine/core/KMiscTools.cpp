/*
 * Provides operating-system services around one shared MiscState. Static initialisation connects
 * the platform log, then builds the single KMiscTools object, whose probe records the OS name,
 * clock start, data folder and user name and makes the default archive. Later calls such as
 * getMilliseconds and makeFilePath rely on what the probe stored. An exit handler deletes the
 * object, which runs the registered TrueType release and then frees the archives. The log file is
 * separate from engineLog, whose text goes only to a sink.
 */
#include "engine/core/KMiscTools.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/KResource.h"
#include "engine/window/KWindow.h"
#include "platform/crt/Crt.h"
#include "platform/log/PlatformLog.h"
#include "platform/seams/Seams.h"
#include "platform/win32/Advapi32.h"
#include "platform/win32/Imm32.h"
#include "platform/win32/Kernel32.h"
#include "platform/win32/Shlwapi.h"
#include "platform/win32/User32.h"

namespace {
std::atomic<KEngineLogSink> gLogSink{nullptr};
}  // namespace

// Formats in two passes: the first measures the text, the second writes it into a string of that
// size. Measuring uses a copy of the argument list because a va_list cannot be read twice. A
// format that fails reaches the sink as an empty string.
void engineLog(const char* format, ...) {
  const KEngineLogSink sink = gLogSink.load();
  if (!sink || !format) return;
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  sink(text.c_str());
}

void setEngineLogSink(KEngineLogSink sink) { gLogSink = sink; }

namespace {

// The platform layer's lines about itself go to the engine's log.
void logPlatformLine(const char* line) {
  engineLog("%s", line);
  KMiscTools::logLine(line);
}

// Initialised for its side effect. It stands above gMiscTools because variables in one source file
// are initialised in order, so platform lines written during the probe already have a receiver.
[[maybe_unused]] const bool gPlatformLogConnected = [] {
  platform::setLogSink(&logPlatformLine);
  return true;
}();

}  // namespace

KWindow* KMiscTools::currentWindow = nullptr;
bool KMiscTools::cursorHidden = false;

namespace {

constexpr std::size_t kPathSize = 260;
constexpr std::int64_t kNanosecondsPerMillisecond = 1000000;
constexpr std::size_t kNameSize = 256;

// Process-wide state; every text buffer keeps one place for its terminator.
struct MiscState {
  bool probeDone = false;
  char osName[kNameSize] = {};
  char dataPath[kPathSize] = {};
  wchar_t wideDataPath[kPathSize] = {};
  char userName[kNameSize] = {};
  char pathBuffer[kPathSize] = {};
  bool useCounter = false;
  std::int64_t counterFrequency = 0;
  std::int64_t counterStart = 0;
  std::uint32_t timerStart = 0;
  bool clockStarted = false;
  FILE* logFile = nullptr;
  bool logConsole = false;
  bool closeLogRegistered = false;
  wchar_t instanceClassName[kNameSize] = {};
  bool instanceClassSet = false;
  void (*trueTypeRelease)() = nullptr;
};

// A local static is built on first use, so code running during static initialisation gets a ready
// object.
MiscState& state() {
  static MiscState s;
  return s;
}

// Copies at most size - 1 characters and then terminates: with size 4, "abcdef" becomes "abc".
// Null input gives an empty string; size must be at least 1.
void copyCut(char* out, std::size_t size, const char* in) {
  std::size_t n = 0;
  for (; in && in[n] && n + 1 < size; ++n) out[n] = in[n];
  out[n] = 0;
}

// Made during static initialisation, so that the probe, the clock and the default archive exist
// before any other engine code runs.
KMiscTools* const gMiscTools = KMiscTools::initialize();

}  // namespace

KMiscTools* KMiscTools::initialize() {
  static KMiscTools* instance = [] {
    auto* tools = new KMiscTools;
    probeSystem();
    std::atexit([] { delete gMiscTools; });
    return tools;
  }();
  return instance;
}

KMiscTools::~KMiscTools() {
  MiscState& s = state();
  if (s.trueTypeRelease) {
    s.trueTypeRelease();
    s.trueTypeRelease = nullptr;
  }
  KResource::releaseArchives();
}

// A minor version without its own test takes the last name of its major version: 5.1 gives Windows
// XP, 4.10 gives Windows 98. Only major 6 looks at workstation.
const char* KMiscTools::osNameFor(unsigned major, unsigned minor, bool workstation) {
  switch (major) {
    case 4:
      if (minor == 0) return "Windows 95";
      if (minor == 90) return "Windows ME";
      return "Windows 98";
    case 5:
      if (minor == 0) return "Windows 2000";
      if (minor == 2) return "Windows Server 2003";
      return "Windows XP";
    case 6:
      if (minor == 0) return workstation ? "Windows Vista" : "Windows Server 2008";
      if (minor == 1) return workstation ? "Windows 7" : "Windows Server 2008 RC2";
      return "Windows Vista";
    default:
      return "Windows";
  }
}

void KMiscTools::probeSystem() {
  MiscState& s = state();
  if (s.probeDone) return;
  // Set before the work starts, so a nested or later call returns at once.
  s.probeDone = true;

  OSVERSIONINFOEXA version;
  std::memset(&version, 0, sizeof(version));
  version.dwOSVersionInfoSize = sizeof(version);
  GetVersionExA(&version);
  std::string name = osNameFor(version.dwMajorVersion, version.dwMinorVersion,
                               version.wProductType == VER_NT_WORKSTATION);
  if (version.szCSDVersion[0]) name += std::string(" ") + version.szCSDVersion;
  name.resize(std::min(name.size(), kNameSize - 1));
  char numbers[64];
  std::snprintf(numbers, sizeof(numbers), "Windows %d.%d build %d (",
                static_cast<int>(version.dwMajorVersion), static_cast<int>(version.dwMinorVersion),
                static_cast<int>(version.dwBuildNumber));
  // With a service pack text this reads, for example, "Windows 6.1 build 7601 (Windows 7 Service
  // Pack 1)", cut to 255 characters.
  copyCut(s.osName, sizeof(s.osName), (numbers + name + ")").c_str());
  engineLog("System: running on %s", s.osName);

  initTimer();

  refreshDataPath();

  s.userName[0] = 0;
  if (HMODULE advapi = LoadLibraryW(L"advapi32.dll")) {
    using GetUserNameFn = BOOL (*)(LPSTR, DWORD*);
    if (auto getUser = reinterpret_cast<GetUserNameFn>(GetProcAddress(advapi, "GetUserNameA"))) {
      // One less than the buffer, so its last byte stays zero; a failed call leaves an empty name.
      DWORD size = kNameSize - 1;
      if (!getUser(s.userName, &size)) s.userName[0] = 0;
    }
    FreeLibrary(advapi);
  }

  if (HMODULE imm = LoadLibraryW(L"imm32.dll")) {
    using DisableImeFn = BOOL (*)(DWORD);
    if (auto disable = reinterpret_cast<DisableImeFn>(GetProcAddress(imm, "ImmDisableIME")))
      disable(0);
    FreeLibrary(imm);
  }

  KResource::createDefaultArchive();
}

void KMiscTools::initTimer() {
  MiscState& s = state();
  if (s.clockStarted) return;
  s.clockStarted = true;
  LARGE_INTEGER frequency;
  // getMilliseconds divides by the frequency, so a counter reporting zero is rejected in favour of
  // timeGetTime.
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0) {
    s.useCounter = true;
    s.counterFrequency = frequency.QuadPart;
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    s.counterStart = start.QuadPart;
    engineLog("System: using high-performance counter");
    const DWORD_PTR previous = SetThreadAffinityMask(GetCurrentThread(), 1);
    if (previous == 1)
      engineLog("System: cpu mask is 0x%X", static_cast<unsigned>(previous));
    else
      engineLog("System: main thread bound to first cpu; cpu mask is 0x%X",
                static_cast<unsigned>(previous));
  } else {
    engineLog("System: using system time");
    s.timerStart = timeGetTime();
  }
}

std::uint32_t KMiscTools::getMilliseconds() {
  const MiscState& s = state();
  if (s.useCounter) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Multiplying before dividing keeps fractions of a second: at a frequency of 10,000,000, a
    // difference of 25,000,000 counts gives 2,500 ms. The 32-bit result wraps after about 49.7
    // days.
    const std::int64_t ms = (now.QuadPart - s.counterStart) * 1000 / s.counterFrequency;
    return static_cast<std::uint32_t>(ms);
  }
  return timeGetTime() - s.timerStart;
}

void KMiscTools::pause(std::int32_t milliseconds, bool pumpEvents) {
  const std::uint32_t start = getMilliseconds();
  for (;;) {
    // The unsigned difference stays correct when the clock wraps. A request of zero or less ends
    // here at once, before any event is processed.
    const auto elapsed = static_cast<std::int32_t>(getMilliseconds() - start);
    if (elapsed < 0 || elapsed >= milliseconds) break;
    const bool pumping = pumpEvents && currentWindow;
    if (pumping) currentWindow->processEvents();
    // Sleeps rather than spins; while pumping, in steps of a millisecond.
    const std::int32_t rest = pumping ? 1 : milliseconds - elapsed;
    // With 20 ms of a 50 ms pause gone and no pumping, this waits 30 ms. The loop then measures
    // again, so waking early only leads to another, shorter wait.
    platform::waitNanoseconds(static_cast<std::int64_t>(rest) * kNanosecondsPerMillisecond);
  }
}

// Builds the path in one shared buffer, so the next call overwrites the earlier result. One
// leading slash, backslash or colon is dropped; a colon as second character then marks a drive
// path, copied without the data folder. With the data folder /game, "\img\a.png" becomes
// "/game/img/a.png". Null gives the data folder and a slash.
const char* KMiscTools::makeFilePath(const char* fileName) {
  MiscState& s = state();
  const char* rest = fileName ? fileName : "";
  if (*rest == '/' || *rest == ':' || *rest == '\\') ++rest;
  if (rest[0] != 0 && rest[1] == ':') {
    copyCut(s.pathBuffer, kPathSize, rest);
  } else {
    const std::string joined = std::string(s.dataPath) + "/" + rest;
    copyCut(s.pathBuffer, kPathSize, joined.c_str());
  }
  // Linux separators: every backslash becomes a slash.
  for (char* p = s.pathBuffer; *p; ++p)
    if (*p == '\\') *p = '/';
  return s.pathBuffer;
}

void KMiscTools::refreshDataPath() {
  MiscState& s = state();
  HMODULE self = GetModuleHandleA(nullptr);
  GetModuleFileNameA(self, s.dataPath, kPathSize - 1);
  PathRemoveFileSpecA(s.dataPath);
  GetModuleFileNameW(self, s.wideDataPath, kPathSize - 1);
  PathRemoveFileSpecW(s.wideDataPath);
  engineLog("System: data path is %s", s.dataPath);
}

const wchar_t* KMiscTools::getWideDataPath() { return state().wideDataPath; }
const char* KMiscTools::getDataPath() { return state().dataPath; }
const char* KMiscTools::getUserName() { return state().userName; }
const char* KMiscTools::getOsName() { return state().osName; }

namespace {

// Shows a box with the system cursor visible and the window out of full screen.
template <class Show>
void showBoxWithCursor(Show show) {
  const bool hadHiddenCursor = KMiscTools::cursorHidden;
  if (hadHiddenCursor) {
    KMiscTools::cursorHidden = false;
    // ShowCursor moves a counter and returns its new value; the cursor shows from 0 upwards. From
    // -2 it takes two calls, hence the loop. The loop after the box brings the counter below 0
    // again.
    while (ShowCursor(TRUE) < 0) {
    }
  }
  if (KMiscTools::currentWindow) KMiscTools::currentWindow->leaveFullScreen();
  show();
  if (hadHiddenCursor) {
    KMiscTools::cursorHidden = true;
    while (ShowCursor(FALSE) >= 0) {
    }
  }
}

}  // namespace

void KMiscTools::messageBox(const char* caption, const char* text) {
  showBoxWithCursor([&] {
    MessageBoxA(nullptr, text, caption, MB_ICONEXCLAMATION | MB_TOPMOST | MB_SETFOREGROUND);
  });
}

void KMiscTools::messageBox(const wchar_t* caption, const wchar_t* text) {
  showBoxWithCursor([&] {
    MessageBoxW(nullptr, text, caption, MB_ICONEXCLAMATION | MB_TOPMOST | MB_SETFOREGROUND);
  });
}

bool KMiscTools::createDirectory(const char* folder) {
  return CreateDirectoryA(folder, nullptr) != FALSE;
}

// The entry is reused for each match, so a callback must copy a name it wants to keep. Its false
// leaves the loop by break, so the search handle is closed either way.
void KMiscTools::enumerateFolder(const char* folder, KEnumerateFolderCallback callback,
                                 void* userData) {
  if (!folder || !callback) return;
  char pattern[kPathSize];
  std::snprintf(pattern, sizeof(pattern), "%s/*.*", folder);
  _finddata_t entry;
  const std::intptr_t search = _findfirst(pattern, &entry);
  if (search == -1) return;
  do {
    if (!callback(entry.name, (entry.attrib & _A_SUBDIR) != 0, userData)) break;
  } while (_findnext(search, &entry) == 0);
  _findclose(search);
}

void KMiscTools::startLog(const char* fileName, const char* label1, const char* label2,
                          bool console) {
  MiscState& s = state();
  // An open log is closed before anything else, so a null file name serves to end logging.
  if (s.logFile) {
    engineLog("End log");
    std::fclose(s.logFile);
    s.logFile = nullptr;
  }
  s.logConsole = console;
  if (console) AllocConsole();
  if (!fileName) return;
  s.logFile = _fsopen(fileName, "w", _SH_DENYNO);
  if (!s.logFile) {
    // The game runs on without a log; standard error says why, once for this start.
    const int error = errno;
    platform::logLine("Log: " + platform::resolvePath(fileName) + " cannot be written (" +
                      platform::fileErrorText(error) + "); running without a log");
    return;
  }
  engineLog("Start log: %s %s", label1 ? label1 : "", label2 ? label2 : "");
  // Registered once, however often the log is restarted; closeLog does nothing when no file is
  // open.
  if (!s.closeLogRegistered) {
    s.closeLogRegistered = true;
    std::atexit(closeLog);
  }
}

void KMiscTools::closeLog() {
  MiscState& s = state();
  if (!s.logFile) return;
  engineLog("End log");
  std::fclose(s.logFile);
  s.logFile = nullptr;
}

void KMiscTools::logLine(const char* text) {
  MiscState& s = state();
  if (!s.logFile || !text) return;
  std::fprintf(s.logFile, "%s\n", text);
  // The crash filter ends the process without exit routines, so a line still buffered then could
  // be lost.
  std::fflush(s.logFile);
}

bool KMiscTools::checkSingleInstance(const char* title) {
  MiscState& s = state();
  // "__zembra_wclass_%ws__" with the title widened byte by byte, cut to 255 units.
  std::wstring name = L"__zembra_wclass_";
  // Going through unsigned char stops bytes above 127 from being sign-extended: 0xE9 becomes
  // 0x00E9.
  for (std::size_t n = 0; title && title[n] && n < kNameSize - 1; ++n)
    name += static_cast<wchar_t>(static_cast<unsigned char>(title[n]));
  name += L"__";
  // The prefix and suffix take 16 + 2 units, so a title of up to 237 bytes fits whole; a longer
  // one loses the suffix first.
  name.resize(std::min(name.size(), kNameSize - 1));
  std::copy(name.begin(), name.end(), s.instanceClassName);
  s.instanceClassName[name.size()] = 0;
  s.instanceClassSet = true;

  // The class name is already stored at this point, so instanceClassName gives it even when no
  // window is found and the result is false.
  HWND found = FindWindowW(s.instanceClassName, nullptr);
  if (!IsWindow(found)) return false;
  HWND popup = GetLastActivePopup(found);
  if (IsWindow(popup)) found = popup;
  SetForegroundWindow(found);
  if (IsIconic(found)) ShowWindow(found, SW_RESTORE);
  return true;
}

bool KMiscTools::instanceClassSet() { return state().instanceClassSet; }
const wchar_t* KMiscTools::instanceClassName() { return state().instanceClassName; }

void KMiscTools::setTrueTypeRelease(void (*release)()) { state().trueTypeRelease = release; }

namespace {
// A default-constructed id belongs to no running thread, so it can mean that no drawing thread is
// set.
std::atomic<std::thread::id> gDrawingThread{};
}  // namespace

bool KMiscTools::isDrawingThread() {
  const std::thread::id drawing = gDrawingThread.load(std::memory_order_acquire);
  return drawing == std::thread::id() || drawing == std::this_thread::get_id();
}

void KMiscTools::setDrawingThread() {
  gDrawingThread.store(std::this_thread::get_id(), std::memory_order_release);
}

void KMiscTools::clearDrawingThread() {
  gDrawingThread.store(std::thread::id(), std::memory_order_release);
}
