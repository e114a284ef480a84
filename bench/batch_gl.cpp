// 10,000 textured 32 x 32 quads from one 256 x 256 picture per frame into a 1024 x 768 render
// target: through KBatchGL, and through SDL2's own OpenGL renderer (SDL_RenderCopy) on the same
// Mesa in the same process. Items per second are quads per second of wall time: Mesa's software
// rasteriser fills on threads of its own, so the calling thread's CPU time leaves most of the work
// out. Needs a display (Xvfb).
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gl/KBatchGL.h"
#include "engine/gl/KGraphicGL.h"
#include "engine/gl/KWindowGL.h"
#include "platform/seams/Seams.h"
#include "platform/wgl/Wgl.h"

namespace {

constexpr int kQuads = 10000;
constexpr int kPicture = 256;
constexpr int kCell = 32;
constexpr int kTargetWidth = 1024;
constexpr int kTargetHeight = 768;

// Quad i: its cell in the picture and its place in the target.
struct Placement {
  int sx, sy, dx, dy;
};

std::vector<Placement> placements() {
  std::vector<Placement> out(kQuads);
  std::uint32_t seed = 12345;
  for (int i = 0; i < kQuads; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const int cell = static_cast<int>(seed >> 26);  // 0..63: an 8 x 8 grid of cells
    out[i] = {(cell % 8) * kCell, (cell / 8) * kCell,
              static_cast<int>((seed >> 8) % (kTargetWidth - kCell)),
              static_cast<int>((seed >> 16) % (kTargetHeight - kCell))};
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

struct Engine {
  std::unique_ptr<KWindowGL> window;
  KGraphicGL picture;
  KGraphicGL target;
  KBatchGL batch;
  std::vector<std::uint32_t> pixels = picturePixels();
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
        batch.allocateQuads(kQuads);
    picture.setAlphaMode(1);
  }
};

Engine& engine() {
  static Engine e;
  return e;
}

void BM_KBatchGL(benchmark::State& state) {
  Engine& e = engine();
  if (!e.ready) {
    state.SkipWithError("no OpenGL window");
    return;
  }
  wglMakeCurrent(e.dc, e.context);
  // 1: smooth filtering (the picture's default); 0: nearest, as SDL's default scale quality.
  e.picture.setTextureFiltering(state.range(0) != 0);
  const auto quads = placements();
  for (auto _ : state) {
    e.target.beginRenderToTarget();
    e.batch.beginBatch(&e.picture);
    for (const Placement& q : quads)
      e.batch.addRectFlags(static_cast<float>(q.sx), static_cast<float>(q.sy),
                           static_cast<float>(q.sx + kCell), static_cast<float>(q.sy + kCell),
                           static_cast<float>(q.dx), static_cast<float>(q.dy), false, false);
    e.batch.endBatch();
    e.target.endRenderToTarget();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_KBatchGL)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;
  SDL_Texture* target = nullptr;

  Sdl() {
    engine();  // the video subsystem is up once our window exists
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
};

void BM_SDLRenderCopy(benchmark::State& state) {
  static Sdl sdl;
  if (!sdl.target) {
    state.SkipWithError("no SDL OpenGL renderer");
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdl.renderer, &info);
  state.SetLabel(info.name);
  const auto quads = placements();
  for (auto _ : state) {
    SDL_SetRenderTarget(sdl.renderer, sdl.target);
    for (const Placement& q : quads) {
      const SDL_Rect source{q.sx, q.sy, kCell, kCell};
      const SDL_Rect dest{q.dx, q.dy, kCell, kCell};
      SDL_RenderCopy(sdl.renderer, sdl.picture, &source, &dest);
    }
    SDL_RenderFlush(sdl.renderer);
    SDL_SetRenderTarget(sdl.renderer, nullptr);
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_SDLRenderCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
