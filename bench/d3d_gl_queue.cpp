// The OpenGL executor's draw queue, driven directly: 20,000 quads of 1 x 1 pixel per frame into a
// 1024 x 768 render target under one state, as four-vertex strips, as triangle lists of six
// vertices and as strips with the queue off (one OpenGL draw each), beside the floor: the same
// quads sent as the OpenGL renderer's blit queue sends them (two-component corners, one GL_QUADS
// call) on the same state. Strips against lists tell what a rectangle's shape costs in the queue.
// The paths take turns frame by frame, each finished (glFinish) before its clock stops; the
// counters are each path's frame time and the floor's time over it. Needs a display (Xvfb).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d/core/Executor.h"
#include "platform/d3d/gl/GlExecutor.h"
#include "platform/win32/Window.h"

namespace {

using platform::d3d::DrawState;
using platform::d3d::Executor;
using platform::d3d::GlTexture;

constexpr int kQuads = 20000;
constexpr int kTargetWidth = 1024;
constexpr int kTargetHeight = 768;
constexpr DWORD kLitFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct LitVertex {
  float x, y, z;
  D3DCOLOR color;
  float u, v;
};

LRESULT benchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

struct Scene {
  HWND window = nullptr;
  std::unique_ptr<Executor> executor;
  GlTexture* target = nullptr;
  GlTexture* texture = nullptr;
  DrawState state;
  std::vector<std::array<float, 2>> places;
};

Scene* scene() {
  static Scene* made = [] {
    auto* s = new Scene;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &benchProc;
    wc.lpszClassName = L"D3dGlQueueBench";
    RegisterClassExW(&wc);
    s->window = CreateWindowExW(0, wc.lpszClassName, L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 320,
                                240, nullptr, nullptr, nullptr, nullptr);
    if (!s->window) return s;
    s->executor = platform::d3d::makeGlExecutor(s->window);
    if (!s->executor) return s;
    platform::d3d::BackBufferSetup setup;
    setup.window = s->window;
    setup.width = 320;
    setup.height = 240;
    setup.interval = 0;
    s->executor->setUpBackBuffer(setup);
    s->target = s->executor->createTexture(D3DFMT_A8R8G8B8, kTargetWidth, kTargetHeight, 1, true);
    s->texture = s->executor->createTexture(D3DFMT_A8R8G8B8, 64, 64, 1, false);
    std::vector<std::uint32_t> texels(64 * 64, 0x80FF8040u);
    s->executor->uploadTexture(s->texture, 0, {0, 0, 64, 64}, texels.data(), 64 * 4);
    s->executor->setTarget({s->target});
    DrawState& st = s->state;
    st.render.lighting = FALSE;
    st.render.cullMode = D3DCULL_NONE;
    st.render.alphaBlendEnable = TRUE;
    st.render.srcBlend = D3DBLEND_SRCALPHA;
    st.render.destBlend = D3DBLEND_INVSRCALPHA;
    st.textures[0] = s->texture;
    st.fvf = kLitFvf;
    st.viewport = {0, 0, kTargetWidth, kTargetHeight, 0, 1};
    st.projection._11 = 2.0f / kTargetWidth;
    st.projection._22 = 2.0f / kTargetHeight;
    st.view._41 = -kTargetWidth / 2;
    st.view._42 = kTargetHeight / 2;
    std::uint32_t seed = 12345;
    for (int i = 0; i < kQuads; ++i) {
      seed = seed * 1664525u + 1013904223u;
      s->places.push_back({static_cast<float>((seed >> 8) % (kTargetWidth - 1)),
                           static_cast<float>((seed >> 16) % (kTargetHeight - 1))});
    }
    return s;
  }();
  return made;
}

enum class Shape { Strips, Lists, RawQuads };

// The floor: the same quads as the OpenGL renderer's blit queue sends them, two-component corners
// and texture coordinates in one GL_QUADS call, on the state the executor left.
void drawRawQuads(Scene& s) {
  static std::vector<float> corners;
  static std::vector<float> texCoords;
  corners.clear();
  texCoords.clear();
  for (const auto& [x, y] : s.places) {
    const float l = x - 0.5f, r = x + 0.5f, t = 0.5f - y, b = -0.5f - y;
    const float u1 = x / 64.0f, u2 = (x + 1) / 64.0f, v2 = 1.0f / 64;
    corners.insert(corners.end(), {l, t, r, t, r, b, l, b});
    texCoords.insert(texCoords.end(), {u1, 0, u2, 0, u2, v2, u1, v2});
  }
  glDisableClientState(GL_COLOR_ARRAY);
  glColor4ub(255, 255, 255, 255);
  glVertexPointer(2, GL_FLOAT, 0, corners.data());
  glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
  glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(corners.size() / 2));
}

void drawFrame(Scene& s, Shape shape) {
  if (shape == Shape::RawQuads) {
    drawRawQuads(s);
    glFinish();
    return;
  }
  for (const auto& [x, y] : s.places) {
    const float l = x - 0.5f, r = x + 0.5f, t = 0.5f - y, b = -0.5f - y;
    const float u1 = x / 64.0f, u2 = (x + 1) / 64.0f, v1 = 0, v2 = 1.0f / 64;
    if (shape == Shape::Strips) {
      const LitVertex v[4] = {{l, t, 0, 0xFFFFFFFFu, u1, v1},
                              {r, t, 0, 0xFFFFFFFFu, u2, v1},
                              {l, b, 0, 0xFFFFFFFFu, u1, v2},
                              {r, b, 0, 0xFFFFFFFFu, u2, v2}};
      s.executor->draw(s.state, D3DPT_TRIANGLESTRIP, 2, v, sizeof(LitVertex));
    } else {
      const LitVertex v[6] = {{l, t, 0, 0xFFFFFFFFu, u1, v1}, {r, t, 0, 0xFFFFFFFFu, u2, v1},
                              {l, b, 0, 0xFFFFFFFFu, u1, v2}, {r, t, 0, 0xFFFFFFFFu, u2, v1},
                              {r, b, 0, 0xFFFFFFFFu, u2, v2}, {l, b, 0, 0xFFFFFFFFu, u1, v2}};
      s.executor->draw(s.state, D3DPT_TRIANGLELIST, 2, v, sizeof(LitVertex));
    }
  }
  s.executor->flush();
  glFinish();
}

double finishedMs(Scene& s, Shape shape) {
  const auto start = std::chrono::steady_clock::now();
  drawFrame(s, shape);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// One frame of each path in turn per step, so that a change of load on the machine falls on all
// of them alike; each path's frame time and its quads per second over the floor's.
void BM_Paths(benchmark::State& state) {
  Scene& s = *scene();
  if (!s.executor || !s.target) {
    state.SkipWithError("no display");
    return;
  }
  struct Path {
    const char* name;
    Shape shape;
    bool queued;
    double ms = 0;
  };
  Path paths[] = {{"strips", Shape::Strips, true},
                  {"lists", Shape::Lists, true},
                  {"unqueued_strips", Shape::Strips, false},
                  {"raw_quads", Shape::RawQuads, true}};
  for (Path& p : paths) drawFrame(s, p.shape);  // untimed
  for (auto _ : state) {
    double total = 0;
    for (Path& p : paths) {
      platform::d3d::setGlDrawQueueEnabled(p.queued);
      const double ms = finishedMs(s, p.shape);
      p.ms += ms;
      total += ms;
    }
    state.SetIterationTime(total / 1000.0);
  }
  platform::d3d::setGlDrawQueueEnabled(true);
  const double floor = paths[3].ms;
  for (const Path& p : paths) {
    state.counters[std::string(p.name) + "_ms"] = p.ms / static_cast<double>(state.iterations());
    state.counters[std::string(p.name) + "_x_raw"] = floor / p.ms;
  }
}

BENCHMARK(BM_Paths)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
