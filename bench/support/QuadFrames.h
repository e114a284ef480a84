// Textured quads drawn by the OpenGL engine into a 1024 x 768 render target, frame by frame, for
// the benchmarks that set other paths beside it: where the quads go, the picture they come from,
// the heap policy a case runs under, the frame loop with one untimed frame first, the engine's
// paths (KBatchGL, one blitAlphaRect per quad, the raw-OpenGL floor); the ratios printed at the end
// come from RateReporter.
#pragma once

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/support/RateReporter.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/KBatchGL.h"
#include "engine/gl/KGraphicGL.h"
#include "engine/gl/KWindowGL.h"
#include "platform/seams/Seams.h"
#include "platform/wgl/Wgl.h"

namespace bench {

constexpr int kDots = 20000;
constexpr int kCells = 10000;
constexpr int kPicture = 256;
constexpr int kCell = 32;
constexpr int kTargetWidth = 1024;
constexpr int kTargetHeight = 768;
// glibc's trim threshold before anything changes it.
constexpr int kGlibcTrimThreshold = 128 * 1024;

enum class Shape { Dots, Cells };

// Quad i: its source rectangle's corner in the picture, its size and its place in the target.
struct Placement {
  int sx, sy, size, dx, dy;
};

inline std::vector<Placement> placements(Shape shape) {
  const int count = shape == Shape::Dots ? kDots : kCells;
  const int size = shape == Shape::Dots ? 1 : kCell;
  std::vector<Placement> out(count);
  std::uint32_t seed = 12345;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const int cell = static_cast<int>(seed >> 26);  // 0..63: an 8 x 8 grid of cells
    out[i] = {(cell % 8) * kCell, (cell / 8) * kCell, size,
              static_cast<int>((seed >> 8) % (kTargetWidth - size)),
              static_cast<int>((seed >> 16) % (kTargetHeight - size))};
  }
  return out;
}

inline std::vector<std::uint32_t> picturePixels() {
  std::vector<std::uint32_t> pixels(kPicture * kPicture);
  for (int y = 0; y < kPicture; ++y)
    for (int x = 0; x < kPicture; ++x)
      pixels[y * kPicture + x] = 0x80000000u | static_cast<std::uint32_t>(x << 8 | y);
  return pixels;
}

inline long minorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

enum class Heap { Kept, Trimmed };

inline void setHeap(Heap heap) {
  if (heap == Heap::Kept)
    platform::keepHeapBetweenFrames();
  else
    mallopt(M_TRIM_THRESHOLD, kGlibcTrimThreshold);
}

// Runs frames under the heap policy, one untimed first, counting quads and page faults.
template <class Frame>
void runFrames(benchmark::State& state, int quads, Heap heap, Frame frame) {
  setHeap(heap);
  frame();
  const long faults = minorFaults();
  for (auto _ : state) frame();
  state.SetItemsProcessed(state.iterations() * quads);
  state.counters["faults_per_frame"] = benchmark::Counter(
      static_cast<double>(minorFaults() - faults), benchmark::Counter::kAvgIterations);
}

// The quads through one batch of the picture, and through one blitAlphaRect each.
template <class Batch, class Picture>
void batchQuads(Batch& batch, Picture& picture, const std::vector<Placement>& quads) {
  batch.beginBatch(&picture);
  for (const Placement& q : quads)
    batch.addRectFlags(static_cast<float>(q.sx), static_cast<float>(q.sy),
                       static_cast<float>(q.sx + q.size), static_cast<float>(q.sy + q.size),
                       static_cast<float>(q.dx), static_cast<float>(q.dy), false, false);
  batch.endBatch();
}

template <class Picture>
void blitQuads(Picture& picture, const std::vector<Placement>& quads) {
  for (const Placement& q : quads)
    picture.blitAlphaRect(static_cast<float>(q.sx), static_cast<float>(q.sy),
                          static_cast<float>(q.sx + q.size), static_cast<float>(q.sy + q.size),
                          q.dx, q.dy, false, false);
}

// A 1920 x 1080 desktop, on which a 1024 x 768 window is offered whatever the display's size.
inline void setBenchDesktop() {
  platform::DesktopSeam desktop;
  desktop.width = 1920;
  desktop.height = 1080;
  platform::setDesktop(desktop);
}

struct Engine {
  std::unique_ptr<KWindowGL> window;
  KGraphicGL picture;
  KGraphicGL target;
  KBatchGL batch;
  std::vector<std::uint32_t> pixels = picturePixels();
  std::vector<float> rawPositions = std::vector<float>(kDots * 8);
  std::vector<float> rawTexCoords = std::vector<float>(kDots * 8);
  HDC dc = nullptr;
  HGLRC context = nullptr;
  bool ready = false;

  Engine() {
    setBenchDesktop();
    window = std::make_unique<KWindowGL>(false);
    if (!window->createGameWindow(kTargetWidth, kTargetHeight, 32, true, "bench", 0)) return;
    dc = wglGetCurrentDC();
    context = wglGetCurrentContext();
    ready =
        picture.makePictureFromPixels(pixels.data(), kPicture, kPicture, true, true, 0, nullptr) &&
        target.makeRenderTarget(kTargetWidth, kTargetHeight, true, true, false) &&
        batch.allocateQuads(kDots);
    picture.setAlphaMode(1);
  }

  // One frame into the render target, finished.
  template <class Draw>
  void frame(Draw draw) {
    target.beginRenderToTarget();
    draw();
    target.endRenderToTarget();
    glFinish();
  }

  void drawBatch(const std::vector<Placement>& quads) { batchQuads(batch, picture, quads); }
  void drawBlits(const std::vector<Placement>& quads) { blitQuads(picture, quads); }

  // The floor: what any path has to do at least, the same arrays filled and drawn in one call.
  void drawRaw(const std::vector<Placement>& quads) {
    const KGraphicGL::Texture& t = picture.getTexture(0);
    const float ru = 1.0f / t.width;
    const float rv = 1.0f / t.height;
    const float h = GLStateCache::instance().mFlipHeight;
    float* p = rawPositions.data();
    float* c = rawTexCoords.data();
    for (const Placement& q : quads) {
      const float x1 = static_cast<float>(q.dx), x2 = static_cast<float>(q.dx + q.size);
      const float y1 = h - static_cast<float>(q.dy), y2 = h - static_cast<float>(q.dy + q.size);
      const float u1 = static_cast<float>(q.sx) * ru, u2 = static_cast<float>(q.sx + q.size) * ru;
      const float v1 = static_cast<float>(q.sy) * rv, v2 = static_cast<float>(q.sy + q.size) * rv;
      const float pos[8] = {x1, y1, x2, y1, x2, y2, x1, y2};
      const float tex[8] = {u1, v1, u2, v1, u2, v2, u1, v2};
      for (int i = 0; i < 8; ++i) p[i] = pos[i], c[i] = tex[i];
      p += 8;
      c += 8;
    }
    glEnable(t.target);
    glBindTexture(t.target, static_cast<GLuint>(t.name));
    glTexParameteri(t.target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(t.target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, rawPositions.data());
    glTexCoordPointer(2, GL_FLOAT, 0, rawTexCoords.data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(quads.size() * 4));
    // The end of the target resets the engine's cached state, which this went around.
  }
};

inline Engine& engine() {
  static Engine e;
  return e;
}

enum class EnginePath { Raw, Batch, Blits };

inline void engineFrames(Engine& e, benchmark::State& state, Shape shape, bool smooth,
                         EnginePath path, Heap heap = Heap::Kept) {
  if (!e.ready) {
    state.SkipWithError("no OpenGL window");
    return;
  }
  wglMakeCurrent(e.dc, e.context);
  e.picture.setTextureFiltering(smooth);
  const auto quads = placements(shape);
  runFrames(state, static_cast<int>(quads.size()), heap, [&] {
    e.frame([&] {
      if (path == EnginePath::Raw)
        e.drawRaw(quads);
      else if (path == EnginePath::Batch)
        e.drawBatch(quads);
      else
        e.drawBlits(quads);
    });
  });
}

inline void engineFrames(benchmark::State& state, Shape shape, bool smooth, EnginePath path,
                         Heap heap = Heap::Kept) {
  engineFrames(engine(), state, shape, smooth, path, heap);
}

// Registers a case timed by wall time in milliseconds.
template <class Body>
void addCase(const char* name, Body body) {
  benchmark::RegisterBenchmark(name, body)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace bench
