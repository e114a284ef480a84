// A 2,000-character paragraph in Liberation Sans, laid out and drawn with KTrueText into a
// 1024 x 768 render target, once per frame; and the layout alone. The counter is characters per
// second (divide by 1000 for characters per millisecond). Drawing needs a display larger than
// the game window: xvfb-run -s "-screen 0 1920x1080x24" build/bench/bench_text
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/KResource.h"
#include "engine/graphics/KGraphic.h"
#include "engine/text/KTrueText.h"
#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindow.h"

namespace {

constexpr int kCharacters = 2000;
constexpr const char* kFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Words of varied length with a sprinkling of Latin-1 letters, as the game's texts have.
const std::vector<char32_t>& paragraph() {
  static const std::vector<char32_t> text = [] {
    const char32_t* words[] = {
        U"Clients",   U"wait", U"for",         U"the",  U"rowing", U"machine", U"and", U"the",
        U"caf\u00e9", U"bar;", U"sp\u00e4ter", U"they", U"leave",  U"happy",   U"or",  U"angry."};
    std::vector<char32_t> t;
    for (int w = 0; static_cast<int>(t.size()) < kCharacters; ++w) {
      for (const char32_t* c = words[w % 16]; *c && static_cast<int>(t.size()) < kCharacters; ++c)
        t.push_back(*c);
      if (static_cast<int>(t.size()) < kCharacters) t.push_back(U' ');
    }
    t.push_back(0);
    return t;
  }();
  return text;
}

void prepareCharacterSet() {
  KResource::createDefaultArchive();
  const void* texts[] = {paragraph().data()};
  KTrueText::buildCharacterSet(1, texts, K_TEXT_UTF32);
}

void setCharacterRate(benchmark::State& state) {
  state.counters["chars"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kCharacters, benchmark::Counter::kIsRate);
}

void BM_LayoutParagraph(benchmark::State& state) {
  prepareCharacterSet();
  KTrueText face(kFont);
  face.setPointSize(14);
  for (auto _ : state) {
    benchmark::DoNotOptimize(face.getMultilineHeight(paragraph().data(), 10, kWidth - 10, 10,
                                                     K_ALIGN_JUSTIFY, 0.0f, -1.0f));
  }
  setCharacterRate(state);
}
BENCHMARK(BM_LayoutParagraph);

void BM_DrawParagraphIntoTarget(benchmark::State& state) {
  std::unique_ptr<KWindow> window(
      createKWindow(static_cast<std::int32_t>(KRendererKind::OpenGL), false));
  if (!window || !window->createGameWindow(kWidth, kHeight, 32, true, "bench", 0)) {
    state.SkipWithError("no OpenGL window (run under xvfb-run)");
    return;
  }
  std::unique_ptr<KGraphic> target(createKGraphic());
  if (!target || !target->makeRenderTarget(kWidth, kHeight, true, true, false)) {
    state.SkipWithError("no render target");
    return;
  }
  prepareCharacterSet();
  {
    KTrueText face(kFont);
    face.setPointSize(14);
    face.setColor(1.0f, 1.0f, 1.0f, 1.0f);
    for (auto _ : state) {
      target->beginRenderToTarget();
      face.drawMultiline(paragraph().data(), 10, kWidth - 10, 10, K_ALIGN_JUSTIFY, 0.0f, -1.0f);
      target->endRenderToTarget();
      glFinish();
    }
  }
  setCharacterRate(state);
  target.reset();
}
BENCHMARK(BM_DrawParagraphIntoTarget)->Unit(benchmark::kMicrosecond);

}  // namespace
