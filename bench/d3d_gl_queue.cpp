// The OpenGL executor's draw queue, driven directly (without the runtime core), beside the OpenGL
// engine: 20,000 quads of 1 x 1 pixel per frame into a 1024 x 768 render target under one state
// (the quad batch benchmark's placements and picture):
// - strips: one four-vertex strip per quad, as the Direct3D picture's blits send them, beside
//   one KGraphicGL::blitAlphaRect per quad;
// - lists: one six-vertex triangle list per quad, as the Direct3D batches send them, beside
//   KBatchGL;
// - unqueued strips: the strips with the queue off, one OpenGL draw each.
// Strips against lists also tell what a rectangle's shape costs in the queue. The paths take turns
// frame by frame, so that a change of load on the machine falls on all of them alike; each frame
// is finished (glFinish) before its clock stops. The counters are each path's frame time and the
// ratios of the executor's paths over the engine's. Needs a display (Xvfb).
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/QuadFrames.h"
#include "platform/d3d/core/Executor.h"
#include "platform/d3d/gl/GlExecutor.h"
#include "platform/win32/Window.h"

namespace {

using platform::d3d::DrawState;
using platform::d3d::Executor;
using platform::d3d::GlTexture;

constexpr DWORD kLitFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr D3DCOLOR kWhite = 0xFFFFFFFFu;

struct LitVertex {
  float x, y, z;
  D3DCOLOR color;
  float u, v;
};

LRESULT benchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// The executor on a window of its own, drawing the picture into a render target with the states
// and projection the Direct3D picture uses.
struct ExecutorScene {
  HWND window = nullptr;
  std::unique_ptr<Executor> executor;
  GlTexture* target = nullptr;
  GlTexture* picture = nullptr;
  DrawState state;

  ExecutorScene() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &benchProc;
    wc.lpszClassName = L"D3dGlQueueBench";
    RegisterClassExW(&wc);
    window = CreateWindowExW(0, wc.lpszClassName, L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240,
                             nullptr, nullptr, nullptr, nullptr);
    if (!window) return;
    executor = platform::d3d::makeGlExecutor(window);
    if (!executor) return;
    platform::d3d::BackBufferSetup setup;
    setup.window = window;
    setup.width = 320;
    setup.height = 240;
    setup.interval = 0;
    executor->setUpBackBuffer(setup);
    target = executor->createTexture(D3DFMT_A8R8G8B8, bench::kTargetWidth, bench::kTargetHeight, 1,
                                     true);
    picture = executor->createTexture(D3DFMT_A8R8G8B8, bench::kPicture, bench::kPicture, 1, false);
    const std::vector<std::uint32_t> pixels = bench::picturePixels();
    executor->uploadTexture(picture, 0, {0, 0, bench::kPicture, bench::kPicture}, pixels.data(),
                            bench::kPicture * 4);
    executor->setTarget({target});
    state.render.lighting = FALSE;
    state.render.cullMode = D3DCULL_NONE;
    state.render.alphaBlendEnable = TRUE;
    state.render.srcBlend = D3DBLEND_SRCALPHA;
    state.render.destBlend = D3DBLEND_INVSRCALPHA;
    state.stages[0].addressU = state.stages[0].addressV = D3DTADDRESS_CLAMP;
    state.textures[0] = picture;
    state.fvf = kLitFvf;
    state.viewport = {0, 0, bench::kTargetWidth, bench::kTargetHeight, 0, 1};
    state.projection._11 = 2.0f / bench::kTargetWidth;
    state.projection._22 = 2.0f / bench::kTargetHeight;
    state.view._41 = -bench::kTargetWidth / 2;
    state.view._42 = bench::kTargetHeight / 2;
  }

  bool ready() const { return executor && target && picture; }

  // The quads as strips or as lists, finished.
  void frame(const std::vector<bench::Placement>& quads, bool lists) {
    const float texel = 1.0f / bench::kPicture;
    for (const bench::Placement& q : quads) {
      const float l = static_cast<float>(q.dx) - 0.5f, r = l + static_cast<float>(q.size);
      const float t = 0.5f - static_cast<float>(q.dy), b = t - static_cast<float>(q.size);
      const float u1 = static_cast<float>(q.sx) * texel,
                  u2 = u1 + static_cast<float>(q.size) * texel;
      const float v1 = static_cast<float>(q.sy) * texel,
                  v2 = v1 + static_cast<float>(q.size) * texel;
      if (lists) {
        const LitVertex v[6] = {{l, t, 0, kWhite, u1, v1}, {r, t, 0, kWhite, u2, v1},
                                {l, b, 0, kWhite, u1, v2}, {r, t, 0, kWhite, u2, v1},
                                {r, b, 0, kWhite, u2, v2}, {l, b, 0, kWhite, u1, v2}};
        executor->draw(state, D3DPT_TRIANGLELIST, 2, v, sizeof(LitVertex));
      } else {
        const LitVertex v[4] = {{l, t, 0, kWhite, u1, v1},
                                {r, t, 0, kWhite, u2, v1},
                                {l, b, 0, kWhite, u1, v2},
                                {r, b, 0, kWhite, u2, v2}};
        executor->draw(state, D3DPT_TRIANGLESTRIP, 2, v, sizeof(LitVertex));
      }
    }
    executor->flush();
    glFinish();
  }
};

template <class Draw>
double finishedMs(Draw&& draw) {
  const auto start = std::chrono::steady_clock::now();
  draw();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void BM_Paths(benchmark::State& state) {
  bench::Engine& engine = bench::engine();
  static ExecutorScene scene;
  if (!engine.ready || !scene.ready()) {
    state.SkipWithError("no display");
    return;
  }
  bench::setHeap(bench::Heap::Kept);
  const std::vector<bench::Placement> quads = bench::placements(bench::Shape::Dots);
  enum Path { Blits, Strips, Batch, Lists, Unqueued, kPaths };
  const char* names[kPaths] = {"gl_blits", "strips", "gl_batch", "lists", "unqueued_strips"};
  const auto draw = [&](int path) {
    if (path == Blits || path == Batch) {
      wglMakeCurrent(engine.dc, engine.context);
      if (path == Blits)
        engine.frame([&] { engine.drawBlits(quads); });
      else
        engine.frame([&] { engine.drawBatch(quads); });
      return;
    }
    platform::d3d::setGlDrawQueueEnabled(path != Unqueued);
    scene.frame(quads, path == Lists);
    platform::d3d::setGlDrawQueueEnabled(true);
  };
  double ms[kPaths] = {};
  for (int path = 0; path < kPaths; ++path) draw(path);  // untimed
  for (auto _ : state) {
    double total = 0;
    for (int path = 0; path < kPaths; ++path) {
      const double t = finishedMs([&] { draw(path); });
      ms[path] += t;
      total += t;
    }
    state.SetIterationTime(total / 1000.0);
  }
  const double frames = static_cast<double>(state.iterations());
  for (int path = 0; path < kPaths; ++path)
    state.counters[std::string(names[path]) + "_ms"] = ms[path] / frames;
  state.counters["strips_x_gl_blits"] = ms[Blits] / ms[Strips];
  state.counters["lists_x_gl_batch"] = ms[Batch] / ms[Lists];
  state.counters["strips_x_lists"] = ms[Lists] / ms[Strips];
}

BENCHMARK(BM_Paths)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
