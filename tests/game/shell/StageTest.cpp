// The Stage's actor stack without fades: pushes, pops, replacing pushes and what listeners hear.
#include <gtest/gtest.h>

#include "tests/game/shell/ShellTestSupport.h"

namespace {

using GameTheater::Stage;
using shelltest::ListeningWidget;
using shelltest::Log;
using shelltest::RecordingContext;
using shelltest::RecordingListener;
using StageTest = shelltest::StageFixture;

// Passed as the transition, this makes a show or a close finish inside the call itself, so a test
// can check the log, the children and the stack on the very next line.
constexpr int kNow = Stage::kNoTransition;

TEST_F(StageTest, AddedToTheManagerItCoversTheScreenAndDoesNotClip) {
  EXPECT_EQ(mStage.GetRect(), Plumo::Rect(0, 0, 1024, 768));
  EXPECT_FALSE(mStage.mClip);
  EXPECT_EQ(mStage.GetFadeColor(), Plumo::Color(0, 0, 0, 255));
  EXPECT_EQ(mStage.PendingOperation, Stage::kNothing);
  EXPECT_EQ(mStage.RequestedLevel, 0);
  EXPECT_EQ(mStage.GetGameManager(), nullptr);
}

// The fourth argument decides what happens below the new actor: true takes the lower widgets off
// the Stage, false leaves them there, so after "Options" both widgets are children, bottom one
// first.
TEST_F(StageTest, PushTellsTheCoveredTopThenTheNewActorAndAddsItsWidget) {
  Plumo::Widget* first = MakeWidget();
  Plumo::Widget* second = MakeWidget();
  mStage.ShowActor(L"Map", first, &mListener, true, kNow);
  mStage.ShowActor(L"Options", second, &mListener, false, kNow);
  // "Map" went onto an empty stack, so its push has no Covered entry. The Covered of the second
  // push comes before the Opened of the actor that causes it.
  EXPECT_EQ(mLog, (Log{"Opened(Map)", "Covered(Map)", "Opened(Options)"}));
  EXPECT_EQ(mStage.mChildren, (Plumo::WidgetContainer::WidgetList{first, second}));
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"Map", "Options"}));
  // An immediate show leaves the pending operation alone.
  EXPECT_EQ(mStage.PendingOperation, Stage::kNothing);

  mLog.clear();
  mStage.CloseTopActor(4, kNow);
  // The result goes to two listeners: the one that closed and the one that lies on top again.
  EXPECT_EQ(mLog, (Log{"Closed(Options,4)", "Resumed(Map,4)"}));
  EXPECT_EQ(mStage.mChildren, (Plumo::WidgetContainer::WidgetList{first}));
  // Closing detaches the widget without deleting it, so it can still be read here.
  EXPECT_EQ(second->mParent, nullptr);
}

// With a null listener the Stage turns to the widget when that widget is itself a listener; a
// plain widget leaves the actor with nobody to tell.
TEST_F(StageTest, NullListenerIsTheWidgetsOwnListenerSideOrNobody) {
  Log own;
  ListeningWidget listening(&own);
  mStage.ShowActor(L"Info", &listening, nullptr, false, kNow);
  mStage.ShowActor(L"Plain", MakeWidget(), nullptr, false, kNow);
  mStage.CloseTopActor(1, kNow);
  mStage.CloseTopActor(2, kNow);
  // Resumed(Info,1) comes from closing "Plain", whose own close with result 1 nobody hears. The
  // second close, with result 2, is Info's own.
  EXPECT_EQ(own, (Log{"Opened(Info)", "Covered(Info)", "Resumed(Info,1)", "Closed(Info,2)"}));
  EXPECT_EQ(mStage.GetActors().size(), 0u);
}

TEST_F(StageTest, ActorsWithoutWidgetOrListenerAreLegal) {
  Plumo::Widget* base = MakeWidget();
  mStage.ShowActor(L"Base", base, nullptr, true, kNow);
  // A replacing actor without a widget takes nothing away.
  mStage.ShowActor(L"Empty", nullptr, nullptr, true, kNow);
  EXPECT_EQ(mStage.mChildren, (Plumo::WidgetContainer::WidgetList{base}));
  // The same widget shown by a second actor while it is already a child is not added twice.
  mStage.ShowActor(L"Again", base, &mListener, false, kNow);
  EXPECT_EQ(mStage.mChildren, (Plumo::WidgetContainer::WidgetList{base}));
  mStage.CloseTopActor(0, kNow);
  mStage.CloseTopActor(0, kNow);
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"Base"}));
}

// A replacing push takes away widgets, not actors: "R" and "A" stay on the stack under "New", and
// its pop puts their widgets back bottom first, so the old drawing order returns.
TEST_F(StageTest, ReplacingPopRestoresTheWidgetsItTookAwayInStackOrder) {
  Plumo::Widget* r = MakeWidget();
  Plumo::Widget* a = MakeWidget();
  Plumo::Widget* top = MakeWidget();
  mStage.ShowActor(L"R", r, nullptr, true, kNow);
  mStage.ShowActor(L"A", a, nullptr, false, kNow);
  mStage.ShowActor(L"New", top, &mListener, true, kNow);
  EXPECT_EQ(mStage.mChildren, (Plumo::WidgetContainer::WidgetList{top}));
  EXPECT_EQ(r->mParent, nullptr);

  mStage.CloseTopActor(3, kNow);
  EXPECT_EQ(mStage.mChildren, (Plumo::WidgetContainer::WidgetList{r, a}));
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"R", "A"}));
  // "R" and "A" have plain widgets and no listener, so their Covered and Resumed calls leave no
  // trace.
  EXPECT_EQ(mLog, (Log{"Opened(New)", "Closed(New,3)"}));
}

TEST_F(StageTest, CloseActorsAboveTellsEachPopInOrderAndKeepsTheTarget) {
  mStage.ShowActor(L"MainMenu", nullptr, &mListener, true, kNow);
  mStage.ShowActor(L"GameManager", nullptr, &mListener, true, kNow);
  mStage.ShowActor(L"Game", nullptr, &mListener, true, kNow);
  mLog.clear();
  mStage.CloseActorsAbove(L"MainMenu", 8, kNow);
  // The actors go one at a time, so "GameManager" is resumed for a moment before it is closed
  // itself. A listener must therefore not take Resumed as a sign that its actor will stay on top.
  EXPECT_EQ(mLog, (Log{"Closed(Game,8)", "Resumed(GameManager,8)", "Closed(GameManager,8)",
                       "Resumed(MainMenu,8)"}));
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"MainMenu"}));
}

// Names are compared with case. Without a match there is nothing to stop at and the bottom actor
// goes too, which also hands the second name an empty stack to start from.
TEST_F(StageTest, CloseActorsAboveAnUnknownOrDifferentlyCasedNameEmptiesTheStack) {
  for (const wchar_t* name : {L"Nowhere", L"mainmenu"}) {
    mStage.ShowActor(L"MainMenu", nullptr, &mListener, true, kNow);
    mStage.ShowActor(L"Game", nullptr, &mListener, true, kNow);
    mLog.clear();
    mStage.CloseActorsAbove(name, 1, kNow);
    EXPECT_EQ(mLog, (Log{"Closed(Game,1)", "Resumed(MainMenu,1)", "Closed(MainMenu,1)"}));
    EXPECT_TRUE(mStage.GetActors().empty());
  }
}

TEST_F(StageTest, ClosingAnEmptyStackDoesNothing) {
  mStage.CloseTopActor(1, kNow);
  mStage.CloseTopActor(1, Stage::kFade);
  mStage.CloseActorsAbove(L"Game", 1, Stage::kFade);
  mStage.PopActor(1);
  // Even when a fade is asked for, an empty stack starts none and leaves no operation pending.
  EXPECT_EQ(Fade(), nullptr);
  EXPECT_EQ(mStage.PendingOperation, Stage::kNothing);
  EXPECT_TRUE(mLog.empty());
}

// The game manager pushes the next screen from inside OnActorClosed; a screen may close another.
class ReenteringListener : public RecordingListener {
 public:
  ReenteringListener(Log* log, Stage* stage) : RecordingListener(log), mStage(stage) {}
  void OnActorClosed(std::wstring name, std::int32_t result) override {
    // Logged before anything is pushed or closed, so that the entries of nested calls follow the
    // close that caused them.
    RecordingListener::OnActorClosed(name, result);
    if (name == L"Game") mStage->ShowActor(L"Map", nullptr, this, true, 0);
    // Runs while the outer CloseTopActor is still at work, with a result of its own so that the
    // log can tell the two closes apart.
    if (name == L"Statistic") mStage->CloseTopActor(7, 0);
  }
  Stage* mStage;
};

TEST_F(StageTest, ListenersMayPushAndPopFromInsideTheirCallbacks) {
  ReenteringListener reentering(&mLog, &mStage);
  mStage.ShowActor(L"GameManager", nullptr, &reentering, true, kNow);
  mStage.ShowActor(L"Game", nullptr, &reentering, true, kNow);
  mStage.ShowActor(L"Statistic", nullptr, &reentering, false, kNow);
  mLog.clear();
  mStage.CloseTopActor(6, kNow);
  EXPECT_EQ(ActorNames(), (std::vector<std::string>{"GameManager", "Map"}));
  // Closing "Statistic" with 6 closes "Game" with 7 from inside the callback, which in turn pushes
  // "Map". As the calls unwind, each close resumes whatever is on top by then, so "Map" hears 7
  // and then 6. This works because an actor is off the stack before its listener is called, and
  // the new top is looked up only afterwards.
  EXPECT_EQ(mLog, (Log{"Closed(Statistic,6)", "Closed(Game,7)", "Covered(GameManager)",
                       "Opened(Map)", "Resumed(Map,7)", "Resumed(Map,6)"}));
  mStage.CloseAllActors();  // before the listener goes
}

TEST_F(StageTest, CloseAllTellsEveryListenerFromTheTopDownWithoutResumes) {
  Plumo::Widget* w = MakeWidget();
  mStage.ShowActor(L"A", w, &mListener, true, kNow);
  mStage.ShowActor(L"B", nullptr, nullptr, false, kNow);
  mStage.ShowActor(L"C", nullptr, &mListener, false, kNow);
  mLog.clear();
  mStage.CloseAllActors();
  // Each close carries -2 in place of a caller's result. "B" has neither widget nor listener, so
  // it is passed over in silence, and "A" hears no Resumed although it was on top for a moment.
  EXPECT_EQ(mLog, (Log{"Closed(C,-2)", "Closed(A,-2)"}));
  EXPECT_TRUE(mStage.mChildren.empty());
  EXPECT_TRUE(mStage.GetActors().empty());
}

TEST_F(StageTest, LeavingTheManagerClosesAllActorsFirst) {
  Plumo::Widget* w = MakeWidget();
  mStage.ShowActor(L"MainMenu", w, &mListener, true, kNow);
  mStage.ShowActor(L"Options", nullptr, &mListener, false, kNow);
  mLog.clear();
  // Taking the Stage out of the manager ends its actors as CloseAllActors does, and their widgets
  // are left with neither parent nor manager.
  mManager.RemoveWidget(&mStage);
  EXPECT_EQ(mLog, (Log{"Closed(Options,-2)", "Closed(MainMenu,-2)"}));
  EXPECT_EQ(w->mParent, nullptr);
  EXPECT_EQ(w->mManager, nullptr);
  EXPECT_EQ(mStage.mManager, nullptr);
}

TEST_F(StageTest, DestroyingAStageClosesWhatIsLeft) {
  // The log and the listener stand outside the block because the Stage's destructor still calls
  // the listener.
  Log log;
  RecordingListener listener(&log);
  {
    Stage stage;
    stage.ShowActor(L"Loose", nullptr, &listener, false, kNow);
  }
  EXPECT_EQ(log, (Log{"Opened(Loose)", "Closed(Loose,-2)"}));
}

TEST_F(StageTest, OnlyAnEmptyStagePaintsItselfInTheFadeColour) {
  RecordingContext g;
  mStage.Draw(&g);
  ASSERT_EQ(g.mFills.size(), 1u);
  EXPECT_EQ(g.mFills[0], Plumo::Rect(0, 0, 1024, 768));
  EXPECT_EQ(g.mColors, (std::vector<Plumo::Color>{Plumo::Color(0, 0, 0, 255)}));

  mStage.SetFadeColor(Plumo::Color(10, 20, 30, 40));
  // The fade colour is read at each draw and used whole, alpha included.
  mStage.Draw(&g);
  EXPECT_EQ(g.mColors.back(), Plumo::Color(10, 20, 30, 40));

  mStage.ShowActor(L"Map", MakeWidget(), nullptr, true, kNow);
  // Drops the calls of the two earlier draws, so that what is left can only come from a Stage with
  // an actor.
  g.mCalls.clear();
  mStage.Draw(&g);
  EXPECT_TRUE(g.mCalls.empty());
}

TEST(StageInstance, IsOneStage) { EXPECT_EQ(&Stage::Instance(), &Stage::Instance()); }

}  // namespace
