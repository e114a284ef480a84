// The Direct3D 9 renderer on our runtime against the OpenGL engine, in one run so that the ratios
// hold on one machine state: the quad batch benchmark's cases drawn into a 1024 x 768 render
// target, per frame, by the OpenGL window's picture and batch and by the Direct3D 9 window's (the
// runtime's recorder off, its OpenGL executor drawing):
// - dots: 20,000 quads of 1 x 1 pixel, so that fill does not count, through the batch and through
//   one blitAlphaRect per quad;
// - cells: 10,000 quads of 32 x 32 from a 256 x 256 picture through the batch, nearest and smooth.
// The cases run in rounds, each case on OpenGL and then on Direct3D 9: a change of load on the
// machine then falls on both sides of a round's ratio, where all of one renderer's cases before
// the other's let it fall on one side only. The ratio printed is the median of the rounds'. Each
// case makes its renderer's window when the other renderer's is up (one game window exists at a
// time); every case keeps the heap between frames and runs one untimed frame first. Each frame is
// finished (glFinish on the context that drew it) before its clock stops. Items per second are
// quads per second of wall time. Needs a display (Xvfb).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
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
    setBenchDesktop();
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

constexpr int kRounds = 5;

// One game window at a time: each renderer's is made when a case needs it, and the other's goes
// first.
std::unique_ptr<Engine> gOpenGl;
std::unique_ptr<Direct3DEngine> gDirect3D;

Engine& openGl() {
  gDirect3D.reset();
  if (!gOpenGl) gOpenGl = std::make_unique<Engine>();
  return *gOpenGl;
}

Direct3DEngine& direct3D() {
  gOpenGl.reset();
  if (!gDirect3D) gDirect3D = std::make_unique<Direct3DEngine>();
  return *gDirect3D;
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

struct Case {
  const char* openGl;
  const char* direct3D9;
  const char* label;
  Shape shape;
  bool smooth;
  EnginePath path;
};

const Case kCases[] = {
    {"dots/kbatch", "dots/d3d9_kbatch", "batch, 1 x 1", Shape::Dots, false, EnginePath::Batch},
    {"dots/blits", "dots/d3d9_blits", "per-call blitAlphaRect, 1 x 1", Shape::Dots, false,
     EnginePath::Blits},
    {"cells_nearest/kbatch", "cells_nearest/d3d9_kbatch", "batch, 32 x 32 nearest", Shape::Cells,
     false, EnginePath::Batch},
    {"cells_smooth/kbatch", "cells_smooth/d3d9_kbatch", "batch, 32 x 32 smooth", Shape::Cells, true,
     EnginePath::Batch},
};

std::string roundName(const char* name, int round) {
  return std::string(name) + "/round" + std::to_string(round);
}

void printRatios(const RateReporter& r) {
  std::printf(
      "\nRatios of quads per second, Direct3D 9 / OpenGL (goal >= 0.9), median of the rounds:\n");
  for (const Case& c : kCases) {
    std::vector<double> ratios;
    for (int round = 1; round <= kRounds; ++round) {
      const double top = r.rate(roundName(c.direct3D9, round));
      const double bottom = r.rate(roundName(c.openGl, round));
      if (top > 0 && bottom > 0) ratios.push_back(top / bottom);
    }
    if (ratios.empty()) continue;
    std::sort(ratios.begin(), ratios.end());
    std::printf("  %-40s %.3f  (rounds %.3f to %.3f)\n", c.label, ratios[ratios.size() / 2],
                ratios.front(), ratios.back());
  }
}

void registerCases() {
  for (int round = 1; round <= kRounds; ++round) {
    for (const Case& c : kCases) {
      addCase(roundName(c.openGl, round).c_str(),
              [&c](benchmark::State& s) { engineFrames(openGl(), s, c.shape, c.smooth, c.path); });
      addCase(roundName(c.direct3D9, round).c_str(),
              [&c](benchmark::State& s) { direct3DFrames(s, c.shape, c.smooth, c.path); });
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int result = runWithRatios(argc, argv, registerCases, printRatios);
  gDirect3D.reset();
  gOpenGl.reset();
  return result;
}
