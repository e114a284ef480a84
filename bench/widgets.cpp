// One frame of the widget tree (update pass, fractional pass, drawing) over about 2,000 widgets,
// against a flat loop that makes the same virtual calls and drawing-state changes per widget.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/support/RecordingRenderer.h"

namespace {

constexpr int kScreens = 20;
constexpr int kPanels = 10;
constexpr int kLeaves = 10;

// Empty bodies: only the walk is timed.
class EmptyWidget : public Plumo::Widget {
 public:
  void Update() override {}
  void UpdateF(float) override {}
  void Draw(Plumo::Graphics*) override {}
};

struct Tree {
  Tree() : manager(nullptr) {
    manager.SetMouseRects(Plumo::Rect(0, 0, 1024, 768), Plumo::Rect(0, 0, 1024, 768));
    for (int s = 0; s < kScreens; ++s) {
      auto* screen = Make(&manager, 0, 0, 1024, 768);
      // Screens mark themselves dirty on every update, as the game's do.
      screen->mFlagsMod.mAddFlags = Plumo::MarkDirtyFlag;
      for (int p = 0; p < kPanels; ++p) {
        auto* panel = Make(screen, p * 100, p * 70, 100, 70);
        for (int l = 0; l < kLeaves; ++l) Make(panel, l * 10, 0, 10, 10);
      }
    }
  }
  ~Tree() {
    // Children before their parents.
    while (!widgets.empty()) widgets.pop_back();
  }
  EmptyWidget* Make(Plumo::WidgetContainer* parent, int x, int y, int w, int h) {
    widgets.push_back(std::make_unique<EmptyWidget>());
    EmptyWidget* widget = widgets.back().get();
    widget->Resize(x, y, w, h);
    parent->AddWidget(widget);
    return widget;
  }
  Plumo::WidgetManager manager;
  std::vector<std::unique_ptr<EmptyWidget>> widgets;
};

void BM_WidgetTreeFrame(benchmark::State& state) {
  // The context's pictures and batch are recording fakes: no device work is timed.
  testsupport::RecordingRendererScope fakes;
  Tree tree;
  Plumo::Graphics context;
  Plumo::Graphics* g = &context;
  benchmark::DoNotOptimize(g);
  for (auto _ : state) {
    tree.manager.UpdateFrame();
    tree.manager.UpdateFrameF(1.0f);
    benchmark::DoNotOptimize(tree.manager.DrawScreen(g));
  }
  state.counters["widgets"] = static_cast<double>(tree.widgets.size());
}
BENCHMARK(BM_WidgetTreeFrame)->Unit(benchmark::kMicrosecond);

// The anchor: the same virtual calls, and a push, translate and pop per widget, in a flat loop.
void BM_FlatLoopFrame(benchmark::State& state) {
  testsupport::RecordingRendererScope fakes;
  Tree tree;
  std::vector<Plumo::Widget*> flat;
  for (auto& w : tree.widgets) flat.push_back(w.get());
  Plumo::Graphics context;
  Plumo::Graphics* g = &context;
  benchmark::DoNotOptimize(g);
  for (auto _ : state) {
    for (Plumo::Widget* w : flat) w->Update();
    for (Plumo::Widget* w : flat) w->UpdateF(1.0f);
    for (Plumo::Widget* w : flat) {
      g->PushState();
      g->Translate(w->mX, w->mY);
      w->Draw(g);
      g->PopState();
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FlatLoopFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
