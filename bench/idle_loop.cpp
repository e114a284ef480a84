// The processor time the run loop takes on the idle main menu, on the real clock: the game is
// started through its logos to the menu, then the loop runs for whole seconds of wall time. The
// "cpu_cores" counter is process processor time per wall second (1.0 is one core busy),
// "draws_per_second" the frames presented, "updates_per_second" the game steps. Under Xvfb the
// present does not wait for a refresh, so the loop alone keeps drawing to the refresh rate; with
// Mesa's software rasteriser the frames themselves are most of the processor time (one thread:
// LP_NUM_THREADS=0). Needs a display and the assembled data tree: run under Xvfb.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/support/BenchGameApp.h"
#include "game/shell/GameApp.h"
#include "game/shell/Stage.h"
#include "platform/seams/Seams.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kReachMenuLimit = std::chrono::seconds(60);
// The menu's opening slides have stopped by then.
constexpr auto kSettle = std::chrono::seconds(3);
constexpr auto kMeasured = std::chrono::seconds(1);

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Xvfb without a window manager gives the new window no focus, and the game waits in the
// background; the window manager's focus event, as the window system would send it.
void FocusGameWindow() {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (window == nullptr) return;
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.windowID = SDL_GetWindowID(window);
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&focus);
}

bool MainMenuOnTop() {
  const auto& actors = GameTheater::Stage::Instance().GetActors();
  return !actors.empty() && actors.back().GetName() == L"MainMenu";
}

struct LoopTally {
  int draws = 0;
  int updates = 0;
};

// Passes until the condition holds or the wall time is over; false when the loop ended.
template <class Done>
bool RunPasses(Plumo::GameApp& app, Clock::duration limit, LoopTally& tally, Done done) {
  const Clock::time_point end = Clock::now() + limit;
  while (!done() && Clock::now() < end) {
    const Plumo::PlumoAppBase::PassReport report = app.RunPass();
    if (report.ended) return false;
    tally.draws += report.drew;
    tally.updates += report.updates;
  }
  return true;
}

void BM_IdleMainMenuLoop(benchmark::State& state) {
  // On a screen of the game's size the warning that windowed mode is unavailable is answered.
  platform::setMessageBoxAnswer(0);
  const std::unique_ptr<Plumo::GameApp> started = bench::startGameApp(state);
  if (!started) return;
  Plumo::GameApp& app = *started;
  FocusGameWindow();
  LoopTally ignored;
  if (!app.RunStart() || !RunPasses(app, kReachMenuLimit, ignored, MainMenuOnTop) ||
      !MainMenuOnTop() || !RunPasses(app, kSettle, ignored, [] { return false; })) {
    state.SkipWithError("the game did not reach its main menu");
    app.Shutdown();
    platform::clearMessageBoxAnswer();
    return;
  }
  LoopTally tally;
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    const double cpuStart = ProcessCpuSeconds();
    const Clock::time_point wallStart = Clock::now();
    RunPasses(app, kMeasured, tally, [] { return false; });
    cpu += ProcessCpuSeconds() - cpuStart;
    wall += std::chrono::duration<double>(Clock::now() - wallStart).count();
  }
  if (wall > 0) {
    state.counters["cpu_cores"] = cpu / wall;
    state.counters["draws_per_second"] = tally.draws / wall;
    state.counters["updates_per_second"] = tally.updates / wall;
  }
  app.Shutdown();
  platform::clearMessageBoxAnswer();
}
BENCHMARK(BM_IdleMainMenuLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
