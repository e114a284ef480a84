// One frame of the idle main menu (Update, UpdateF, Draw) into the 1024 x 768 back buffer, against
// drawing the same pictures at the same places directly through Plumo::Graphics. Wall time with
// glFinish before each clock stops (Mesa's software rasteriser fills on threads of its own). Each
// iteration draws a direct frame, one without the turned pictures, then the menu's frame, so the
// three see the same load on the machine; the iteration's time is the menu frame's. The
// "x_direct" counter is the ratio to the direct drawing, "frame_share" the menu's share of a
// 16.7 ms frame, "turned_share" the share of the direct drawing spent on the turned pictures
// (flowers, hands, shines). A second case draws the menu's overlay alone: the welcome text and the
// hint over a hovered locked mode button. Each case starts its own game application; they run in
// any order. Needs a display and the assembled data tree: run under Xvfb.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchGameApp.h"
#include "bench/support/FrameRatio.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/images/PlumoImage.h"
#include "framework/util/Color.h"
#include "game/club/ClubPictures.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/shell/GameApp.h"

namespace {

using Picture = Plumo::SharedItemRef<Plumo::PlumoImage>;

constexpr int kSettleFrames = 2500;  // every slide stopped, the logo on its loop

struct Placed {
  Picture picture;
  int x, y;
  int pivotX = -1, pivotY = -1;  // turned about the pivot when set
  float angle = 0.0f;
  int alpha = 255;
};

// The idle menu's pictures at their places, as its drawing puts them.
std::vector<Placed> idleScene() {
  const auto load = [](const std::string& name) {
    return Plumo::LoadClubPicture("data/mainmenu/" + name);
  };
  std::vector<Placed> scene;
  scene.push_back({load("bg"), 0, 0});
  const int kFlowers[][4] = {{-82, 97, 208, 215},  {250, 162, 138, 137}, {680, 523, 144, 141},
                             {634, 213, 144, 140}, {853, 343, 108, 105}, {81, -93, 107, 103},
                             {387, -73, 107, 99},  {371, 518, 106, 104}, {747, -163, 106, 104},
                             {-82, 443, 205, 215}};
  for (int i = 0; i < 10; ++i) {
    const int* f = kFlowers[i];
    scene.push_back({load("flower" + std::to_string(i)), f[0], f[1], f[2], f[3], 37.0f, 200});
  }
  scene.push_back({load("clients"), 457, 376});
  scene.push_back({load("hero1"), -25, 25});
  scene.push_back({load("girl_hand"), 663, 443, 20, 77, 10.0f});
  scene.push_back({load("men_hand"), 616, 394, 3, 75, -10.0f});
  const int kPanels[][2] = {{639, 275}, {639, 275}, {670, 680}, {703, 594},
                            {54, 672},  {22, 586},  {382, 578}};
  for (const auto& p : kPanels) scene.push_back({load("bg_buttons"), p[0], p[1]});
  scene.push_back({load("title_bg"), 543, 44});
  scene.push_back({load("title"), 552, 38});
  const int kShines[][2] = {{538, 27}, {752, 116}, {867, 84}, {579, 100}};
  for (int i = 0; i < 4; ++i) {
    scene.push_back(
        {load("shine" + std::to_string(i + 1)), kShines[i][0], kShines[i][1], 31, 21, 45.0f, 180});
  }
  return scene;
}

void drawDirect(Plumo::Graphics& g, const std::vector<Placed>& scene, Plumo::PlumoImage* logo,
                bool turned = true) {
  g.SetColor(Plumo::Color(0, 0, 0, 255));
  g.FillRect(0, 0, 1024, 768);
  for (const Placed& p : scene) {
    Plumo::PlumoImage* image = p.picture.Get();
    if (image == nullptr || (!turned && p.pivotX >= 0)) continue;
    if (p.pivotX < 0) {
      g.DrawImage(image, p.x, p.y);
      continue;
    }
    g.SetColorizeImages(true);
    g.SetColor(Plumo::Color(255, 255, 255, p.alpha));
    Plumo::Transform t;
    t.Translate(static_cast<float>(image->GetWidth()) / 2.0f - static_cast<float>(p.pivotX),
                static_cast<float>(image->GetHeight()) / 2.0f - static_cast<float>(p.pivotY));
    t.RotateDeg(p.angle);
    t.Translate(static_cast<float>(p.pivotX), static_cast<float>(p.pivotY));
    g.DrawImageTransform(image, t, static_cast<float>(p.x), static_cast<float>(p.y));
    g.SetColorizeImages(false);
  }
  if (logo != nullptr) g.DrawImageCel(logo, 494, 105, 32);
}

void BM_IdleMainMenuFrame(benchmark::State& state) {
  const std::unique_ptr<Plumo::GameApp> started = bench::startGameApp(state);
  if (!started) return;
  Plumo::GameApp& app = *started;
  app.LoadingThreadProc();
  {
    auto menu = std::make_unique<GameScreens::MainMenu>(nullptr);
    menu->Resize(0, 0, 1024, 768);
    for (int i = 0; i < kSettleFrames; ++i) {
      menu->Update();
      menu->UpdateF(1.0f);
    }
    Plumo::Graphics g;
    const std::vector<Placed> scene = idleScene();
    Picture logo = Plumo::LoadClubPicture("data/mainmenu/logo_anim");
    const auto menuFrame = [&] {
      menu->Update();
      menu->UpdateF(1.0f);
      menu->Draw(&g);
    };
    // Both drawings once first, so no texture upload falls inside the clocks.
    drawDirect(g, scene, logo.Get());
    menuFrame();
    bench::FrameRatio ratio;
    double flatMs = 0;
    for (auto _ : state) {
      flatMs += bench::finishedMs([&] { drawDirect(g, scene, logo.Get(), false); });
      const double ms = ratio.step([&] { drawDirect(g, scene, logo.Get()); }, menuFrame);
      state.SetIterationTime(ms / 1000.0);
    }
    ratio.report(state);
    if (ratio.directMs > 0) state.counters["turned_share"] = 1.0 - flatMs / ratio.directMs;
  }
  app.Shutdown();
}
BENCHMARK(BM_IdleMainMenuFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

void BM_MainMenuOverlay(benchmark::State& state) {
  const std::unique_ptr<Plumo::GameApp> started = bench::startGameApp(state);
  if (!started) return;
  Plumo::GameApp& app = *started;
  app.LoadingThreadProc();
  {
    auto menu = std::make_unique<GameScreens::MainMenu>(nullptr);
    menu->Resize(0, 0, 1024, 768);
    // The survival mode is locked for a fresh profile: its hint is drawn every frame.
    menu->mSurvivalHovered = true;
    Plumo::Graphics g;
    bench::finishedMs([&] { menu->DrawOverlay(&g); });
    double overlayMs = 0;
    for (auto _ : state) {
      const double ms = bench::finishedMs([&] { menu->DrawOverlay(&g); });
      overlayMs += ms;
      state.SetIterationTime(ms / 1000.0);
    }
    state.counters["frame_share"] =
        overlayMs / static_cast<double>(state.iterations()) / bench::kFrameMs;
  }
  app.Shutdown();
}
BENCHMARK(BM_MainMenuOverlay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

}  // namespace
