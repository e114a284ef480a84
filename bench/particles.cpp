// Particle drawing on Mesa under Xvfb, by wall time (Mesa's rasteriser works on threads of its
// own): 16 x 16 additive sprite quads into a 1024 x 768 target, drawn one blitQuad each or as one
// KBatch with the blit colour set per quad; a level-like frame of 12 particle systems with 30
// effects; and ParticleSystem::Init, which each particle owner runs. Needs a display.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/support/BenchWindow.h"
#include "engine/graphics/KBatch.h"
#include "engine/graphics/KGraphic.h"
#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindow.h"
#include "framework/graphics/Graphics.h"
#include "game/shell/particles/ParticleSystem.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kGrid = 16;
constexpr int kQuads = kGrid * kGrid;
constexpr int kSprite = 32;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

struct Engine {
  std::unique_ptr<KWindow> window;
  std::unique_ptr<KGraphic> target;
  std::unique_ptr<KGraphic> sprite;
  std::unique_ptr<KBatch> batch;
  std::vector<std::uint32_t> pixels;
  bool ready = false;

  Engine() {
    window = bench::openWindow(kWidth, kHeight);
    if (!window) return;
    // A soft white disc, as the particle sprites are.
    pixels.resize(kSprite * kSprite);
    for (int y = 0; y < kSprite; ++y)
      for (int x = 0; x < kSprite; ++x) {
        const float dx = (x + 0.5f) / 16.0f - 1.0f;
        const float dy = (y + 0.5f) / 16.0f - 1.0f;
        const float a = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
        pixels[y * kSprite + x] = static_cast<std::uint32_t>(a * 255.0f) << 24 | 0xFFFFFFu;
      }
    target.reset(createKGraphic());
    sprite.reset(createKGraphic());
    batch.reset(createKBatch());
    ready =
        target->makeRenderTarget(kWidth, kHeight, true, true, false) &&
        sprite->makePictureFromPixels(pixels.data(), kSprite, kSprite, true, true, 0, nullptr) &&
        batch->allocateQuads(kQuads);
    sprite->setAlphaMode(4);
    if (!ready) return;
    // The first draws of each kind set Mesa up; keep that out of the figures.
    for (int i = 0; i < 3; ++i) {
      drawBlits();
      drawBatch();
    }
  }

  // Quad i: 48 pixels across, on a grid over the target, in its own colour.
  static void quad(int i, float (&d)[8], float (&c)[4]) {
    const float x = 20.0f + static_cast<float>(i % kGrid) * 62.0f;
    const float y = 10.0f + static_cast<float>(i / kGrid) * 47.0f;
    const float s = 48.0f;
    const float corners[8] = {x, y, x + s, y, x + s, y + s, x, y + s};
    for (int k = 0; k < 8; ++k) d[k] = corners[k];
    c[0] = static_cast<float>(i % 7) / 6.0f;
    c[1] = static_cast<float>(i % 5) / 4.0f;
    c[2] = 1.0f;
    c[3] = 0.75f;
  }

  void drawBlits() {
    target->beginRenderToTarget();
    for (int i = 0; i < kQuads; ++i) {
      float d[8], c[4];
      quad(i, d, c);
      sprite->setBlitColor(c[0], c[1], c[2], c[3]);
      sprite->blitQuad(0, 0, kSprite, 0, kSprite, kSprite, 0, kSprite, d[0], d[1], d[2], d[3], d[4],
                       d[5], d[6], d[7]);
    }
    target->endRenderToTarget();
    glFinish();
  }

  void drawBatch() {
    target->beginRenderToTarget();
    batch->beginBatch(sprite.get());
    for (int i = 0; i < kQuads; ++i) {
      float d[8], c[4];
      quad(i, d, c);
      sprite->setBlitColor(c[0], c[1], c[2], c[3]);
      batch->addQuad(0, 0, kSprite, 0, kSprite, kSprite, 0, kSprite, d[0], d[1], d[2], d[3], d[4],
                     d[5], d[6], d[7]);
    }
    batch->endBatch();
    target->endRenderToTarget();
    glFinish();
  }
};

Engine& engine() {
  static Engine e;
  return e;
}

bool ready(benchmark::State& state) {
  if (engine().ready) return true;
  state.SkipWithError("no OpenGL window");
  return false;
}

void BM_QuadsOneBlitEach(benchmark::State& state) {
  if (!ready(state)) return;
  for (auto _ : state) engine().drawBlits();
  state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_QuadsOneBlitEach)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_QuadsOneBatch(benchmark::State& state) {
  if (!ready(state)) return;
  for (auto _ : state) engine().drawBatch();
  state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_QuadsOneBatch)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Both ways in turn in one run; batch_speedup is the blits' time over the batch's.
void BM_QuadsBatchSpeedup(benchmark::State& state) {
  if (!ready(state)) return;
  using Clock = std::chrono::steady_clock;
  double blits = 0.0;
  double batch = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    engine().drawBlits();
    const auto t1 = Clock::now();
    engine().drawBatch();
    const auto t2 = Clock::now();
    blits += std::chrono::duration<double>(t1 - t0).count();
    batch += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["batch_speedup"] = batch > 0.0 ? blits / batch : 0.0;
}
BENCHMARK(BM_QuadsBatchSpeedup)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The shipped effects file is read from the data tree beside the sources.
void toDataRoot() { [[maybe_unused]] const int unused = chdir(VANTOREL_SOURCE_DIR); }

// 12 owners (a level, its interface, staff, devices) with 30 effects between them, one 60 Hz
// frame each iteration: the frame's updates, its frame step and the drawing into the target.
void BM_LevelLikeFrame(benchmark::State& state) {
  if (!ready(state)) return;
  toDataRoot();
  constexpr int kSystems = 12;
  constexpr int kEffects[] = {2, 3, 6, 7, 9, 24, 27, 38, 42, 43, 44, 45};
  std::vector<std::unique_ptr<ParticleSystem>> systems;
  std::vector<float> owners(2 * 30);
  for (int s = 0; s < kSystems; ++s) {
    systems.push_back(std::make_unique<ParticleSystem>());
    systems.back()->Init();
  }
  for (int e = 0; e < 30; ++e) {
    ParticleSystem& system = *systems[e % kSystems];
    const float x = 60.0f + static_cast<float>(e % 6) * 170.0f;
    const float y = 80.0f + static_cast<float>(e / 6) * 140.0f;
    owners[e * 2] = x;
    owners[e * 2 + 1] = y;
    const int index = kEffects[e % 12];
    if (e % 3 == 0)
      system.SpawnEmitter(index, &owners[e * 2], &owners[e * 2 + 1], false);
    else
      system.SpawnAt(index, x, y, 999999);
  }
  Plumo::Graphics g;
  float updates = 0.0f;
  const auto frame = [&] {
    updates += 100.0f / 60.0f;
    for (; updates >= 1.0f; updates -= 1.0f)
      for (auto& s : systems) s->Update();
    for (auto& s : systems) s->Tick(1.0f);
    engine().target->beginRenderToTarget();
    for (auto& s : systems) s->Render(&g);
    engine().target->endRenderToTarget();
    glFinish();
  };
  for (int warm = 0; warm < 120; ++warm) frame();  // effects at full strength
  double seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["share_of_16.7ms"] =
      seconds * 1000.0 / static_cast<double>(state.iterations()) / kFrameBudgetMs;
}
BENCHMARK(BM_LevelLikeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParticleSystemInit(benchmark::State& state) {
  if (!ready(state)) return;
  toDataRoot();
  for (auto _ : state) {
    ParticleSystem system;
    system.Init();
    benchmark::DoNotOptimize(system.GetDevice());
  }
}
BENCHMARK(BM_ParticleSystemInit)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
