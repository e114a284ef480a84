// The game in full screen on desktops of the common shapes and sizes, on each renderer, played
// with the X server's pointer alone, moved as a tablet moves it (absolute) and as a mouse moves it
// (relative): the game reads the pointer, hands it to its widgets and draws it where the X pointer
// is, or on the picture's nearest edge when the pointer is beside the picture; the button under
// the drawn pointer is the one lit, and a click reaches it. On 1366 x 768, the most common laptop
// screen, the walk goes on with a new player's first visit to the first client served. Each
// desktop is an Xvfb of its own, and each renderer's walk on it a process of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/controls/ButtonWidget.h"
#include "framework/controls/Checkbox.h"
#include "framework/controls/DialogButton.h"
#include "framework/controls/Slider.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/data/Profile.h"
#include "game/menus/Options.h"
#include "game/menus/TMainMenu_Parent.h"
#include "game/menus/TMainMenu_sure.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/results/Statistic.h"
#include "game/shell/Stage.h"
#include "game/tutorial/tutorial.h"
#include "tests/game/pointer/FirstVisit.h"
#include "tests/game/pointer/GameWalk.h"
#include "tests/support/RunConditions.h"
#include "tests/support/VirtualDisplay.h"

namespace pointertest {
namespace {

using testsupport::TestRenderer;

// Real time one walk may take.
constexpr int kWalkMilliseconds = 600'000;
// The desktops the menus are walked on in full (both kinds of move everywhere, and the quit
// question). On the first the walk goes on with a new player's first visit; on the second with
// the map's buttons and points and the club's floor.
constexpr Desktop kFullWalkDesktops[] = {{1366, 768}, {1920, 1080}};
constexpr Desktop kFirstVisitDesktop{1366, 768};
constexpr Desktop kMapWalkDesktop{1920, 1080};
// A player this far on the map: its points reach over the picture once scrolled.
constexpr int kMapLevel = 32;
constexpr Desktop kDesktops[] = {{1366, 768}, {1920, 1080}, {1024, 768},
                                 {1600, 900}, {1280, 1024}, {2560, 1080}};

template <class T>
T* topWidget() {
  const auto& actors = GameTheater::Stage::Instance().GetActors();
  return actors.empty() ? nullptr : dynamic_cast<T*>(actors.back().GetWidget());
}

class DesktopWalk {
 public:
  DesktopWalk(GameWalk& walk, const Desktop& desktop, bool full)
      : mWalk(walk), mH(walk.h()), mP(walk.player()), mDesktop(desktop), mFull(full) {}

  // No warning box for a start in full screen, and the pointer at the screen's middle.
  void start() {
    for (const auto& [caption, text] : mH.messageBoxes())
      ADD_FAILURE() << "a start in full screen showed \"" << caption << "\": " << text;
    const Point at = mP.devices().pointer();
    EXPECT_LE(std::abs(at.x - mDesktop.width / 2), 1) << "the X pointer starts at x " << at.x;
    EXPECT_LE(std::abs(at.y - mDesktop.height / 2), 1) << "the X pointer starts at y " << at.y;
    mP.expectPointerWhereX("at the start", true);
  }

  // Points over the picture and beside it, moved to at once and in a mouse's steps.
  void pointsAndEdges() {
    const Point points[] = {{40, 40}, {983, 52}, {61, 727}};
    for (std::size_t i = 0; i < std::size(points); ++i) {
      const Move how = i % 2 == 0 ? Move::Absolute : Move::Relative;
      mP.pointAt(points[i], how);
      mP.expectPointerWhereX(std::string(moveName(how)) + " move over game " +
                                 std::to_string(points[i].x) + "," + std::to_string(points[i].y),
                             i < 2);
    }
    // Beside the picture, or at the desktop's own edges where the picture fills it: the pointer
    // stays on the picture's edge. Its picture shows enough to be found at the left and top.
    const Letterbox& box = mP.box();
    const int middleX = mDesktop.width / 2;
    const int middleY = mDesktop.height / 2;
    struct Beside {
      Point desktop;
      Move how;
      bool drawn;
      const char* what;
    };
    std::vector<Beside> places = {
        {{box.left / 2, middleY / 2}, Move::Relative, true, "the left bar"},
        {{mDesktop.width - 1 - box.left / 2, middleY}, Move::Absolute, false, "the right bar"}};
    if (box.top > 0 || mFull) {
      places.push_back({{middleX / 2, box.top / 2}, Move::Relative, true, "the top bar"});
      places.push_back(
          {{middleX, mDesktop.height - 1 - box.top / 2}, Move::Absolute, false, "the bottom bar"});
    }
    for (const bool other : {false, true}) {
      if (other && !mFull) break;
      for (const Beside& place : places) {
        const Move how = other == (place.how == Move::Absolute) ? Move::Relative : Move::Absolute;
        // A mouse's way there crosses the picture from its middle.
        if (how == Move::Relative) mP.pointAt({512, 384}, Move::Absolute);
        mP.moveTo(place.desktop, how);
        mP.expectPointerWhereX(std::string(moveName(how)) + " move into " + place.what,
                               place.drawn && how == Move::Relative);
      }
    }
    // Back onto the picture from its edge, in a mouse's steps.
    mP.pointAt({300, 500}, Move::Relative);
    mP.expectPointerWhereX("relative move back onto the picture", true);
  }

  // The menu's corner buttons lit under the pointer; Exit's question with its OK and Cancel lit,
  // answered Cancel; the options' check box, a slider and OK.
  void mainMenu() {
    GameScreens::MainMenu* menu = mH->GetMainMenu()->GetMainMenu();
    ASSERT_NE(menu, nullptr);
    for (const Move how : {Move::Absolute, Move::Relative}) {
      const bool both = mFull || how == Move::Absolute;
      mP.pointAt(*menu->mOptionsButton, how);
      if (both) mP.expectHovered(*menu->mOptionsButton, std::string("Options, ") + moveName(how));
      mP.pointAt(*menu->mExitButton, how);
      if (both || how == Move::Relative)
        mP.expectHovered(*menu->mExitButton, std::string("Exit, ") + moveName(how));
    }
    if (mFull) {
      mP.click();
      ASSERT_TRUE(mWalk.untilTop("Sure", 100)) << "Exit did not ask; on top: " << topActor();
      auto* sure = topWidget<Plumo::TMainMenu_sure>();
      ASSERT_NE(sure, nullptr);
      ASSERT_TRUE(mWalk.untilStill(*sure->mNoButton)) << "the question does not settle";
      mP.pointAt(*sure->mYesButton, Move::Absolute);
      mP.expectHovered(*sure->mYesButton, "the question's OK");
      mP.pointAt(*sure->mNoButton, Move::Relative);
      mP.expectHovered(*sure->mNoButton, "the question's Cancel");
      mP.click();
      ASSERT_TRUE(mWalk.untilTop("MainMenu", 200))
          << "Cancel did not answer; on top: " << topActor();
      EXPECT_FALSE(mH.ended());
    }

    mP.pointAt(*menu->mOptionsButton, Move::Relative);
    mP.click();
    ASSERT_TRUE(mWalk.untilTop("Options", 100)) << "Options did not open; on top: " << topActor();
    auto* options = topWidget<Plumo::Options>();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(mWalk.untilStill(*options->mOkButton)) << "the options do not settle";
    Plumo::Checkbox& mute = *options->mMuteAllBox;
    const bool muted = mute.mChecked;
    mP.pointAt(mute, Move::Relative);
    mP.click();
    EXPECT_TRUE(mP.stepUntil([&] { return mute.mChecked != muted; }, 10))
        << "a click on the Mute box did not reach it";
    // A click on the music slider's track, away from its knob, sets the value there.
    Plumo::Slider& music = *options->mMusicSlider;
    const Plumo::Point at = music.GetAbsPos();
    const int along = music.mValue < 0.5 ? music.mWidth * 4 / 5 : music.mWidth / 5;
    mP.pointAt({at.x + along, at.y + music.mHeight / 2}, Move::Absolute);
    const int clicked = mP.expected().x - at.x;
    mP.click();
    EXPECT_TRUE(mP.stepUntil(
        [&] { return std::abs(music.mValue * music.mWidth - clicked) <= kTolerance + 1; }, 10))
        << "the music slider, clicked " << clicked << " of " << music.mWidth
        << " along its track, is at " << music.mValue * music.mWidth;
    mP.pointAt(*options->mOkButton, Move::Relative);
    mP.expectHovered(*options->mOkButton, "the options' OK");
    mP.click();
    ASSERT_TRUE(mWalk.untilTop("MainMenu", 300))
        << "OK did not close the options; on top: " << topActor();
  }

  // The map's Main Menu button and level points at the picture's left and right, lit under the
  // pointer; the left one starts its level, whose opening page's OK is clicked; a seated client
  // on the club's floor is picked up.
  void mapAndClub() {
    GamePlay::Profile& profile = GamePlay::Profile::Instance();
    profile.AddUser(L"Pia");
    profile.CreateUser(L"Pia");
    profile.SetInteger(L"Level", kMapLevel);
    profile.SetInteger(L"Comics_1", 1);
    profile.SetBool(L"isSkipped", true);
    gameSystem::tutorial::Instance().LoadState();
    GameScreens::MainMenu* menu = mH->GetMainMenu()->GetMainMenu();
    ASSERT_NE(menu, nullptr);
    mP.pointAt(*menu->mPlayButton, Move::Relative);
    mP.click();
    Plumo::Map* map = mWalk.waitForMap();
    ASSERT_NE(map, nullptr) << "Play did not show the map; on top: " << topActor();
    Plumo::ButtonWidget* back = MapPeek::MainMenu(*map);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(mWalk.untilStill(*back)) << "the map's buttons do not settle";
    mP.pointAt(*back, Move::Absolute);
    mP.expectHovered(*back, "the map's Main Menu");
    mP.expectPointerWhereX("over the map's Main Menu", true);

    // The map shows the reached point in its middle: the pointer in the left edge's zone scrolls
    // the earlier points into the picture's right half.
    const auto openPoint = [&](bool rightmost) {
      int found = -1;
      for (int i = 0; i < map->GetStagePointCount(); ++i) {
        const Plumo::Rect r = MapPeek::PointRect(*map, i);
        const int middle = r.x + r.width / 2;
        // Clear of the edges' scroll zones.
        if (map->GetStagePoint(i)->mState == 0 || middle < 110 || middle > 914) continue;
        const int best = found < 0 ? 0 : MapPeek::PointRect(*map, found).x;
        if (found < 0 || (rightmost ? r.x > best : r.x < best)) found = i;
      }
      return found;
    };
    mP.pointAt({40, 384}, Move::Relative);
    EXPECT_TRUE(mWalk.waitLong(
        [&] {
          const int right = openPoint(true);
          return right >= 0 && MapPeek::PointRect(*map, right).x > 700;
        },
        2000))
        << "the pointer in the map's left edge zone did not scroll it";
    for (const int point : {openPoint(true), openPoint(false)}) {
      ASSERT_GE(point, 0) << "no open level point clear of the map's edges";
      const Plumo::Rect r = MapPeek::PointRect(*map, point);
      mP.pointAt({r.x + r.width / 2, r.y + r.height / 2}, Move::Absolute);
      EXPECT_EQ(MapPeek::HoverPoint(*map), point)
          << "level point " << point << " at game (" << r.x << ", " << r.y << ") under the "
          << "pointer at game (" << mP.expected().x << ", " << mP.expected().y << ")";
    }
    mP.click();
    TGame* level = mWalk.waitForLevel();
    ASSERT_NE(level, nullptr) << "the level point did not start its level; on top: " << topActor();
    ASSERT_TRUE(mWalk.waitLong([] { return topActor() == "Statistic"; }, 3000))
        << "no opening page; on top: " << topActor();
    ASSERT_TRUE(level->resultScreen != nullptr && level->resultScreen->mOkButton != nullptr);
    Plumo::DialogButton& ok = *level->resultScreen->mOkButton;
    ASSERT_TRUE(mWalk.untilStill(ok)) << "the opening page does not settle";
    mP.pointAt(ok, Move::Relative);
    mP.expectHovered(ok, "the opening page's OK");
    mP.click();
    ASSERT_TRUE(mWalk.untilTop("Game", 1000))
        << "OK did not start the level; on top: " << topActor();

    // The first client seated, ready to be picked up.
    Plumo::TDevice* seat = nullptr;
    for (Plumo::TDevice* device : level->deviceSystem->devices)
      if (device != nullptr && device->typeId == Plumo::Client::kSeat) seat = device;
    ASSERT_NE(seat, nullptr);
    Plumo::Client* client = nullptr;
    ASSERT_TRUE(mWalk.waitLong(
        [&] {
          client = seat->client;
          return client != nullptr && client->state == Plumo::Client::kInClub && !client->moving &&
                 !client->locked && client->orderTaken && !level->IsClientInTransit(client);
        },
        6000))
        << "no client sat down";
    const Plumo::Rect r = clientRect(*client);
    mP.pointAt({r.x + r.width / 2, r.y + r.height / 2}, Move::Relative);
    mP.expectPointerWhereX("over the seated client", true);
    mP.click();
    EXPECT_TRUE(mP.stepUntil([&] { return level->clientsManager->heldClient == client; }, 10))
        << "a click on the seated client at game (" << r.x << ", " << r.y << ", " << r.width << ", "
        << r.height << ") did not pick it up";
  }

 private:
  GameWalk& mWalk;
  Harness& mH;
  XPlayer& mP;
  Desktop mDesktop;
  bool mFull;
};

bool same(const Desktop& a, const Desktop& b) { return a.width == b.width && a.height == b.height; }

bool fullWalk(const Desktop& desktop) {
  for (const Desktop& d : kFullWalkDesktops)
    if (same(d, desktop)) return true;
  return false;
}

// The walk on the desktop the variable names, on the renderer VANTOREL_TEST_RENDERER names: run
// by the tests below in a process of its own, on their display.
TEST(DesktopPointerWalk, InItsOwnProcess) {
  const std::string requested = walkRequested();
  if (requested.empty()) GTEST_SKIP() << "runs in a process of its own for the pointer tests";
  Desktop desktop{0, 0};
  ASSERT_EQ(std::sscanf(requested.c_str(), "%dx%d", &desktop.width, &desktop.height), 2);
  GameWalk walk(desktop);
  ASSERT_TRUE(walk.failure().empty()) << walk.failure();
  ASSERT_EQ(getRendererKind(), rendererKindOf(testsupport::rendererFromEnvironment()));
  DesktopWalk steps(walk, desktop, fullWalk(desktop));
  steps.start();
  steps.pointsAndEdges();
  ASSERT_NO_FATAL_FAILURE(steps.mainMenu());
  if (same(desktop, kMapWalkDesktop)) steps.mapAndClub();
  if (same(desktop, kFirstVisitDesktop)) walkFirstVisit(walk);
}

struct Case {
  TestRenderer renderer;
  Desktop desktop;
};

class DesktopPointer : public testing::TestWithParam<Case> {};

TEST_P(DesktopPointer, IsReadDrawnAndAnsweredWhereTheXPointerIs) {
  if (testsupport::underAddressSanitizer())
    GTEST_SKIP() << "seconds of drawing per desktop under the sanitizers";
  if (!testsupport::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
  const Desktop& desktop = GetParam().desktop;
  const testsupport::VirtualDisplay display(desktop.width, desktop.height);
  ASSERT_TRUE(display.running()) << "Xvfb did not start";
  EXPECT_TRUE(runWalk(display.name(), GetParam().renderer, "DesktopPointerWalk.InItsOwnProcess",
                      desktopName(desktop), kWalkMilliseconds));
}

std::vector<Case> cases() {
  std::vector<Case> all;
  for (const Desktop& desktop : kDesktops)
    for (const TestRenderer renderer :
         {TestRenderer::OpenGL, TestRenderer::Direct3D9, TestRenderer::Direct3D8})
      all.push_back({renderer, desktop});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopPointer, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(testsupport::rendererName(info.param.renderer)) +
                                  "_" + desktopName(info.param.desktop) +
                                  (same(info.param.desktop, kFirstVisitDesktop) ? "_FirstVisit"
                                                                                : "");
                         });

}  // namespace
}  // namespace pointertest
