// Drives a real application one fixed 10 ms update at a time, faster than real time.
//
// Usage:
//   testsupport::AppHarness<MyApp> h;            // environment, MyApp, Init, the loop's start
//   ASSERT_TRUE(h.initResult());
//   h.step();                                    // one more update and the draw after it
//   h.runFor(1000);                              // one second of virtual time
//   h.click(100, 200);                           // input as SDL events for the game window
//   EXPECT_EQ(h.pixel(10, 10), 0xFF0000FFu);     // the last frame, red in RGBA bytes
//
// The clock is virtual: it moves only when the loop waits (pause) or presents (setPresentTime),
// or when the test moves it (stall, setClock). Nothing calls UpdateFrames or Draw directly: every
// step runs real passes of the loop. Tests skip when there is no display.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/PlumoAppBase.h"

namespace testsupport {

// SDL key codes and modifier bits for keyDown and keyUp, for tests that may not include SDL;
// letters and digits are their lower-case characters ('d').
constexpr int kSdlKeyLeftControl = (1 << 30) | 224;
constexpr int kSdlModLeftControl = 0x0040;

// The renderer the application starts on: what the platform offers it before it starts.
// Platform leaves the offer as it stands (the platform's own default, or what the test set).
enum class TestRenderer { Platform, Direct3D9, Direct3D8, OpenGL };

// VANTOREL_TEST_RENDERER ("d3d9", "d3d8", "opengl"; case ignored) as an option; unset or not
// one of those: Platform.
TestRenderer rendererFromEnvironment();
// "Direct3D9", "Direct3D8", "OpenGL" or "Platform": for test names and review folders.
const char* rendererName(TestRenderer renderer);

// The renderer the engine's window runs on; Platform before the first window.
TestRenderer rendererInUse();
// folder/<the renderer in use's name>, made when missing: where review pictures go.
std::string reviewFolder(const std::string& folder);
// The application's current frame as AppHarnessBase::frame() reads it, also for tests that draw
// outside the loop without a harness at hand.
std::vector<std::uint32_t> readAppFrame(Plumo::PlumoAppBase& app);

// A display rate (Hz) low enough that the loop runs every update a present or stall of up to
// 200 ms leaves owed before it draws the next frame: some 20 to 25 updates to a frame.
inline constexpr int kBatchingDisplayRate = 4;

struct AppHarnessOptions {
  // Read when the options are made, so a test can still set it.
  TestRenderer renderer = rendererFromEnvironment();
  // The program folder's data/properties files; empty: the repository's shipped ones, with the
  // settings set to windowed and WaitForVSync off.
  std::string settingsXml;
  std::string defaultXml;
  // A data tree (as the build assembles it) whose files the program folder's data/ links to;
  // the two files above are still written in its place. Empty: only those two files.
  std::string dataTree;
  // OutputKind::None instead of the virtual sound output.
  bool noSoundCard = false;
  int desktopWidth = 1920;
  int desktopHeight = 1080;
  int desktopOrientation = -1;
  // The refresh rate the display reports; 0 is what some drivers report.
  int desktopFrequency = 60;
  // A per-user settings file written before the application starts (empty: none).
  std::string userSettingsXml;
  // Leave the per-user folder's files as an earlier start left them, instead of emptying it: a
  // second start in the same test finds the first's profiles and settings.
  bool keepUserFolder = false;
  // Real seconds a step may take before the watchdog fails the test.
  int watchdogSeconds = 20;
  // Start the loop (RunStart) after a successful Init.
  bool startLoop = true;
};

// The environment and the stepping, apart from the application's type.
class AppHarnessBase {
 public:
  explicit AppHarnessBase(const AppHarnessOptions& options);
  virtual ~AppHarnessBase();
  AppHarnessBase(const AppHarnessBase&) = delete;
  AppHarnessBase& operator=(const AppHarnessBase&) = delete;

  bool initResult() const { return mInitResult; }
  bool hasDisplay() const { return mHasDisplay; }
  // Passes until n more updates, and the draw-or-wait after the last of them, are done (more
  // updates run first when the loop owes them, as after a stall).
  void step(int n = 1);
  // Passes until the virtual clock has moved by ms.
  void runFor(std::int64_t ms);
  // One pass.
  Plumo::PlumoAppBase::PassReport pass();
  // Every pass run so far, in order.
  const std::vector<Plumo::PlumoAppBase::PassReport>& passes() const { return mPasses; }
  bool ended() const { return mEnded; }

  // The virtual clock: the engine's millisecond reading.
  std::int64_t clock() const;
  // Moves the clock between passes.
  void stall(std::int64_t ms);
  // Sets the engine reading (also backwards, or past the 32-bit wrap).
  void setClock(std::int64_t ms);
  // Each present takes that long in virtual time.
  void setPresentTime(std::int64_t nanoseconds);
  // Each present waits for the next refresh of a display at that rate, as with vertical sync;
  // 0 goes back to the present time.
  void setPresentRefresh(int hz);
  // The refresh rate the display reports from now on. The loop draws at most one frame per
  // refresh, and after ten updates in a row it draws as soon as a refresh is due: below 5 Hz a
  // stall or present of up to 200 ms is all updated before the next frame.
  void setDisplayRate(int hz);

  // Input for the game window, in game pixels.
  void mouseMove(int x, int y);
  void mouseDown(int x, int y, int button = 1);
  void mouseUp(int x, int y, int button = 1);
  void click(int x, int y, int button = 1);
  void doubleClick(int x, int y, int button = 1);
  void wheel(int notches);
  // SDL key code with SDL modifier bits.
  void keyDown(int sdlKey, int modifiers = 0);
  void keyUp(int sdlKey, int modifiers = 0);
  void text(const std::string& utf8);
  void focusLost();
  void focusGained();
  void close();
  // A record no window makes (types 100 and 102), straight to the application's QueueEvent.
  void queueEvent(const KInputEvent& event);

  // The last frame's pixel as red, green, blue, alpha bytes (red in the lowest byte), read
  // through the engine on every renderer where drawing goes now: the picture of the render
  // target being drawn into (the loop's own after a step), else the window's back buffer (opaque).
  std::uint32_t pixel(int x, int y);
  // The whole last frame, top row first, pixels as pixel() gives them.
  std::vector<std::uint32_t> frame();
  // The frame the window showed last, with the pointer the engine draws over it: the back
  // buffer, also while the loop draws into its render target.
  std::vector<std::uint32_t> shownFrame();
  // Waits up to the given real time for the loading thread's done flag.
  bool finishLoading(int realMilliseconds = 10000);

  // The sound pulled so far (interleaved 16-bit stereo at 44100 Hz) and its levels.
  const std::vector<std::int16_t>& audio() const { return mAudio; }
  int audioPeak() const;
  double audioRms() const;

  // Message boxes answered so far: caption, then text.
  const std::vector<std::pair<std::string, std::string>>& messageBoxes() const;

  const std::string& programFolder() const { return mProgramFolder; }
  std::string userFolder() const;

 protected:
  // The application the harness drives; set by the derived class.
  Plumo::PlumoAppBase* mBaseApp = nullptr;
  void start();
  void finish();

 private:
  void advance(std::int64_t nanoseconds);
  void pullAudio(std::int64_t fromNs, std::int64_t toNs);
  void pushEvent(void* sdlEvent);
  void mouseButton(int x, int y, int button, bool down, int clicks = 1);
  std::uint32_t windowId() const;

  AppHarnessOptions mOptions;
  bool mHasDisplay = false;
  // The libraries the platform offered before the harness set its renderer's.
  bool mOffered9 = false;
  bool mOffered8 = false;
  bool mInitResult = false;
  bool mLoopStarted = false;
  bool mEnded = false;
  std::string mProgramFolder;
  std::string mRuntimeFolder;
  std::string mPreviousRuntime;
  bool mHadRuntime = false;
  std::string mPreviousFolder;
  std::vector<Plumo::PlumoAppBase::PassReport> mPasses;
  std::vector<std::int16_t> mAudio;
  double mAudioCarry = 0;
  std::int64_t mAudioNs = 0;
  struct Shared;
  std::unique_ptr<Shared> mShared;
};

// App: any PlumoAppBase subclass with a default constructor.
template <class App>
class AppHarness : public AppHarnessBase {
 public:
  explicit AppHarness(const AppHarnessOptions& options = AppHarnessOptions())
      : AppHarnessBase(options) {
    if (!hasDisplay()) return;
    mApp = std::make_unique<App>();
    mBaseApp = mApp.get();
    start();
  }
  ~AppHarness() override {
    if (mApp) finish();
    mApp.reset();
  }

  App& app() { return *mApp; }
  App* operator->() { return mApp.get(); }

 private:
  std::unique_ptr<App> mApp;
};

// Skips the test when no display is there to open the window on.
#define APP_HARNESS_REQUIRE_DISPLAY(h)                   \
  do {                                                   \
    if (!(h).hasDisplay()) GTEST_SKIP() << "no display"; \
  } while (0)

}  // namespace testsupport
