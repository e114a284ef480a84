// A classic level of the game application on the assembled data tree, started as the map starts
// it, one update at a time: the player skipped the tutorial and hears no music or voices, the
// classic list is a scripted one and the level's intro is closed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/util/MTRand.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/TGame.h"
#include "game/data/Profile.h"
#include "game/data/levelsSystem.h"
#include "game/map/Map.h"
#include "game/menus/TMainMenu_Parent.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameManager.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"
#include "game/tutorial/tutorial.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/game/StageTop.h"

namespace scenetest {

using Harness = testsupport::AppHarness<Plumo::GameApp>;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

inline GameTheater::Stage& stage() { return GameTheater::Stage::Instance(); }

inline std::string topActor() { return testsupport::TopActorName(); }

inline bool stepUntilTop(Harness& h, const std::string& name, int limit) {
  for (int n = 0; n < limit && !h.ended(); ++n) {
    if (topActor() == name) return true;
    h.step();
  }
  return topActor() == name;
}

// Steps until the condition holds; the updates taken, or -1 after limit updates.
template <class Condition>
int stepUntil(Harness& h, int limit, Condition done) {
  for (int n = 0; n < limit; ++n) {
    if (done()) return n;
    h.step();
  }
  return done() ? limit : -1;
}

// The program-wide state as at program start: the start-up step, the instances, the sound ids
// and the one random generator, which earlier levels of the process have drawn on (the clients'
// arrivals follow its draws).
struct FreshStart {
  FreshStart() {
    Plumo::StartupStep = 0;
    Plumo::TInstances::ResetForTests();
    SoundIds::ResetAll();
    Plumo::GetGlobalRand().SRand(Plumo::MTRand::kDefaultSeed);
  }
};

// The level's device of that type, the index-th of them.
template <class T>
T* placed(const TGame& level, std::int32_t type, int index = 0) {
  for (Plumo::TDevice* device : level.deviceSystem->devices)
    if (device->typeId == type && index-- == 0) return dynamic_cast<T*>(device);
  return nullptr;
}

// A classic list of `number` levels, the last of them `scripted` and the others plain.
inline std::string ScriptedLevels(int number, const std::string& scripted) {
  const std::string plain =
      R"({"properties": {"startMoney": 0, "staffAtStart": 1, "staffMax": 1},
          "tasks": [{"TASK_SERVE": 9}]})";
  std::string text = R"({"Levels": {)";
  for (int n = 0; n < number; ++n)
    text += (n ? ", \"" : "\"") + std::to_string(n) + "\": " + (n == number - 1 ? scripted : plain);
  return text + "}}";
}

// Every client of level `number` orders these devices, in this order.
inline std::string Orders(int number, const std::string& devices) {
  std::string orders = R"({"Orders": {")" + std::to_string(number - 1) + R"(": {)";
  for (int n = 0; n < 8; ++n) orders += (n ? ", \"" : "\"") + std::to_string(n) + "\": " + devices;
  return orders + "}}}";
}

// A square of the frame around (x, y) into column `slot` and row `row` of a review sheet whose
// rows are `columns` squares wide; what lies outside the frame stays the sheet's own.
inline void cut(const std::vector<std::uint32_t>& frame, std::vector<std::uint32_t>& sheet,
                int columns, int slot, int row, int x, int y) {
  constexpr int kCell = 200;
  for (int r = 0; r < kCell; ++r)
    for (int col = 0; col < kCell; ++col) {
      const int fx = x + col;
      const int fy = y + r;
      if (fx < 0 || fy < 0 || fx >= kWidth || fy >= kHeight) continue;
      const std::size_t at = (static_cast<std::size_t>(row) * kCell + r) * kCell * columns +
                             static_cast<std::size_t>(slot) * kCell + col;
      sheet[at] = frame[static_cast<std::size_t>(fy) * kWidth + fx] | 0xFF000000u;
    }
}

// The game application at the main menu, then the player of `levelNumber` (set up further by
// `profileSetup`), the classic list `levels` (empty: the shipped one), the map's start of the
// level and its intro; the level once it plays, with `orders` (empty: the shipped ones) loaded
// for its clients; null after a failure.
inline TGame* OpenLevel(Harness& h, int levelNumber, const std::string& levels,
                        const std::string& orders,
                        const std::function<void(GamePlay::Profile&)>& profileSetup) {
  if (!h.initResult() || !stepUntilTop(h, "TitleScreen", 600) || !h.finishLoading() ||
      !stepUntilTop(h, "MainMenu", 800)) {
    ADD_FAILURE() << "no main menu";
    return nullptr;
  }
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  profile.AddUser(L"Rider");
  profile.CreateUser(L"Rider");
  profile.SetInteger(L"Level", levelNumber);
  profile.SetInteger(L"Comics_" + std::to_wstring(levelNumber), 1);
  profile.SetBool(L"isSkipped", true);
  if (profileSetup) profileSetup(profile);
  gameSystem::tutorial::Instance().LoadState();
  // The level's music fades in to the profile's volume; its track and the part of it that falls
  // in a measured window follow the level's random draws, so it is kept silent as well.
  profile.SetInteger(L"MUSIC_VOLUME", 0);
  h->SetMusicVolume(0);
  h->SetVoiceVolume(0);
  if (TAudio* audio = Plumo::TInstances::Instance().Audio) audio->SetMusicVolume(0.0);
  if (!levels.empty()) {
    gameSystem::levelsSystem::ResetForTests();
    gameSystem::levelsSystem::Instance().LoadFromText(0, levels, "levels.json");
  }

  // Play, the map, the map's start of the level, its loading screen and the level's intro.
  stage().CloseTopActor(GameScreens::MainMenu::kPlay, 0);
  Plumo::GameManager* games = nullptr;
  if (stepUntil(h, 200, [&] { return (games = stage().GetGameManager()) != nullptr; }) < 0 ||
      stepUntil(h, 400, [&] { return games->GetMapScreen() != nullptr; }) < 0) {
    ADD_FAILURE() << "no map";
    return nullptr;
  }
  h.step(100);
  games->GetMapScreen()->StartLevel();
  if (!stepUntilTop(h, "Statistic", 3000)) {
    ADD_FAILURE() << "no level intro";
    return nullptr;
  }
  TGame* level = games->GetGameWidget()->GetLevel();
  if (level == nullptr) {
    ADD_FAILURE() << "no level";
    return nullptr;
  }
  if (!orders.empty()) level->clientsManager->LoadOrdersText(orders, levelNumber, "orders.json");
  stage().CloseTopActor(TGame::kIntroClosed, 0);
  EXPECT_EQ(topActor(), "Game");
  return level;
}

}  // namespace scenetest
