// What the start-up tests share: the game application's harness, its window and keys, the
// program-wide start-up state reset, and the Stage's top actor.
#pragma once

#include <string>

#include "game/data/Profile.h"
#include "game/shell/GameApp.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/tutorial/tutorial.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/game/StageTop.h"

namespace startuptest {

using Harness = testsupport::AppHarness<Plumo::GameApp>;

// The game's window.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// SDL key codes.
constexpr int kSdlReturn = 13;
constexpr int kSdlEscape = 27;

// The program-wide start-up state as at program start, before the application is made.
struct FreshStart {
  FreshStart() {
    Plumo::StartupStep = 0;
    Plumo::TInstances::ResetForTests();
    SoundIds::ResetAll();
  }
};

inline GameTheater::Stage& stage() { return GameTheater::Stage::Instance(); }

// The name of the Stage's top actor ("" with none).
inline std::string topActor() { return testsupport::TopActorName(); }

// Steps until the condition holds; false after limit updates or when the run ended.
template <class Condition>
bool stepUntil(Harness& h, int limit, Condition done) {
  for (int n = 0; n < limit && !h.ended(); ++n) {
    if (done()) return true;
    h.step();
  }
  return done();
}

// A player "Pia" past the tutorial and the first comic, at level 1.
inline void becomeLevelOnePlayer() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  profile.AddUser(L"Pia");
  profile.CreateUser(L"Pia");
  profile.SetInteger(L"Level", 1);
  profile.SetInteger(L"Comics_1", 1);
  profile.SetBool(L"isSkipped", true);
  gameSystem::tutorial::Instance().LoadState();
}

// The top actor's widget as a T, or null.
template <class T>
T* topWidget() {
  const auto& actors = stage().GetActors();
  return actors.empty() ? nullptr : dynamic_cast<T*>(actors.back().GetWidget());
}

}  // namespace startuptest
