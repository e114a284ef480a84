// One map frame (Update, UpdateF, Draw) into the 1024 x 768 back buffer, against one draw of the
// map picture's visible part. Classic mode at level 40: 64 points, 24 fog pieces, 48 people, the
// 14 scenery sprites, 17 bonus icons and 5 stars in flight. Wall time with glFinish before each
// clock stops. Each iteration draws the picture, then the map's frame, so both see the same load
// on the machine; the iteration's time is the map frame's. "x_direct" is the ratio to the plain
// picture draw, "frame_share" the map's share of a 16.7 ms frame. Needs a display and the
// assembled data tree: run under Xvfb.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/BenchGameApp.h"
#include "bench/support/FrameRatio.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/Color.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/map/Map.h"
#include "game/shell/GameApp.h"
#include "game/shell/Stage.h"

namespace {

constexpr std::size_t kStarsInFlight = 5;
constexpr int kIcons = 17;

class BenchMap : public Plumo::Map {
 public:
  using Map::mFlyingStars;
  using Map::mMapImage;
  using Map::mMapOffsetX;
  using Map::mMapOffsetY;
};

void BM_MapFrame(benchmark::State& state) {
  const std::unique_ptr<Plumo::GameApp> started = bench::startGameApp(state);
  if (!started) return;
  Plumo::GameApp& app = *started;
  app.LoadingThreadProc();
  {
    GamePlay::Profile& profile = GamePlay::Profile::Instance();
    profile.SetInteger(L"Level", 40);
    Plumo::Levels_Manager::Instance().SetLevel(40);
    GameTheater::Stage::Instance().RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
    gameSystem::bonusSystem& bonuses = gameSystem::bonusSystem::Instance();
    for (int uid = 0; uid < kIcons; ++uid) {
      gameSystem::bonusSystem::BonusRecord record;
      record.uid = uid;
      record.starsCost = 20 * uid;
      record.mapX = record.shadowX = 50 * uid;
      bonuses.AddRecordForTests(record);
    }
    auto map = std::make_unique<BenchMap>();
    for (int i = 0; i < map->GetStagePointCount(); ++i) {
      map->GetStagePoint(i)->mState = i < 39 ? 2 + i % 3 : i == 39 ? 1 : 0;
    }
    Plumo::Graphics g;
    Plumo::PlumoImage* picture = map->mMapImage.Get();
    const auto drawDirect = [&]() {
      g.SetColor(Plumo::Color(0, 0, 0, 255));
      g.FillRect(0, 0, 1024, 768);
      g.SetColor(Plumo::Color(255, 255, 255, 255));
      g.DrawImageF(picture, map->mMapOffsetX, map->mMapOffsetY);
    };
    const auto frame = [&]() {
      while (map->mFlyingStars.size() < kStarsInFlight) map->AddFlyingStar();
      map->Update();
      map->StepEnvSprites();
      map->StepFlyingStars();
      map->UpdateF(1.0f);
      map->Draw(&g);
      map->DrawOverlay(&g);
    };
    // Both drawings once first, so no texture upload falls inside the clocks.
    drawDirect();
    frame();
    bench::timeIterations(state, drawDirect, frame).report(state);
    bonuses.ResetForTests();
  }
  app.Shutdown();
}
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

}  // namespace
