// The interior offer made when the level's intro closes: the fourth and sixth level of every
// stage, never on a replay, the level held until the window closes, and no press reaching the
// level (and so its task board, whose dialog shares the window's id) while the window is up.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/util/StringUtils.h"
#include "game/club/TGame.h"
#include "game/club/Task_dialog.h"
#include "game/menus/interior/Inter_upg_Window.h"
#include "game/results/Statistic.h"
#include "game/shell/TGameWidget.h"
#include "tests/game/club/LevelTestSupport.h"

namespace leveltest {
namespace {

using Plumo::Inter_upg_Window;

// Sixteen classic levels of the fixture's kind: two stages.
std::string SixteenLevels() {
  const std::string level =
      R"({"scores": {"goldTime": 90, "silverTime": 150, "goldScore": 140, "silverScore": 40},
      "properties": {"startMoney": 100, "smilesLimit": 8, "staffAtStart": 0, "staffMax": 2},
      "devices": [], "tasks": []})";
  std::string text = R"({"Levels": {)";
  for (int n = 0; n < 16; ++n) text += (n ? ", \"" : "\"") + std::to_string(n) + "\": " + level;
  return text + "}}";
}

// A level that counts the presses reaching it.
class PressedLevel : public TGame {
 public:
  explicit PressedLevel(Plumo::TGameWidget* owner) : TGame(owner) {}
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t button) override {
    ++presses;
    TGame::MouseDown(x, y, button);
  }
  int presses = 0;
};

class InteriorOfferTest : public LevelFixture {
 protected:
  InteriorOfferTest() {
    gameSystem::levelsSystem::ResetForTests();
    gameSystem::levelsSystem::Instance().LoadFromText(0, SixteenLevels(), "levels.json");
    for (int stage = 0; stage < 8; ++stage)
      mParams.levels.push_back({stage * 8 + 1, stage * 8 + 8});
  }
  ~InteriorOfferTest() override {
    if (Manager().mDialogMap.contains(Inter_upg_Window::kDialogId))
      Manager().RemoveDialog(Inter_upg_Window::kDialogId);
    Finish();
    mApp.DeleteQueuedObjects();
  }

  // Classic level `number` with `reached` in the profile, played until its intro closes.
  PressedLevel* Open(int number, int reached) {
    Levels().SetMode(Plumo::GameMode::Classic);
    Levels().SetLevel(reached);
    Stage().RequestedLevel = number == reached ? GameTheater::Stage::kNoRequestedLevel : number;
    Finish();
    mWidget = std::make_unique<Plumo::TGameWidget>();
    auto* level = new PressedLevel(mWidget.get());
    mWidget->ReplaceLevelForTests(level);
    Stage().ShowActor(L"Game", mWidget.get(), &mListener, true, 0);
    Run(1);
    if (TopName() == "Statistic") Stage().CloseTopActor(Plumo::Statistic::kIntroClosed, 0);
    return level;
  }
  Inter_upg_Window* Window() {
    const auto it = Manager().mDialogMap.find(Inter_upg_Window::kDialogId);
    return it == Manager().mDialogMap.end() ? nullptr : dynamic_cast<Inter_upg_Window*>(it->second);
  }
  void Upgraded(int stage, int walls, int floor) {
    Profile().SetInteger(Plumo::StrFormat(L"Stage_%d_walls", stage), walls);
    Profile().SetInteger(Plumo::StrFormat(L"Stage_%d_floor", stage), floor);
  }
};

TEST_F(InteriorOfferTest, TheFourthAndSixthLevelOfEveryStageOfferTheWindow) {
  const struct {
    int number;
    bool offered;
  } cases[] = {{4, true}, {6, true}, {12, true}, {14, true}, {5, false}, {8, false}, {1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    PressedLevel* level = Open(c.number, c.number);
    Inter_upg_Window* window = Window();
    ASSERT_EQ(window != nullptr, c.offered);
    EXPECT_EQ(level->interiorOfferLevel, c.offered ? 1 : 0);
    EXPECT_EQ(level->interiorOfferShown, c.offered ? 1 : 0);
    EXPECT_EQ(level->stopped, c.offered ? 1 : 0);
    EXPECT_EQ(level->stateLetter, c.offered ? 'p' : 'i');
    if (!window) continue;
    EXPECT_EQ(window->GetColor(3), Plumo::Color(255, 255, 255, 255));
    for (int index : {0, 1, 2, 4}) EXPECT_EQ(window->GetColor(index), Plumo::Color(0, 0, 0, 255));
    EXPECT_EQ(window->mX, 0);
    EXPECT_EQ(window->mY, 0);
    EXPECT_EQ(window->mWidth, mApp.GetWidth());
    EXPECT_EQ(window->mHeight, mApp.GetHeight());
    Manager().RemoveDialog(Inter_upg_Window::kDialogId);
  }
}

TEST_F(InteriorOfferTest, NeitherAReplayNorAnUpgradedStageIsOffered) {
  // Level 4 replayed from level 16.
  PressedLevel* level = Open(4, 16);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(level->stopped, 0);
  EXPECT_EQ(level->interiorOfferLevel, 0);
  // Walls and floor of stage 2 both bought: the level runs at once as if the window had closed.
  Upgraded(2, 1, 2);
  level = Open(12, 12);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(level->stopped, 0);
  EXPECT_EQ(level->interiorOfferShown, 0);
  EXPECT_EQ(level->interiorUpgradeDone, 1);
  // One of the two is not enough.
  Upgraded(2, 0, 2);
  level = Open(14, 14);
  EXPECT_NE(Window(), nullptr);
  Upgraded(2, 0, 0);
}

TEST_F(InteriorOfferTest, TheLevelWaitsForTheWindowAndNoPressReachesIt) {
  PressedLevel* level = Open(6, 6);
  Inter_upg_Window* window = Window();
  ASSERT_NE(window, nullptr);
  Run(200);
  EXPECT_EQ(level->stateLetter, 'p');
  EXPECT_EQ(level->stopped, 1);
  // A press on the task board goes to the window, not to the level.
  const int boardX = mParams.taskUI_x + 70, boardY = mParams.taskUI_y + 100;
  Manager().MouseDown(boardX, boardY, 1);
  Manager().MouseUp(boardX, boardY, 1);
  EXPECT_EQ(level->presses, 0);
  // The task dialog's id is the window's: it could not open now anyway.
  mWidget->OpenTaskDialog();
  EXPECT_EQ(mWidget->GetTaskDialog(), nullptr);
  EXPECT_EQ(Window(), window);

  window->ButtonDepress(Inter_upg_Window::kWallsLevel1Id);
  mApp.DeleteQueuedObjects();
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(level->stopped, 0);
  EXPECT_EQ(level->interiorUpgradeDone, 1);
  Manager().MouseDown(boardX, boardY, 1);
  Manager().MouseUp(boardX, boardY, 1);
  EXPECT_EQ(level->presses, 1);
  Upgraded(1, 0, 0);
}

}  // namespace
}  // namespace leveltest
