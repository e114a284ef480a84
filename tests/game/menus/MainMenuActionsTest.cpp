// The main menu's buttons: the Play countdown and the start of a game, the locked and owned
// modes, the dialogs the menu opens and what it does when they close.
#include <gtest/gtest.h>

#include <cerrno>
#include <cwchar>
#include <filesystem>
#include <fstream>

#include "framework/controls/ButtonWidget.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/util/FolderHold.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/menus/Options.h"
#include "game/menus/TMainMenu_Parent.h"
#include "game/menus/TMainMenu_info.h"
#include "game/menus/accounts/Accounts.h"
#include "game/menus/notices/listRebuilt.h"
#include "game/menus/notices/readFailed.h"
#include "game/menus/notices/saveFailed.h"
#include "platform/crt/Crt.h"
#include "platform/seams/Seams.h"
#include "platform/text/Utf.h"
#include "tests/game/menus/MainMenuActionsSupport.h"

namespace menuactions {
namespace {

// Each test shows the menu, drives it with button ids, keys, mouse calls or update passes, and
// then reads the top actor on the Stage, the listener's closed log and the count of click sounds.
// In that log "MainMenu,1" is a started game and "MainMenu,0" a quit. ShowMenu clears the recorded
// sounds but not the log, so the table tests that read the log empty it themselves for each case.
// ShowMenu also destroys the menu of the case before, so a loop closes all actors and runs the
// queued deletions before it goes round again.
TEST_F(MainMenuActionsTest, TheCountdownPressesPlayInTheSixtiethUpdateOnce) {
  MainMenu& menu = ShowMenu();
  // The tutorial's position is read back from the profile as play starts.
  GamePlay::Profile::Instance().SetInteger(L"currentTutorialStep", 3);
  // Zero here against 3 in the profile: the 3 seen after the start can only have been read back
  // from the profile.
  gameSystem::tutorial::Instance().currentStep = 0;
  // Set to true so that the start is seen to clear it.
  Plumo::Levels_Manager::Instance().KeepMapSelection = true;
  menu.ButtonDepress(MainMenu::kPlayId);
  EXPECT_EQ(Sounds(), 1);
  EXPECT_EQ(menu.mHeroIndex, 1);
  EXPECT_EQ(TopName(), "MainMenu");
  // The press itself is not a pass: 59 passes leave the menu open and the 60th closes it.
  Updates(59);
  EXPECT_TRUE(mListener.closed.empty());
  EXPECT_EQ(FadeOuts(), 0);
  Updates(1);
  EXPECT_EQ(mListener.closed, Log{"MainMenu,1"});
  EXPECT_EQ(FadeOuts(), 1);
  EXPECT_EQ(gameSystem::tutorial::Instance().currentStep, 3);
  EXPECT_FALSE(Plumo::Levels_Manager::Instance().KeepMapSelection);
  // The countdown's press is sent once, even when the menu is updated again.
  menu.Update();
  EXPECT_EQ(mListener.closed, Log{"MainMenu,1"});
  // Still the one click of the first press; the countdown's own press is silent.
  EXPECT_EQ(Sounds(), 1);
}

// The second press closes the menu inside the key call, with no update pass between, and without a
// second click.
TEST_F(MainMenuActionsTest, ASecondPressWithinTheCountdownStartsTheGameAtOnce) {
  MainMenu& menu = ShowMenu();
  menu.ButtonDepress(MainMenu::kPlayId);
  // Twenty passes are well inside the sixty of the countdown.
  Updates(20);
  // Enter acts as a press of Play here.
  mManager->KeyDown(MainMenu::kEnterKey);
  EXPECT_EQ(mListener.closed, Log{"MainMenu,1"});
  EXPECT_EQ(Sounds(), 1);
  // With the twenty before, this runs past the sixtieth pass, where a countdown still alive would
  // close the menu a second time.
  Updates(60);
  EXPECT_EQ(mListener.closed, Log{"MainMenu,1"});
}

// Each input tried here opens a dialog, changes the mode or otherwise acts when no countdown runs,
// or is an id that must stay without effect. The checks are one actor on the Stage, one click in
// all and the classic mode kept.
TEST_F(MainMenuActionsTest, DuringTheCountdownOnlyPlayActsAndNothingSounds) {
  MainMenu& menu = ShowMenu();
  // Both modes are owned, so their buttons would set a mode if they acted. With the locks on, an
  // unchanged mode would prove less.
  Own(10);
  Own(12);
  menu.ButtonDepress(MainMenu::kPlayId);
  ASSERT_EQ(Sounds(), 1);
  // Outside a countdown the release of Escape opens the quit question.
  mManager->KeyUp(MainMenu::kEscapeKey);
  for (std::int32_t id : {MainMenu::kExitId, MainMenu::kOptionsId, MainMenu::kChangeAccId,
                          MainMenu::kSurvivalId, MainMenu::kRelaxId, 3, 5})
    menu.ButtonDepress(id);
  EXPECT_EQ(Stage().GetActors().size(), 1u);
  EXPECT_EQ(Sounds(), 1);
  // Neither the Survival nor the Relax button got as far as setting its mode.
  EXPECT_TRUE(Plumo::Levels_Manager::Instance().IsClassic());
  // A click on the account panel does nothing but show the pressed pointer.
  const Plumo::Rect panel = menu.GetAccountPanelRect();
  // With an empty rectangle the click below would miss the panel and the test would pass without
  // trying anything.
  ASSERT_GT(panel.width, 0);
  // Custom cursors are on so that the press shows in the pointer, which proves that MouseDown was
  // handled although no chooser opens.
  mApp->EnableCustomCursors(true);
  menu.MouseDown(panel.x + 1, panel.y + 1, 1);
  EXPECT_EQ(mApp->GetCursor(), MainMenu::kPressedCursor);
  EXPECT_EQ(Stage().GetActors().size(), 1u);
  EXPECT_EQ(Sounds(), 1);
}

// A locked mode button opens the note instead of starting. Result 15 leads to a start and -1
// leaves the menu waiting; both are tried for both modes, 's' for Survival and 'r' for Relax.
TEST_F(MainMenuActionsTest, ALockedModeOpensItsNoteWhoseAnswerDecidesTheStart) {
  const struct {
    std::int32_t button;
    char mode;
    std::int32_t result;
    bool starts;
  } cases[] = {
      {MainMenu::kSurvivalId, 's', -1, false},
      {MainMenu::kSurvivalId, 's', 15, true},
      {MainMenu::kRelaxId, 'r', -1, false},
      {MainMenu::kRelaxId, 'r', 15, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.button) + " closed with " + std::to_string(c.result));
    // The log outlives the menu, so the "MainMenu,1" of a starting case would otherwise be counted
    // in the next one.
    mListener.closed.clear();
    MainMenu& menu = ShowMenu();
    menu.ButtonDepress(c.button);
    ASSERT_EQ(TopName(), "Info");
    // The dialog is followed in the next check, so a null one has to end the test here.
    ASSERT_NE(menu.mInfoDialog, nullptr);
    EXPECT_EQ(menu.mInfoDialog->GetMode(), c.mode);
    EXPECT_TRUE(menu.mModeInfoPending);
    EXPECT_EQ(Sounds(), 1);
    Stage().CloseTopActor(c.result, GameTheater::Stage::kNoTransition);
    EXPECT_EQ(menu.mInfoDialog, nullptr);
    EXPECT_EQ(mManager->mFocusWidget, &menu);
    // The answer is looked at after one pass, by which time the menu has made its own press and
    // taken back both mAutoPlay and mModeInfoPending.
    Updates(1);
    EXPECT_EQ(menu.mPlayPressed, c.starts);
    EXPECT_FALSE(menu.mAutoPlay);
    EXPECT_FALSE(menu.mModeInfoPending);
    // Counted from the closing of the note, passes 2 to 60 leave the menu open and the 61st closes
    // it. That is one more than after a direct press, as the first pass goes to the menu's own
    // press.
    Updates(59);
    EXPECT_TRUE(mListener.closed.empty());
    Updates(1);
    EXPECT_EQ(mListener.closed, c.starts ? Log{"MainMenu,1"} : Log{});
    // The menu's own presses make no click.
    EXPECT_EQ(Sounds(), 1);
    Stage().CloseAllActors();
    mApp->DeleteQueuedObjects();
  }
}

// With its bonus owned a mode button opens no note: the press sets the mode and begins the
// countdown by itself.
TEST_F(MainMenuActionsTest, AnOwnedModeSetsItsModeAndStartsTheCountdownWithOneClick) {
  const struct {
    std::int32_t button;
    std::int32_t uid;
    Plumo::GameMode mode;
  } cases[] = {{MainMenu::kRelaxId, 10, Plumo::GameMode::Relax},
               {MainMenu::kSurvivalId, 12, Plumo::GameMode::Survival}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    mListener.closed.clear();
    // The bonuses stay in the profile between the cases, so Survival is tried with Relax owned as
    // well.
    Own(c.uid);
    MainMenu& menu = ShowMenu();
    menu.ButtonDepress(c.button);
    // The mode is set in the press, before any update pass has run.
    EXPECT_EQ(Plumo::Levels_Manager::Instance().GetMode(), static_cast<std::int32_t>(c.mode));
    EXPECT_TRUE(menu.mPlayPressed);
    EXPECT_EQ(TopName(), "MainMenu");
    EXPECT_EQ(Sounds(), 1);
    Updates(1);
    EXPECT_FALSE(menu.mAutoPlay);
    // One pass and 59 make the usual sixty, so an owned mode starts without the extra pass that a
    // note's answer takes.
    Updates(59);
    EXPECT_EQ(mListener.closed, Log{"MainMenu,1"});
    // Starting the game must leave the chosen mode in place.
    EXPECT_EQ(Plumo::Levels_Manager::Instance().GetMode(), static_cast<std::int32_t>(c.mode));
    Stage().CloseAllActors();
    mApp->DeleteQueuedObjects();
  }
}

TEST_F(MainMenuActionsTest, ChoosingAnotherProfileRechecksBothLocks) {
  MainMenu& menu = ShowMenu();
  menu.ButtonDepress(MainMenu::kChangeAccId);
  ASSERT_EQ(TopName(), "Accounts");
  EXPECT_NE(menu.mAccountsDialog, nullptr);
  // While this is false the damaged-profile notice is held back, so it cannot cover the chooser.
  EXPECT_FALSE(menu.mCanShowCorruptNotice);
  EXPECT_EQ(mApp->GetCursor(), MainMenu::kArrowCursor);
  EXPECT_TRUE(menu.GetAccountPanel().handCursorShown);
  // Written straight into the profile, not through Own, which would refresh the owned bonuses at
  // once. HasBonus therefore stays false until the closing chooser makes the menu refresh them.
  Profile().SetInteger(L"Bonus_12", 1);
  EXPECT_FALSE(gameSystem::bonusSystem::Instance().HasBonus(12));
  Stage().CloseTopActor(0, GameTheater::Stage::kNoTransition);
  EXPECT_TRUE(gameSystem::bonusSystem::Instance().HasBonus(12));
  EXPECT_TRUE(menu.mCanShowCorruptNotice);
  EXPECT_EQ(menu.mAccountsDialog, nullptr);
  // The first survival picture is the one for an owned mode, so the button was redone along with
  // the bonuses.
  EXPECT_EQ(menu.mSurvivalButton->mButtonImage, menu.mSurvivalImages[0].Get());
  EXPECT_EQ(mManager->mFocusWidget, &menu);
}

// "Player" not yet marked as used, the empty name and "Users" count as placeholders; "Player"
// marked as used and "Ann" go straight to the game. Of the chooser's results 0, 2 and -1 start the
// game, and -2 keeps the menu open.
TEST_F(MainMenuActionsTest, APlaceholderNameOpensTheStartChooserWhoseCloseStartsTheGame) {
  const struct {
    const wchar_t* name;
    bool used;
    std::int32_t result;
    bool chooser;
    bool starts;
  } cases[] = {
      {L"Player", false, 0, true, true}, {L"Player", false, 2, true, true},
      {L"", false, -1, true, true},      {L"Users", false, -2, true, false},
      {L"Player", true, 0, false, true}, {L"Ann", false, 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(audiotest::narrow(c.name) + " " + std::to_string(c.result));
    mListener.closed.clear();
    Profile().CreateUser(c.name);
    Profile().SetBool(Plumo::Accounts::kPlayerUsedKey, c.used);
    MainMenu& menu = ShowMenu();
    menu.ButtonDepress(MainMenu::kPlayId);
    // The second press ends the countdown at once, so the case needs no sixty passes.
    menu.ButtonDepress(MainMenu::kPlayId);
    if (c.chooser) {
      ASSERT_EQ(TopName(), "AccountsStart");
      EXPECT_TRUE(menu.mAccountsDialog->mStartMode);
      EXPECT_FALSE(menu.mCanShowCorruptNotice);
      // The countdown's press waits for the chooser: no second one opens.
      menu.Update();
      // With the single update before it this makes 61 updates, more than a whole countdown. A
      // press still pending would open a second chooser or start the game.
      for (int n = 0; n < 60; ++n) menu.Update();
      // The menu and one chooser.
      EXPECT_EQ(Stage().GetActors().size(), 2u);
      EXPECT_EQ(FadeOuts(), 0);
      Stage().CloseTopActor(c.result, GameTheater::Stage::kNoTransition);
    }
    // Where no chooser opened, the second press has already closed the menu by now.
    EXPECT_EQ(mListener.closed, c.starts ? Log{"MainMenu,1"} : Log{});
    EXPECT_EQ(FadeOuts(), c.starts ? 1 : 0);
    Stage().CloseAllActors();
    mApp->DeleteQueuedObjects();
  }
}

// Result 15 of the quit question closes the menu with 0 and leaves the Stage empty, while -1 and
// -2 return to the menu. Result 9 of the options puts a new options dialog in place of the closed
// one, and 0 returns to the menu.
TEST_F(MainMenuActionsTest, TheQuitQuestionAndTheOptionsActOnTheirResults) {
  const struct {
    std::int32_t button;
    const char* actor;
    std::int32_t result;
    Log closed;
    const char* top;
  } cases[] = {
      {MainMenu::kExitId, "Sure", 15, {"MainMenu,0"}, ""},
      {MainMenu::kExitId, "Sure", -1, {}, "MainMenu"},
      {MainMenu::kExitId, "Sure", -2, {}, "MainMenu"},
      {MainMenu::kOptionsId, "Options", 9, {}, "Options"},
      {MainMenu::kOptionsId, "Options", 0, {}, "MainMenu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.actor) + " " + std::to_string(c.result));
    mListener.closed.clear();
    MainMenu& menu = ShowMenu();
    menu.ButtonDepress(c.button);
    ASSERT_EQ(TopName(), c.actor);
    // Kept only to be compared with the later dialog; it must not be followed once the dialog is
    // closed. For the quit cases it is null.
    Plumo::Options* first = menu.mOptionsDialog;
    Stage().CloseTopActor(c.result, GameTheater::Stage::kNoTransition);
    EXPECT_EQ(mListener.closed, c.closed);
    EXPECT_EQ(TopName(), c.top);
    EXPECT_EQ(menu.mSureDialog, nullptr);
    // The string is built so that the text is compared; two const char pointers would compare
    // their addresses.
    if (std::string(c.top) == "Options") {
      EXPECT_NE(menu.mOptionsDialog, nullptr);
      // A different address tells a newly built dialog from the first one left open.
      EXPECT_NE(menu.mOptionsDialog, first);
    } else {
      EXPECT_EQ(menu.mOptionsDialog, nullptr);
    }
    if (std::string(c.top) == "MainMenu") {
      EXPECT_EQ(mManager->mFocusWidget, &menu);
    }
    EXPECT_EQ(Sounds(), 1);
    Stage().CloseAllActors();
    mApp->DeleteQueuedObjects();
  }
}

TEST_F(MainMenuActionsTest, EscapeAsksWhetherToQuit) {
  ShowMenu();
  // The key acts on its release and, like the Exit button, makes one click.
  mManager->KeyUp(MainMenu::kEscapeKey);
  EXPECT_EQ(TopName(), "Sure");
  EXPECT_EQ(Sounds(), 1);
}

// The corrupted flag doubles as the queue: it stays set while a chooser is open and is cleared
// when the notice is shown. Round 2 leaves the loop before its cleanup; TearDown closes the actors
// and clears the flag.
TEST_F(MainMenuActionsTest, TheDamagedProfileNoticeWaitsForAChooserTheMenuOpened) {
  // No chooser, the change-account chooser, the start chooser.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Profile().CreateUser(L"Player");
    // An unused "Player" is a placeholder name, without which the two presses of round 2 would
    // start the game instead of opening the chooser.
    Profile().SetBool(Plumo::Accounts::kPlayerUsedKey, false);
    MainMenu& menu = ShowMenu();
    if (round == 1) menu.ButtonDepress(MainMenu::kChangeAccId);
    if (round == 2) {
      menu.ButtonDepress(MainMenu::kPlayId);
      menu.ButtonDepress(MainMenu::kPlayId);
    }
    // In round 0 this is the menu itself, and the name is not used again.
    const std::string chooser = TopName();
    Profile().SetCorrupted(true);
    menu.Update();
    if (round > 0) {
      EXPECT_EQ(TopName(), chooser);
      // The flag has to survive the held-back update, or the notice would be lost for good.
      EXPECT_TRUE(Profile().IsCorrupted());
      // The chooser's own result: the start chooser would close the menu, so it is not closed.
      if (round == 2) break;
      Stage().CloseTopActor(0, GameTheater::Stage::kNoTransition);
      menu.Update();
    }
    EXPECT_EQ(TopName(), "corruptedProfile");
    EXPECT_FALSE(Profile().IsCorrupted());
    // Shown once per damaged load.
    Stage().CloseTopActor(-1, GameTheater::Stage::kNoTransition);
    menu.Update();
    EXPECT_EQ(TopName(), "MainMenu");
    // A second damaged load is told again, unlike a failed save, which is told once in the run.
    Profile().SetCorrupted(true);
    menu.Update();
    EXPECT_EQ(TopName(), "corruptedProfile");
    Stage().CloseAllActors();
    mApp->DeleteQueuedObjects();
  }
}

// Saves that fail are told once in the run, naming the folder and the reason, over the menu
// itself; the damaged-profile notice goes first.
TEST_F(MainMenuActionsTest, AFailedSaveIsToldOnceWithTheFolderAndTheReason) {
  MainMenu& menu = ShowMenu();
  // Shows that nothing is pending before the fault, so the notices below come from it.
  menu.Update();
  EXPECT_EQ(TopName(), "MainMenu");
  // Writes are now refused with EROFS, whose system text, "Read-only file system", is looked for
  // in the notice.
  platform::setWriteFault({.refusal = EROFS});
  EXPECT_FALSE(Profile().AddUser(L"Kim"));
  // Both notices are now due at once, which puts their order to the test.
  Profile().SetCorrupted(true);
  menu.Update();
  EXPECT_EQ(TopName(), "corruptedProfile");
  // The failed save must wait while the first notice is open and not be laid on top of it.
  menu.Update();
  EXPECT_EQ(TopName(), "corruptedProfile");
  Stage().CloseTopActor(-1, GameTheater::Stage::kNoTransition);
  menu.Update();
  ASSERT_EQ(TopName(), "saveFailed");
  const auto* notice = dynamic_cast<Plumo::saveFailed*>(Stage().GetActors().back().GetWidget());
  // The cast gives null for a widget of another type, and the text is read through it next.
  ASSERT_NE(notice, nullptr);
  const std::wstring text = notice->GetText();
  EXPECT_NE(text.find(L"cannot be saved"), std::wstring::npos);
  EXPECT_NE(text.find(L"Read-only file system"), std::wstring::npos);
  // The notice shows the resolved path as wide text, so the folder is resolved and converted
  // before the search.
  const std::string folder = platform::resolvePath(Profile().SaveFolder().c_str());
  EXPECT_NE(text.find(platform::utf8ToUtf16(folder)), std::wstring::npos);
  Stage().CloseTopActor(-1, GameTheater::Stage::kNoTransition);
  // A second failure after the notice was closed, made while the fault still holds; the update
  // below must not tell it.
  EXPECT_FALSE(Profile().AddUser(L"Lou"));
  platform::clearWriteFault();
  menu.Update();
  EXPECT_EQ(TopName(), "MainMenu");
}

// The start over the real files: a rebuilt list is told as such, naming whom the start did not
// find; a profile whose progress is gone keeps its own notice.
TEST_F(MainMenuActionsTest, TheNoticeSaysWhetherTheListWasRebuiltOrProgressIsGone) {
  // One nameless profile gives a rebuilt list with progress kept; with two, the last user Alice is
  // named as not found. With no nameless profile the list is good and Alice's own file is damaged,
  // which gives the other notice.
  const struct {
    int namelessProfiles;  // else Alice's damaged profile without a backup under a good list
    const char* notice;
    const wchar_t* says;
  } rows[] = {{1, "listRebuilt", L"rebuilt. Your progress is kept."},
              {2, "listRebuilt", L"rebuilt. Not found by name: Alice."},
              {0, "corruptedProfile", L""}};
  const std::wstring folder = Profile().SaveFolder();
  const auto path = [&](const std::wstring& name) {
    return platform::resolvePath((folder + name).c_str());
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.notice);
    // The empty name resolves to the folder itself, so each row starts with none of the files of
    // the row before.
    std::filesystem::remove_all(path(L""));
    Profile().ForgetForTests();
    for (int n = 1; n <= row.namelessProfiles; ++n) {
      // A separate Profile writes 1.xml, and 2.xml in the second row, directly, so no list entry
      // with a name goes with them.
      GamePlay::Profile writer(folder);
      writer.SetInteger(L"Level", n + 1);
      ASSERT_TRUE(writer.Save(folder + std::to_wstring(n) + L".xml"));
    }
    if (row.namelessProfiles > 0) {
      // Opening a file for writing leaves it empty. The backup is emptied too, or the names could
      // be had from there.
      for (const wchar_t* name : {L"Users.xml", L"Users.xml.bak"})
        std::ofstream(path(name)).flush();
    } else {
      ASSERT_TRUE(Profile().AddUser(L"Alice"));
      // Without its backup the damaged profile cannot be restored. The file is 1.xml because Alice
      // is the first user in an emptied folder.
      std::filesystem::remove(path(L"1.xml.bak"));
      std::ofstream(path(L"1.xml")) << "damaged";
      // Drops what AddUser left in memory, so that the start has to read the damaged file.
      Profile().ForgetForTests();
    }
    mApp->mSettingsProperties = std::make_unique<Plumo::PlumoProperties>();
    // The name the start looks for, and the one the second row's notice reports.
    mApp->mSettingsProperties->SetString(L"Last_User", L"Alice");
    { Plumo::TMainMenu_Parent start; }

    MainMenu& menu = ShowMenu();
    menu.Update();
    ASSERT_EQ(TopName(), row.notice);
    // The cast gives null for the damaged-profile notice, so the third row, whose text is empty,
    // skips the comparison.
    if (const auto* notice =
            dynamic_cast<Plumo::listRebuilt*>(Stage().GetActors().back().GetWidget())) {
      const std::wstring text = notice->GetText();
      // Compares the end of the text. A text shorter than the expected one makes the subtraction
      // wrap, and substr then throws, which fails the test.
      EXPECT_EQ(text.substr(text.size() - std::wcslen(row.says)), row.says);
    }
    // One notice.
    Stage().CloseTopActor(-1, GameTheater::Stage::kNoTransition);
    menu.Update();
    EXPECT_EQ(TopName(), "MainMenu");
    Stage().CloseAllActors();
    mApp->DeleteQueuedObjects();
  }
}

// Saved games that cannot be read are told once, naming the folder, the file and the reason;
// the saves refused meanwhile add no notice of their own.
TEST_F(MainMenuActionsTest, SavedGamesThatCannotBeReadAreToldOnceWithTheFileAndTheReason) {
  // A failed ASSERT returns from the test at once; the destructor still lifts the read fault and
  // the folder holds, so they do not reach later tests.
  struct Mend {
    ~Mend() {
      platform::clearReadFault();
      Plumo::ReleaseFolderHoldsForTests();
    }
  } mend;
  MainMenu& menu = ShowMenu();
  ASSERT_TRUE(Profile().AddUser(L"Ann"));
  menu.Update();
  EXPECT_EQ(TopName(), "MainMenu");
  const std::string folder = platform::resolvePath(Profile().SaveFolder().c_str());
  // Only the list file is refused, with EACCES, so the notice must name this file.
  platform::setReadFault({.path = folder + "Users.xml", .atRead = false, .error = EACCES});
  // The users in memory are dropped, which sends LoadUser to the refused file.
  Profile().ForgetForTests();
  EXPECT_FALSE(Profile().LoadUser(L"Ann"));
  // This save is refused because the list could not be read; it must bring no notice of its own.
  EXPECT_FALSE(Profile().AddUser(L"Kim"));
  menu.Update();
  ASSERT_EQ(TopName(), "readFailed");
  const auto* notice = dynamic_cast<Plumo::readFailed*>(Stage().GetActors().back().GetWidget());
  ASSERT_NE(notice, nullptr);
  const std::wstring text = notice->GetText();
  EXPECT_NE(text.find(L"cannot be read"), std::wstring::npos) << platform::utf16ToUtf8(text);
  // The folder ends in a separator, which the notice leaves out: "/a/b/" is expected as "/a/b
  // (Users.xml): Permission denied."
  const std::string where =
      folder.substr(0, folder.size() - 1) + " (Users.xml): Permission denied.";
  EXPECT_NE(text.find(platform::utf8ToUtf16(where)), std::wstring::npos)
      << platform::utf16ToUtf8(text);
  Stage().CloseTopActor(-1, GameTheater::Stage::kNoTransition);
  EXPECT_FALSE(Profile().AddUser(L"Lou"));
  menu.Update();
  EXPECT_EQ(TopName(), "MainMenu");
}

TEST_F(MainMenuActionsTest, TheAccountPanelIsHoveredAndClickedByItsPictureRectangle) {
  MainMenu& menu = ShowMenu();
  const Plumo::Rect panel = menu.GetAccountPanelRect();
  ASSERT_GT(panel.width, 0);
  const GameScreens::SlideSprite& sprite = menu.GetAccountPanel();
  // The rectangle follows the sprite as it slides, with the fraction cut off.
  EXPECT_EQ(panel.x, static_cast<std::int32_t>(sprite.x));
  EXPECT_EQ(panel.y, static_cast<std::int32_t>(sprite.y));
  // The right edge is exclusive: with the 305-pixel picture, x + 304 is on the panel and x + 305
  // is not.
  menu.MouseMove(panel.x + panel.width - 1, panel.y);
  EXPECT_TRUE(menu.GetAccountPanel().hovered);
  menu.MouseMove(panel.x + panel.width, panel.y);
  EXPECT_FALSE(menu.GetAccountPanel().hovered);
  mApp->EnableCustomCursors(false);
  // A marker value: a press beside the panel with custom cursors off must leave it alone.
  mApp->SetCursor(1);
  menu.MouseDown(panel.x - 1, panel.y, 1);
  EXPECT_EQ(mApp->GetCursor(), 1);
  EXPECT_EQ(TopName(), "MainMenu");
  menu.MouseUp(panel.x - 1, panel.y, 1);
  // The release puts the arrow back even outside the panel and with custom cursors off.
  EXPECT_EQ(mApp->GetCursor(), MainMenu::kArrowCursor);
  // The bottom row, y + height - 1, still counts, and the chooser opens on the press without
  // waiting for the release.
  menu.MouseDown(panel.x, panel.y + panel.height - 1, 1);
  EXPECT_EQ(TopName(), "Accounts");
}

TEST_F(MainMenuActionsTest, WithoutAnAccountPanelTheMouseDoesNothing) {
  MainMenu& menu = ShowMenu();
  // Sprite 1 is the account panel. Without a picture it has no size, so its rectangle is empty and
  // the click at (0, 0) hits nothing.
  menu.mOpeningSprites[1].image.Release();
  EXPECT_EQ(menu.GetAccountPanelRect().width, 0);
  menu.MouseDown(0, 0, 1);
  menu.mOpeningSprites.clear();
  // Asking for the panel throws when the list has none, while the rectangle comes back empty. The
  // mouse calls below must therefore get through without an exception.
  EXPECT_THROW(menu.GetAccountPanel(), MainMenu::accBtnNotFound);
  EXPECT_EQ(menu.GetAccountPanelRect().width, 0);
  mApp->EnableCustomCursors(true);
  menu.MouseMove(10, 10);
  menu.MouseDown(10, 10, 1);
  EXPECT_EQ(mApp->GetCursor(), MainMenu::kPressedCursor);
  menu.MouseUp(10, 10, 1);
  EXPECT_EQ(mApp->GetCursor(), MainMenu::kArrowCursor);
  EXPECT_EQ(TopName(), "MainMenu");
  // The change-account button still opens the chooser.
  menu.ButtonDepress(MainMenu::kChangeAccId);
  EXPECT_EQ(TopName(), "Accounts");
}

}  // namespace
}  // namespace menuactions
