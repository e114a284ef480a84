/*
 * Drives the game application with a simulated mouse so that the tests can play it as a player
 * would. A harness is started on the data tree and stepped update by update. The waiting helpers
 * step it until a named screen, tutorial step or level is there, and the clicking helpers turn
 * widgets, clients and devices into rectangles and click their centres. StartLevel goes from the
 * main menu to a running level, and PlayForGold then plays that level from seat to track to
 * shower. The harness `h` and the game manager pointer `games` are shared by these steps, so a
 * helper that finds the manager has to run before one that uses it.
 */
#include "tests/game/playthrough/PlaythroughSupport.h"

#include <filesystem>
#include <vector>

#include "framework/controls/DialogButton.h"
#include "framework/util/MTRand.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/data/DeviceTypes.h"
#include "game/data/Profile.h"
#include "game/data/TXML_params.h"
#include "game/map/Map.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/results/Statistic.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameManager.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorialDrawer.h"
#include "tests/support/FramePng.h"
#include "tests/support/RunConditions.h"
#include "tests/support/game/StageTop.h"

namespace playthrough {

// An empty device can already be targeted, and then it counts as taken, so no second client is
// sent to it.
bool Free(const Plumo::TDevice& device) { return device.client == nullptr && !device.targeted; }

// The last condition concerns the whole club: while some client is held, no client is ready.
bool Ready(TGame& level, Plumo::Client& c) {
  return c.state == Plumo::Client::kInClub && !c.moving && !c.locked && c.orderTaken &&
         c.device != nullptr && !level.IsClientInTransit(&c) &&
         level.clientsManager->heldClient == nullptr;
}

Plumo::TDevice* DeviceOfType(TGame& level, std::int32_t type) {
  for (Plumo::TDevice* device : level.deviceSystem->devices)
    if (device != nullptr && device->typeId == type) return device;
  return nullptr;
}

// The right and bottom edges lie outside: with x 10 and width 5, 10 to 14 are held and 15 is not.
// A rectangle of no width or height holds nothing.
bool Holds(const Plumo::Rect& r, int x, int y) {
  return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

std::string TopActor() { return testsupport::TopActorName(); }

// These values outlive a single test, so they are reset before SetUp builds the next application.
PlaythroughTest::PlaythroughTest() {
  Plumo::StartupStep = 0;
  Plumo::TInstances::ResetForTests();
  SoundIds::ResetAll();
}

void PlaythroughTest::SetUp() {
  if (testsupport::underAddressSanitizer())
    GTEST_SKIP()
        << "minutes of drawing under the sanitizers; the club's unit tests cover the logic";
  testsupport::AppHarnessOptions options;
  options.dataTree = VANTOREL_DATA_DIR;
  h = std::make_unique<Harness>(options);
  if (!h->hasDisplay()) GTEST_SKIP() << "no display";
  ASSERT_TRUE(h->initResult());
  ASSERT_TRUE(StepUntilTop("TitleScreen", 600));
  ASSERT_TRUE(h->finishLoading());
  ASSERT_TRUE(StepUntilTop("MainMenu", 800));

  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  profile.AddUser(L"Player");
  profile.CreateUser(L"Player");
  profile.SetInteger(L"Comics_1", 1);
  profile.SetBool(L"isSkipped", true);
  // Loaded once the user exists and the values above are set, so the tutorial starts from this
  // player's profile.
  gameSystem::tutorial::Instance().LoadState();
  MuteMusicAndVoices();
}

// Also runs after a skipped SetUp, when `h` may still be empty; resetting an empty pointer does
// nothing.
void PlaythroughTest::TearDown() { h.reset(); }

// Repeats the constructor's resets, because a test may start the game more than once. It returns
// before the first step and checks neither the display nor the start, which is left to the caller.
void PlaythroughTest::StartGameSized(bool keepUserFolder, std::int64_t updatesPerFrame) {
  Plumo::StartupStep = 0;
  Plumo::TInstances::ResetForTests();
  SoundIds::ResetAll();
  testsupport::AppHarnessOptions options;
  options.dataTree = VANTOREL_DATA_DIR;
  options.desktopWidth = kWidth;
  options.desktopHeight = kHeight;
  options.keepUserFolder = keepUserFolder;
  h = std::make_unique<Harness>(options);
  Plumo::GetGlobalRand().SRand(kSeed);
  h->setPresentTime(updatesPerFrame * kUpdateNs);
}

void PlaythroughTest::MuteMusicAndVoices() {
  (*h)->SetMusicVolume(0);
  (*h)->SetVoiceVolume(0);
  if (TAudio* audio = Plumo::TInstances::Instance().Audio) audio->SetMusicVolume(0.0);
}

// The name is checked before each step, so a screen already on top costs no update. The check
// after the loop catches one that arrives with the last step or as the application ends.
bool PlaythroughTest::StepUntilTop(const std::string& name, int limit) {
  for (int n = 0; n < limit && !h->ended(); ++n) {
    if (TopActor() == name) return true;
    h->step();
  }
  return TopActor() == name;
}

TGame* PlaythroughTest::StartLevel(Plumo::GameMode mode) {
  Plumo::Levels_Manager::Instance().SetMode(mode);
  stage().CloseTopActor(GameScreens::MainMenu::kPlay, 0);
  // StartLevel returns a value, so the fatal ASSERT macros cannot be used in it; a failure is
  // recorded here and null tells the caller to stop.
  const auto failed = [](const char* what) -> TGame* {
    ADD_FAILURE() << what << "; on top: " << TopActor();
    return nullptr;
  };
  // The assignment inside the condition keeps the manager in `games`, where WaitForLevel and the
  // tests read it later.
  if (StepUntil(200, [&] { return (games = stage().GetGameManager()) != nullptr; }) < 0)
    return failed("no game manager");
  if (StepUntil(400, [&] { return games->GetMapScreen() != nullptr; }) < 0) return failed("no map");
  h->step(100);
  // Seeded again here, so the level's random draws do not depend on how many were made on the way
  // to the map.
  Plumo::GetGlobalRand().SRand(kSeed);
  // The level the map's play button starts: the reached one in classic, stage 1 otherwise.
  stage().RequestedLevel =
      mode == Plumo::GameMode::Classic ? GamePlay::Profile::Instance().GetInteger(L"Level", 1) : 1;
  games->GetMapScreen()->StartLevel();
  if (StepUntil(3000, [&] {
        return games->GetGameWidget() != nullptr && games->GetGameWidget()->GetLevel() != nullptr;
      }) < 0)
    return failed("no level");
  TGame* level = games->GetGameWidget()->GetLevel();
  // Classic levels open on their goals page; its button starts the level.
  if (mode == Plumo::GameMode::Classic) {
    if (!StepUntilTop("Statistic", 3000)) return failed("no goals page");
    h->step(100);
    Plumo::Statistic* intro = level->resultScreen;
    if (intro == nullptr || intro->mOkButton == nullptr) return failed("no goals page button");
    ClickAt(WidgetRect(*intro->mOkButton));
  }
  if (!StepUntilTop("Game", 1000)) return failed("the goals page stays");
  // The game being on top is not enough: play begins when the start banner is gone and the level
  // is no longer stopped.
  if (StepUntil(2000, [&] { return !level->startBannerActive && !level->stopped; }) < 0)
    return failed("the level does not run");
  return level;
}

// Makes at most one move per call of the condition below, so each choice is made on the club's
// state after the previous move. The count of updates is negative unless the level was won without
// a failed move.
GoldPlay PlaythroughTest::PlayForGold(TGame& level, const std::string& review, int limit) {
  GoldPlay play;
  const Plumo::TXML_params* params = Plumo::TInstances::Instance().Params;
  Plumo::TDevice* seat = DeviceOfType(level, Plumo::Client::kSeat);
  Plumo::TDevice* track = DeviceOfType(level, DeviceTypeFromName("DEVICE_RUNNING_TRACK"));
  Plumo::TDevice* shower = DeviceOfType(level, Plumo::DeviceSystem::kTypeShower);
  if (params == nullptr || seat == nullptr || track == nullptr || shower == nullptr) {
    ADD_FAILURE() << "the level lacks its seat, running track, shower or clients' table";
    play.stuck = true;
    return play;
  }
  // Picks the client up and drops it on the device, as two clicks; false when the pick failed.
  const auto carry = [&](Plumo::Client& c, Plumo::TDevice& device) {
    const Plumo::Rect r = RectOf(c);
    ClickAt(r);
    // The held client is compared, not just tested for null, since the click may have picked up a
    // neighbour.
    if (level.clientsManager->heldClient != &c) {
      ADD_FAILURE() << "client " << c.id << " at (" << r.x << ", " << r.y << ", " << r.width << ", "
                    << r.height << ") foot (" << c.x << ", " << c.y << ") was not picked";
      return false;
    }
    ClickAt(RectOf(device));
    return true;
  };
  bool carriedShot = false;
  bool doorShot = false;
  play.updates = StepUntil(limit, [&] {
    if (level.won || play.stuck) return true;
    if (level.doorClosed && !level.closedSignFalling && !doorShot) {
      SaveReview(review + "door_closed");
      doorShot = true;
    }
    // A copy, because the clicks below step the game, which may change the club's own list during
    // the loop.
    const std::vector<Plumo::Client*> clients = level.clientsManager->clients;
    for (Plumo::Client* c : clients) {
      if (c == nullptr || !Ready(level, *c)) continue;
      if (c->device == seat && Free(*track) && c->HasOrderFor(track->typeId)) {
        if (!carriedShot) {
          // The first one held over the floor with its order bubble.
          ClickAt(RectOf(*c));
          h->mouseMove(500, 420);
          h->step(2);
          SaveReview(review + "carried");
          carriedShot = true;
          ClickAt(RectOf(*track));
        } else if (!carry(*c, *track)) {
          play.stuck = true;
        }
        ++play.exercises;
        // Ends this pass after one move; the states read before the clicks are out of date.
        return false;
      }
      // The client stays on the track until the run is over and the shower is free, so a busy
      // shower also holds up the next runner.
      if (c->device == track && !track->working && c->WantsShower() && Free(*shower)) {
        const std::int32_t type = c->clientType;
        const std::int32_t id = c->id;
        // A right click sends a client that wants its shower to the free shower.
        ClickAt(RectOf(*c), 2);
        // Either sign will do: the client is on its way, or it has already arrived during the
        // steps of the click.
        if (!level.IsClientInTransit(c) && c->device != shower) {
          ADD_FAILURE() << "client " << id << " did not go to the shower";
          play.stuck = true;
        }
        // Keyed by client, so the map's size is the number of clients showered. The hearts come
        // from the table by client type, and `at` throws on a type outside it.
        play.showered[id] = params->heartNum.at(static_cast<std::size_t>(type));
        return false;
      }
    }
    return false;
  });
  // A failed move ends the loop by returning true, just as a win does, so the count is overwritten
  // to tell them apart.
  if (play.stuck || !level.won) play.updates = -1;
  return play;
}

// The map counts as reached when its bonus panel is the top actor. This also sets `games`, which
// WaitForLevel dereferences without a check.
Plumo::Map* PlaythroughTest::WaitForMap() {
  if (!StepUntilTop("bonusDrawer", 1500)) return nullptr;
  games = stage().GetGameManager();
  return games != nullptr ? games->GetMapScreen() : nullptr;
}

bool PlaythroughTest::WaitForLevel() {
  return StepUntil(3000, [&] {
           return games->GetGameWidget() != nullptr &&
                  games->GetGameWidget()->GetLevel() != nullptr;
         }) >= 0;
}

bool PlaythroughTest::TutorialSettled() {
  const gameSystem::tutorialDrawer* drawer = lesson().GetDrawer();
  return drawer != nullptr && drawer->TakesAnswers();
}

// The name alone is not enough: a step can be current while its window does not take answers yet,
// and a click would be lost.
bool PlaythroughTest::WaitForStep(const std::string& name, int limit) {
  const bool shown = StepUntil(limit, [&] {
                       return lesson().GetCurrentStepName() == name && TutorialSettled();
                     }) >= 0;
  if (!shown) ADD_FAILURE() << "waiting for " << name << ", at " << lesson().GetCurrentStepName();
  return shown;
}

void PlaythroughTest::ClickTutorialOk() { ClickAt(WidgetRect(*lesson().GetDrawer()->okButton)); }

// Clicks where the step tells the player to click, not at the target's own centre, so a misplaced
// rectangle shows. A rectangle at x 100 with width 51 is clicked at 100 + 25 = 125. A miss is
// recorded and the click still follows.
void PlaythroughTest::ClickStepRect(const Plumo::Rect& target) {
  const gameSystem::tutorial::Step* step = lesson().GetCurrentStep();
  ASSERT_NE(step, nullptr);
  ASSERT_TRUE(step->haveRect);
  const auto& r = step->clickingRect;
  const int cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  EXPECT_TRUE(Holds(target, cx, cy))
      << step->name << ": rectangle centre (" << cx << ", " << cy << ") off its target ("
      << target.x << ", " << target.y << ", " << target.width << ", " << target.height << ")";
  if (step->window && step->window->haveArrow) {
    EXPECT_TRUE(Holds(target, static_cast<int>(step->window->arrowDestX),
                      static_cast<int>(step->window->arrowDestY)))
        << step->name << ": the arrow points beside its target at (" << step->window->arrowDestX
        << ", " << step->window->arrowDestY << ")";
  }
  ClickAt(cx, cy);
}

// The move gets an update of its own, so the pointer is in place before the press; the second step
// lets the game handle the click.
void PlaythroughTest::ClickAt(int x, int y, int button) {
  h->mouseMove(x, y);
  h->step();
  h->click(x, y, button);
  h->step();
}

void PlaythroughTest::ClickAt(const Plumo::Rect& r, int button) {
  ClickAt(r.x + r.width / 2, r.y + r.height / 2, button);
}

Plumo::Rect PlaythroughTest::WidgetRect(Plumo::Widget& widget) {
  const Plumo::Point at = widget.GetAbsPos();
  return Plumo::Rect(at.x, at.y, widget.mWidth, widget.mHeight);
}

Plumo::Rect PlaythroughTest::RectOf(Plumo::Client& client) {
  // Drawn from its foot point up.
  float left = 0.0f, top = 0.0f;
  client.FootToTopLeft(left, top);
  // The fraction is cut off before the offset is added: left 120.7 with offset -3 gives 117.
  return Plumo::Rect(static_cast<int>(left) + client.offsetX,
                     static_cast<int>(top) + client.offsetY, client.width, client.height);
}

Plumo::Rect PlaythroughTest::RectOf(Plumo::TDevice& device) { return device.GetRect(); }

void PlaythroughTest::SaveReview(const std::string& name) {
  const std::string folder =
      testsupport::reviewFolder(std::string(VANTOREL_DATA_DIR) + "/../review/" + mReviewFolder);
  testsupport::saveFramePng(h->frame(), kWidth, kHeight, folder + "/" + name + ".png");
}

}  // namespace playthrough
