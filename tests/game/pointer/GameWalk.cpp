/*
 * Starts the whole game for a pointer test and brings it to a resting main menu, then offers the
 * waits a walk is built from. The constructor resets process-wide state, builds the harness, then
 * the player, and goes through the opening screens. A start that stops early leaves its reason in
 * mFailure, so a walk must look at failure() before it uses the player. The later waits poll the
 * Stage and its GameManager between batches of updates and report a timeout as false or null.
 */
#include "tests/game/pointer/GameWalk.h"

#include "framework/util/MTRand.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/Client.h"
#include "game/club/TGame.h"
#include "game/data/Profile.h"
#include "game/menus/TMainMenu_Parent.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/shell/GameManager.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"
#include "game/shell/TransitionWidget.h"
#include "platform/d3d/D3DSeams.h"

namespace pointertest {

namespace {
constexpr std::uint32_t kSeed = 20261217;
GameTheater::Stage& stage() { return GameTheater::Stage::Instance(); }
}  // namespace

std::string topActor() {
  const auto& actors = stage().GetActors();
  if (actors.empty()) return "";
  const std::wstring& name = actors.back().GetName();
  return std::string(name.begin(), name.end());
}

// Naming a member through MapPeek yields a pointer to a member of Map itself, so it can be applied
// to a map that was never a MapPeek. A missing point or picture gives an empty rectangle at the
// origin, which callers must tell from a real place.
Plumo::Rect MapPeek::PointRect(const Map& m, std::int32_t i) {
  const Plumo::MapStagePoint* point = m.GetStagePoint(i);
  Plumo::PlumoImage* box = (m.*(&MapPeek::mPointImage)).Get();
  if (point == nullptr || box == nullptr) return Plumo::Rect(0, 0, 0, 0);
  return Plumo::Rect(static_cast<int>(m.*(&MapPeek::mMapOffsetX)) + point->mX,
                     static_cast<int>(m.*(&MapPeek::mMapOffsetY)) + point->mY, box->GetWidth(),
                     box->GetHeight());
}

Plumo::Rect clientRect(const Plumo::Client& client) {
  // Drawn from its foot point up.
  float left = 0.0f, top = 0.0f;
  client.FootToTopLeft(left, top);
  return Plumo::Rect(static_cast<int>(left) + client.offsetX,
                     static_cast<int>(top) + client.offsetY, client.width, client.height);
}

GameWalk::GameWalk(const Desktop& desktop) {
  // These resets come before the harness is built, because the application reads such shared state
  // while it starts and an earlier walk in the same process may have left its own.
  Plumo::StartupStep = 0;
  Plumo::TInstances::ResetForTests();
  SoundIds::ResetAll();
  GamePlay::Profile::Instance().ForgetForTests();
  platform::d3d::resetSeams();
  Plumo::GetGlobalRand().SRand(kSeed);
  testsupport::AppHarnessOptions options;
  options.dataTree = VANTOREL_DATA_DIR;
  options.desktopWidth = desktop.width;
  options.desktopHeight = desktop.height;
  options.settingsXml = kFullScreenSettings;
  mHarness = std::make_unique<Harness>(options);
  // From here an early return leaves mPlayer null while mHarness exists, so only failure() and h()
  // can be used.
  if (!mHarness->hasDisplay()) {
    mFailure = "no display";
    return;
  }
  if (!mHarness->initResult()) {
    mFailure = "the application's Init failed";
    return;
  }
  mPlayer = std::make_unique<XPlayer>(*mHarness, desktop);
  if (!mPlayer->ready()) {
    mFailure = "the display offers no XTest";
    return;
  }
  // Each frame takes as long as twenty updates: fewer frames to draw.
  mHarness->setPresentTime(std::int64_t{20} * 10'000'000);
  // The player clicks past the makers' pictures.
  for (int n = 0; n < 100 && topActor() != "TitleScreen" && !mHarness->ended(); ++n) {
    if (topActor() == "DevPubLogo") mPlayer->devices().click();
    mHarness->step(5);
  }
  // The three waits run in order and stop at the first that fails, so the top actor named in the
  // failure tells how far the start came.
  if (!untilTop("TitleScreen", 600) || !mHarness->finishLoading() || !untilTop("MainMenu", 800)) {
    mFailure = "the main menu did not come; on top: " + topActor();
    return;
  }
  (*mHarness)->SetMusicVolume(0);
  (*mHarness)->SetVoiceVolume(0);
  if (TAudio* audio = Plumo::TInstances::Instance().Audio) audio->SetMusicVolume(0.0);
  // The menu's panels slide in, moved on without drawing.
  GameScreens::MainMenu* menu = (*mHarness)->GetMainMenu()->GetMainMenu();
  // Calling UpdateF directly moves the panels 300 updates on without a frame; the ten harness
  // steps after it run the application itself with the panels in place.
  for (int n = 0; n < 300; ++n) menu->UpdateF(1.0f);
  mHarness->step(10);
}

// The player holds a reference to the harness and so goes first. The seams are reset once the
// application that used them is gone.
GameWalk::~GameWalk() {
  mPlayer.reset();
  mHarness.reset();
  platform::d3d::resetSeams();
}

bool GameWalk::fading() {
  const Plumo::WidgetManager* manager = (*mHarness)->GetWidgetManager();
  if (manager == nullptr) return false;
  for (Plumo::Widget* w : manager->mChildren)
    if (dynamic_cast<Transitions::TransitionWidget*>(w) != nullptr) return true;
  return false;
}

// Asking for the name alone would return while a transition still lies over the new screen. The
// condition is looked at once per batch, so 600 updates mean at most 24 batches of 25.
bool GameWalk::untilTop(const std::string& name, int updates) {
  return waitLong([&] { return topActor() == name && !fading(); }, updates);
}

// Counts updates in a row that leave the position unchanged; a move sets the count back to 0.
// Starting from x 10, the readings 14, 14, 14, 14, 14 count 0, 1, 2, 3, 4 and end the wait. One
// match would not do, as a slow slide can show the same whole pixel twice.
bool GameWalk::untilStill(Plumo::Widget& widget) {
  constexpr int kAlike = 4;
  Plumo::Point last = widget.GetAbsPos();
  int alike = 0;
  for (int n = 0; n < 300 && !mHarness->ended() && alike < kAlike; ++n) {
    mHarness->step();
    const Plumo::Point now = widget.GetAbsPos();
    alike = now.x == last.x && now.y == last.y ? alike + 1 : 0;
    last = now;
  }
  return alike >= kAlike;
}

Plumo::GameManager* GameWalk::games() { return stage().GetGameManager(); }

Plumo::Map* GameWalk::waitForMap() {
  if (!untilTop("bonusDrawer", 1500) || games() == nullptr) return nullptr;
  return games()->GetMapScreen();
}

// Each link from the Stage to the level may still be null while the game loads, so the whole chain
// is followed anew at each poll. Fades are not looked at here, unlike in untilTop.
TGame* GameWalk::waitForLevel() {
  const auto level = [&]() -> TGame* {
    Plumo::GameManager* g = games();
    return g != nullptr && g->GetGameWidget() != nullptr ? g->GetGameWidget()->GetLevel() : nullptr;
  };
  return waitLong([&] { return level() != nullptr; }, 3000) ? level() : nullptr;
}

}  // namespace pointertest
