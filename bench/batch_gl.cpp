// Textured quads drawn into a 1024 x 768 render target, per frame, all in one run so that the
// ratios between the paths hold on one machine state:
// - dots: 20,000 quads of 1 x 1 pixel, so that fill does not count: SDL2's own OpenGL renderer
//   (SDL_RenderCopy), KBatchGL, the raw-OpenGL floor (the same client arrays in one call) and one
//   blitAlphaRect per quad;
// - cells: 10,000 quads of 32 x 32 from a 256 x 256 picture, SDL and KBatchGL with the same filter
//   (nearest and smooth).
// Every case sets the heap policy it runs under: the engine's, which keeps the heap between frames,
// unless its name ends in "_trimmed_heap": glibc's starting trim threshold, which gives memory
// back and faults it in again every frame. The headline ratios set the paths side by side under
// the same policy; the policy's own effect on each path is printed apart. The cases set side by
// side are registered next to each other, each with one untimed frame first; both renderers exist
// before the first case runs.
// Items per second are quads per second of wall time: Mesa's software rasteriser fills on threads
// of its own, so the calling thread's CPU time leaves most of the work out. faults_per_frame
// counts the process's minor page faults. Needs a display (Xvfb).
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/GLStateCache.h"
#include "engine/gl/KBatchGL.h"
#include "engine/gl/KGraphicGL.h"
#include "engine/gl/KWindowGL.h"
#include "platform/seams/Seams.h"
#include "platform/wgl/Wgl.h"

namespace {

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

std::vector<Placement> placements(Shape shape) {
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

std::vector<std::uint32_t> picturePixels() {
  std::vector<std::uint32_t> pixels(kPicture * kPicture);
  for (int y = 0; y < kPicture; ++y)
    for (int x = 0; x < kPicture; ++x)
      pixels[y * kPicture + x] = 0x80000000u | static_cast<std::uint32_t>(x << 8 | y);
  return pixels;
}

long minorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

enum class Heap { Kept, Trimmed };

void setHeap(Heap heap) {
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
    platform::DesktopSeam desktop;
    desktop.width = 1920;
    desktop.height = 1080;
    platform::setDesktop(desktop);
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

  void drawBatch(const std::vector<Placement>& quads) {
    batch.beginBatch(&picture);
    for (const Placement& q : quads)
      batch.addRectFlags(static_cast<float>(q.sx), static_cast<float>(q.sy),
                         static_cast<float>(q.sx + q.size), static_cast<float>(q.sy + q.size),
                         static_cast<float>(q.dx), static_cast<float>(q.dy), false, false);
    batch.endBatch();
  }

  void drawBlits(const std::vector<Placement>& quads) {
    for (const Placement& q : quads)
      picture.blitAlphaRect(static_cast<float>(q.sx), static_cast<float>(q.sy),
                            static_cast<float>(q.sx + q.size), static_cast<float>(q.sy + q.size),
                            q.dx, q.dy, false, false);
  }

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

Engine& engine() {
  static Engine e;
  return e;
}

// SDL2's renderer as a program uses it: its own window and context, render batching on.
struct Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;
  SDL_Texture* target = nullptr;

  Sdl() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    window = SDL_CreateWindow("sdl bench", 0, 0, kTargetWidth, kTargetHeight,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return;
    renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) return;
    picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                kPicture, kPicture);
    const auto pixels = picturePixels();
    SDL_UpdateTexture(picture, nullptr, pixels.data(), kPicture * 4);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET,
                               kTargetWidth, kTargetHeight);
  }

  void frame(const std::vector<Placement>& quads) {
    SDL_SetRenderTarget(renderer, target);
    for (const Placement& q : quads) {
      const SDL_Rect source{q.sx, q.sy, q.size, q.size};
      const SDL_Rect dest{q.dx, q.dy, q.size, q.size};
      SDL_RenderCopy(renderer, picture, &source, &dest);
    }
    SDL_RenderFlush(renderer);
    SDL_SetRenderTarget(renderer, nullptr);
    glFinish();
  }
};

Sdl& sdl() {
  static Sdl s;
  return s;
}

void sdlFrames(benchmark::State& state, Shape shape, bool smooth, Heap heap = Heap::Kept) {
  Sdl& s = sdl();
  if (!s.target) {
    state.SkipWithError("no SDL OpenGL renderer");
    return;
  }
  SDL_SetTextureScaleMode(s.picture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  const auto quads = placements(shape);
  runFrames(state, static_cast<int>(quads.size()), heap, [&] { s.frame(quads); });
}

enum class Path { Raw, Batch, Blits };

void engineFrames(benchmark::State& state, Shape shape, bool smooth, Path path,
                  Heap heap = Heap::Kept) {
  Engine& e = engine();
  if (!e.ready) {
    state.SkipWithError("no OpenGL window");
    return;
  }
  wglMakeCurrent(e.dc, e.context);
  e.picture.setTextureFiltering(smooth);
  const auto quads = placements(shape);
  runFrames(state, static_cast<int>(quads.size()), heap, [&] {
    e.frame([&] {
      if (path == Path::Raw)
        e.drawRaw(quads);
      else if (path == Path::Batch)
        e.drawBatch(quads);
      else
        e.drawBlits(quads);
    });
  });
}

// Collects the median (or only) quads per second of every case and prints the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto rate = run.counters.find("items_per_second");
      if (run.error_occurred || rate == run.counters.end()) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      mRates[run.run_name.function_name] = rate->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void printRatios() const {
    std::printf("\nRatios of quads per second (medians when repeated), heap kept on both sides:\n");
    ratio("dots/kbatch", "dots/sdl", "KBatchGL / SDL renderer (goal >= 1.5)");
    ratio("cells_nearest/kbatch", "cells_nearest/sdl", "32 x 32 nearest: KBatchGL / SDL");
    ratio("cells_smooth/kbatch", "cells_smooth/sdl", "32 x 32 smooth: KBatchGL / SDL");
    ratio("dots/kbatch", "dots/raw_gl", "KBatchGL / raw-GL floor (goal >= 0.97)");
    ratio("dots/blits", "dots/kbatch", "per-call blits / KBatchGL (goal >= 0.9)");
    ratio("dots/blits", "dots/sdl", "per-call blits / SDL renderer (goal >= 1.5)");
    std::printf("Heap trimmed on both sides:\n");
    ratio("dots/kbatch_trimmed_heap", "dots/sdl_trimmed_heap", "KBatchGL / SDL renderer");
    std::printf("The heap policy alone, kept / trimmed:\n");
    ratio("dots/sdl", "dots/sdl_trimmed_heap", "SDL renderer");
    ratio("dots/kbatch", "dots/kbatch_trimmed_heap", "KBatchGL");
  }

 private:
  void ratio(const char* top, const char* bottom, const char* label) const {
    const auto a = mRates.find(top);
    const auto b = mRates.find(bottom);
    if (a == mRates.end() || b == mRates.end() || b->second <= 0) return;
    std::printf("  %-48s %.3f\n", label, a->second / b->second);
  }

  std::map<std::string, double> mRates;
};

void registerCases() {
  const auto add = [](const char* name, auto body) {
    benchmark::RegisterBenchmark(name, body)->Unit(benchmark::kMillisecond)->UseRealTime();
  };
  add("dots/sdl", [](benchmark::State& s) { sdlFrames(s, Shape::Dots, false); });
  add("dots/kbatch", [](benchmark::State& s) { engineFrames(s, Shape::Dots, false, Path::Batch); });
  add("dots/raw_gl", [](benchmark::State& s) { engineFrames(s, Shape::Dots, false, Path::Raw); });
  add("dots/blits", [](benchmark::State& s) { engineFrames(s, Shape::Dots, false, Path::Blits); });
  add("cells_nearest/sdl", [](benchmark::State& s) { sdlFrames(s, Shape::Cells, false); });
  add("cells_nearest/kbatch",
      [](benchmark::State& s) { engineFrames(s, Shape::Cells, false, Path::Batch); });
  add("cells_smooth/sdl", [](benchmark::State& s) { sdlFrames(s, Shape::Cells, true); });
  add("cells_smooth/kbatch",
      [](benchmark::State& s) { engineFrames(s, Shape::Cells, true, Path::Batch); });
  add("dots/sdl_trimmed_heap",
      [](benchmark::State& s) { sdlFrames(s, Shape::Dots, false, Heap::Trimmed); });
  add("dots/kbatch_trimmed_heap",
      [](benchmark::State& s) { engineFrames(s, Shape::Dots, false, Path::Batch, Heap::Trimmed); });
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  registerCases();
  // Both renderers before the first case, so that every case runs on the same heap: what a trim
  // gives back depends on what else lies on it.
  sdl();
  engine();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios();
  benchmark::Shutdown();
  return 0;
}
