// Building and deleting the level result screen inside the level's tick, with its pictures
// already in the shared cache as the resource lists leave them; "step_share" is the time as a
// share of one 10 ms update. The particle system's set-up, the first suspect, is timed alone.
//
// Frames of the classic gold board on the game window (1024 x 768, run under Xvfb): its updates
// at their rate of 100 a second, the frame step and the drawing with the buttons, glFinish before
// each clock stops; once from the first count-up on (items, count-ups, bursts) and once after 10 s
// of skip mode. "frame_share" is the share of a 16.7 ms frame, "x_direct" the ratio to drawing
// the same pictures and texts straight through Plumo::Graphics (the particles left out). Each
// step replays one board frame's calls, then draws a board frame, so both see the same load on
// the machine; the iteration's time is the board frame's.
// It registers first: it starts the game application, which the build benchmarks' headless
// one would otherwise stand beside.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchGameApp.h"
#include "bench/support/FrameRatio.h"
#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/images/SharedImageCache.h"
#include "framework/widgets/WidgetFlags.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/Levels_Manager.h"
#include "game/data/levelsSystem.h"
#include "game/results/Statistic.h"
#include "game/shell/GameApp.h"
#include "game/shell/particles/ParticleSystem.h"
#include "platform/seams/Seams.h"

namespace {

// Draws as the plain context does and keeps each picture and text call with the state it was
// made in, to be drawn again without the screen.
class KeepingGraphics : public Plumo::Graphics {
 public:
  using Op = std::function<void(Plumo::Graphics&)>;

  void FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override {
    Keep([=](Plumo::Graphics& g) { g.FillRect(x, y, w, h); });
    Graphics::FillRect(x, y, w, h);
  }
  using Graphics::FillRect;
  void DrawImage(Plumo::PlumoImage* image, std::int32_t x, std::int32_t y) override {
    Keep([=](Plumo::Graphics& g) { g.DrawImage(image, x, y); });
    Nested([&] { Graphics::DrawImage(image, x, y); });
  }
  void DrawImage(Plumo::PlumoImage* image, const Plumo::Rect& dest,
                 const Plumo::Rect& src) override {
    Keep([=](Plumo::Graphics& g) { g.DrawImage(image, dest, src); });
    Nested([&] { Graphics::DrawImage(image, dest, src); });
  }
  using Graphics::DrawImage;
  void DrawImageF(Plumo::PlumoImage* image, float x, float y) override {
    Keep([=](Plumo::Graphics& g) { g.DrawImageF(image, x, y); });
    Nested([&] { Graphics::DrawImageF(image, x, y); });
  }
  using Graphics::DrawImageF;
  void DrawImageTransform(Plumo::PlumoImage* image, Plumo::Transform& transform, float x,
                          float y) override {
    Keep([=](Plumo::Graphics& g) {
      Plumo::Transform copy = transform;
      g.DrawImageTransform(image, copy, x, y);
    });
    Nested([&] { Graphics::DrawImageTransform(image, transform, x, y); });
  }
  using Graphics::DrawImageTransform;
  std::int32_t WriteString(const std::wstring& text, std::int32_t x, std::int32_t y,
                           std::int32_t width, std::int32_t justification, bool draw,
                           std::int32_t start, std::int32_t length,
                           std::int32_t oldColor) override {
    if (draw)
      Keep([=](Plumo::Graphics& g) {
        g.WriteString(text, x, y, width, justification, true, start, length, oldColor);
      });
    std::int32_t result = 0;
    Nested([&] {
      result =
          Graphics::WriteString(text, x, y, width, justification, draw, start, length, oldColor);
    });
    return result;
  }
  std::int32_t WriteWordWrappedFit(const Plumo::Rect& rect, const std::wstring& text,
                                   std::int32_t spacing, std::int32_t justification,
                                   bool draw) override {
    if (draw)
      Keep([=](Plumo::Graphics& g) { g.WriteWordWrappedFit(rect, text, spacing, justification); });
    std::int32_t result = 0;
    Nested(
        [&] { result = Graphics::WriteWordWrappedFit(rect, text, spacing, justification, draw); });
    return result;
  }
  void DrawStringPlain(const std::wstring& text, std::int32_t x, std::int32_t y) override {
    Keep([=](Plumo::Graphics& g) { g.DrawStringPlain(text, x, y); });
    Nested([&] { Graphics::DrawStringPlain(text, x, y); });
  }

  // Draws the kept calls again, each in its state.
  void Replay(Plumo::Graphics& g) const {
    for (const auto& [state, op] : mOps) {
      static_cast<Plumo::GraphicsState&>(g) = state;
      op(g);
    }
  }
  void Clear() { mOps.clear(); }
  bool mKeeping = false;

 private:
  void Keep(Op op) {
    if (mKeeping && mDepth == 0) mOps.emplace_back(static_cast<Plumo::GraphicsState&>(*this), op);
  }
  // Calls the plain drawing, whose own inner calls are not kept again.
  template <class F>
  void Nested(F&& f) {
    ++mDepth;
    f();
    --mDepth;
  }

  int mDepth = 0;
  std::vector<std::pair<Plumo::GraphicsState, Op>> mOps;
};

// A classic level at its end on `record`: three tasks, 12 smiles, 50 s played against gold at
// 90 s, four stars.
void SetUpFinishedLevel(gameSystem::levelsSystem::LevelRecord& record, Plumo::TaskList& tasks,
                        std::unique_ptr<TGame>& game) {
  record.levelScore = 10;
  record.smileScore = 3;
  record.goldScore = 140;
  record.silverScore = 40;
  game = std::make_unique<TGame>(nullptr);
  game->record = &record;
  for (int i = 0; i < 3; ++i) tasks.tasks.push_back(std::make_unique<Plumo::TaskRecord>());
  game->taskList = &tasks;
  tasks.game = game.get();
  game->smiles = 12;
  game->elapsed = 5000;
  game->goldTime = 9000;
  game->silverTime = 15000;
  game->stars = 4;
}

struct Board {
  explicit Board(benchmark::State& state) : app(bench::startGameApp(state)) {
    if (!app) return;
    app->LoadingThreadProc();
    Plumo::Levels_Manager::Instance().SetMode(Plumo::GameMode::Classic);
    Plumo::Levels_Manager::Instance().SetLevel(3);
    SetUpFinishedLevel(record, tasks, game);
    record.scorePerSecond = 1;
    game->stateLetter = 'G';
    screen = std::make_unique<Plumo::Statistic>(game.get());
    flags.mIsOver = true;
    flags.mOverFlags = Plumo::DrawFlag;
  }
  ~Board() {
    screen.reset();
    game.reset();
    if (app) app->Shutdown();
  }

  // One 60 Hz frame: the 100 Hz updates it owes, the frame step and the drawing.
  void Frame() {
    owed += 100.0 / 60.0;
    while (owed >= 1.0) {
      screen->Update();
      owed -= 1.0;
    }
    screen->UpdateF(1.0f);
    g.SetColor(Plumo::Color(0, 0, 0, 255));
    g.FillRect(0, 0, 1024, 768);
    screen->DrawAll(flags, &g);
  }

  std::unique_ptr<Plumo::GameApp> app;
  gameSystem::levelsSystem::LevelRecord record;
  Plumo::TaskList tasks{nullptr};
  std::unique_ptr<TGame> game;
  std::unique_ptr<Plumo::Statistic> screen;
  KeepingGraphics g;
  Plumo::ModalFlags flags;
  double owed = 0;
};

// Board frames in turn with replays of one board frame's pictures and texts straight through
// Plumo::Graphics, over the benchmark's iterations (when state is given) or n frames.
bench::FrameRatio TimeFrames(Board& board, int n, benchmark::State* state) {
  board.g.Clear();
  board.g.mKeeping = true;
  board.Frame();
  board.g.mKeeping = false;
  Plumo::Graphics direct;
  const auto replay = [&] { board.g.Replay(direct); };
  const auto frame = [&] { board.Frame(); };
  // Once first: the first replay through a fresh context takes as long as many.
  bench::finishedMs(replay);
  if (state) return bench::timeIterations(*state, replay, frame);
  bench::FrameRatio ratio;
  for (int i = 0; i < n; ++i) ratio.step(replay, frame);
  return ratio;
}

// The iterations time the board from its first count-up on; the "skip_" counters a further 200
// frames once 10 s of skip mode have passed. One application start serves both.
void BM_GoldBoard(benchmark::State& state) {
  Board board(state);
  if (!board.app) return;
  Plumo::Statistic& s = *board.screen;
  for (int i = 0; i < 2000 && !(s.mTotalCounting && s.mBonusCounting); ++i) board.Frame();
  TimeFrames(board, 0, &state).report(state);
  s.MouseDown(5, 5, 1);
  for (int i = 0; i < 600; ++i) board.Frame();
  TimeFrames(board, 200, nullptr).report(state, "skip_");
}
BENCHMARK(BM_GoldBoard)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(120);

}  // namespace

namespace {

struct Scene {
  Scene() {
    const std::filesystem::path build = std::filesystem::path(VANTOREL_DATA_TREE).parent_path();
    std::filesystem::current_path(build);
    platform::setModuleFileName(build.string() + "/vantorel");
    KMiscTools::refreshDataPath();
    app.mSharedImageCache = std::make_unique<Plumo::SharedImageCache>();
    SetUpFinishedLevel(record, tasks, game);
    // Holds every picture of both pages in the cache for the whole run.
    for (char letter : {'i', 'G'}) {
      game->stateLetter = letter;
      warm.push_back(std::make_unique<Plumo::Statistic>(game.get()));
    }
  }

  Plumo::PlumoAppBase app;
  gameSystem::levelsSystem::LevelRecord record;
  Plumo::TaskList tasks{nullptr};
  std::unique_ptr<TGame> game;
  std::vector<std::unique_ptr<Plumo::Statistic>> warm;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void ShareOfStep(benchmark::State& state) {
  // Seconds per iteration over 10 ms.
  state.counters["step_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 100.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BuildAndDelete(benchmark::State& state, char letter) {
  Scene& scene = TheScene();
  scene.game->stateLetter = letter;
  for (auto _ : state) {
    auto screen = std::make_unique<Plumo::Statistic>(scene.game.get());
    benchmark::DoNotOptimize(screen.get());
  }
  ShareOfStep(state);
}
BENCHMARK_CAPTURE(BM_BuildAndDelete, opening_page, 'i')->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildAndDelete, gold_result, 'G')->Unit(benchmark::kMicrosecond);

void BM_ParticleSystemSetUp(benchmark::State& state) {
  TheScene();
  for (auto _ : state) {
    ParticleSystem particles;
    particles.Init();
    particles.Shutdown();
  }
  ShareOfStep(state);
}
BENCHMARK(BM_ParticleSystemSetUp)->Unit(benchmark::kMicrosecond);

}  // namespace
