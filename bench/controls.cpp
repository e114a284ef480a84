// One frame of the framework's controls (6 picture buttons, 3 sliders, 4 check boxes, a text
// entry field and a 100-line list): the manager's update and draw into the 1024 x 768 back
// buffer, against drawing the same pictures and strings straight through the drawing context.
// Wall time per frame with glFinish before the clock stops. Needs a display (Xvfb).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchWindow.h"
#include "engine/text/KText.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ButtonWidget.h"
#include "framework/controls/Checkbox.h"
#include "framework/controls/EditWidget.h"
#include "framework/controls/ListWidget.h"
#include "framework/controls/Slider.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"
#include "framework/widgets/WidgetManager.h"

namespace {

// Builds one scene of controls on first use and shares it between two benchmarks, one going
// through the widget manager and one issuing the equivalent drawing calls by hand. Both skip with
// an error unless the set-up reached its ready flag. The reporter keeps one time per benchmark
// function as results arrive, and main prints their ratio once the runs are over. The coordinates
// in DrawDirect repeat by hand what Build gives the controls, so a change to one needs the same
// change in the other.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

std::unique_ptr<Plumo::PlumoImage> MakeImage(int w, int h, std::uint32_t colour) {
  auto image = std::make_unique<Plumo::PlumoImage>();
  // The cast comes before the multiplication, so the pixel count is worked out in size_t rather
  // than int.
  const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, colour);
  image->SetBits(pixels.data(), w, h);
  return image;
}

// Member order matters: the controls hold plain pointers to the pictures and the font, so those
// are declared first and destroyed after the manager and the controls.
struct Setup {
  std::unique_ptr<KWindow> window;
  Plumo::PlumoAppBase app;
  std::unique_ptr<Plumo::Graphics> context;
  std::unique_ptr<Plumo::PlumoImage> button, track, thumb, fill, box, glyphs;
  std::vector<KTextGlyphRecord> records;
  KText face;
  Plumo::PlumoFont font;
  std::unique_ptr<Plumo::WidgetManager> manager;
  std::vector<std::unique_ptr<Plumo::Widget>> widgets;
  Plumo::EditWidget* edit = nullptr;
  Plumo::ListWidget* list = nullptr;
  // Stays false when the constructor returns early, which is what the benchmarks test before
  // touching the manager or the context.
  bool ready = false;

  Setup() {
    window = bench::openWindow(kWidth, kHeight);
    if (!window) return;
    app.mWidth = kWidth;
    app.mHeight = kHeight;
    app.mWindow = window.get();
    button = MakeImage(128, 96, 0xFF8040C0u);
    track = MakeImage(200, 12, 0xFF404040u);
    thumb = MakeImage(16, 24, 0xFFE0E0E0u);
    fill = MakeImage(200, 8, 0xFF00C000u);
    box = MakeImage(48, 24, 0xFFFFFFFFu);
    glyphs = MakeImage(256, 256, 0xFFFFFFFFu);
    // Lays the characters out in a 32-column grid of 8 x 16 cells: 'A' (65) is column 1, row 2, so
    // x = 8 and y = 32. The last one, 255, ends at x = 255, y = 127, inside the 256 x 256 picture.
    for (std::uint32_t c = 32; c < 256; ++c) {
      const auto x = static_cast<std::int16_t>((c % 32) * 8);
      const auto y = static_cast<std::int16_t>((c / 32) * 16);
      records.push_back({c, x, y, static_cast<std::int16_t>(x + 7),
                         static_cast<std::int16_t>(y + 15), 8, 16, 0, 0, 0});
    }
    // loadFontTable gets a bare pointer and no count, so this zeroed record closes the table.
    records.push_back({});
    face.loadFontTable(records.data());
    face.setPage(glyphs->GetGraphic(), 0);
    font.SetTextFace(&face);
    font.mAscent = 12;
    font.mHeight = 16;
    context = std::make_unique<Plumo::Graphics>();
    manager = std::make_unique<Plumo::WidgetManager>(&app);
    manager->SetMouseRects(Plumo::Rect(0, 0, kWidth, kHeight), Plumo::Rect(0, 0, kWidth, kHeight));
    Build();
    ready = glyphs->GetGraphic() != nullptr;
    window->setWorldView(0, 0, 0, 1, true);
  }
  // The manager knows the controls only by raw pointer, so they are taken out of it before they
  // are destroyed, and the manager goes last. The null check covers a set-up whose window did not
  // open.
  ~Setup() {
    if (manager) manager->RemoveAllWidgets(false, true);
    widgets.clear();
    manager.reset();
    font.SetTextFace(nullptr);
    app.mWindow = nullptr;  // the window is this set-up's own
  }

  // Keeps ownership in widgets and hands the manager a raw pointer. That pointer is read before
  // the move empties w, and it is returned with its own type so that Build can store the edit
  // field and the list.
  template <class W>
  W* Add(std::unique_ptr<W> w, int x, int y, int width, int height) {
    W* raw = w.get();
    raw->Resize(x, y, width, height);
    manager->AddWidget(raw);
    widgets.push_back(std::move(w));
    return raw;
  }

  void Build() {
    for (int i = 0; i < 6; ++i) {
      auto b = std::make_unique<Plumo::ButtonWidget>(i, nullptr);
      b->mButtonImage = button.get();
      // The three states are 32-pixel bands of one 128 x 96 picture of a single colour, so they
      // cost the same to draw.
      b->mNormalRect = Plumo::Rect(0, 0, 128, 32);
      b->mOverRect = Plumo::Rect(0, 32, 128, 32);
      b->mDownRect = Plumo::Rect(0, 64, 128, 32);
      b->SetFont(&font);
      b->mLabel = L"Button " + std::to_wstring(i);
      Add(std::move(b), 20 + i * 160, 20, 128, 32);
    }
    for (int i = 0; i < 3; ++i) {
      auto s = std::make_unique<Plumo::Slider>(track.get(), thumb.get(), i, nullptr);
      s->SetExtraImage(fill.get());
      s->SetValue(0.25 * (i + 1));
      Add(std::move(s), 20, 80 + i * 40, 200, 24);
    }
    for (int i = 0; i < 4; ++i) {
      auto c = std::make_unique<Plumo::Checkbox>(box.get(), nullptr, nullptr, i, nullptr);
      c->mCheckedRect = Plumo::Rect(24, 0, 24, 24);
      c->mUncheckedRect = Plumo::Rect(0, 0, 24, 24);
      c->SetChecked(i % 2 == 0, false);
      Add(std::move(c), 260 + i * 40, 80, 24, 24);
    }
    auto e = std::make_unique<Plumo::EditWidget>(1, nullptr);
    e->SetFont(&font);
    e->SetText(L"Player name", false);
    edit = Add(std::move(e), 260, 130, 240, 24);
    auto l = std::make_unique<Plumo::ListWidget>(1, &font, nullptr);
    for (int i = 0; i < 100; ++i) l->AddLine(L"Line number " + std::to_wstring(i), false);
    l->SetSelect(3);
    list = Add(std::move(l), 560, 80, 300, 600);
  }

  // The same pictures and strings without the controls.
  void DrawDirect() {
    Plumo::Graphics* g = context.get();
    g->SetFont(&font);
    for (int i = 0; i < 6; ++i) {
      g->DrawImage(button.get(), 20 + i * 160, 20, Plumo::Rect(0, 0, 128, 32));
      g->SetColor(Plumo::Color(0, 0, 0));
      g->DrawStringPlain(L"Button " + std::to_wstring(i), 48 + i * 160, 30);
    }
    for (int i = 0; i < 3; ++i) {
      const int y = 80 + i * 40;
      g->DrawImageStretched(track.get(), Plumo::Rect(20, y + 6, 200, 12),
                            Plumo::Rect(0, 0, 199, 11));
      // Follows the slider values 0.25, 0.5 and 0.75: the fill takes that share of the 200-pixel
      // track (50, 100, 150), and the thumb that share of its travel, 200 - 16 = 184 (46, 92,
      // 138).
      const int fw = 50 * (i + 1);
      g->DrawImageBox(Plumo::Rect(0, 0, fw, 8), Plumo::Rect(20, y + 8, fw, 8), fill.get());
      g->DrawImageF(thumb.get(), 20.0f + 46.0f * (i + 1), static_cast<float>(y));
    }
    for (int i = 0; i < 4; ++i) {
      g->DrawImage(box.get(), 260 + i * 40, 80, Plumo::Rect(i % 2 == 0 ? 24 : 0, 0, 24, 24));
    }
    g->SetColor(Plumo::Color(255, 255, 255));
    g->FillRect(260, 130, 240, 24);
    g->SetColor(Plumo::Color(0, 0, 0));
    g->FillRect(264, 130, 88, 24);
    g->DrawStringClipped(L"Player name", 264, 134);
    g->DrawRect(260, 130, 239, 23);
    g->SetColor(Plumo::Color(255, 255, 255));
    g->FillRect(560, 80, 300, 600);
    // Stops at the last row that starts inside the list: row 37 is at 84 + 37 * 16 = 676, above
    // the bottom edge at 680, while row 38 would start at 692.
    for (int i = 0; i <= 37 && i < 100; ++i) {
      g->SetColor(Plumo::Color(0, 0, 0));
      g->DrawStringClipped(L"Line number " + std::to_wstring(i), 564, 84 + i * 16);
    }
    g->DrawRect(560, 80, 299, 599);
  }
};

// Constructed by whichever benchmark asks first and kept until the program exits, so neither timed
// loop includes building it.
Setup& setup() {
  static Setup s;
  return s;
}

void BM_ControlsFrame(benchmark::State& state) {
  Setup& s = setup();
  if (!s.ready) {
    state.SkipWithError("no OpenGL window");
    return;
  }
  s.list->Resize(560, 80, 300, 600);
  for (auto _ : state) {
    s.manager->UpdateFrame();
    // Marked again on every pass, so that each timed frame redraws all the controls, as the direct
    // path does, and not just those that changed.
    s.manager->MarkAllDirty();
    s.manager->DrawScreen(s.context.get());
    glFinish();
  }
}
BENCHMARK(BM_ControlsFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DirectFrame(benchmark::State& state) {
  Setup& s = setup();
  if (!s.ready) {
    state.SkipWithError("no OpenGL window");
    return;
  }
  for (auto _ : state) {
    s.DrawDirect();
    // OpenGL may queue commands and return early; without this wait the loop could time little
    // more than their submission.
    glFinish();
  }
}
BENCHMARK(BM_DirectFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Prints the controls' frame time as a multiple of the direct drawing's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // With repetitions, the mean, deviation and other aggregates are passed over. The median is
      // reported after the single runs and overwrites their entry, so it is the value that stays.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      // The function name leaves out suffixes such as "/real_time", which lets PrintRatio look the
      // entries up by plain name.
      mTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  void PrintRatio() const {
    const auto controls = mTimes.find("BM_ControlsFrame");
    const auto direct = mTimes.find("BM_DirectFrame");
    // Prints nothing if either benchmark was filtered out or failed. Both report in microseconds,
    // so the units cancel: 300 against 200 gives 1.50x. The goal is only printed and does not
    // affect the exit code.
    if (controls == mTimes.end() || direct == mTimes.end() || direct->second <= 0) return;
    std::printf("\ncontrols / direct drawing: %.2fx (goal below 1.5x)\n",
                controls->second / direct->second);
  }

 private:
  std::map<std::string, double> mTimes;
};

}  // namespace

// Written out in place of BENCHMARK_MAIN because the reporter has to outlive the run for its ratio
// to be printed.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  return 0;
}
