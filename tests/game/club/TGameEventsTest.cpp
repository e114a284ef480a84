// The level's pause, its answers to closing actors, its tutorial start, the interior window's
// close, the resume after the task dialog and the small look-ups other parts call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/club/Client.h"
#include "game/club/DeviceSystem.h"
#include "game/club/TDevice.h"
#include "game/club/TaskList.h"
#include "game/club/Task_dialog.h"
#include "game/data/Profile.h"
#include "game/devices/catalogue/DeviceSoundRegistry.h"
#include "game/menus/PauseMenu.h"
#include "game/shell/TInstances.h"
#include "game/tutorial/tutorial.h"
#include "tests/game/club/LevelTestSupport.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace leveltest {
namespace {

class PlacedDevice : public Plumo::TDevice {};

class TGameEventsTest : public LevelFixture {
 protected:
  // Gives a level that is already ticking, with the intro out of the way. The check is an EXPECT
  // because a gtest ASSERT cannot be used in a function that returns a value.
  TGame* Running(Plumo::GameMode mode = Plumo::GameMode::Classic) {
    TGame* level = Play(mode, 2);
    EXPECT_EQ(level->stopped, 0);
    return level;
  }
};

TEST_F(TGameEventsTest, EscapeOpensThePauseMenuOnReleaseOnlyWhenNothingIsUp) {
  TGame* level = Start(Plumo::GameMode::Classic, 2);
  Run(1);
  ASSERT_EQ(TopName(), "Statistic");
  // The intro screen is still on top, so the release must not put a pause menu over it.
  level->KeyUp(TGame::kEscapeKey);
  EXPECT_EQ(TopName(), "Statistic");
  Stage().CloseTopActor(TGame::kIntroClosed, 0);
  // Neither pressing Escape nor releasing another key opens the menu; it takes the release of
  // Escape itself.
  level->KeyDown(TGame::kEscapeKey);
  level->KeyUp(30);
  EXPECT_EQ(TopName(), "Game");
  // A pending interior offer blocks the menu as an open window does, even though the level is the
  // top actor.
  level->interiorOfferLevel = 1;
  level->KeyUp(TGame::kEscapeKey);
  EXPECT_EQ(TopName(), "Game");
  level->interiorOfferLevel = 0;
  const std::int32_t mutes = DeviceSoundRegistry::Instance().mutes;
  level->KeyUp(TGame::kEscapeKey);
  EXPECT_EQ(TopName(), "PauseMenu");
  EXPECT_EQ(level->stateLetter, 'p');
  EXPECT_EQ(level->stopped, 1);
  EXPECT_EQ(DeviceSoundRegistry::Instance().mutes, mutes + 1);
  Plumo::PauseMenu* menu = level->pauseMenu;
  // A second release while the menu is up must not build another one: the pointer stays the same
  // and the stage still holds two actors, the level and the menu.
  level->KeyUp(TGame::kEscapeKey);
  EXPECT_EQ(level->pauseMenu, menu);
  EXPECT_EQ(Stage().GetActors().size(), 2u);
}

TEST_F(TGameEventsTest, ResumingThePauseMenuRunsTheLevelWithLetterP) {
  TGame* level = Running();
  level->Pause(0);
  const std::int32_t restores = DeviceSoundRegistry::Instance().restores;
  level->pauseMenu->ButtonDepress(Plumo::PauseMenu::kResumeId);
  // The menu fades out, then closes itself.
  for (int n = 0; n < 200 && TopName() != "Game"; ++n) Run(1);
  ASSERT_EQ(TopName(), "Game");
  EXPECT_EQ(level->stopped, 0);
  EXPECT_EQ(level->stateLetter, 'p');
  EXPECT_EQ(level->pauseMenu, nullptr);
  EXPECT_EQ(DeviceSoundRegistry::Instance().restores, restores + 1);
  // The level's task ticks again.
  ASSERT_EQ(level->taskList->Count(), 1);
  // The task's idle counter goes up by one per tick, so five frames adding exactly five show that
  // the level really runs and does not merely have its flag cleared.
  const std::int32_t idle = level->taskList->tasks[0]->reminderIdle;
  Run(5);
  EXPECT_EQ(level->taskList->tasks[0]->reminderIdle, idle + 5);
}

TEST_F(TGameEventsTest, PauseReleasesAnOpenTaskDialogAndTheLevelStaysStopped) {
  TGame* level = Running();
  level->stopped = 1;
  level->stateLetter = 'p';
  mWidget->OpenTaskDialog();
  ASSERT_NE(mWidget->GetTaskDialog(), nullptr);
  // The dialog was opened on a stopped level; running it again lets Pause take its normal path
  // while the dialog is still open.
  level->stopped = 0;
  level->Pause(0);
  // Pause gives the dialog its result but does not remove it at once. The next frame does that,
  // and the dialog's going must not start the level under the pause menu.
  EXPECT_EQ(mWidget->GetTaskDialog()->GetResult(false), Plumo::Task_dialog::kDone);
  Run(1);
  EXPECT_EQ(mWidget->GetTaskDialog(), nullptr);
  EXPECT_EQ(level->stopped, 1);
  EXPECT_EQ(TopName(), "PauseMenu");
}

TEST_F(TGameEventsTest, ResumeRunsOnlyWithoutResultScreenAndPauseMenu) {
  TGame* level = Running();
  struct Case {
    bool result, pause;
    std::uint8_t stopped;
  };
  // Either screen alone is enough to keep the level stopped; Resume clears the flag when both
  // pointers are null.
  const Case cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 1}};
  Plumo::Statistic screen(level);
  Plumo::PauseMenu menu;
  for (const Case& c : cases) {
    level->stopped = 1;
    level->resultScreen = c.result ? &screen : nullptr;
    level->pauseMenu = c.pause ? &menu : nullptr;
    level->Resume();
    EXPECT_EQ(level->stopped, c.stopped);
  }
  // Both screens are locals, so the level must drop its pointers before they are destroyed.
  level->resultScreen = nullptr;
  level->pauseMenu = nullptr;
}

TEST_F(TGameEventsTest, ExitFromThePauseMenuInSurvivalStoresTheTimeFirst) {
  TGame* level = Running(Plumo::GameMode::Survival);
  Run(11);
  // One tick was already counted before the eleven run here, hence 12.
  ASSERT_EQ(level->elapsed, 12);
  level->Pause(0);
  const std::wstring key = L"survivalLevelTime_" + std::to_wstring(Levels().GetLevel());
  // The old value is planted after Pause, so finding 12 afterwards proves that the time is written
  // when the menu closes and not when it opens.
  Profile().SetInteger(key, 5);
  Stage().CloseTopActor(TGame::kPauseRestart, 0);
  EXPECT_EQ(Profile().GetInteger(key, -1), 12);
  EXPECT_EQ(mListener.results, (std::vector<std::int32_t>{TGame::kRestart}));
  EXPECT_EQ(level->stopped, 1);
}

TEST_F(TGameEventsTest, ExitFromThePauseMenuInRelaxResetsItsProgress) {
  TGame* level = Running(Plumo::GameMode::Relax);
  // A value other than 0 is needed first, or the reset could not be told from an entry that was
  // never touched.
  Profile().SetInteger(L"RClown", 3);
  level->Pause(0);
  Stage().CloseTopActor(TGame::kPauseRestart, 0);
  EXPECT_EQ(Profile().GetInteger(L"RClown", -1), 0);
  EXPECT_EQ(mListener.results, (std::vector<std::int32_t>{TGame::kRestart}));
}

TEST_F(TGameEventsTest, ResultScreenChoices) {
  for (const std::int32_t result : {TGame::kReplay, TGame::kGoOn}) {
    TGame* level = Running();
    // The listener collects results across rounds, so it starts empty for the exact comparison
    // below.
    mListener.results.clear();
    Stage().ShowActor(L"Statistic", new Plumo::Statistic(level), mWidget.get(), false, 0);
    const std::int32_t stops = DeviceSoundRegistry::Instance().stops;
    Stage().CloseTopActor(result, 0);
    const std::int32_t expected = result == TGame::kReplay ? TGame::kRestart : TGame::kGoOn;
    EXPECT_EQ(mListener.results, (std::vector<std::int32_t>{expected}));
    // The comparison adds 1 for a replay and 0 otherwise: replaying stops the device sounds and is
    // reported as kRestart, while going on passes its result through and leaves them alone.
    EXPECT_EQ(DeviceSoundRegistry::Instance().stops, stops + (result == TGame::kReplay));
    mApp.DeleteQueuedObjects();
  }
}

TEST_F(TGameEventsTest, NamedActors) {
  TGame* level = Running();
  struct Case {
    const wchar_t* name;
    char letter;
    std::uint8_t stopped;
  };
  // The window's name and the state letter decide together. Closing the award window runs the
  // level under 'i' but not under 'c', and the tutorial or an unknown name leaves it stopped even
  // under 'i'.
  const Case cases[] = {{L"Award Window", 'i', 0},
                        {L"Award Window", 'c', 1},
                        {L"Tutorial", 'i', 1},
                        {L"TAddStaffWindow", 'i', 0},
                        {L"Other", 'i', 1}};
  for (const Case& c : cases) {
    level->stopped = 1;
    level->stateLetter = c.letter;
    level->OnActorClosed(c.name, 42);
    EXPECT_EQ(level->stopped, c.stopped);
  }
  level->stateLetter = 'i';
}

TEST_F(TGameEventsTest, TheLevelTutorialStartsOnItsLevels) {
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  // The cases refer to these names by index. Index 0, START, stands for a tutorial that has not
  // begun, so a step of 0 also means no listener and no drawer.
  const std::vector<std::string> steps = {"START",
                                          "GAME_FIRST_TUTORIAL_WAIT_CUSTOMER",
                                          "GAME_SECOND_TUTORIAL_BONUS_PRESENT",
                                          "GAME_FOURTH_TUTORIAL_STAFF_PLACE_INFORMATION",
                                          "GAME_FIFTH_TUTORIAL_THIS_TASK_NEED_MONEY",
                                          "GAME_SECOND_TUTORIAL_WAIT_CUSTOMER"};
  struct Case {
    int level;
    bool done;
    std::int32_t step;
    bool fan = true;
  };
  // Without a placed fan the second level's part skips the fan's present.
  const Case cases[] = {{1, false, 1}, {2, false, 2}, {2, false, 5, false}, {3, false, 0},
                        {4, false, 3}, {5, false, 4}, {1, true, 0}};
  TGame* level = Start(Plumo::GameMode::Classic);
  ASSERT_NE(level->deviceSystem, nullptr);
  auto fan = std::make_unique<PlacedDevice>();
  // The device system gets a plain pointer while the test keeps ownership, so the fan has to be
  // popped again before it is freed.
  level->deviceSystem->devices.push_back(fan.get());
  for (const Case& c : cases) {
    // The same device stays in the list for the whole loop; changing its type is what makes the
    // fan present or absent.
    fan->typeId = c.fan ? Plumo::TDevice::kTypeFan : Plumo::TDevice::kTypeFan + 100;
    testsupport::SetTutorialSteps(steps);
    testsupport::TutorialDrawerProbe drawer;
    testsupport::SetTutorialMark("GAME_FIRST_TUTORIAL", c.done);
    Levels().SetLevel(c.level);
    level->StartLevelTutorial();
    EXPECT_EQ(tutorial.currentStep, c.step) << c.level;
    const bool started = c.step != 0;
    EXPECT_EQ(tutorial.listener, started ? level : nullptr) << c.level;
    EXPECT_EQ(drawer.Shown(), started) << c.level;
  }
  level->deviceSystem->devices.pop_back();
  // The tutorial is a single instance shared between tests, so its mark and steps are put back for
  // those that follow.
  testsupport::SetTutorialMark("GAME_FIRST_TUTORIAL", false);
  testsupport::ResetTutorial();
}

TEST_F(TGameEventsTest, TheInteriorWindowsCloseRunsTheLevel) {
  TGame* level = Running();
  level->stopped = 1;
  level->stateLetter = 'p';
  level->interiorOfferLevel = 1;
  level->interiorOfferShown = 1;
  level->OnInteriorUpgraded();
  EXPECT_EQ(level->stopped, 0);
  // The offer level has to return to 0, since a value left there would keep Escape from opening
  // the pause menu.
  EXPECT_EQ(level->interiorOfferLevel, 0);
  EXPECT_EQ(level->interiorOfferShown, 0);
  EXPECT_EQ(level->interiorUpgradeDone, 1);
  EXPECT_EQ(Manager().mFocusWidget, mWidget.get());
}

TEST_F(TGameEventsTest, CursorAndLookUps) {
  // The level may be null: the cursor is still set, and there is just no cursorChanged flag to
  // raise.
  TGame::UpdateCursor(nullptr, 0);
  EXPECT_EQ(mApp.GetCursor(), TGame::kDragCursor);
  TGame* level = Running();
  level->cursorChanged = 0;
  TGame::UpdateCursor(level, 1);
  EXPECT_EQ(level->cursorChanged, 1);
  EXPECT_EQ(mApp.GetCursor(), TGame::kNormalCursor);
  // Mode 2 leaves the cursor as it is; 7 is neither of the two cursors above, so a write of either
  // would show.
  mApp.SetCursor(7);
  TGame::UpdateCursor(level, 2);
  EXPECT_EQ(mApp.GetCursor(), 7);

  Station shelf, bench;
  Plumo::Client client;
  shelf.handObjectId = 4;
  // The level's own devices step aside for the test's two.
  const std::vector<Plumo::TDevice*> placed =
      std::exchange(level->deviceSystem->devices, {&bench, &shelf});
  level->SelectHandObjectHolder(4);
  EXPECT_EQ(level->staffSourceDevice, &shelf);
  EXPECT_EQ(shelf.reserved, (std::vector<std::int32_t>{4}));
  // No device holds object 9, and a failed search keeps the earlier choice instead of clearing it.
  level->SelectHandObjectHolder(9);
  EXPECT_EQ(level->staffSourceDevice, &shelf);
  // One transfer serves both look-ups: it names the bench as its target and carries the client.
  // The shelf and a null client must not match it.
  level->transfers.push_back(new TGame::FlyingTransfer{1, &bench, 0, nullptr, 0, &client});
  EXPECT_TRUE(level->IsDeviceTargeted(&bench));
  EXPECT_FALSE(level->IsDeviceTargeted(&shelf));
  EXPECT_TRUE(level->IsClientInTransit(&client));
  EXPECT_FALSE(level->IsClientInTransit(nullptr));
  // The shelf and the bench are locals, so the selection is cleared and the level gets its own
  // devices back before they go.
  level->staffSourceDevice = nullptr;
  level->deviceSystem->devices = placed;
}

}  // namespace
}  // namespace leveltest
