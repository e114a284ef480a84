// One frame of 2,000 DrawImage(image, x, y, source) calls of 32 x 32 cels from one 256 x 256
// image into the 1024 x 768 back buffer through the drawing context, against the same 2,000
// quads through one KBatch (addQuad). Wall time per frame with glFinish before the clock stops:
// Mesa's software rasteriser fills on threads of its own. Needs a display (Xvfb).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/support/BenchWindow.h"
#include "engine/graphics/KBatch.h"
#include "engine/graphics/KGraphic.h"
#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindow.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"

namespace {

// Draws one generated list of cel placements two ways and times each. The first case to run
// creates, through setup(), the window, image, drawing context and batch that both cases share
// until the program exits. Each case builds its list before its clock starts, so the drawing path
// is what differs between them. If the set-up is not ready, a case reports an error and draws
// nothing.
constexpr int kDraws = 2000;
constexpr int kImage = 256;
constexpr int kCel = 32;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Placement {
  int sx, sy, dx, dy;
};

// The fixed seed makes every call return the same list. The top six bits pick cel 0 to 63, and the
// moduli keep each quad inside the buffer: dx is at most 991, dy at most 735. The first step gives
// seed 87628868, so cel 1: source (32, 0), destination (60, 601).
std::vector<Placement> placements() {
  std::vector<Placement> out(kDraws);
  std::uint32_t seed = 12345;
  for (int i = 0; i < kDraws; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const int cel = static_cast<int>(seed >> 26);  // an 8 x 8 grid of cels
    out[i] = {(cel % 8) * kCel, (cel / 8) * kCel, static_cast<int>((seed >> 8) % (kWidth - kCel)),
              static_cast<int>((seed >> 16) % (kHeight - kCel))};
  }
  return out;
}

// Members are destroyed in reverse order, so the window, declared first, outlives the image,
// context and batch.
struct Setup {
  std::unique_ptr<KWindow> window;
  Plumo::PlumoAppBase app;
  std::unique_ptr<Plumo::PlumoImage> image;
  std::unique_ptr<Plumo::Graphics> context;
  std::unique_ptr<KBatch> batch;
  bool ready = false;

  Setup() {
    window = bench::openWindow(kWidth, kHeight);
    if (!window) return;
    app.mWidth = kWidth;
    app.mHeight = kHeight;
    app.mWindow = window.get();
    std::vector<std::uint32_t> pixels(kImage * kImage);
    for (int y = 0; y < kImage; ++y)
      for (int x = 0; x < kImage; ++x)
        pixels[y * kImage + x] = 0x80000000u | static_cast<std::uint32_t>(x << 8 | y);
    image = std::make_unique<Plumo::PlumoImage>();
    image->SetBits(pixels.data(), kImage, kImage);
    context = std::make_unique<Plumo::Graphics>();
    batch.reset(createKBatch());
    // Calling GetGraphic here keeps the texture upload out of the first timed frame; the batch
    // gets room for a whole frame's quads.
    ready = image->GetGraphic() && batch && batch->allocateQuads(kDraws);
    window->setWorldView(0, 0, 0, 1, true);
  }
  ~Setup() { app.mWindow = nullptr; }  // the window is this set-up's own
};

Setup& setup() {
  static Setup s;
  return s;
}

void BM_ContextDrawImage(benchmark::State& state) {
  Setup& s = setup();
  if (!s.ready) {
    state.SkipWithError("no OpenGL window");
    return;
  }
  const auto draws = placements();
  for (auto _ : state) {
    for (const Placement& p : draws)
      s.context->DrawImage(s.image.get(), p.dx, p.dy, Plumo::Rect(p.sx, p.sy, kCel, kCel));
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
// Real time, because the main thread's processor time would miss the rasteriser's own threads.
BENCHMARK(BM_ContextDrawImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OneBatchAddQuad(benchmark::State& state) {
  Setup& s = setup();
  if (!s.ready) {
    state.SkipWithError("no OpenGL window");
    return;
  }
  KGraphic* picture = s.image->GetGraphic();
  picture->setBlitColor(1, 1, 1, 1);
  picture->setAlphaMode(1);
  picture->setTextureFiltering(false);
  const auto draws = placements();
  for (auto _ : state) {
    s.batch->beginBatch(picture);
    for (const Placement& p : draws) {
      const auto sx = static_cast<float>(p.sx);
      const auto sy = static_cast<float>(p.sy);
      const auto dx = static_cast<float>(p.dx);
      const auto dy = static_cast<float>(p.dy);
      // Source corners first, then destination corners in the same order round the square. Both
      // are 32 on a side, so nothing is scaled.
      s.batch->addQuad(sx, sy, sx + kCel, sy, sx + kCel, sy + kCel, sx, sy + kCel, dx, dy,
                       dx + kCel, dy, dx + kCel, dy + kCel, dx, dy + kCel);
    }
    s.batch->endBatch();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_OneBatchAddQuad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
