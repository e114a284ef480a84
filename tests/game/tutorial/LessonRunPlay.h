// Play helpers for the level lessons run in the game application: the stage and the lesson, the
// player's pointer in game pixels, steps until a condition holds, and the devices the lessons use.
#pragma once

#include <string>

#include "engine/window/KInputEvent.h"
#include "framework/controls/ButtonWidget.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/menus/PauseMenu.h"
#include "game/shell/GameApp.h"
#include "game/shell/Stage.h"
#include "game/shell/TGameWidget.h"
#include "game/tutorial/tutorial.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/game/StageTop.h"

namespace lessonrun {

using Harness = testsupport::AppHarness<Plumo::GameApp>;

inline constexpr std::int32_t kArticle = 0;
inline constexpr std::int32_t kBoxingRobot = 3;
inline constexpr std::int32_t kRunningTrack = 9;
inline constexpr std::int32_t kWalkingTrack = 10;
inline constexpr std::int32_t kShower = 11;
inline constexpr std::int32_t kFan = 12;
// The fan's uid in the bonus catalogue.
inline constexpr std::int32_t kFanBonus = 0;

inline GameTheater::Stage& stage() { return GameTheater::Stage::Instance(); }
inline gameSystem::tutorial& lesson() { return gameSystem::tutorial::Instance(); }

inline std::string topActor() { return testsupport::TopActorName(); }

// Steps until the condition holds, ten updates to a drawn frame (the loop catches up after a
// stall of the clock); false after about `limit` updates.
template <class Condition>
inline bool stepUntil(Harness& h, int limit, Condition done) {
  constexpr int kBatch = 10;
  for (int n = 0; n < limit && !h.ended(); n += kBatch) {
    if (done()) return true;
    h.stall(kBatch * 10 - 10);
    h.step(kBatch);
  }
  return done();
}

inline bool stepUntilTop(Harness& h, const std::string& name, int limit) {
  return stepUntil(h, limit, [&] { return topActor() == name; });
}

// Pointer input in game pixels, handed to the application as its window hands it over.
inline void pointer(Harness& h, std::int32_t type, int x, int y, std::int32_t button) {
  KInputEvent event{};
  event.type = type;
  event.x = x;
  event.y = y;
  event.button = button;
  event.keyCode = K_NO_KEY;
  h.queueEvent(event);
}

// A left click in the middle of the widget, as the player's pointer gives it.
inline void clickWidget(Harness& h, Plumo::Widget& widget) {
  const Plumo::Point at = widget.GetAbsPos();
  const int x = at.x + widget.mWidth / 2, y = at.y + widget.mHeight / 2;
  pointer(h, K_EVENT_MOUSE_MOVE, x, y, 0);
  h.step();
  pointer(h, K_EVENT_MOUSE_DOWN, x, y, K_BUTTON_LEFT);
  pointer(h, K_EVENT_MOUSE_UP, x, y, K_BUTTON_LEFT);
  h.step();
}

// The HUD's Menu button opens the pause menu; its Resume then goes back to the level when asked.
inline void menuOpensThePause(Harness& h, TGame& level, bool resume) {
  ASSERT_NE(level.GetOwner(), nullptr);
  Plumo::ButtonWidget* menu = level.GetOwner()->GetMenuButton();
  ASSERT_NE(menu, nullptr);
  clickWidget(h, *menu);
  ASSERT_TRUE(stepUntil(h, 300, [&] { return topActor() == "PauseMenu"; }))
      << "on top: " << topActor();
  ASSERT_NE(level.pauseMenu, nullptr);
  if (!resume) return;
  ASSERT_TRUE(stepUntil(h, 300, [&] { return !level.pauseMenu->IsLocked(); }));
  h.step(60);
  Plumo::PauseMenu* pause = level.pauseMenu;
  ASSERT_NE(pause->mResumeButton, nullptr);
  clickWidget(h, *pause->mResumeButton);
  ASSERT_TRUE(stepUntil(h, 600, [&] { return topActor() == "Game" && level.stopped == 0; }))
      << "on top: " << topActor();
}

inline Plumo::TDevice* firstOfKind(TGame& level, std::int32_t kind) {
  return level.deviceSystem ? level.deviceSystem->FindDeviceOfKind(kind) : nullptr;
}

// The first client seated at the article, done thinking; carried to the device by the level's
// send, as a player's drag does.
inline void seatedClientTo(Harness& h, TGame& level, std::int32_t kind) {
  Plumo::TDevice* article = firstOfKind(level, kArticle);
  Plumo::TDevice* device = firstOfKind(level, kind);
  ASSERT_NE(article, nullptr);
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(stepUntil(h, 6000, [&] {
    return article->client != nullptr && !article->client->locked && level.heldObjectId == -1;
  }));
  Plumo::Client* client = article->client;
  level.clientsManager->heldClient = client;
  level.heldObjectId = level.CreateHandObject(Plumo::HAND_CLIENT, client->clientType);
  article->client = nullptr;
  level.SendClientToDevice(device);
}

// The walking track's trainer was called while the first client trained, and comes.
inline void trainerComes(Harness& h, TGame& level) {
  Plumo::TDevice* track = firstOfKind(level, kWalkingTrack);
  ASSERT_NE(track, nullptr);
  EXPECT_TRUE(track->trainCalled || track->staffComing || track->staff != nullptr);
  EXPECT_TRUE(stepUntil(h, 1200, [&] { return track->staff != nullptr; }));
}

}  // namespace lessonrun
