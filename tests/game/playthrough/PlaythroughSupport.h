// A player at the game application on the assembled data tree: started up to the main menu with
// a fresh profile that skipped the tutorial, it starts a level through the game manager as the
// map does and then plays it with the harness's mouse only, at places read off the level's
// objects, answering tutorial steps where they show. Pictures go to build/review/<folder>/.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/controls/ButtonWidget.h"
#include "framework/images/PlumoImage.h"
#include "framework/widgets/Rect.h"
#include "game/data/Levels_Manager.h"
#include "game/map/Map.h"
#include "game/shell/GameApp.h"
#include "game/shell/Stage.h"
#include "game/tutorial/tutorial.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/app/AppHarness.h"

class TGame;

namespace Plumo {
class Client;
class GameManager;
class TDevice;
class Widget;
}  // namespace Plumo

namespace playthrough {

using Harness = testsupport::AppHarness<Plumo::GameApp>;

// The game's screen, which a display of the game's size matches.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The global generator's seed where a run must repeat.
constexpr std::uint32_t kSeed = 20261215;
// One update of the game's loop on the virtual clock.
constexpr std::int64_t kUpdateNs = 10'000'000;
// The fan's uid: the first trophy bought with stars.
constexpr std::int32_t kFanUid = 0;

inline GameTheater::Stage& stage() { return GameTheater::Stage::Instance(); }
inline gameSystem::tutorial& lesson() { return gameSystem::tutorial::Instance(); }

// The name of the Stage's top actor ("" with none).
std::string TopActor();

bool Holds(const Plumo::Rect& r, int x, int y);
// No client on the device and none on its way there.
bool Free(const Plumo::TDevice& device);
// The client stands at its device, not carried, not on its way.
bool Ready(TGame& level, Plumo::Client& c);
// The level's first device of the type, or null.
Plumo::TDevice* DeviceOfType(TGame& level, std::int32_t type);

// The map's own state, read for the checks (never made).
struct MapPeek : Plumo::Map {
  static float OffsetX(const Map& m) { return m.*(&MapPeek::mMapOffsetX); }
  static bool ScrolledBack(const Map& m) { return m.*(&MapPeek::mTutorialScrolledBack); }
  static bool InAwardRoom(const Map& m) { return m.*(&MapPeek::mInAwardRoom); }
  // Into the award room, out of it, or in it.
  static bool AwayFromMap(const Map& m) {
    return m.*(&MapPeek::mInAwardRoom) || m.*(&MapPeek::mRoomMoving) ||
           m.*(&MapPeek::mLeavingAwardRoom);
  }
  static std::int32_t AwardState(const Map& m) { return m.*(&MapPeek::mAwardState); }
  static std::int32_t StarsShown(const Map& m) { return m.*(&MapPeek::mStarsShown); }
  static Plumo::ButtonWidget* Play(const Map& m) { return m.*(&MapPeek::mPlayButton); }
  static Plumo::ButtonWidget* Back(const Map& m) { return m.*(&MapPeek::mBackButton); }
  static Plumo::ButtonWidget* MainMenu(const Map& m) { return m.*(&MapPeek::mMainMenuButton); }
  // The four buttons all disabled, or all enabled.
  static bool ButtonsDisabled(const Map& m, bool disabled) {
    for (Plumo::ButtonWidget* b : {m.*(&MapPeek::mMainMenuButton), m.*(&MapPeek::mPlayButton),
                                   m.*(&MapPeek::mAwardsButton), m.*(&MapPeek::mBackButton)})
      if (b == nullptr || b->mDisabled != disabled) return false;
    return true;
  }
  // Trophy i's place in the award room.
  static Plumo::Rect IconRect(const Map& m, std::size_t i) {
    const auto& icons = m.*(&MapPeek::mBonusIcons);
    if (i >= icons.size()) return Plumo::Rect(0, 0, 0, 0);
    return (m.*(&MapPeek::BonusIconRect))(*icons[i]);
  }
  // Level point i's place on the screen now.
  static Plumo::Rect PointRect(const Map& m, std::int32_t i) {
    const Plumo::MapStagePoint* point = m.GetStagePoint(i);
    Plumo::PlumoImage* box = (m.*(&MapPeek::mPointImage)).Get();
    if (point == nullptr || box == nullptr) return Plumo::Rect(0, 0, 0, 0);
    return Plumo::Rect(static_cast<int>(OffsetX(m)) + point->mX,
                       static_cast<int>(m.*(&MapPeek::mMapOffsetY)) + point->mY, box->GetWidth(),
                       box->GetHeight());
  }
};

// What a gold run of a level did.
struct GoldPlay {
  // Updates of play until the level was won; -1 when it was not.
  int updates = -1;
  // A pick or a send to the shower failed.
  bool stuck = false;
  int exercises = 0;
  // Client id → its hearts from the clients' table, for those sent to the shower.
  std::map<std::int32_t, std::int32_t> showered;
};

class PlaythroughTest : public ::testing::Test {
 protected:
  PlaythroughTest();
  // Skips under the address sanitizer (minutes of drawing) and without a display; otherwise runs
  // the start-up to the main menu, makes the player and mutes music and voices.
  void SetUp() override;
  void TearDown() override;

  // A fresh game application on the data tree and a display of the game's size, the generator
  // seeded and a frame drawn every `updatesPerFrame` updates; the last start's per-user folder
  // kept when asked. The start-up itself is left to the caller.
  void StartGameSized(bool keepUserFolder, std::int64_t updatesPerFrame);

  // Play in that mode: the map, its start of the level, the loading screen and the level's
  // opening page, closed with its button. The level, or null.
  TGame* StartLevel(Plumo::GameMode mode);

  // Steps until the condition holds; the updates taken, or -1 after `limit` updates.
  template <class Condition>
  int StepUntil(int limit, Condition done) {
    for (int n = 0; n < limit; ++n) {
      if (done()) return n;
      h->step();
    }
    return done() ? limit : -1;
  }
  bool StepUntilTop(const std::string& name, int limit);
  // Music and voices at 0, in the settings and the game's audio.
  void MuteMusicAndVoices();

  // Plays a running level with the mouse alone until it is won: every client picked at its seat
  // and dropped on the running track, and sent to the shower with a right click when its run is
  // over. Saves <review>carried (the first client held over the floor) and <review>door_closed.
  GoldPlay PlayForGold(TGame& level, const std::string& review, int limit);

  // One move of a quick player of any classic level (buy, hire, call a trainer or a repair,
  // carry a client to a machine its order wants, or send it to the shower); false when nothing
  // was to do.
  bool PlayerMove(TGame& level);

  // The map, once its bonus panel is shown above it (the Stage's game manager may still be the
  // last test's until then); sets `games`.
  Plumo::Map* WaitForMap();
  // The level the map started has been made.
  bool WaitForLevel();

  // The tutorial's drawer shows its step and takes clicks.
  static bool TutorialSettled();
  // Steps until the tutorial shows the step, settled; a failure after `limit` updates.
  bool WaitForStep(const std::string& name, int limit = 2000);
  // The drawer's OK button.
  void ClickTutorialOk();
  // The middle of the current step's rectangle, once it and the arrow's destination are checked
  // to lie on the target.
  void ClickStepRect(const Plumo::Rect& target);

  // The pointer moved to the point, a step, a left (or right) click there and a step.
  void ClickAt(int x, int y, int button = 1);
  void ClickAt(const Plumo::Rect& r, int button = 1);
  // A widget's rectangle on the window.
  static Plumo::Rect WidgetRect(Plumo::Widget& widget);
  // The client's drawn rectangle, the device's square.
  static Plumo::Rect RectOf(Plumo::Client& client);
  static Plumo::Rect RectOf(Plumo::TDevice& device);

  // The last frame into build/review/<mReviewFolder>/<name>.png.
  void SaveReview(const std::string& name);

  std::string mReviewFolder = "club";
  testsupport::TempDataHome mHome;
  std::unique_ptr<Harness> h;
  Plumo::GameManager* games = nullptr;
};

}  // namespace playthrough
