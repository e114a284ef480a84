// The in-game widget: what it hands the level, its menu button, the task dialog, the focus and
// the level music.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/controls/ButtonWidget.h"
#include "framework/controls/Dialog.h"
#include "framework/sound/MusicManager.h"
#include "game/club/TGame.h"
#include "game/club/Task_dialog.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/TAudio.h"
#include "game/shell/TGameWidget.h"
#include "tests/game/shell/GameFlowSupport.h"
#include "tests/game/shell/ShellTestSupport.h"

namespace gameflowtest {
namespace {

using Log = std::vector<std::string>;

// A level that logs what reaches it.
class RecordingGame : public TGame {
 public:
  // A real TGame underneath, but the overrides below do not call it, so events leave their trace
  // in the log and do not change the level's state.
  RecordingGame(Plumo::TGameWidget* owner, Log* log) : TGame(owner), mLog(log) {}
  void OnActorClosed(std::wstring name, std::int32_t result) override {
    Add("OnActorClosed(" + Narrow(name) + "," + std::to_string(result) + ")");
  }
  void Update() override { Add("Update"); }
  void UpdateF(float dt) override {
    // Tenths cut to a whole number keep float formatting out of the log: 1.5 becomes 15.
    Add("UpdateF(" + std::to_string(static_cast<int>(dt * 10)) + ")");
  }
  void Draw(Plumo::Graphics*) override { Add("Draw"); }
  void DrawOverlay(Plumo::Graphics*) override { Add("DrawOverlay"); }
  void KeyDown(std::int32_t key) override { Add("KeyDown(" + std::to_string(key) + ")"); }
  void KeyUp(std::int32_t key) override { Add("KeyUp(" + std::to_string(key) + ")"); }
  void MouseEnter() override { Add("MouseEnter"); }
  void MouseLeave() override { Add("MouseLeave"); }
  void Pause(std::int32_t reason) override { Add("Pause(" + std::to_string(reason) + ")"); }
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t button) override {
    Add("MouseDown(" + Xy(x, y) + "," + std::to_string(button) + ")");
  }
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t button) override {
    Add("MouseUp(" + Xy(x, y) + "," + std::to_string(button) + ")");
  }
  void MouseMove(std::int32_t x, std::int32_t y) override { Add("MouseMove(" + Xy(x, y) + ")"); }
  void MouseDrag(std::int32_t x, std::int32_t y) override { Add("MouseDrag(" + Xy(x, y) + ")"); }

 private:
  static std::string Xy(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
  void Add(const std::string& entry) { mLog->push_back(entry); }
  Log* mLog;
};

// A music manager that logs fades and file plays.
class RecordingMusic : public Plumo::MusicManager {
 public:
  explicit RecordingMusic(Log* log) : mLog(log) {}
  void FadeOutAllStreams(std::int32_t, double) override { mLog->push_back("FadeOut"); }

 private:
  Log* mLog;
};

// The fixture owns the widget while the Stage only shows it, so the Stage must let go of it before
// it is destroyed. TearDown keeps that order.
class TGameWidgetTest : public GameShellFixture {
 protected:
  // A widget shown as "Game", with a recording level when asked.
  Plumo::TGameWidget* ShowWidget(bool recording) {
    // Comes before the widget, whose constructor already makes a level.
    Levels().SetLevel(1);
    mWidget = std::make_unique<Plumo::TGameWidget>();
    // Swapped in before the show, so that whatever entering the Stage sends to the level already
    // reaches the recording one.
    if (recording) mWidget->ReplaceLevelForTests(new RecordingGame(mWidget.get(), &mLog));
    Stage().ShowActor(L"Game", mWidget.get(), &mListener, true, 0);
    return mWidget.get();
  }
  void TearDown() override {
    // Closes the actors while the widget and mListener still exist. The queued deletions follow,
    // and the widget itself goes last.
    Manager().RemoveWidget(&Stage());
    mApp.DeleteQueuedObjects();
    mWidget.reset();
  }

  // Declared before the widget and so destroyed after it, because a recording level inside the
  // widget keeps a pointer to this log.
  Log mLog;
  GameTheater::StageListener mListener;
  std::unique_ptr<Plumo::TGameWidget> mWidget;
};

TEST_F(TGameWidgetTest, TheLevelRegistersAndGoesWithTheWidget) {
  Plumo::TGameWidget* widget = ShowWidget(false);
  TGame* level = widget->GetLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(Plumo::TInstances::Instance().Game, level);
  EXPECT_EQ(level->GetOwner(), widget);
  EXPECT_EQ(widget->GetRect(), Plumo::Rect(0, 0, 1024, 768));
  // The actor is closed first, so that the Stage no longer holds the widget when it is destroyed.
  // The level goes with the widget and clears its registration.
  Stage().CloseTopActor(0, 0);
  mWidget.reset();
  EXPECT_EQ(Plumo::TInstances::Instance().Game, nullptr);
}

// The newest level takes over the registration. When the older widget goes, it may clear the entry
// only if it still names its own level; clearing it regardless would leave the running level
// unregistered.
TEST_F(TGameWidgetTest, AnOldWidgetLeavesANewerLevelRegistered) {
  auto old = std::make_unique<Plumo::TGameWidget>();
  auto fresh = std::make_unique<Plumo::TGameWidget>();
  ASSERT_EQ(Plumo::TInstances::Instance().Game, fresh->GetLevel());
  old.reset();
  EXPECT_EQ(Plumo::TInstances::Instance().Game, fresh->GetLevel());
}

TEST_F(TGameWidgetTest, MenuButtonSitsAtItsConfiguredPlace) {
  Plumo::PlumoImage normal, over;
  IMAGE_BUTTON_MEDIUM_0 = &normal;
  IMAGE_BUTTON_MEDIUM_1 = &over;
  mParams.menuButton = {870, 10};
  Plumo::TGameWidget* widget = ShowWidget(false);
  // The globals point at locals of this test, so they are cleared before any ASSERT can leave the
  // function. The button took its images when it was made and keeps them, as the checks below
  // show.
  IMAGE_BUTTON_MEDIUM_0 = nullptr;
  IMAGE_BUTTON_MEDIUM_1 = nullptr;
  Plumo::ButtonWidget* button = widget->GetMenuButton();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(widget->HasWidget(button));
  EXPECT_EQ(button->mId, 0);
  EXPECT_EQ(button->mListener, widget);
  // The configured place is that of the whole picture. The button uses the part starting at (4,
  // 4), so it sits at 870 + 4 and 10 + 4, with the size of that part.
  EXPECT_EQ(button->GetRect(), Plumo::Rect(874, 14, 157, 47));
  const Plumo::Rect source(4, 4, 157, 47);
  EXPECT_EQ(button->mNormalRect, source);
  EXPECT_EQ(button->mOverRect, source);
  EXPECT_EQ(button->mDownRect, source);
  EXPECT_EQ(button->mButtonImage, &normal);
  EXPECT_EQ(button->mOverImage, &over);
  // The pressed state has no picture of its own and shares the one for hovering.
  EXPECT_EQ(button->mDownImage, &over);
  ASSERT_EQ(button->mColors.size(), 2u);
  EXPECT_EQ(button->mColors[0], Plumo::Color(255, 255, 255));
  EXPECT_EQ(button->mColors[1], Plumo::Color(251, 194, 255));
  EXPECT_TRUE(button->mHandCursor);
  EXPECT_EQ(widget->GetStageList(), (std::vector<std::int32_t>{1, 11, 21, 31, 41, 51, 61, 71}));
}

TEST_F(TGameWidgetTest, EveryEventReachesTheLevel) {
  Plumo::TGameWidget* widget = ShowWidget(true);
  shelltest::RecordingContext g;
  struct Case {
    std::function<void()> call;
    Log expected;
  };
  // Each entry makes one call on the widget and lists all that the level may log for it. The
  // button's events arrive translated: a press becomes Pause, while entering and leaving lose the
  // button's id.
  const Case cases[] = {
      {[&] { widget->UpdateF(1.5f); }, {"UpdateF(15)"}},
      {[&] { widget->KeyDown(30); }, {"KeyDown(30)"}},
      {[&] { widget->KeyUp(24); }, {"KeyUp(24)"}},
      {[&] { widget->MouseDown(10, 20, 2); }, {"MouseDown(10,20,2)"}},
      {[&] { widget->MouseUp(11, 21, -1); }, {"MouseUp(11,21,-1)"}},
      {[&] { widget->MouseMove(12, 22); }, {"MouseMove(12,22)"}},
      {[&] { widget->MouseDrag(13, 23); }, {"MouseDrag(13,23)"}},
      {[&] { widget->ButtonDepress(0); }, {"Pause(0)"}},
      {[&] { widget->ButtonMouseEnter(0); }, {"MouseEnter"}},
      {[&] { widget->ButtonMouseLeave(0); }, {"MouseLeave"}},
      {[&] { widget->OnActorClosed(L"Statistic", 5); }, {"OnActorClosed(Statistic,5)"}},
      {[&] { widget->Update(); }, {"Update"}},
      {[&] { widget->Draw(&g); }, {"Draw"}},
      {[&] { widget->DrawOverlay(&g); }, {"DrawOverlay"}},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that an event forwarded twice, or a stray one from the case
    // before, fails the comparison.
    mLog.clear();
    c.call();
    EXPECT_EQ(mLog, c.expected);
  }
  // The overlay is drawn between a save and a restore of the whole state.
  EXPECT_EQ(g.mCalls, (Log{"Push", "Pop"}));
  // Drawing the widget logged "Draw" alone: the overlay is not painted on the spot but waits in
  // the manager's list.
  ASSERT_FALSE(Manager().mDeferredOverlays.empty());
  EXPECT_EQ(Manager().mDeferredOverlays.back().mWidget, widget);
  EXPECT_EQ(Manager().mDeferredOverlays.back().mPriority, 0);
}

TEST_F(TGameWidgetTest, TheMenuButtonPausesOnPressAndRelease) {
  Plumo::TGameWidget* widget = ShowWidget(true);
  Plumo::ButtonWidget* button = widget->GetMenuButton();
  // Five pixels in from the corner, so the manager finds the button there and not the widget
  // behind it.
  const int x = button->mX + 5, y = button->mY + 5;
  Manager().MouseMove(x, y);
  Manager().MouseDown(x, y, 1);
  Manager().MouseUp(x, y, 1);
  Manager().MouseMove(600, 600);
  // Press and release together give a single Pause(0), and neither reaches the level as a mouse
  // event, because the button takes them. On the way out, MouseLeave comes before the level's
  // first MouseMove.
  EXPECT_EQ(mLog, (Log{"MouseEnter", "Pause(0)", "MouseLeave", "MouseMove(600,600)"}));
}

TEST_F(TGameWidgetTest, KeysReachTheLevelThroughTheFocusItTakesOnEntry) {
  Plumo::TGameWidget* widget = ShowWidget(true);
  // Nothing here sets the focus; showing the widget on the Stage is enough.
  EXPECT_EQ(Manager().mFocusWidget, widget);
  // Losing the focus keeps the mark: keys still reach the level.
  widget->LostFocus();
  EXPECT_TRUE(widget->mHasFocus);
  mLog.clear();
  // Sent through the manager and not straight to the widget, so that the route by focus is what
  // gets tested.
  Manager().KeyDown(30);
  Manager().KeyUp(30);
  EXPECT_EQ(mLog, (Log{"KeyDown(30)", "KeyUp(30)"}));
}

TEST_F(TGameWidgetTest, TaskDialogStaysUntilItsResultThenTheLevelResumes) {
  Plumo::TGameWidget* widget = ShowWidget(false);
  TGame* level = widget->GetLevel();
  // Stopped by hand, so that the resume later shows as a fall from 1 to 0. This needs the real
  // level, as the recording one would not act on it.
  level->stopped = 1;
  level->stateLetter = 'p';
  widget->OpenTaskDialog();
  Plumo::Task_dialog* dialog = widget->GetTaskDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->mId, 237);
  EXPECT_TRUE(dialog->IsModal());
  // Without its picture (no image cache here) the dialog has no width, so the manager places it.
  EXPECT_EQ(dialog->GetImage(), nullptr);
  EXPECT_TRUE(Manager().HasWidget(dialog));
  EXPECT_EQ(dialog->GetColor(3), Plumo::Color(255, 255, 255));
  for (int index : {0, 1, 2, 4}) EXPECT_EQ(dialog->GetColor(index), Plumo::Color(0, 0, 0));
  // A second open while one is open does nothing.
  widget->OpenTaskDialog();
  EXPECT_EQ(widget->GetTaskDialog(), dialog);

  // Moves the focus away from the widget, so the check at the end proves that closing the dialog
  // brings it back.
  Manager().SetFocus(dialog);
  // The widget asks for the dialog's result in its Update. As long as there is none, the dialog
  // stays and the level remains stopped.
  for (int i = 0; i < 3; ++i) widget->Update();
  EXPECT_EQ(widget->GetTaskDialog(), dialog);
  EXPECT_EQ(level->stopped, 1);

  dialog->ButtonDepress(Plumo::Task_dialog::kOkButtonId);
  EXPECT_EQ(dialog->GetResult(false), 1000);
  // Finding the result, this one update takes the dialog out of the manager, resumes the level and
  // returns the focus.
  widget->Update();
  EXPECT_EQ(widget->GetTaskDialog(), nullptr);
  EXPECT_FALSE(Manager().HasWidget(dialog));
  EXPECT_EQ(level->stopped, 0);
  EXPECT_EQ(Manager().mFocusWidget, widget);
  mApp.DeleteQueuedObjects();
}

TEST_F(TGameWidgetTest, TaskDialogWhoseIdIsTakenIsDropped) {
  Plumo::TGameWidget* widget = ShowWidget(false);
  // Holds id 237, the one the task dialog uses. The widget cannot add its own under that id and
  // keeps no pointer to it, so GetTaskDialog gives null.
  Plumo::Dialog other(nullptr, nullptr, 237, false, L"", L"", L"", 0);
  Manager().AddDialog(237, &other);
  widget->OpenTaskDialog();
  EXPECT_EQ(widget->GetTaskDialog(), nullptr);
  // The other dialog is a local, so the manager must give it up before the function ends.
  Manager().RemoveDialog(237, true, false);
}

TEST_F(TGameWidgetTest, TheTaskDialogResumesNothingWhileThePauseMenuIsOpen) {
  Plumo::TGameWidget* widget = ShowWidget(false);
  TGame* level = widget->GetLevel();
  // Opens the pause menu as an actor on the Stage and stops the level, so two things now hold it
  // at once.
  level->Pause(0);
  ASSERT_NE(level->pauseMenu, nullptr);
  widget->OpenTaskDialog();
  widget->GetTaskDialog()->ButtonDepress(0);
  widget->Update();
  // The task dialog is gone, but the level stays stopped because the pause menu still holds it;
  // resuming here would let the game run behind the menu.
  EXPECT_EQ(level->stopped, 1);
  EXPECT_EQ(widget->GetTaskDialog(), nullptr);
  // The pause menu is the top actor. Its close reaches the level, which drops the menu and runs
  // again.
  Stage().CloseTopActor(10, 0);
  EXPECT_EQ(level->stopped, 0);
  EXPECT_EQ(level->pauseMenu, nullptr);
}

TEST_F(TGameWidgetTest, LevelMusicFadesOutFirst) {
  Log music;
  // Put in place before the audio helper is made and before anything plays, so the fade lands in
  // this log.
  mApp.mMusicManager = std::make_unique<RecordingMusic>(&music);
  TAudio audio(&mApp);
  Plumo::TGameWidget* widget = ShowWidget(false);
  widget->PlayLevelMusic();
  EXPECT_EQ(music, (Log{"FadeOut"}));
  // Without the audio helper nothing plays.
  Plumo::TInstances::Instance().Audio = nullptr;
  widget->PlayLevelMusic();
  // Still the one entry from the first call: without the helper not even the fade is started.
  EXPECT_EQ(music, (Log{"FadeOut"}));
}

}  // namespace
}  // namespace gameflowtest
