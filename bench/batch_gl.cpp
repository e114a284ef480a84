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
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/support/QuadFrames.h"

namespace {

using namespace bench;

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

void printRatios(const RateReporter& r) {
  std::printf("\nRatios of quads per second (medians when repeated), heap kept on both sides:\n");
  r.ratio("dots/kbatch", "dots/sdl", "KBatchGL / SDL renderer (goal >= 1.5)");
  r.ratio("cells_nearest/kbatch", "cells_nearest/sdl", "32 x 32 nearest: KBatchGL / SDL");
  r.ratio("cells_smooth/kbatch", "cells_smooth/sdl", "32 x 32 smooth: KBatchGL / SDL");
  r.ratio("dots/kbatch", "dots/raw_gl", "KBatchGL / raw-GL floor (goal >= 0.97)");
  r.ratio("dots/blits", "dots/kbatch", "per-call blits / KBatchGL (goal >= 0.9)");
  r.ratio("dots/blits", "dots/sdl", "per-call blits / SDL renderer (goal >= 1.5)");
  std::printf("Heap trimmed on both sides:\n");
  r.ratio("dots/kbatch_trimmed_heap", "dots/sdl_trimmed_heap", "KBatchGL / SDL renderer");
  std::printf("The heap policy alone, kept / trimmed:\n");
  r.ratio("dots/sdl", "dots/sdl_trimmed_heap", "SDL renderer");
  r.ratio("dots/kbatch", "dots/kbatch_trimmed_heap", "KBatchGL");
}

void registerCases() {
  addCase("dots/sdl", [](benchmark::State& s) { sdlFrames(s, Shape::Dots, false); });
  addCase("dots/kbatch",
          [](benchmark::State& s) { engineFrames(s, Shape::Dots, false, EnginePath::Batch); });
  addCase("dots/raw_gl",
          [](benchmark::State& s) { engineFrames(s, Shape::Dots, false, EnginePath::Raw); });
  addCase("dots/blits",
          [](benchmark::State& s) { engineFrames(s, Shape::Dots, false, EnginePath::Blits); });
  addCase("cells_nearest/sdl", [](benchmark::State& s) { sdlFrames(s, Shape::Cells, false); });
  addCase("cells_nearest/kbatch",
          [](benchmark::State& s) { engineFrames(s, Shape::Cells, false, EnginePath::Batch); });
  addCase("cells_smooth/sdl", [](benchmark::State& s) { sdlFrames(s, Shape::Cells, true); });
  addCase("cells_smooth/kbatch",
          [](benchmark::State& s) { engineFrames(s, Shape::Cells, true, EnginePath::Batch); });
  addCase("dots/sdl_trimmed_heap",
          [](benchmark::State& s) { sdlFrames(s, Shape::Dots, false, Heap::Trimmed); });
  addCase("dots/kbatch_trimmed_heap", [](benchmark::State& s) {
    engineFrames(s, Shape::Dots, false, EnginePath::Batch, Heap::Trimmed);
  });
}

}  // namespace

int main(int argc, char** argv) {
  return runWithRatios(
      argc, argv,
      [] {
        registerCases();
        // Both renderers before the first case, so that every case runs on the same heap: what a
        // trim gives back depends on what else lies on it.
        sdl();
        engine();
      },
      printRatios);
}
