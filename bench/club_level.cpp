// A busy level of the game application on the assembled data tree: classic level 53 of the
// shipped tables (14 devices, 5 tasks) started through the game manager, kept at 30 clients that
// walk, wait, train and leave, and at 4 staff members. One Update (against the 10 ms step), one
// UpdateF and one Draw (against a 16.7 ms frame), the draw once on the recording context and once
// into the 1024 x 768 back buffer with glFinish before the clock stops; the static list's sort
// alone beside them. Wall times; the list is topped up outside the clocks. Run under Xvfb.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/graphics/Graphics.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/Staff_manager.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/tutorial.h"
#include "game/map/Map.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameManager.h"
#include "game/shell/Stage.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"
#include "tests/support/RecordingPlumoGraphics.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/app/AppHarness.h"

namespace {

using Clock = std::chrono::steady_clock;
using Harness = testsupport::AppHarness<Plumo::GameApp>;

constexpr int kLevel = 53;
constexpr std::size_t kClients = 30;
constexpr std::size_t kStaff = 4;
constexpr std::int32_t kStaffPlace = 24;
constexpr double kStepMs = 10.0;
constexpr double kFrameMs = 1000.0 / 60.0;

GameTheater::Stage& stage() { return GameTheater::Stage::Instance(); }

std::string TopActor() {
  const auto& actors = stage().GetActors();
  if (actors.empty()) return "";
  const std::wstring& name = actors.back().GetName();
  return std::string(name.begin(), name.end());
}

class Club {
 public:
  Club() {
    Plumo::StartupStep = 0;
    Plumo::TInstances::ResetForTests();
    testsupport::AppHarnessOptions options;
    options.dataTree = VANTOREL_DATA_TREE;
    options.watchdogSeconds = 600;
    h = std::make_unique<Harness>(options);
    if (!h->hasDisplay() || !h->initResult()) return;
    h->setPresentTime(std::int64_t{8} * 10'000'000);
    if (!StepUntil(600, [] { return TopActor() == "TitleScreen"; }) || !h->finishLoading() ||
        !StepUntil(800, [] { return TopActor() == "MainMenu"; }))
      return;
    GamePlay::Profile& profile = GamePlay::Profile::Instance();
    profile.AddUser(L"Bench");
    profile.CreateUser(L"Bench");
    profile.SetInteger(L"Level", kLevel);
    profile.SetInteger(L"Comics_" + std::to_wstring(kLevel), 1);
    profile.SetBool(L"isSkipped", true);
    gameSystem::tutorial::Instance().LoadState();
    (*h)->SetMusicVolume(0);
    (*h)->SetVoiceVolume(0);

    stage().CloseTopActor(GameScreens::MainMenu::kPlay, 0);
    Plumo::GameManager* games = nullptr;
    if (!StepUntil(200, [&] { return (games = stage().GetGameManager()) != nullptr; }) ||
        !StepUntil(400, [&] { return games->GetMapScreen() != nullptr; }))
      return;
    h->step(20);
    GameTheater::Stage::Instance().RequestedLevel = kLevel;
    games->GetMapScreen()->StartLevel();
    if (!StepUntil(3000, [&] {
          return games->GetGameWidget() != nullptr && games->GetGameWidget()->GetLevel() &&
                 TopActor() == "Statistic";
        }))
      return;
    level = games->GetGameWidget()->GetLevel();
    // Past the goals page (and an interior offer, if the level makes one) and the start banner.
    for (int i = 0; i < 4 && TopActor() != "Game"; ++i) {
      stage().CloseTopActor(TGame::kIntroClosed, 0);
      h->step(10);
    }
    StepUntil(2000, [&] { return !level->startBannerActive; });
    TopUp();
    // A minute of play with the list kept full spreads the clients over their states.
    for (int i = 0; i < 750; ++i) {
      TopUp();
      h->step();
    }
  }
  ~Club() {
    level = nullptr;
    h.reset();
  }

  // Back to 30 clients and 4 staff members.
  void TopUp() {
    if (level == nullptr) return;
    Plumo::ClientsManager& clients = *level->clientsManager;
    std::size_t present = 0;
    for (Plumo::Client* c : clients.clients)
      if (c != nullptr) ++present;
    for (; present < kClients; ++present) clients.CreateClient(present % 2 == 0);
    Plumo::TDevice* place = nullptr;
    for (Plumo::TDevice* device : level->deviceSystem->devices)
      if (device != nullptr && device->typeId == kStaffPlace) place = device;
    while (place != nullptr && level->staffManager->staff.size() < kStaff)
      level->staffManager->HireStaff(place);
  }

  bool Ready() const { return level != nullptr; }

  testsupport::TempDataHome home;
  std::unique_ptr<Harness> h;
  TGame* level = nullptr;

 private:
  template <class Condition>
  bool StepUntil(int limit, Condition done) {
    for (int n = 0; n < limit && !h->ended(); ++n) {
      if (done()) return true;
      h->step();
    }
    return done();
  }
};

Club& TheClub() {
  static Club club;
  return club;
}

// Times one call per iteration, the top-up left outside the clock; counters as shares.
template <class Call>
void Measure(benchmark::State& state, double budgetMs, Call call) {
  Club& club = TheClub();
  if (!club.Ready()) {
    state.SkipWithError("the level needs a display and the data tree");
    return;
  }
  double totalMs = 0.0;
  for (auto _ : state) {
    club.TopUp();
    const Clock::time_point start = Clock::now();
    call(*club.level);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.SetIterationTime(ms / 1000.0);
    totalMs += ms;
  }
  const double perCall = totalMs / static_cast<double>(state.iterations());
  state.counters["share"] = perCall / budgetMs;
  state.counters["clients"] = static_cast<double>(club.level->clientsManager->clients.size());
  state.counters["devices"] = static_cast<double>(club.level->deviceSystem->devices.size());
  state.counters["tasks"] =
      club.level->taskList ? static_cast<double>(club.level->taskList->tasks.size()) : 0.0;
}

void BM_Update(benchmark::State& state) {
  Measure(state, kStepMs, [](TGame& level) { level.Update(); });
}
BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3000);

void BM_UpdateF(benchmark::State& state) {
  Measure(state, kFrameMs, [](TGame& level) { level.UpdateF(1.0f); });
}
BENCHMARK(BM_UpdateF)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3000);

void BM_SortStaticObjects(benchmark::State& state) {
  Measure(state, kFrameMs, [](TGame& level) { level.SortStaticObjects(); });
}
BENCHMARK(BM_SortStaticObjects)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3000);

void BM_DrawRecording(benchmark::State& state) {
  testsupport::RecordingPlumoGraphics g;
  Measure(state, kFrameMs, [&](TGame& level) {
    g.mCalls.clear();
    level.Draw(&g);
    level.DrawOverlay(&g);
  });
  state.counters["calls"] = static_cast<double>(g.mCalls.size());
}
BENCHMARK(BM_DrawRecording)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1000);

void BM_DrawGL(benchmark::State& state) {
  Plumo::Graphics g;
  Measure(state, kFrameMs, [&](TGame& level) {
    level.Draw(&g);
    level.DrawOverlay(&g);
    glFinish();
  });
}
BENCHMARK(BM_DrawGL)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1000);

}  // namespace
