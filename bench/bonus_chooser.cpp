// One frame of the bonus panel with its chooser open over it, all 14 selectable bonuses owned:
// Update, UpdateF and drawing of both into the 1024 x 768 back buffer. Wall time with glFinish
// before the clock stops. "frame_share" is the share of a 16.7 ms frame; "cpu_ms" the main
// thread's processor time per frame (Mesa fills on threads of its own); "wrap_share" the share of
// that time spent writing the tabs' titles and descriptions (the same frames with the texts
// emptied, as a baseline). Needs a display and the assembled data tree: run under Xvfb.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>

#include "bench/support/BenchGameApp.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/WidgetFlags.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/devices/bonus_ui/bonusDrawer.h"
#include "game/devices/bonus_ui/bonusSelector.h"
#include "game/devices/bonus_ui/bonusSelectorItemView.h"
#include "game/shell/GameApp.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kOpeningUpdates = 200;
// Every uid that the chooser lists: the modes' openers (10, 12) and 16 are never chosen.
constexpr int kSelectable[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 14, 15};

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Times {
  double wallMs = 0;
  double cpuMs = 0;
  Times& operator+=(const Times& t) {
    wallMs += t.wallMs;
    cpuMs += t.cpuMs;
    return *this;
  }
};

void ownAll() {
  gameSystem::bonusSystem& catalogue = gameSystem::bonusSystem::Instance();
  catalogue.ResetForTests();
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  for (int uid : kSelectable) {
    gameSystem::bonusSystem::BonusRecord record;
    record.kind = uid;
    record.uid = uid;
    catalogue.AddRecordForTests(record);
    profile.SetInteger(Plumo::StrFormat(L"Bonus_%0*d", 2, uid), 1);
  }
  catalogue.RefreshOwned();
  // Two slotted: the list neither dims nor waits for a free slot.
  profile.SetInteger(gameSystem::bonusDrawer::SlotKey(1), 0);
  profile.SetInteger(gameSystem::bonusDrawer::SlotKey(2), 3);
}

// Panel and window updated and drawn once over the last frame.
Times frame(gameSystem::bonusDrawer& panel, gameSystem::bonusSelector& window, Plumo::Graphics& g) {
  Plumo::ModalFlags flags;
  flags.mIsOver = true;
  flags.mOverFlags = Plumo::DrawFlag;
  const Clock::time_point start = Clock::now();
  const double cpuStart = threadCpuMs();
  panel.Update();
  panel.UpdateF(1.0f);
  window.Update();
  window.UpdateF(1.0f);
  window.itemView->Update();
  panel.DrawAll(flags, &g);
  window.DrawAll(flags, &g);
  glFinish();
  return {msSince(start), threadCpuMs() - cpuStart};
}

void BM_BonusChooserFrame(benchmark::State& state) {
  const std::unique_ptr<Plumo::GameApp> started = bench::startGameApp(state);
  if (!started) return;
  Plumo::GameApp& app = *started;
  app.LoadingThreadProc();
  {
    Plumo::Levels_Manager::Instance().SetMode(Plumo::GameMode::Classic);
    ownAll();
    Plumo::WidgetManager* manager = app.mWidgetManager.get();
    auto* panel = new gameSystem::bonusDrawer();
    manager->AddWidget(panel);
    auto* window = new gameSystem::bonusSelector();
    window->drawer = panel;
    manager->AddWidget(window);
    if (window->itemView->items.size() != std::size(kSelectable))
      state.SkipWithError("the chooser does not list every owned bonus");
    Plumo::Graphics g;
    for (int i = 0; i < kOpeningUpdates; ++i) frame(*panel, *window, g);

    Times total;
    for (auto _ : state) total += frame(*panel, *window, g);
    const auto frames = static_cast<double>(state.iterations());

    // The same frames without the texts.
    for (auto& item : window->itemView->items) {
      item->titleText.clear();
      item->tipsText.clear();
    }
    frame(*panel, *window, g);
    Times bare;
    for (std::int64_t i = 0; i < state.iterations(); ++i) bare += frame(*panel, *window, g);

    state.counters["frame_share"] = total.wallMs / frames / kFrameMs;
    state.counters["cpu_ms"] = total.cpuMs / frames;
    state.counters["wrap_share"] = total.cpuMs > 0 ? (total.cpuMs - bare.cpuMs) / total.cpuMs : 0;
    window->drawer = nullptr;
    manager->RemoveWidget(window);
    manager->RemoveWidget(panel);
  }
  app.Shutdown();
}
BENCHMARK(BM_BonusChooserFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace
