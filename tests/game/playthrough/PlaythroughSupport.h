// A player at the game application on the assembled data tree: started up to the main menu with
// a fresh profile that skipped the tutorial, it starts a level through the game manager as the
// map does and then plays it with the harness's mouse only, at places read off the level's
// objects. Pictures go to build/review/club/.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "framework/widgets/Rect.h"
#include "game/data/Levels_Manager.h"
#include "game/shell/GameApp.h"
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

// The name of the Stage's top actor ("" with none).
std::string TopActor();

class PlaythroughTest : public ::testing::Test {
 protected:
  PlaythroughTest();
  // Skips under the address sanitizer (minutes of drawing) and without a display; otherwise runs
  // the start-up to the main menu, makes the player and mutes music and voices.
  void SetUp() override;
  void TearDown() override;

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

  // The pointer moved to the point, a step, a left (or right) click there and a step.
  void ClickAt(int x, int y, int button = 1);
  void ClickAt(const Plumo::Rect& r, int button = 1);
  // A widget's rectangle on the window.
  static Plumo::Rect WidgetRect(Plumo::Widget& widget);
  // The client's drawn rectangle, the device's square.
  static Plumo::Rect RectOf(Plumo::Client& client);
  static Plumo::Rect RectOf(Plumo::TDevice& device);

  // The last frame into build/review/club/<name>.png.
  void SaveReview(const std::string& name);

  testsupport::TempDataHome mHome;
  std::unique_ptr<Harness> h;
  Plumo::GameManager* games = nullptr;
};

}  // namespace playthrough
