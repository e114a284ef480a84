// The game application started with Direct3D 9 offered draws through it, and its frames read back
// as the same frames drawn through OpenGL: the main menu, and a running level of the club.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindow.h"
#include "framework/util/MTRand.h"
#include "game/club/TGame.h"
#include "game/data/Profile.h"
#include "game/map/Map.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/shell/GameManager.h"
#include "game/tutorial/tutorial.h"
#include "platform/d3d/D3DSeams.h"
#include "tests/game/startup/StartupTestSupport.h"
#include "tests/support/FrameParity.h"
#include "tests/support/RunConditions.h"
#include "tests/support/TempDataHome.h"

namespace direct3dstartup {

using startuptest::FreshStart;
using startuptest::Harness;
using startuptest::kHeight;
using startuptest::kWidth;
using startuptest::stepUntil;
using startuptest::topActor;

// A game frame lays many blended pictures over each other, and Direct3D 9 truncates colours where
// OpenGL rounds: a pixel agrees within 3 levels a channel, or within 8 for at most 1% of the
// frame; and at most a few edge pixels of turned or stretched pictures may differ more.
constexpr int kChannelTolerance = 3;
constexpr int kLayeredTolerance = 8;
constexpr int kLayeredPixels = kWidth * kHeight / 100;
constexpr int kEdgePixels = 64;

struct RendererRun {
  KRendererKind kind = KRendererKind::None;
  std::vector<std::uint32_t> menu;
  std::vector<std::uint32_t> level;
};

constexpr std::uint32_t kSeed = 20261216;

// Where the pointer rests while frames are taken, and the box it covers.
constexpr int kPointerX = 980;
constexpr int kPointerY = 720;
constexpr int kPointerBox = 48;

// The frame with the pointer's box blacked out: the Direct3D present draws the pointer into the
// back buffer, where the capture finds it, and the OpenGL capture reads a frame without it.
std::vector<std::uint32_t> withoutPointer(std::vector<std::uint32_t> frame) {
  if (frame.size() != std::size_t{kWidth} * kHeight) return frame;
  for (int y = kPointerY - 8; y < kPointerY + kPointerBox && y < kHeight; ++y)
    for (int x = kPointerX - 8; x < kPointerX + kPointerBox && x < kWidth; ++x)
      frame[static_cast<std::size_t>(y) * kWidth + x] = 0;
  return frame;
}

std::vector<std::uint32_t> nextFrame(Harness& h) {
  h.step();
  return withoutPointer(testsupport::gameViewPixels(*KMiscTools::currentWindow));
}

// The application from its start to the main menu at rest, then into level 1 of the club until it
// has played a while, on Direct3D 9 when offered.
RendererRun startAndPlay(bool offerDirect3D9) {
  FreshStart fresh;
  GamePlay::Profile::Instance().ForgetForTests();
  testsupport::TempDataHome home;
  // The program's one generator: each run draws the same numbers.
  Plumo::GetGlobalRand().SRand(kSeed);
  platform::d3d::resetSeams();
  RendererRun run;
  {
    testsupport::AppHarnessOptions options;
    options.renderer =
        offerDirect3D9 ? testsupport::TestRenderer::Direct3D9 : testsupport::TestRenderer::OpenGL;
    options.dataTree = VANTOREL_DATA_DIR;
    Harness h(options);
    if (!h.hasDisplay() || !h.initResult()) return run;
    run.kind = getRendererKind();
    // Each frame takes as long as four updates: fewer frames on the way.
    h.setPresentTime(std::int64_t{4} * 10'000'000);
    h.mouseMove(kPointerX, kPointerY);
    EXPECT_TRUE(stepUntil(h, 600, [] { return topActor() == "TitleScreen"; }));
    EXPECT_TRUE(h.finishLoading());
    EXPECT_TRUE(stepUntil(h, 800, [] { return topActor() == "MainMenu"; }));
    h.step(300);
    run.menu = nextFrame(h);

    // A player past the tutorial and the comics, at level 1: Play, the map, the level's start,
    // its intro closed.
    GamePlay::Profile& profile = GamePlay::Profile::Instance();
    profile.AddUser(L"Pia");
    profile.CreateUser(L"Pia");
    profile.SetInteger(L"Level", 1);
    profile.SetInteger(L"Comics_1", 1);
    profile.SetBool(L"isSkipped", true);
    gameSystem::tutorial::Instance().LoadState();
    startuptest::stage().CloseTopActor(GameScreens::MainMenu::kPlay, 0);
    Plumo::GameManager* games = nullptr;
    EXPECT_TRUE(stepUntil(
        h, 200, [&] { return (games = startuptest::stage().GetGameManager()) != nullptr; }));
    if (!games) return run;
    EXPECT_TRUE(stepUntil(h, 400, [&] { return games->GetMapScreen() != nullptr; }));
    if (!games->GetMapScreen()) return run;
    h.step(100);
    games->GetMapScreen()->StartLevel();
    // The level loads on the loading thread: waited for in real time, it takes the same updates.
    EXPECT_TRUE(stepUntil(h, 400, [] { return topActor() == "LoadThread"; }));
    EXPECT_TRUE(h.finishLoading());
    EXPECT_TRUE(stepUntil(h, 3000, [] { return topActor() == "Statistic"; }));
    // However many updates the level took to load, it plays the same from here.
    Plumo::GetGlobalRand().SRand(kSeed);
    startuptest::stage().CloseTopActor(TGame::kIntroClosed, 0);
    h.step(600);
    run.level = nextFrame(h);
  }
  platform::d3d::resetSeams();
  return run;
}

void expectSameFrame(const std::vector<std::uint32_t>& direct3d,
                     const std::vector<std::uint32_t>& opengl) {
  ASSERT_EQ(direct3d.size(), std::size_t{kWidth} * kHeight);
  ASSERT_EQ(opengl.size(), std::size_t{kWidth} * kHeight);
  const testsupport::FrameDifference close =
      testsupport::compareFrames(direct3d, opengl, kChannelTolerance);
  const testsupport::FrameDifference layered =
      testsupport::compareFrames(direct3d, opengl, kLayeredTolerance);
  for (const auto& [difference, limit] :
       {std::pair{close, kLayeredPixels}, {layered, kEdgePixels}}) {
    const std::size_t first = difference.first;
    EXPECT_LE(difference.differing, limit)
        << "worst " << difference.worst << ", first at (" << first % kWidth << ", "
        << first / kWidth << "): Direct3D 9 " << std::hex << direct3d[first] << ", OpenGL "
        << opengl[first];
  }
}

class Direct3DStartup : public testing::Test {
 protected:
  // Also after a run that ended early: the next test starts with the platform's own offer.
  void TearDown() override { platform::d3d::resetSeams(); }
};

TEST_F(Direct3DStartup, TheMainMenuAndARunningLevelLookTheSameOnDirect3D9AsOnOpenGL) {
  if (testsupport::underAddressSanitizer())
    GTEST_SKIP() << "a minute of drawing under the sanitizers; the engine compares the blits";
  const RendererRun direct3d = startAndPlay(true);
  if (direct3d.kind == KRendererKind::None) GTEST_SKIP() << "no display";
  EXPECT_EQ(direct3d.kind, KRendererKind::Direct3D9);
  const RendererRun opengl = startAndPlay(false);
  EXPECT_EQ(opengl.kind, KRendererKind::OpenGL);
  {
    SCOPED_TRACE("main menu");
    expectSameFrame(direct3d.menu, opengl.menu);
  }
  {
    SCOPED_TRACE("level 1");
    expectSameFrame(direct3d.level, opengl.level);
  }
}

}  // namespace direct3dstartup
