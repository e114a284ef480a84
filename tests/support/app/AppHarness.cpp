/*
 * Runs a PlumoAppBase in a closed environment and drives its own loop pass by pass on a virtual
 * clock. The constructor replaces the platform's clock, wait, desktop, message box and sound
 * sources, sets up temporary folders and starts a watchdog thread, all before the derived class
 * creates its application. step and runFor both go through pass, which arms the watchdog, runs one
 * loop pass, pulls the sound for the virtual time gone by and keeps the report. Window input goes
 * in as SDL events for a later pass to pick up. The application must be shut down before the
 * destructor here puts the platform back.
 */
#include "tests/support/app/AppHarness.h"

#include <SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/KMiscTools.h"
#include "engine/sound/KSound.h"
#include "engine/window/KWindow.h"
#include "framework/app/FPSCounter.h"
#include "framework/images/PlumoImage.h"
#include "framework/util/PathUtils.h"
#include "framework/util/StringUtils.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/dsound/AudioOutput.h"
#include "platform/seams/Seams.h"
#include "platform/text/Utf.h"
#include "platform/win32/WindowRecords.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kNsPerMs = 1000000;
// The engine's first reading: fixed, and not 0, which the application clock takes as "none yet".
constexpr std::int64_t kFirstReading = 1000;
// A wait moves the virtual clock by its full length but sleeps at most this long: a 10 ms wait
// costs about 1 ms of real time.
constexpr std::int64_t kMaxRealYieldNs = kNsPerMs;
// 44100 frames a second over 1000 ms, so 10 ms of virtual time is 441 frames.
constexpr double kFramesPerMs = 44.1;
// Bounds step and runFor, so a loop that makes no progress cannot hold the test forever.
constexpr int kMaxPassesPerCall = 200000;

const char* kDefaultSettings =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Properties>\n"
    "  <Boolean id=\"IsWindowed\">true</Boolean>\n"
    "  <Boolean id=\"WaitForVSync\">false</Boolean>\n"
    "</Properties>\n";

// A file that cannot be opened gives an empty string, because the stream iterator is then at its
// end from the start.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the text is flushed before the
  // function returns.
  std::ofstream(path, std::ios::binary) << text;
}

// Links every entry of the tree into data/, entering the folders that hold files already
// written there (data/properties).
void LinkDataTree(const fs::path& tree, const fs::path& data) {
  // With an error code, a tree that cannot be opened gives an end iterator and nothing is linked,
  // instead of an exception.
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(tree, ignored)) {
    const fs::path target = data / entry.path().filename();
    // A link to a folder is not entered: creating links through it would write into the source
    // tree itself.
    if (fs::is_directory(target) && !fs::is_symlink(target)) {
      LinkDataTree(entry.path(), target);
    } else if (!fs::exists(target)) {
      fs::create_symlink(entry.path(), target, ignored);
    }
  }
}

std::string MakeTempFolder(const char* prefix) {
  // mkdtemp overwrites the six X in place, so the pattern has to be a writable string; a failure
  // is returned as an empty path.
  std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace

// State the wait seam and the watchdog share with the test's thread.
struct AppHarnessBase::Shared {
  // Atomic because the clock and wait sources read and move it without taking the mutex.
  std::atomic<std::int64_t> nowNs{0};
  std::int64_t zeroNs = 0;  // the clock value at which the engine reads 0
  std::mutex mutex;
  std::vector<std::pair<std::string, std::string>> boxes;
  // Watchdog.
  std::condition_variable wake;
  // True only while a pass is running; the watchdog also clears it when it fires, so it fires once
  // for a pass.
  bool armed = false;
  bool quit = false;
  bool timedOut = false;
  std::chrono::steady_clock::time_point deadline;
  std::thread watchdog;
};

AppHarnessBase::AppHarnessBase(const AppHarnessOptions& options)
    : mOptions(options), mShared(std::make_unique<Shared>()) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display. In that case nothing in the environment
  // is changed, and the destructor returns just as early.
  mHasDisplay = (display && *display) || (wayland && *wayland);
  if (!mHasDisplay) return;

  Shared* s = mShared.get();
  // Virtual clock: find the value at which the engine reads kFirstReading.
  const std::int64_t base = platform::monotonicNanoseconds();
  // The clock is held still at base while the engine is read, so the reading and base belong to
  // the same instant. With base at 5,000,000,000 ns and a reading of 200, zeroNs becomes
  // 4,800,000,000 and nowNs 5,800,000,000, where the engine reads 1000.
  s->nowNs = base;
  platform::setClockSource([s] { return s->nowNs.load(); });
  const std::int64_t reading = KMiscTools::getMilliseconds();
  s->zeroNs = base - reading * kNsPerMs;
  s->nowNs = s->zeroNs + kFirstReading * kNsPerMs;
  platform::setWaitSource([s](std::int64_t ns) {
    s->nowNs += ns;
    // The short real sleep lets other threads, such as the loading thread, get on with their work
    // while virtual time runs ahead.
    std::this_thread::sleep_for(std::chrono::nanoseconds(std::min(ns, kMaxRealYieldNs)));
  });
  platform::setPresentTime(0);
  platform::setPresentRefreshPeriod(0);
  mAudioNs = s->nowNs;

  platform::DesktopSeam desktop;
  desktop.width = options.desktopWidth;
  desktop.height = options.desktopHeight;
  desktop.dpi = 96;
  desktop.orientation = options.desktopOrientation;
  desktop.frequency = options.desktopFrequency;
  platform::setDesktop(desktop);
  platform::setMessageBoxAnswer(0);
  // Read before the renderer's choice below overwrites them, and even for Platform, since the
  // destructor hands both back in every case.
  mOffered9 = platform::d3d::libraryOffered("d3d9.dll");
  mOffered8 = platform::d3d::libraryOffered("d3d8.dll");
  if (options.renderer != TestRenderer::Platform) {
    // Direct3D9 offers both libraries, Direct3D8 only the older one, and OpenGL neither.
    platform::d3d::setLibrariesOffered(
        options.renderer == TestRenderer::Direct3D9,
        options.renderer == TestRenderer::Direct3D9 || options.renderer == TestRenderer::Direct3D8);
  }
  platform::setMessageBoxRecorder([s](const std::string& caption, const std::string& text) {
    std::lock_guard lock(s->mutex);
    s->boxes.emplace_back(caption, text);
  });

  // The single-instance socket lives here: it never meets a running game or another test.
  mRuntimeFolder = MakeTempFolder("vantorel-run-");
  // Copied before setenv below, which may invalidate the pointer from getenv. The flag tells an
  // unset variable from an empty one, so that the destructor can unset it again.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    mHadRuntime = true;
    mPreviousRuntime = runtime;
  }
  setenv("XDG_RUNTIME_DIR", mRuntimeFolder.c_str(), 1);

  // The program folder with its data/properties files becomes the engine's data folder.
  mProgramFolder = MakeTempFolder("vantorel-app-");
  const fs::path properties = fs::path(mProgramFolder) / "data" / "properties";
  const fs::path shipped = fs::path(VANTOREL_SOURCE_DIR) / "data" / "properties";
  WriteFile(properties / "settings_reg.xml",
            options.settingsXml.empty() ? kDefaultSettings : options.settingsXml);
  WriteFile(properties / "default.xml",
            options.defaultXml.empty() ? ReadFile(shipped / "default.xml") : options.defaultXml);
  // Must follow the two writes above: they make data/properties a real folder, which the linking
  // enters while leaving the written files alone. Linked first, the folder would be a symlink and
  // the writes would land in the shared tree.
  if (!options.dataTree.empty()) LinkDataTree(options.dataTree, fs::path(mProgramFolder) / "data");
  platform::setModuleFileName(mProgramFolder + "/vantorel");
  // Has to come after the new module name, from which the engine's data folder is worked out
  // again.
  KMiscTools::refreshDataPath();

  // An empty per-user folder (unless kept), with the test's own settings file when it gives one.
  const fs::path user = userFolder();
  std::error_code ignored;
  if (!options.keepUserFolder) {
    for (const auto& entry : fs::directory_iterator(user, ignored)) fs::remove_all(entry, ignored);
  }
  fs::create_directories(user, ignored);
  if (!options.userSettingsXml.empty())
    WriteFile(user / "settings_reg.xml", options.userSettingsXml);

  char cwd[4096];
  // Kept so that the destructor can leave the temporary folders before it deletes them.
  if (getcwd(cwd, sizeof(cwd))) mPreviousFolder = cwd;

  platform::dsound::setOutputKind(options.noSoundCard ? platform::dsound::OutputKind::None
                                                      : platform::dsound::OutputKind::Virtual);
  Plumo::FPSCounter::ResetAll();

  // Sleeps without a limit while no pass runs, and until the deadline while one does. Each wake-up
  // goes round the loop and looks at quit and armed again, so spurious wake-ups do no harm.
  s->watchdog = std::thread([s] {
    std::unique_lock lock(s->mutex);
    while (!s->quit) {
      if (!s->armed) {
        s->wake.wait(lock);
        continue;
      }
      // A timeout alone proves nothing, since another pass may have been armed with a later
      // deadline during the wait. With deadlines 20 s after each start, a pass started at 0 s and
      // the next at 19 s, waking at 20 s finds the deadline at 39 s and waits on.
      if (s->wake.wait_until(lock, s->deadline) == std::cv_status::timeout && s->armed &&
          std::chrono::steady_clock::now() >= s->deadline) {
        // Free a loop frozen in the present after focus loss, then end it.
        s->timedOut = true;
        s->armed = false;
        SDL_Event focus{};
        focus.type = SDL_WINDOWEVENT;
        focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        // SDL accepts pushed events from any thread, so this works while the test's thread is
        // stuck inside the pass.
        SDL_PushEvent(&focus);
        SDL_Event quitEvent{};
        quitEvent.type = SDL_QUIT;
        SDL_PushEvent(&quitEvent);
      }
    }
  });
}

// The watchdog is joined first because it uses Shared. The clock, wait and message box callbacks
// hold a raw pointer to Shared too, so they are removed here, before the member is destroyed.
AppHarnessBase::~AppHarnessBase() {
  if (!mHasDisplay) return;
  {
    std::lock_guard lock(mShared->mutex);
    mShared->quit = true;
  }
  mShared->wake.notify_all();
  if (mShared->watchdog.joinable()) mShared->watchdog.join();
  platform::setWaitSource({});
  platform::setPresentTime(0);
  platform::setPresentRefreshPeriod(0);
  platform::setClockSource({});
  platform::clearDesktop();
  platform::d3d::setLibrariesOffered(mOffered9, mOffered8);
  platform::setMessageBoxRecorder({});
  platform::setModuleFileName("");
  KMiscTools::refreshDataPath();
  platform::dsound::setOutputKind(platform::dsound::OutputKind::Device);
  // Done before the folders are removed, in case the working folder lies inside one of them.
  if (!mPreviousFolder.empty() && chdir(mPreviousFolder.c_str()) != 0) {
    ADD_FAILURE() << "cannot go back to " << mPreviousFolder;
  }
  if (mHadRuntime) {
    setenv("XDG_RUNTIME_DIR", mPreviousRuntime.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
  std::error_code ignored;
  fs::remove_all(mRuntimeFolder, ignored);
  fs::remove_all(mProgramFolder, ignored);
}

// When Init fails or the loop is not started, mEnded becomes true, and step, runFor and pass then
// return without touching the application.
void AppHarnessBase::start() {
  mInitResult = mBaseApp->Init();
  if (mInitResult && mOptions.startLoop) mLoopStarted = mBaseApp->RunStart();
  mEnded = !mLoopStarted;
}

// Clearing the flag makes a second call do nothing; an application whose loop never started gets
// neither Shutdown nor RunEnd.
void AppHarnessBase::finish() {
  if (!mLoopStarted) return;
  mBaseApp->Shutdown();
  mBaseApp->RunEnd();
  mLoopStarted = false;
}

std::string AppHarnessBase::userFolder() const {
  std::string path = platform::utf16ToUtf8(Plumo::GetAppDataFolder());
  // std::filesystem takes only forward slashes as separators on POSIX systems.
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

Plumo::PlumoAppBase::PassReport AppHarnessBase::pass() {
  Plumo::PlumoAppBase::PassReport report;
  // A pass asked for after the end reports ended but is not added to mPasses, which holds only
  // passes that ran.
  if (!mLoopStarted || mEnded) {
    report.ended = true;
    return report;
  }
  Shared* s = mShared.get();
  {
    std::lock_guard lock(s->mutex);
    s->armed = true;
    s->deadline = std::chrono::steady_clock::now() + std::chrono::seconds(mOptions.watchdogSeconds);
  }
  s->wake.notify_all();
  const std::int64_t before = s->nowNs;
  report = mBaseApp->RunPass();
  {
    std::lock_guard lock(s->mutex);
    s->armed = false;
  }
  // The watchdog only sets a flag; the failure is raised here, on the thread that runs the test,
  // with the report of the late pass.
  if (s->timedOut) {
    s->timedOut = false;
    ADD_FAILURE() << "a pass did not return within " << mOptions.watchdogSeconds << " s (pumped "
                  << report.pumped << ", updates " << report.updates << ", drew " << report.drew
                  << ", waited " << report.waited << ")";
  }
  pullAudio(before, s->nowNs);
  mPasses.push_back(report);
  mEnded = report.ended;
  return report;
}

// A pass may run several updates, so the count can go past n. Both loops draw on one budget of
// passes, and n = 0 goes straight to the next draw or wait.
void AppHarnessBase::step(int n) {
  int updates = 0;
  int passes = 0;
  while (updates < n && !mEnded && passes++ < kMaxPassesPerCall) updates += pass().updates;
  // Then the draw-or-wait that follows the last update (after a stall, further updates can
  // come first: the loop decides, not the harness).
  while (!mEnded && passes++ < kMaxPassesPerCall) {
    if (pass().drawOrWait) return;
  }
}

// The clock is compared between passes only, so it can end past the target: with passes of 10 ms,
// runFor(25) moves it by 30 ms.
void AppHarnessBase::runFor(std::int64_t ms) {
  const std::int64_t target = mShared->nowNs + ms * kNsPerMs;
  int passes = 0;
  while (mShared->nowNs < target && !mEnded) {
    if (passes++ >= kMaxPassesPerCall) {
      ADD_FAILURE() << "the clock does not move";
      return;
    }
    pass();
  }
}

// The division drops the part below a millisecond: 1,009,999,999 ns after zeroNs reads as 1009.
std::int64_t AppHarnessBase::clock() const { return (mShared->nowNs - mShared->zeroNs) / kNsPerMs; }

// mAudioNs stays behind, so the stalled time is pulled as sound with the next pass that moves the
// clock.
void AppHarnessBase::stall(std::int64_t ms) { mShared->nowNs += ms * kNsPerMs; }

void AppHarnessBase::setClock(std::int64_t ms) {
  mShared->nowNs = mShared->zeroNs + ms * kNsPerMs;
  // Moving the sound position along keeps a jump from being pulled as sound, or from giving a
  // negative span when it goes backwards.
  mAudioNs = mShared->nowNs;
}

void AppHarnessBase::setPresentTime(std::int64_t nanoseconds) {
  platform::setPresentTime(nanoseconds);
}

void AppHarnessBase::setPresentRefresh(int hz) {
  // The period in whole nanoseconds: 60 Hz gives 16,666,666. Zero and negative rates turn it off
  // and avoid a division by zero.
  platform::setPresentRefreshPeriod(hz > 0 ? 1000000000 / hz : 0);
}

void AppHarnessBase::setDisplayRate(int hz) {
  platform::DesktopSeam desktop;
  // Starts from the installed desktop so that its size, dpi and orientation stay as they are.
  if (!platform::desktopInstalled(&desktop)) return;
  desktop.frequency = hz;
  platform::setDesktop(desktop);
}

void AppHarnessBase::pullAudio(std::int64_t fromNs, std::int64_t toNs) {
  // fromNs only tells whether the pass moved the clock. mAudioNs moves on even when nothing is
  // pulled, so that span is not made up for later.
  if (mOptions.noSoundCard || toNs <= fromNs || !platform::dsound::outputOpen()) {
    mAudioNs = toNs;
    return;
  }
  // The fraction left over is carried on, so rounding does not add up. Two spans of 16 ms are
  // 705.6 frames each: the first pulls 705 and carries 0.6, the second comes to 706.2, pulls 706
  // and carries 0.2.
  const double frames =
      static_cast<double>(toNs - mAudioNs) / kNsPerMs * kFramesPerMs + mAudioCarry;
  mAudioNs = toNs;
  const auto whole = static_cast<std::size_t>(std::max(0.0, std::floor(frames)));
  mAudioCarry = frames - static_cast<double>(whole);
  if (whole > 0) {
    const std::size_t at = mAudio.size();
    // Two samples a frame, left and right. The write pointer is taken after the resize, which may
    // move the buffer.
    mAudio.resize(at + whole * 2);
    platform::dsound::pullFrames(mAudio.data() + at, whole);
  }
  KSound::refillStreams();
}

int AppHarnessBase::audioPeak() const {
  int peak = 0;
  // Widened to int because the lowest sample, -32768, has no positive counterpart in 16 bits; the
  // peak can therefore be 32768.
  for (std::int16_t v : mAudio) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

double AppHarnessBase::audioRms() const {
  // Avoids dividing zero by zero when no sound has been pulled.
  if (mAudio.empty()) return 0;
  double sum = 0;
  for (std::int16_t v : mAudio) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(mAudio.size()));
}

const std::vector<std::pair<std::string, std::string>>& AppHarnessBase::messageBoxes() const {
  return mShared->boxes;
}

std::uint32_t AppHarnessBase::windowId() const {
  const platform::WindowRecord* record = platform::windowRecord(KWindow::gameWindowHandle());
  return record && record->sdl ? SDL_GetWindowID(record->sdl) : 0;
}

// The header spells these values out so that tests need not include SDL; the build stops here if
// they ever differ from SDL's.
static_assert(kSdlKeyLeftControl == SDLK_LCTRL && kSdlModLeftControl == KMOD_LCTRL);

// SDL copies the event into its queue, so callers can pass a local variable.
void AppHarnessBase::pushEvent(void* sdlEvent) { SDL_PushEvent(static_cast<SDL_Event*>(sdlEvent)); }

namespace {
// Game pixels to the SDL window's points (the client area may be scaled into the window). On the
// real display the pointer goes there too, since the engine then reads the pointer's place from
// the display; with a stand-in desktop the events carry it, and a warp would be clamped to the
// smaller virtual screen and arrive as a motion to the wrong place.
void PointAt(int& x, int& y) {
  // Without a window the coordinates stay as they were given.
  const platform::WindowRecord* record = platform::windowRecord(KWindow::gameWindowHandle());
  if (record == nullptr || record->sdl == nullptr) return;
  const POINT p = platform::clientToSdl(*record, x, y);
  x = static_cast<int>(p.x);
  y = static_cast<int>(p.y);
  if (!platform::desktopInstalled(nullptr)) SDL_WarpMouseInWindow(record->sdl, x, y);
}
}  // namespace

void AppHarnessBase::mouseMove(int x, int y) {
  PointAt(x, y);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = windowId();
  e.motion.x = x;
  e.motion.y = y;
  pushEvent(&e);
}

namespace {
Uint8 SdlButton(int button) {
  // SDL numbers the middle button 2 and the right one 3, the other way round from here. Any other
  // value means left.
  return button == 2 ? SDL_BUTTON_RIGHT : button == 3 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
}
}  // namespace

void AppHarnessBase::mouseButton(int x, int y, int button, bool down, int clicks) {
  // Changes only this call's copies, so click and doubleClick can pass the same game pixels to
  // each press and release.
  PointAt(x, y);
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = windowId();
  e.button.button = SdlButton(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = static_cast<Uint8>(clicks);
  e.button.x = x;
  e.button.y = y;
  pushEvent(&e);
}

void AppHarnessBase::mouseDown(int x, int y, int button) { mouseButton(x, y, button, true); }

void AppHarnessBase::mouseUp(int x, int y, int button) { mouseButton(x, y, button, false); }

void AppHarnessBase::click(int x, int y, int button) {
  mouseDown(x, y, button);
  mouseUp(x, y, button);
}

void AppHarnessBase::doubleClick(int x, int y, int button) {
  click(x, y, button);
  // Only the second press carries a click count of 2; both releases keep the default of 1.
  mouseButton(x, y, button, true, 2);
  mouseUp(x, y, button);
}

void AppHarnessBase::wheel(int notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = windowId();
  e.wheel.y = notches;
  pushEvent(&e);
}

void AppHarnessBase::keyDown(int sdlKey, int modifiers) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = windowId();
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sdlKey;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sdlKey);
  // The modifiers travel in the event alone: pushing it does not change SDL's own keyboard state.
  e.key.keysym.mod = static_cast<Uint16>(modifiers);
  pushEvent(&e);
}

void AppHarnessBase::keyUp(int sdlKey, int modifiers) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.windowID = windowId();
  e.key.state = SDL_RELEASED;
  e.key.keysym.sym = sdlKey;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sdlKey);
  e.key.keysym.mod = static_cast<Uint16>(modifiers);
  pushEvent(&e);
}

void AppHarnessBase::text(const std::string& utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = windowId();
  // Text longer than the event's fixed buffer is cut to fit, with the closing zero kept.
  std::snprintf(e.text.text, sizeof(e.text.text), "%s", utf8.c_str());
  pushEvent(&e);
}

namespace {
void PushWindowEvent(std::uint32_t id, Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = id;
  e.window.event = event;
  SDL_PushEvent(&e);
}
}  // namespace

void AppHarnessBase::focusLost() { PushWindowEvent(windowId(), SDL_WINDOWEVENT_FOCUS_LOST); }

void AppHarnessBase::focusGained() { PushWindowEvent(windowId(), SDL_WINDOWEVENT_FOCUS_GAINED); }

void AppHarnessBase::close() { PushWindowEvent(windowId(), SDL_WINDOWEVENT_CLOSE); }

void AppHarnessBase::queueEvent(const KInputEvent& event) {
  // QueueEvent takes a pointer to a record it could change, so it gets a copy and the caller's
  // stays untouched.
  KInputEvent copy = event;
  mBaseApp->QueueEvent(&copy);
}

bool AppHarnessBase::finishLoading(int realMilliseconds) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(realMilliseconds);
  // No pass runs while this waits in real time. The flag is looked at before the deadline, so a
  // limit of 0 still returns true when loading is already done.
  while (!mBaseApp->mLoadingThreadDone.load(std::memory_order_acquire)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace testsupport
