#include "tests/game/playthrough/PlaythroughSupport.h"

#include <filesystem>
#include <vector>

#include "framework/controls/DialogButton.h"
#include "framework/util/MTRand.h"
#include "game/club/Client.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/data/Profile.h"
#include "game/data/tutorial.h"
#include "game/map/Map.h"
#include "game/map/Statistic.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameManager.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"
#include "tests/support/FramePng.h"

namespace playthrough {

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr std::uint32_t kSeed = 20261215;

GameTheater::Stage& stage() { return GameTheater::Stage::Instance(); }

}  // namespace

std::string TopActor() {
  const auto& actors = stage().GetActors();
  if (actors.empty()) return "";
  const std::wstring& name = actors.back().GetName();
  return std::string(name.begin(), name.end());
}

PlaythroughTest::PlaythroughTest() {
  Plumo::StartupStep = 0;
  Plumo::TInstances::ResetForTests();
  SoundIds::ResetAll();
}

void PlaythroughTest::SetUp() {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "minutes of drawing under the sanitizers; the club's unit tests cover the logic";
#endif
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
  gameSystem::tutorial::Instance().LoadState();
  (*h)->SetMusicVolume(0);
  (*h)->SetVoiceVolume(0);
  if (TAudio* audio = Plumo::TInstances::Instance().Audio) audio->SetMusicVolume(0.0);
}

void PlaythroughTest::TearDown() { h.reset(); }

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
  const auto failed = [](const char* what) -> TGame* {
    ADD_FAILURE() << what << "; on top: " << TopActor();
    return nullptr;
  };
  if (StepUntil(200, [&] { return (games = stage().GetGameManager()) != nullptr; }) < 0)
    return failed("no game manager");
  if (StepUntil(400, [&] { return games->GetMapScreen() != nullptr; }) < 0) return failed("no map");
  h->step(100);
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
  if (StepUntil(2000, [&] { return !level->startBannerActive && !level->stopped; }) < 0)
    return failed("the level does not run");
  return level;
}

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
  return Plumo::Rect(static_cast<int>(left) + client.offsetX,
                     static_cast<int>(top) + client.offsetY, client.width, client.height);
}

Plumo::Rect PlaythroughTest::RectOf(Plumo::TDevice& device) { return device.GetRect(); }

void PlaythroughTest::SaveReview(const std::string& name) {
  const std::string folder = std::string(VANTOREL_DATA_DIR) + "/../review/club";
  std::filesystem::create_directories(folder);
  testsupport::saveFramePng(h->frame(), kWidth, kHeight, folder + "/" + name + ".png");
}

}  // namespace playthrough
