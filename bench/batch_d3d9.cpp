// The Direct3D 9 renderer on our runtime against the OpenGL engine, in one run so that the ratios
// hold on one machine state: the quad batch benchmark's cases drawn into a 1024 x 768 render
// target, per frame, first by the OpenGL window's picture and batch, then by the Direct3D 9
// window's (the runtime's recorder off, its OpenGL executor drawing):
// - dots: 20,000 quads of 1 x 1 pixel, so that fill does not count, through the batch and through
//   one blitAlphaRect per quad;
// - cells: 10,000 quads of 32 x 32 from a 256 x 256 picture through the batch, nearest and smooth.
// The OpenGL window goes when the first Direct3D 9 case makes its window (one game window
// exists at a time); every case keeps the heap between frames and runs
// one untimed frame first. Each frame is finished (glFinish on the context that drew it) before
// its clock stops. Items per second are quads per second of wall time. Needs a display (Xvfb).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/support/QuadFrames.h"
#include "engine/d3d9/KBatchD3D9.h"
#include "engine/d3d9/KGraphicD3D9.h"
#include "engine/d3d9/KWindowD3D9.h"
#include "platform/d3d/D3DSeams.h"

namespace {

using namespace bench;

// The Direct3D 9 window drawing the quads through its picture and its batch.
struct Direct3DEngine {
  std::unique_ptr<KWindowD3D9> window;
  std::unique_ptr<KGraphicD3D9> picture;
  std::unique_ptr<KGraphicD3D9> target;
  std::unique_ptr<KBatchD3D9> batch;
  std::vector<std::uint32_t> pixels = picturePixels();
  bool ready = false;

  Direct3DEngine() {
    // One game window at a time: the OpenGL window has had its turn.
    engine().window.reset();
    platform::d3d::setLibrariesOffered(true, false);
    platform::d3d::d3dSeams().executor = platform::d3d::ExecutorChoice::OpenGl;
    window = std::make_unique<KWindowD3D9>(false);
    if (!window->createGameWindow(kTargetWidth, kTargetHeight, 32, true, "bench d3d9", 0)) return;
    picture = std::make_unique<KGraphicD3D9>();
    target = std::make_unique<KGraphicD3D9>();
    batch = std::make_unique<KBatchD3D9>();
    ready =
        picture->makePictureFromPixels(pixels.data(), kPicture, kPicture, true, true, 0, nullptr) &&
        target->makeRenderTarget(kTargetWidth, kTargetHeight, true, true, false) &&
        batch->allocateQuads(kDots);
    picture->setAlphaMode(1);
  }
  ~Direct3DEngine() {
    batch.reset();
    target.reset();
    picture.reset();
    window.reset();
  }

  template <class Draw>
  void frame(Draw draw) {
    target->beginRenderToTarget();
    draw();
    target->endRenderToTarget();
    glFinish();
  }

  void drawBatch(const std::vector<Placement>& quads) { batchQuads(*batch, *picture, quads); }
  void drawBlits(const std::vector<Placement>& quads) { blitQuads(*picture, quads); }
};

Direct3DEngine& direct3D() {
  static Direct3DEngine e;
  return e;
}

void direct3DFrames(benchmark::State& state, Shape shape, bool smooth, EnginePath path) {
  Direct3DEngine& e = direct3D();
  if (!e.ready) {
    state.SkipWithError("no Direct3D 9 window");
    return;
  }
  e.picture->setTextureFiltering(smooth);
  const auto quads = placements(shape);
  runFrames(state, static_cast<int>(quads.size()), Heap::Kept, [&] {
    e.frame([&] {
      if (path == EnginePath::Batch)
        e.drawBatch(quads);
      else
        e.drawBlits(quads);
    });
  });
}

void printRatios(const RateReporter& r) {
  std::printf("\nRatios of quads per second, Direct3D 9 / OpenGL (goal >= 0.9):\n");
  r.ratio("dots/d3d9_kbatch", "dots/kbatch", "batch, 1 x 1");
  r.ratio("dots/d3d9_blits", "dots/blits", "per-call blitAlphaRect, 1 x 1");
  r.ratio("cells_nearest/d3d9_kbatch", "cells_nearest/kbatch", "batch, 32 x 32 nearest");
  r.ratio("cells_smooth/d3d9_kbatch", "cells_smooth/kbatch", "batch, 32 x 32 smooth");
}

void registerCases() {
  struct Case {
    const char* openGl;
    const char* direct3D9;
    Shape shape;
    bool smooth;
    EnginePath path;
  };
  static const Case cases[] = {
      {"dots/kbatch", "dots/d3d9_kbatch", Shape::Dots, false, EnginePath::Batch},
      {"dots/blits", "dots/d3d9_blits", Shape::Dots, false, EnginePath::Blits},
      {"cells_nearest/kbatch", "cells_nearest/d3d9_kbatch", Shape::Cells, false, EnginePath::Batch},
      {"cells_smooth/kbatch", "cells_smooth/d3d9_kbatch", Shape::Cells, true, EnginePath::Batch},
  };
  for (const Case& c : cases)
    addCase(c.openGl, [&c](benchmark::State& s) { engineFrames(s, c.shape, c.smooth, c.path); });
  for (const Case& c : cases)
    addCase(c.direct3D9,
            [&c](benchmark::State& s) { direct3DFrames(s, c.shape, c.smooth, c.path); });
}

}  // namespace

int main(int argc, char** argv) {
  return runWithRatios(
      argc, argv,
      [] {
        registerCases();
        engine();
      },
      printRatios);
}
