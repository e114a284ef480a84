// A busy classic level built without the run loop: the game application started on the assembled
// data tree for its tables, pictures and fonts, then classic level 53 of the shipped tables (its
// devices and 5 tasks) built by its in-game widget on the Stage, as a level starts. The set-up
// plays it like a player through the level's own mouse operations (waiting clients carried to a
// free device they want, trained ones sent to the shower) and keeps it at 30 clients, 4 staff
// members and 5 passers, so clients stroll, wait, fly, train, shower and leave at once. One
// Update (against the 10 ms step), one UpdateF and one Draw with its overlay (against a 16.7 ms
// frame) apart; the draw once on the recording context and once into the 1024 x 768 back buffer
// per renderer, finished before the clock stops; the static list's sort alone beside them. Wall
// times; the playing and topping up stay outside the clocks. Run under Xvfb.
//
// The back-buffer frame runs on each renderer the application can start on, each with an
// application and level of its own (the club before is torn down first; each is set up with the
// same seed and play): OpenGL with both Direct3D libraries refused, Direct3D 9 with only
// "d3d9.dll" offered, Direct3D 8 with only "d3d8.dll". A frame is finished by what the renderer
// does to wait for a frame (the OpenGL engine's queued blits drawn; the Direct3D event query or
// back-buffer read that makes our runtime send its queued draws and wait for them), then glFinish.
// The cases before the frames (Update, UpdateF, the sort and the recording draw) run once, on
// the OpenGL club. The frames run in rounds, OpenGL, Direct3D 9 and Direct3D 8 in turn, so that a
// change of load on the machine falls on both sides of a round's ratio. After the run, the median
// over the rounds of each Direct3D renderer's frames per second over OpenGL's is printed, and
// beside it the process's CPU time per frame over OpenGL's, which a loaded machine sways far less
// than the wall time; the Direct3D cases also carry their round's as "fps_vs_opengl", and every
// frame case its "cpu_ms".
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchGameApp.h"
#include "bench/support/RateReporter.h"
#include "engine/d3d8/KWindowD3D.h"
#include "engine/d3d9/KWindowD3D9.h"
#include "engine/gl/GLStateCache.h"
#include "engine/window/KRendererFactory.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/MTRand.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/PassersManager.h"
#include "game/club/Staff_manager.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/results/Statistic.h"
#include "game/shell/GameApp.h"
#include "game/shell/Stage.h"
#include "game/shell/StageListener.h"
#include "game/shell/TGameWidget.h"
#include "game/tutorial/tutorial.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/seams/Seams.h"
#include "tests/support/RecordingPlumoGraphics.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TempDataHome.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLevel = 53;
constexpr std::size_t kClients = 30;
constexpr std::size_t kStaff = 4;
constexpr std::size_t kPassers = 5;
constexpr std::int32_t kStaffPlace = 24;
constexpr int kWarmUpTicks = 6000;
constexpr int kTicksPerFrame = 2;
constexpr double kStepMs = 10.0;
constexpr double kFrameMs = 1000.0 / 60.0;

GameTheater::Stage& stage() { return GameTheater::Stage::Instance(); }

std::string TopActor() {
  const auto& actors = stage().GetActors();
  if (actors.empty()) return "";
  const std::wstring& name = actors.back().GetName();
  return std::string(name.begin(), name.end());
}

// A renderer the application can start on, and the Direct3D libraries the platform offers it.
struct Renderer {
  const char* name;
  KRendererKind kind;
  bool offersD3D9;
  bool offersD3D8;
};

constexpr Renderer kOpenGl{"opengl", KRendererKind::OpenGL, false, false};
constexpr Renderer kDirect3D9{"direct3d9", KRendererKind::Direct3D9, true, false};
constexpr Renderer kDirect3D8{"direct3d8", KRendererKind::Direct3D8, false, true};

// Draws what the renderer still holds of the frame and waits until it is done.
void finishFrame(KWindow* window, KRendererKind kind) {
  if (kind == KRendererKind::OpenGL) {
    GLStateCache::instance().flushBlits();
  } else if (kind == KRendererKind::Direct3D9) {
    Direct3D9Traits::flushPresentedFrame(static_cast<KWindowD3D9*>(window)->device(), D3D_OK, 0);
  } else if (kind == KRendererKind::Direct3D8) {
    Direct3D8Traits::flushPresentedFrame(static_cast<KWindowD3D*>(window)->device(), D3D_OK, 0);
  }
  glFinish();
}

// The application started with the renderer's libraries offered; null when it cannot start. It
// takes the display full screen, the game's 1024 x 768 unscaled on a display of 768 lines; the
// Direct3D window's warning that windowed mode is then unavailable is answered at once.
std::unique_ptr<Plumo::GameApp> startOn(benchmark::State& state, const Renderer& renderer) {
  platform::setMessageBoxAnswer(0);
  platform::d3d::setLibrariesOffered(renderer.offersD3D9, renderer.offersD3D8);
  return bench::startGameApp(state);
}

// The recording context, made with its own fake batch and picture, that leaves the renderer's
// factories to the renderer afterwards: while the factories stayed on the fakes, every picture the
// application and the level loaded was a fake, and the back-buffer frames drew nothing.
class Recording : public testsupport::RecordingPlumoGraphics {
 public:
  Recording() { testsupport::stopRecordingRenderer(); }
};

class NoListener : public GameTheater::StageListener {
 public:
  void OnActorClosed(std::wstring, std::int32_t) override {}
};

class Club {
 public:
  Club(benchmark::State& state, const Renderer& renderer) : app(startOn(state, renderer)) {
    if (!app) return;
    if (getRendererKind() != renderer.kind) {
      const std::string message = std::string("the application did not start on ") + renderer.name;
      state.SkipWithError(message.c_str());
      return;
    }
    app->LoadingThreadProc();
    app->SetMusicVolume(0);
    app->SetSfxVolume(0);
    app->SetVoiceVolume(0);
    GamePlay::Profile& profile = GamePlay::Profile::Instance();
    profile.AddUser(L"Bench");
    profile.CreateUser(L"Bench");
    profile.SetBool(L"isSkipped", true);
    gameSystem::tutorial::Instance().LoadState();
    Plumo::GetGlobalRand().SRand(20261215);
    Plumo::Levels_Manager::Instance().SetMode(Plumo::GameMode::Classic);
    Plumo::Levels_Manager::Instance().SetLevel(kLevel);
    stage().RequestedLevel = GameTheater::Stage::kNoRequestedLevel;

    widget = std::make_unique<Plumo::TGameWidget>();
    stage().ShowActor(L"Game", widget.get(), &listener, true, GameTheater::Stage::kNoTransition);
    level = widget->GetLevel();
    if (level == nullptr) return;
    // The opening page (and an interior offer, if the level makes one), then the start banner.
    for (int i = 0; i < 2000 && (level->stopped || level->startBannerActive); ++i) {
      if (TopActor() != "Game") stage().CloseTopActor(Plumo::Statistic::kIntroClosed, 0);
      Tick();
    }
    // The serving task stays open, so the door never closes on the run.
    if (level->taskList != nullptr && !level->taskList->tasks.empty())
      level->taskList->tasks.front()->target = 1 << 20;
    for (int i = 0; i < kWarmUpTicks; ++i) {
      TopUp();
      Tick();
    }
  }
  ~Club() {
    level = nullptr;
    // The shutdown closes every actor, the level's too, before its widget goes.
    if (app) app->Shutdown();
    widget.reset();
  }

  bool Ready() const { return level != nullptr && !level->stopped && !level->won; }
  void FinishFrame() { finishFrame(app->GetWindow(), getRendererKind()); }

  // One update, a frame step after every second one, and the player's turn.
  void Tick() {
    widget->Update();
    After(true);
  }
  // What follows an update: the frame step and a drawing on the recording context when they are
  // due (and wanted; a client's drawing sets the rectangle a click finds it by), the queued
  // deletions and the player's turn.
  void After(bool frame) {
    if (++ticks % kTicksPerFrame == 0 && frame) {
      widget->UpdateF(1.0f);
      DrawScratch();
    }
    app->DeleteQueuedObjects();
    Play();
  }

  // Back to 30 clients, 4 staff members and 5 passers.
  void TopUp() {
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
    if (Plumo::PassersManager* street = level->passersManager) {
      const std::vector<std::int32_t> types = street->CollectTypesForStage();
      for (std::size_t i = street->passers.size(); i < kPassers && !types.empty(); ++i)
        street->CreatePasser(types[i % types.size()], i % 2 == 0);
    }
  }

  testsupport::TempDataHome home;  // before the application: the profiles' folder
  std::unique_ptr<Plumo::GameApp> app;
  std::unique_ptr<Plumo::TGameWidget> widget;
  TGame* level = nullptr;

 private:
  // Standing at its device with its order taken, nothing carried.
  bool Waiting(Plumo::Client& c) const {
    return c.state == Plumo::Client::kInClub && !c.moving && !c.locked && c.orderTaken &&
           c.device != nullptr && !c.device->IsWorking() && !level->IsClientInTransit(&c) &&
           level->clientsManager->heldClient == nullptr;
  }
  Plumo::TDevice* FreeDeviceFor(Plumo::Client& c) const {
    for (Plumo::TDevice* device : level->deviceSystem->devices)
      if (device != nullptr && device != c.device && device->client == nullptr &&
          !device->targeted && device->typeId != Plumo::Client::kSeat &&
          c.HasOrderFor(device->typeId))
        return device;
    return nullptr;
  }
  void Click(std::int32_t x, std::int32_t y, std::int32_t button) {
    level->MouseDown(x, y, button);
    level->MouseUp(x, y, button);
  }
  static Plumo::Rect RectOf(Plumo::Client& c) {
    float left = 0.0f, top = 0.0f;
    c.FootToTopLeft(left, top);
    return Plumo::Rect(static_cast<int>(left) + c.offsetX, static_cast<int>(top) + c.offsetY,
                       c.width, c.height);
  }
  // The player's turn, one action an update as a hand would: every quarter second a waiting
  // client is pointed at and clicked (a right click sends one that wants its shower there); once
  // picked up, it is carried to a free device it wants, drawn there once so that its drop box
  // follows, and dropped with a click.
  void Play() {
    if (level->stopped) return;
    if (!actions.empty()) {
      const std::function<bool()> action = actions.front();
      actions.pop_front();
      if (!action()) actions.clear();
      return;
    }
    if (ticks % 25 != 0) return;
    for (Plumo::Client* c : level->clientsManager->clients) {
      if (c == nullptr || !Waiting(*c)) continue;
      const Plumo::Rect r = RectOf(*c);
      const std::int32_t x = r.x + r.width / 2, y = r.y + r.height / 2;
      const std::int32_t id = c->id;
      if (c->WantsShower()) {
        PointAndClick(x, y, kRightButton);
        return;
      }
      Plumo::TDevice* target = FreeDeviceFor(*c);
      if (target == nullptr) continue;
      PointAndClick(x, y, kLeftButton);
      actions.push_back([this, id] {
        const Plumo::Client* held = level->clientsManager->heldClient;
        return held != nullptr && held->id == id;
      });
      const Plumo::Rect d = target->GetRect();
      const std::int32_t dx = d.x + d.width / 2, dy = d.y + d.height / 2;
      actions.push_back([this, dx, dy] {
        level->MouseMove(dx, dy);
        DrawScratch();
        return true;
      });
      actions.push_back([this, dx, dy] {
        Click(dx, dy, kLeftButton);
        return true;
      });
      return;
    }
  }
  void DrawScratch() {
    scratch.mCalls.clear();
    level->Draw(&scratch);
    level->DrawOverlay(&scratch);
  }
  void PointAndClick(std::int32_t x, std::int32_t y, std::int32_t button) {
    level->MouseMove(x, y);
    actions.push_back([this, x, y, button] {
      Click(x, y, button);
      return true;
    });
  }

  static constexpr std::int32_t kLeftButton = 1;
  static constexpr std::int32_t kRightButton = -1;
  std::deque<std::function<bool()>> actions;
  Recording scratch;
  NoListener listener;
  long ticks = 0;
};

// The club of the last case; closed in main, before the statics its level uses are destroyed.
std::unique_ptr<Club>& OpenClub() {
  static std::unique_ptr<Club> club;
  return club;
}

// The club on the renderer; one application at a time, so a club on another renderer goes first.
Club* TheClub(benchmark::State& state, const Renderer& renderer) {
  static const Renderer* on = nullptr;
  std::unique_ptr<Club>& club = OpenClub();
  if (on != &renderer) {
    club.reset();
    on = &renderer;
    club = std::make_unique<Club>(state, renderer);
  }
  return club->Ready() ? club.get() : nullptr;
}

// What a benchmark times of the level's turn; the rest of the turn runs outside the clock.
enum class Timed { kUpdate, kFrameStep, kAfterTurn };

// Times one call per iteration, the top-up and the untimed part of the turn left outside the
// clock; "share" is the call's share of the step or frame. The mean time of a call in milliseconds.
template <class Call>
double Measure(benchmark::State& state, const Renderer& renderer, double budgetMs, Timed timed,
               Call call) {
  Club* club = TheClub(state, renderer);
  if (club == nullptr) {
    state.SkipWithError("the level needs a display and the data tree");
    return 0.0;
  }
  double totalMs = 0.0;
  for (auto _ : state) {
    club->TopUp();
    if (timed == Timed::kFrameStep) {
      for (int i = 0; i < kTicksPerFrame; ++i) {
        club->widget->Update();
        club->After(false);
      }
    } else if (timed == Timed::kAfterTurn) {
      for (int i = 0; i < kTicksPerFrame; ++i) club->Tick();
    }
    const Clock::time_point start = Clock::now();
    call(*club);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (timed == Timed::kUpdate) club->After(true);
    state.SetIterationTime(ms / 1000.0);
    totalMs += ms;
  }
  TGame& level = *club->level;
  state.counters["share"] = totalMs / static_cast<double>(state.iterations()) / budgetMs;
  // The clients at the end, by what they do.
  double clients = 0, strolling = 0, atDevices = 0, training = 0, leaving = 0;
  for (Plumo::Client* c : level.clientsManager->clients) {
    if (c == nullptr) continue;
    ++clients;
    if (c->state == Plumo::Client::kStrolling) ++strolling;
    if (c->state == Plumo::Client::kInClub && c->device != nullptr &&
        c->device->typeId != Plumo::Client::kSeat) {
      ++atDevices;
      if (c->device->IsWorking()) ++training;
    }
    if (c->state == Plumo::Client::kLeavingClub || c->state == Plumo::Client::kWalkingOut ||
        c->state == Plumo::Client::kWalkingAway)
      ++leaving;
  }
  state.counters["clients"] = clients;
  state.counters["strolling"] = strolling;
  state.counters["at_devices"] = atDevices;
  state.counters["training"] = training;
  state.counters["leaving"] = leaving;
  state.counters["devices"] = static_cast<double>(level.deviceSystem->devices.size());
  state.counters["staff"] = static_cast<double>(level.staffManager->staff.size());
  state.counters["passers"] =
      level.passersManager ? static_cast<double>(level.passersManager->passers.size()) : 0.0;
  state.counters["tasks"] =
      level.taskList ? static_cast<double>(level.taskList->tasks.size()) : 0.0;
  state.counters["sorts"] = static_cast<double>(level.sortRequests);
  return totalMs / static_cast<double>(state.iterations());
}

void BM_Update(benchmark::State& state) {
  Measure(state, kOpenGl, kStepMs, Timed::kUpdate, [](Club& club) { club.widget->Update(); });
}
BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3000);

void BM_UpdateF(benchmark::State& state) {
  Measure(state, kOpenGl, kFrameMs, Timed::kFrameStep,
          [](Club& club) { club.widget->UpdateF(1.0f); });
}
BENCHMARK(BM_UpdateF)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3000);

void BM_SortStaticObjects(benchmark::State& state) {
  Measure(state, kOpenGl, kFrameMs, Timed::kAfterTurn,
          [](Club& club) { club.level->SortStaticObjects(); });
}
BENCHMARK(BM_SortStaticObjects)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3000);

void BM_DrawRecording(benchmark::State& state) {
  Recording g;
  Measure(state, kOpenGl, kFrameMs, Timed::kAfterTurn, [&](Club& club) {
    g.mCalls.clear();
    club.level->Draw(&g);
    club.level->DrawOverlay(&g);
  });
  state.counters["calls"] = static_cast<double>(g.mCalls.size());
}
BENCHMARK(BM_DrawRecording)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1000);

// Each renderer's frame time, for the ratios over OpenGL.
std::map<std::string, double>& frameMs() {
  static std::map<std::string, double> ms;
  return ms;
}

// Each frame case's CPU time per frame, in milliseconds.
std::map<std::string, double>& frameCpuMs() {
  static std::map<std::string, double> ms;
  return ms;
}

// CPU time of the whole process (the rasteriser's threads too), in milliseconds.
double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

void DrawFrames(benchmark::State& state, const Renderer& renderer, const std::string& name) {
  // The context after the club: it takes its batch and clip from the running application.
  TheClub(state, renderer);
  Plumo::Graphics g;
  double cpuMs = 0.0;
  const double ms = Measure(state, renderer, kFrameMs, Timed::kAfterTurn, [&](Club& club) {
    const double before = ProcessCpuMs();
    club.level->Draw(&g);
    club.level->DrawOverlay(&g);
    club.FinishFrame();
    cpuMs += ProcessCpuMs() - before;
  });
  if (ms <= 0.0) return;
  state.SetItemsProcessed(state.iterations());
  frameMs()[renderer.name] = ms;
  frameCpuMs()[name] = cpuMs / static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = frameCpuMs()[name];
  const auto openGl = frameMs().find(kOpenGl.name);
  if (&renderer != &kOpenGl && openGl != frameMs().end())
    state.counters["fps_vs_opengl"] = openGl->second / ms;
}

constexpr int kRounds = 3;

std::string FrameCase(const Renderer& renderer, int round) {
  return std::string("BM_DrawFrame/") + renderer.name + "/round" + std::to_string(round);
}

void RegisterFrames() {
  for (int round = 1; round <= kRounds; ++round) {
    for (const Renderer* renderer : {&kOpenGl, &kDirect3D9, &kDirect3D8}) {
      const std::string name = FrameCase(*renderer, round);
      benchmark::RegisterBenchmark(
          name.c_str(), [renderer, name](benchmark::State& s) { DrawFrames(s, *renderer, name); })
          ->Unit(benchmark::kMicrosecond)
          ->UseManualTime()
          ->Iterations(400);
    }
  }
}

// The median over the rounds of top / bottom, with the rounds' range; nothing when no round ran.
void PrintMedian(const char* label, const std::function<double(int)>& top,
                 const std::function<double(int)>& bottom) {
  std::vector<double> ratios;
  for (int round = 1; round <= kRounds; ++round) {
    const double a = top(round);
    const double b = bottom(round);
    if (a > 0 && b > 0) ratios.push_back(a / b);
  }
  if (ratios.empty()) return;
  std::sort(ratios.begin(), ratios.end());
  std::printf("  %-40s %.3f  (rounds %.3f to %.3f)\n", label, ratios[ratios.size() / 2],
              ratios.front(), ratios.back());
}

double CpuMs(const Renderer& renderer, int round) {
  const auto found = frameCpuMs().find(FrameCase(renderer, round));
  return found == frameCpuMs().end() ? 0.0 : found->second;
}

void PrintRatio(const bench::RateReporter& r, const Renderer& renderer, const char* label) {
  PrintMedian(
      label, [&](int round) { return r.rate(FrameCase(renderer, round)); },
      [&](int round) { return r.rate(FrameCase(kOpenGl, round)); });
}

void PrintCpuRatio(const Renderer& renderer, const char* label) {
  PrintMedian(
      label, [&](int round) { return CpuMs(renderer, round); },
      [&](int round) { return CpuMs(kOpenGl, round); });
}

void PrintRatios(const bench::RateReporter& r) {
  std::printf(
      "\nLevel frames per second over OpenGL's (goal for Direct3D 9 >= 0.9), median of the "
      "rounds:\n");
  PrintRatio(r, kDirect3D9, "Direct3D 9");
  PrintRatio(r, kDirect3D8, "Direct3D 8");
  std::printf("\nProcess CPU time per level frame over OpenGL's, median of the rounds:\n");
  PrintCpuRatio(kDirect3D9, "Direct3D 9");
  PrintCpuRatio(kDirect3D8, "Direct3D 8");
}

}  // namespace

int main(int argc, char** argv) {
  const int result = bench::runWithRatios(argc, argv, RegisterFrames, PrintRatios);
  OpenClub().reset();
  return result;
}
