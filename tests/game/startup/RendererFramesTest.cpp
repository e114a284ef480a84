// The game application walked through a fixed set of frames on each of its three renderers, each
// walk in a process of its own on a display of the test's own, each frame read from what the
// display shows: Direct3D 9's and Direct3D 8's frames are OpenGL's, every channel within 2 levels,
// but for a few pixels where the rasterisation differs (edges of lines, points and turned or
// filtered pictures). A frame that differs is saved, the three renderers' and the difference, into
// build/review/renderers/.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/images/KImage.h"
#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindow.h"
#include "framework/util/MTRand.h"
#include "game/club/TGame.h"
#include "game/comics/Comics.h"
#include "game/data/Profile.h"
#include "game/map/Map.h"
#include "game/menus/PauseMenu.h"
#include "game/menus/accounts/Accounts.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/results/Statistic.h"
#include "game/shell/GameManager.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/particles/ParticleSystem.h"
#include "game/tutorial/tutorial.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/win32/User32.h"
#include "tests/game/startup/PictureEdges.h"
#include "tests/game/startup/StartupTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ChildTestRun.h"
#include "tests/support/FramePng.h"
#include "tests/support/RunConditions.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/VirtualDisplay.h"

namespace rendererframes {
namespace {

using startuptest::FreshStart;
using startuptest::Harness;
using startuptest::kHeight;
using startuptest::kSdlEscape;
using startuptest::kWidth;
using startuptest::stage;
using startuptest::stepUntil;
using startuptest::topActor;
using startuptest::topWidget;
using testsupport::TestRenderer;

// The desktop, as large as the display the test owns: wide, so that full screen has side frames.
constexpr int kDesktopWidth = 1920;
constexpr int kDesktopHeight = 1080;

constexpr std::uint32_t kSeed = 20261216;
// The level whose comic is shown.
constexpr std::int32_t kComicLevel = 9;

// The particle effects let loose in the busy level: emitter, place.
struct Burst {
  std::int32_t emitter;
  float x, y;
};
constexpr Burst kBursts[] = {{4, 520, 300}, {6, 700, 520}, {4, 300, 560}};
constexpr std::int32_t kBurstFrames = 200;

// Real time a walk may take.
constexpr int kWalkMilliseconds = 600'000;

// Where the pointer rests while frames are taken.
constexpr int kPointerX = 980;
constexpr int kPointerY = 720;

// Every channel within this many levels...
constexpr int kChannelTolerance = 2;
// ...but for at most one pixel in a thousand, each where the rasterisation differs (see
// rasterisation()): an edge of the OpenGL frame is where neighbours differ by more than this.
constexpr int kEdgeContrast = 24;

// The frames, in the order of the walk.
enum class Shot {
  MainMenu,
  ProfileChooser,
  ComicPage,
  MapAwardRoom,
  Level,
  BusyLevel,
  OptionsOverLevel,
  FullScreen,
  Veil,
  ResultBoard,
};

const char* shotName(Shot shot) {
  switch (shot) {
    case Shot::MainMenu:
      return "main_menu";
    case Shot::ProfileChooser:
      return "profile_chooser_typing";
    case Shot::ComicPage:
      return "comic_page";
    case Shot::MapAwardRoom:
      return "map_award_room";
    case Shot::Level:
      return "level_1";
    case Shot::BusyLevel:
      return "busy_level";
    case Shot::OptionsOverLevel:
      return "options_over_level";
    case Shot::FullScreen:
      return "full_screen";
    case Shot::Veil:
      return "veil";
    case Shot::ResultBoard:
      return "result_board_counting";
  }
  return "?";
}

constexpr Shot kShots[] = {Shot::MainMenu,         Shot::ProfileChooser, Shot::ComicPage,
                           Shot::MapAwardRoom,     Shot::Level,          Shot::BusyLevel,
                           Shot::OptionsOverLevel, Shot::FullScreen,     Shot::Veil,
                           Shot::ResultBoard};

// A frame as the display shows it, RGBA bytes (red lowest), top row first.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

struct Walk {
  KRendererKind kind = KRendererKind::None;
  std::map<Shot, Frame> frames;
};

// The walk's process: the test program again, given the renderer, the display and the folder for
// its frames in the environment.
constexpr const char* kOutputVariable = "VANTOREL_RENDERER_FRAMES_OUT";
constexpr const char* kWalkTest = "RendererFramesWalk.OneRendererIntoItsFolder";

// The renderer as VANTOREL_TEST_RENDERER names it.
const char* environmentName(TestRenderer renderer) {
  switch (renderer) {
    case TestRenderer::Direct3D9:
      return "d3d9";
    case TestRenderer::Direct3D8:
      return "d3d8";
    case TestRenderer::OpenGL:
    case TestRenderer::Platform:
      break;
  }
  return "opengl";
}

std::string framePath(const std::string& folder, Shot shot) {
  return folder + "/" + shotName(shot) + ".png";
}

// A frame written by the walk's process; empty when there is none.
Frame loadFrame(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  KImage image;
  if (bytes.empty() ||
      !image.decode(K_IMAGE_PNG, bytes.data(), static_cast<std::uint32_t>(bytes.size())))
    return {};
  return {image.getWidth(), image.getHeight(),
          std::vector<std::uint32_t>(
              image.getPixels(),
              image.getPixels() + static_cast<std::size_t>(image.getWidth()) * image.getHeight())};
}

struct NoListener : GameTheater::StageListener {
  void OnActorClosed(std::wstring, std::int32_t) override {}
};

// What the display shows once it has settled (two reads alike), cut to the window's client area
// of the given size.
Frame shown(const std::string& display, int width, int height) {
  POINT origin{0, 0};
  ClientToScreen(KMiscTools::currentWindow->getWindowHandle(), &origin);
  testsupport::VirtualDisplay::Picture picture = testsupport::VirtualDisplay::grab(display);
  for (int tries = 0; tries < 50; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    testsupport::VirtualDisplay::Picture again = testsupport::VirtualDisplay::grab(display);
    const bool settled = again.pixels == picture.pixels;
    picture = std::move(again);
    if (settled) break;
  }
  Frame frame{width, height, {}};
  frame.pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = picture.at(origin.x + x, origin.y + y);
      frame.pixels.push_back(0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF));
    }
  return frame;
}

class Walker {
 public:
  Walker(const std::string& display, Harness& h, Walk& walk)
      : mDisplay(display), mH(h), mWalk(walk) {}

  void take(Shot shot) {
    mH.step();
    mWalk.frames[shot] = shown(mDisplay, kWidth, kHeight);
  }

  // The whole desktop, the pointer's picture too: every renderer reads the pointer through the
  // bars and draws it where it reads it.
  void takeDesktop(Shot shot) {
    mH.step();
    mWalk.frames[shot] = shown(mDisplay, kDesktopWidth, kDesktopHeight);
  }

  // The main menu at rest, then the profile chooser with a name being typed.
  void menus() {
    EXPECT_TRUE(stepUntil(mH, 600, [] { return topActor() == "TitleScreen"; }));
    EXPECT_TRUE(mH.finishLoading());
    EXPECT_TRUE(stepUntil(mH, 800, [] { return topActor() == "MainMenu"; }));
    mH.step(300);
    take(Shot::MainMenu);

    GamePlay::Profile& profile = GamePlay::Profile::Instance();
    for (const wchar_t* name : {L"Ann", L"Bob"}) profile.AddUser(name);
    profile.LoadUser(L"Bob");
    auto* chooser = new Plumo::Accounts();
    stage().ShowActor(L"Accounts", chooser, &mListener, false, GameTheater::Stage::kNoTransition);
    mH.runFor(1200);
    const Plumo::Widget& create = *chooser->mCreateButton;
    mH.click(create.mX + create.mWidth / 2, create.mY + create.mHeight / 2);
    mH.mouseMove(kPointerX, kPointerY);
    mH.runFor(1200);
    mH.text("Zo\xC3\xAB Ann");
    mH.runFor(600);
    take(Shot::ProfileChooser);
    stage().CloseTopActor(0, 0);
    EXPECT_TRUE(stepUntil(mH, 200, [] { return topActor() == "MainMenu"; }));

    // The comic before stage 2's first level, a while into its first page.
    stage().ShowActor(L"Comics", new Plumo::Comics(kComicLevel), &mListener, false,
                      GameTheater::Stage::kNoTransition);
    mH.step(500);
    take(Shot::ComicPage);
    stage().CloseTopActor(0, 0);
    EXPECT_TRUE(stepUntil(mH, 200, [] { return topActor() == "MainMenu"; }));
  }

  // The map's award room, then level 1 playing a while, and busy later on.
  Plumo::GameManager* intoLevel() {
    GamePlay::Profile& profile = GamePlay::Profile::Instance();
    profile.AddUser(L"Pia");
    profile.CreateUser(L"Pia");
    profile.SetInteger(L"Level", 1);
    profile.SetBool(L"isSkipped", true);
    gameSystem::tutorial::Instance().LoadState();
    stage().CloseTopActor(GameScreens::MainMenu::kPlay, 0);
    Plumo::GameManager* games = nullptr;
    EXPECT_TRUE(stepUntil(mH, 200, [&] { return (games = stage().GetGameManager()) != nullptr; }));
    if (!games) return nullptr;
    EXPECT_TRUE(stepUntil(mH, 400, [&] { return games->GetMapScreen() != nullptr; }));
    if (!games->GetMapScreen()) return nullptr;
    mH.step(100);
    games->GetMapScreen()->EnterAwardRoom();
    mH.step(300);
    take(Shot::MapAwardRoom);
    games->GetMapScreen()->LeaveAwardRoom();
    mH.step(300);

    games->GetMapScreen()->StartLevel();
    // The level loads on the loading thread: waited for in real time, it takes the same updates.
    EXPECT_TRUE(stepUntil(mH, 400, [] { return topActor() == "LoadThread"; }));
    EXPECT_TRUE(mH.finishLoading());
    EXPECT_TRUE(stepUntil(mH, 3000, [] { return topActor() == "Statistic"; }));
    // However many updates the level took to load, it plays the same from here.
    Plumo::GetGlobalRand().SRand(kSeed);
    stage().CloseTopActor(TGame::kIntroClosed, 0);
    mH.step(600);
    take(Shot::Level);
    // Later on, with bursts of the level's effects flying: a win's and a payment's.
    mH.step(3000);
    TGame* level = games->GetGameWidget()->GetLevel();
    EXPECT_TRUE(level && level->particles);
    if (!level || !level->particles) return games;
    for (const Burst& burst : kBursts)
      level->particles->SpawnAt(burst.emitter, burst.x, burst.y, kBurstFrames);
    mH.step(40);
    EXPECT_FALSE(level->particles->GetEffects().empty()) << "no particles in the busy level";
    take(Shot::BusyLevel);
    return games;
  }

  // Over the running level: the options, full screen, the veil and the result board.
  void overLevel(Plumo::GameManager& games) {
    mH.keyDown(kSdlEscape);
    mH.keyUp(kSdlEscape);
    EXPECT_TRUE(stepUntil(mH, 20, [] { return topActor() == "PauseMenu"; }));
    auto* pause = topWidget<Plumo::PauseMenu>();
    if (!pause) return;
    // The panel settles before its buttons answer.
    mH.step(400 + 142);
    pause->ButtonDepress(Plumo::PauseMenu::kOptionsId);
    EXPECT_TRUE(stepUntil(mH, 20, [] { return topActor() == "Options"; }));
    mH.runFor(1500);
    take(Shot::OptionsOverLevel);
    stage().CloseTopActor(0, 0);
    mH.runFor(600);
    if (auto* paused = topWidget<Plumo::PauseMenu>())
      paused->ButtonDepress(Plumo::PauseMenu::kResumeId);
    EXPECT_TRUE(stepUntil(mH, 200, [] { return topActor() == "Game"; }));
    mH.runFor(600);

    // Full screen on the wide desktop: the game picture scaled between side frames.
    mH->SwitchScreenMode(false);
    mH.step(60);
    takeDesktop(Shot::FullScreen);
    mH->SwitchScreenMode(true);
    mH.step(60);

    KMiscTools::currentWindow->setBrightness(0.5f);
    mH.step(10);
    take(Shot::Veil);
    KMiscTools::currentWindow->setBrightness(1.0f);

    TGame* level = games.GetGameWidget()->GetLevel();
    if (!level) return;
    level->stateLetter = 'G';
    auto* board = new Plumo::Statistic(level);
    stage().ShowActor(L"Statistic", board, &mListener, false, GameTheater::Stage::kNoTransition);
    // The time bonus starts counting with the first counting item.
    EXPECT_TRUE(stepUntil(mH, 2000, [&] { return board->mBonusCounting; }));
    mH.step(10);
    take(Shot::ResultBoard);
  }

 private:
  const std::string mDisplay;
  Harness& mH;
  Walk& mWalk;
  NoListener mListener;
};

// The walk on one renderer, from the application's start on.
Walk walkOn(const std::string& display, TestRenderer renderer) {
  FreshStart fresh;
  GamePlay::Profile::Instance().ForgetForTests();
  testsupport::TempDataHome home;
  // The program's one generator: each run draws the same numbers.
  Plumo::GetGlobalRand().SRand(kSeed);
  platform::d3d::resetSeams();
  Walk walk;
  {
    testsupport::AppHarnessOptions options;
    options.dataTree = VANTOREL_DATA_DIR;
    options.renderer = renderer;
    options.desktopWidth = kDesktopWidth;
    options.desktopHeight = kDesktopHeight;
    Harness h(options);
    if (!h.hasDisplay() || !h.initResult()) return walk;
    walk.kind = getRendererKind();
    // Each frame takes as long as twenty updates, on a display slow enough for all of them:
    // fewer frames on the way.
    h.setPresentTime(std::int64_t{20} * 10'000'000);
    h.setDisplayRate(testsupport::kBatchingDisplayRate);
    h.mouseMove(kPointerX, kPointerY);
    Walker walker(display, h, walk);
    walker.menus();
    if (Plumo::GameManager* games = walker.intoLevel()) walker.overLevel(*games);
  }
  platform::d3d::resetSeams();
  return walk;
}

int channelDifference(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8)
    most = std::max(
        most, std::abs(static_cast<int>(a >> shift & 255) - static_cast<int>(b >> shift & 255)));
  return most;
}

// Whether a difference at (x, y) comes of where the paths' rasterisation differs: the pixel stands
// on an edge of the OpenGL frame (a neighbour differs from it clearly), or the Direct3D pixel is
// one of OpenGL's neighbours within the tolerance (an edge, a line or a texel boundary a pixel
// over).
bool rasterisation(const Frame& direct3d, const Frame& opengl, int x, int y) {
  const std::size_t at = static_cast<std::size_t>(y) * opengl.width + x;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx;
      const int ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= opengl.width || ny >= opengl.height) continue;
      const std::uint32_t near = opengl.pixels[static_cast<std::size_t>(ny) * opengl.width + nx];
      if (channelDifference(opengl.pixels[at], near) > kEdgeContrast) return true;
      if (channelDifference(direct3d.pixels[at], near) <= kChannelTolerance) return true;
    }
  return false;
}

struct Difference {
  int beyond = 0;   // pixels with a channel further apart than the tolerance
  int offEdge = 0;  // of those, the ones not on an edge of the OpenGL frame
  int worst = 0;    // the largest channel difference
  int worstX = 0;
  int worstY = 0;
  Frame picture;  // the differences, scaled up to be seen
};

Difference compare(const Frame& direct3d, const Frame& opengl) {
  Difference d;
  d.picture = {opengl.width, opengl.height,
               std::vector<std::uint32_t>(opengl.pixels.size(), 0xFF000000u)};
  for (int y = 0; y < opengl.height; ++y)
    for (int x = 0; x < opengl.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * opengl.width + x;
      const int diff = channelDifference(direct3d.pixels[i], opengl.pixels[i]);
      if (diff > d.worst) {
        d.worst = diff;
        d.worstX = x;
        d.worstY = y;
      }
      const auto level = static_cast<std::uint32_t>(std::min(255, diff * 32));
      d.picture.pixels[i] |= level * 0x010101u;
      if (diff <= kChannelTolerance) continue;
      ++d.beyond;
      if (!rasterisation(direct3d, opengl, x, y)) ++d.offEdge;
    }
  return d;
}

// How many colours the frame holds, counted up to a few hundred.
int colours(const Frame& frame) {
  std::vector<std::uint32_t> seen;
  for (const std::uint32_t p : frame.pixels) {
    if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
    if (seen.size() > 300) break;
  }
  return static_cast<int>(seen.size());
}

void saveForReview(const std::string& name, const Frame& frame) {
  const std::string folder = std::string(VANTOREL_DATA_DIR) + "/../review/renderers";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(testsupport::saveFramePng(frame.pixels, frame.width, frame.height,
                                        folder + "/" + name + ".png"))
      << name;
}

// The walk on the renderer VANTOREL_TEST_RENDERER names, on the display DISPLAY names, its frames
// written into the folder the output variable names: run by the test below in a process of its
// own, where the window system starts afresh on that display.
TEST(RendererFramesWalk, OneRendererIntoItsFolder) {
  const char* folder = std::getenv(kOutputVariable);
  if (!folder) GTEST_SKIP() << "runs in a process of its own for the renderer frames test";
  const TestRenderer renderer = testsupport::rendererFromEnvironment();
  const char* display = std::getenv("DISPLAY");
  ASSERT_NE(display, nullptr);
  const Walk walk = walkOn(display, renderer);
  const KRendererKind expected = renderer == TestRenderer::Direct3D9   ? KRendererKind::Direct3D9
                                 : renderer == TestRenderer::Direct3D8 ? KRendererKind::Direct3D8
                                                                       : KRendererKind::OpenGL;
  ASSERT_EQ(walk.kind, expected);
  for (const auto& [shot, frame] : walk.frames)
    ASSERT_TRUE(testsupport::saveFramePng(frame.pixels, frame.width, frame.height,
                                          framePath(folder, shot)));
}

class RendererFramesTest : public testing::Test {
 protected:
  void SetUp() override {
    if (testsupport::underAddressSanitizer())
      GTEST_SKIP() << "minutes of drawing under the sanitizers; the engine compares the blits";
    if (!testsupport::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(Display().running()) << "Xvfb did not start";
  }

  static const testsupport::VirtualDisplay& Display() {
    static const testsupport::VirtualDisplay display(kDesktopWidth, kDesktopHeight);
    return display;
  }

  // The walk on the renderer, in a process of its own: the frames it wrote.
  std::map<Shot, Frame> walkInProcess(TestRenderer renderer) {
    testsupport::TempFolder folder;
    const std::string name = Display().name();
    const testsupport::ChildResult result = testsupport::runInChild(
        [&] {
          setenv("DISPLAY", name.c_str(), 1);
          setenv("VANTOREL_TEST_RENDERER", environmentName(renderer), 1);
          setenv(kOutputVariable, folder.path().c_str(), 1);
          return testsupport::execTestAlone(kWalkTest);
        },
        kWalkMilliseconds);
    EXPECT_TRUE(testsupport::ranAlone(result, kWalkTest))
        << testsupport::rendererName(renderer) << "'s walk";
    std::map<Shot, Frame> frames;
    for (const Shot shot : kShots) {
      Frame frame = loadFrame(framePath(folder.path(), shot));
      if (!frame.pixels.empty()) frames[shot] = std::move(frame);
    }
    return frames;
  }
};

TEST_F(RendererFramesTest, EveryFrameOfDirect3D9AndDirect3D8IsOpenGLs) {
  const std::pair<TestRenderer, std::map<Shot, Frame>> walks[] = {
      {TestRenderer::OpenGL, walkInProcess(TestRenderer::OpenGL)},
      {TestRenderer::Direct3D9, walkInProcess(TestRenderer::Direct3D9)},
      {TestRenderer::Direct3D8, walkInProcess(TestRenderer::Direct3D8)}};
  const std::map<Shot, Frame>& opengl = walks[0].second;
  for (const Shot shot : kShots) {
    const std::string shotText = shotName(shot);
    const auto reference = opengl.find(shot);
    if (reference == opengl.end()) {
      ADD_FAILURE() << "OpenGL's walk did not reach " << shotText;
      continue;
    }
    // A frame of the game, not an empty display.
    EXPECT_GT(colours(reference->second), 64) << shotText;
    bool saved = false;
    for (const auto& [renderer, walk] : walks) {
      if (&walk == &opengl) continue;
      const std::string name = testsupport::rendererName(renderer);
      SCOPED_TRACE(shotText + " on " + name);
      const auto ours = walk.find(shot);
      const Frame& b = reference->second;
      if (ours == walk.end() || ours->second.pixels.size() != b.pixels.size()) {
        ADD_FAILURE() << "the walk did not reach it";
        continue;
      }
      const Difference d = compare(ours->second, b);
      const int allowed = b.width * b.height / 1000;
      std::printf("%-24s %-9s beyond %d: %d (off edges %d), worst %d at (%d, %d)\n",
                  shotText.c_str(), name.c_str(), kChannelTolerance, d.beyond, d.offEdge, d.worst,
                  d.worstX, d.worstY);
      EXPECT_LE(d.beyond, allowed)
          << "worst " << d.worst << " at (" << d.worstX << ", " << d.worstY << ")";
      EXPECT_EQ(d.offEdge, 0) << "pixels beyond " << kChannelTolerance << " off the edges";
      if (d.beyond <= allowed && d.offEdge == 0) continue;
      saveForReview(shotText + "_" + name + "_difference", d.picture);
      for (const auto& [each, eachWalk] : walks) {
        const auto frame = eachWalk.find(shot);
        if (!saved && frame != eachWalk.end())
          saveForReview(shotText + "_" + testsupport::rendererName(each), frame->second);
      }
      saved = true;
    }
  }
  // Full screen on the wide desktop shows the picture whole, up to its outermost pixels.
  for (const auto& [renderer, walk] : walks) {
    const auto frame = walk.find(Shot::FullScreen);
    if (frame == walk.end()) continue;
    const Frame& f = frame->second;
    const auto faults = pictureedges::edgeFaults({f.pixels, f.width, f.height}, kWidth, kHeight);
    for (const std::string& fault : faults)
      ADD_FAILURE() << testsupport::rendererName(renderer) << "'s picture edge at " << fault;
    if (!faults.empty())
      saveForReview(std::string("full_screen_edges_") + testsupport::rendererName(renderer), f);
  }
}

}  // namespace
}  // namespace rendererframes
