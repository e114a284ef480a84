// The tutorial's steps read from their file, and the position it keeps in the profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/shell/StageListener.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorialDrawer.h"

namespace {

using gameSystem::tutorial;

// Ten steps named s0..s9, the first with a window at (100, 50).
std::string TenSteps() {
  // The uids equal the loop index and loading sorts by uid, so step "s4" ends up at steps[4]. The
  // tests rely on this when they set currentStep directly.
  std::string text = R"({"Tutorial": {)";
  for (int i = 0; i < 10; ++i) {
    if (i > 0) text += ",";
    // Just s0 gets a window, which the LoadState test needs to work out where the next glide
    // starts.
    text += "\"m" + std::to_string(i) + "\": {\"uid\": " + std::to_string(i) + ", \"name\": \"s" +
            std::to_string(i) + "\"" +
            (i == 0 ? R"(, "Window": {"windowPosX": 100, "windowPosY": 50})" : "") + "}";
  }
  return text + "}}";
}

// The lesson belongs to the fixture, but the profile and the level manager are shared by the whole
// process, so both are put back before and after each test.
class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Plumo::Levels_Manager::ResetForTests();
    // The tutorial is active in classic mode and in neither of the other modes tried below, so a
    // different mode here would make every name count as done.
    Plumo::Levels_Manager::Instance().SetMode(Plumo::GameMode::Classic);
    GamePlay::Profile& profile = GamePlay::Profile::Instance();
    profile.CreateUser(L"Tutor");
    ASSERT_TRUE(profile.AddUser(L"Tutor"));
    // The result is dropped on purpose: it clears away problems reported earlier, so that a test
    // sees those of its own loading.
    Plumo::TakeDataProblems();
  }
  void TearDown() override {
    // The drawers are locals of the test bodies and are already gone at this point, so the lesson
    // must let go of its pointer first.
    mLesson.SetDrawer(nullptr);
    GamePlay::Profile::Instance().CreateUser(L"Tutor");
    Plumo::Levels_Manager::ResetForTests();
  }

  GamePlay::Profile& Profile() { return GamePlay::Profile::Instance(); }
  // The user's integers as saved in the file.
  GamePlay::Profile::Table<std::int32_t> Saved() { return Profile().ReadSavedIntegers(L"Tutor"); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& step : mLesson.steps) names.push_back(step->name);
    return names;
  }

  tutorial mLesson;
};

TEST_F(TutorialTest, StepsComeOutByUidWithNullMembersSkipped) {
  // The members stand in the order 30, null, 10, 20, so neither file order nor key order could
  // give the names expected below.
  mLesson.LoadFromText(R"({"Tutorial": {
      "a": {"uid": 30, "name": "third", "group": "G"},
      "b": null,
      "c": {"uid": 10, "name": "first", "group_first": 4, "group_last": 9},
      "z": {"uid": 20, "name": "second"}}})");
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second", "third"}));
  const tutorial::Step& first = *mLesson.steps[0];
  EXPECT_EQ(first.group_first, 4);
  EXPECT_EQ(first.group_last, 9);
  EXPECT_EQ(mLesson.steps[2]->group, "G");
  // Without a rectangle: no messages, the zero rectangle, moves on.
  EXPECT_FALSE(first.haveRect);
  EXPECT_TRUE(first.haveMouseMoveOrOut);
  EXPECT_EQ(first.OnClickMessage, "");
  EXPECT_EQ(first.clickingRect.width, 0);
  EXPECT_EQ(first.window, nullptr);
  // A null member is a permitted gap and is not reported, unlike the number 12 in place of a step
  // in the faulty file further down.
  EXPECT_TRUE(Plumo::TakeDataProblems().empty());
}

TEST_F(TutorialTest, RectangleWindowAndPicturesAreRead) {
  // The sample also bends the format where the loader allows it: flags given as 1 instead of true,
  // a fifth number in clickingRect that is ignored, and picture "1" written before picture "0".
  mLesson.LoadFromText(R"({"Tutorial": {"s": {
      "uid": 5, "name": "n", "haveRect": 1, "OnClickMessage": "C", "OnMouseMoveMessage": "M",
      "OnMouseOutMessage": "O", "haveMouseMoveOrOut": false, "clickingRect": [1, 2, 3, 4, 99],
      "haveRightClick": true, "rightClickCoords": [7, 8],
      "haveImage": true, "images": {
        "1": {"imageCoords": [5, 6], "image": "data/none/b", "imageBlinkTime": 3,
              "imageAlpha": 40, "haveAdditive": true},
        "0": {"image": "data/none/a", "dontDraw": true}},
      "Window": {"haveSkip": true, "haveArrow": true, "haveButton": true, "windowPosX": 10,
        "windowPosY": 20, "windowType": "BIG", "dontAnimate": 1, "skipX": 1, "skipY": 2,
        "buttonX": 3, "buttonY": 4, "buttonMessage": "OK_MSG", "arrowX": 5, "arrowY": 6,
        "arrowDestX": 7, "arrowDestY": 8}}}})");
  ASSERT_EQ(mLesson.steps.size(), 1u);
  const tutorial::Step& s = *mLesson.steps[0];
  EXPECT_TRUE(s.haveRect);
  EXPECT_FALSE(s.haveMouseMoveOrOut);
  EXPECT_EQ(s.OnClickMessage + s.OnMouseMoveMessage + s.OnMouseOutMessage, "CMO");
  // Gives each field its own decimal place: 1 + 20 + 300 + 4000 = 4321, so two exchanged fields
  // would change the result.
  EXPECT_EQ(s.clickingRect.x + 10 * s.clickingRect.y + 100 * s.clickingRect.width +
                1000 * s.clickingRect.height,
            4321);
  EXPECT_EQ(s.rightClickX, 7);
  EXPECT_EQ(s.rightClickY, 8);
  ASSERT_EQ(s.images.size(), 2u);
  EXPECT_EQ(s.images[0].image, "data/none/a");
  EXPECT_TRUE(s.images[0].dontDraw);
  // No key in the file sets this; a picture starts with direction 1.
  EXPECT_EQ(s.images[0].blinkDirection, 1);
  EXPECT_EQ(s.images[1].x, 5);
  EXPECT_EQ(s.images[1].blinkTime, 3);
  EXPECT_EQ(s.images[1].alpha, 40);
  EXPECT_TRUE(s.images[1].haveAdditive);
  EXPECT_EQ(s.images[1].picture, nullptr);  // no such file
  ASSERT_NE(s.window, nullptr);
  const tutorial::StepWindow& w = *s.window;
  EXPECT_EQ(w.posX + w.posY, 30.0f);
  EXPECT_EQ(w.windowType, "BIG");
  EXPECT_TRUE(w.dontAnimate && w.haveSkip && w.haveArrow && w.haveButton);
  EXPECT_EQ(w.skipX + w.skipY + w.buttonX + w.buttonY, 10.0f);
  EXPECT_EQ(w.buttonMessage, "OK_MSG");
  // 5 + 6 + 7 + 8 = 26; a key that was not read would leave its field at 0 and lower the sum.
  EXPECT_EQ(w.arrowX + w.arrowY + w.arrowDestX + w.arrowDestY, 26.0f);
}

TEST_F(TutorialTest, KeysBehindAFalseFlagAreNotRead) {
  // The flags are absent here rather than false, which counts the same. The window needs no flag:
  // it exists because its member does.
  mLesson.LoadFromText(R"({"Tutorial": {"s": {"uid": 1,
      "images": {"0": {"image": "x"}}, "rightClickCoords": [1, 2],
      "Window": {"skipX": 5, "buttonMessage": "B", "arrowX": 3}}}})");
  const tutorial::Step& s = *mLesson.steps[0];
  EXPECT_TRUE(s.images.empty());
  EXPECT_EQ(s.rightClickX, 0);
  EXPECT_EQ(s.window->skipX, 0.0f);
  EXPECT_EQ(s.window->buttonMessage, "");
  EXPECT_EQ(s.window->arrowX, 0.0f);
}

TEST_F(TutorialTest, FaultyValuesTakeDefaultsAndNameTheStep) {
  mLesson.LoadFromText(R"({"Tutorial": {
      "a": {"uid": 7, "name": 5, "haveRect": true, "clickingRect": [1, 2],
            "haveImage": true, "images": {"0": {"image": "../up"}, "2": {"image": "/abs"},
                                          "x": {"image": "c:/drive"}}},
      "b": 12}})");
  // A faulty value costs the step that value, not its place in the list. Only "b", which is no
  // object at all, is left out.
  ASSERT_EQ(mLesson.steps.size(), 1u);
  const tutorial::Step& s = *mLesson.steps[0];
  EXPECT_EQ(s.name, "");
  EXPECT_EQ(s.clickingRect.x, 1);
  // The two numbers given are kept as x and y, and the missing width and height stay 0.
  EXPECT_EQ(s.clickingRect.width, 0);
  // "1" is missing: "0" and "2" are read, both refused.
  ASSERT_EQ(s.images.size(), 2u);
  EXPECT_EQ(s.images[0].picture, nullptr);
  const std::vector<std::string> problems = Plumo::TakeDataProblems();
  // Looks for a part of the report, so the wording around it may change without breaking the test.
  const auto reported = [&](const std::string& part) {
    for (const std::string& p : problems)
      if (p.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(reported("step 7: clickingRect has fewer than 4 numbers"));
  EXPECT_TRUE(reported("step 7: image \"1\" is missing"));
  EXPECT_TRUE(reported("step 7: picture \"../up\" refused"));
  EXPECT_TRUE(reported("step 7: picture \"/abs\" refused"));
  // Without a uid to name it by, the report uses the member's key; the others say "step 7".
  EXPECT_TRUE(reported("step \"b\" is not an object"));
}

TEST_F(TutorialTest, AFileWithoutStepsLoadsEmptyAndBrokenFilesThrow) {
  // Valid JSON without a "Tutorial" member is an empty lesson, not an error. The exception is kept
  // for text that does not parse, the empty string included.
  mLesson.LoadFromText(R"({"Other": 1})");
  EXPECT_TRUE(mLesson.steps.empty());
  EXPECT_FALSE(mLesson.IsActive());
  EXPECT_EQ(mLesson.GetCurrentStepName(), "");
  EXPECT_TRUE(mLesson.IsDone("GAME_FIRST_TUTORIAL"));
  for (const char* text : {"", "{", "not json"})
    EXPECT_THROW(mLesson.LoadFromText(text), tutorial::cantLoadFile) << text;
}

TEST_F(TutorialTest, ActiveOnlyInClassicInsideTheListAndNotSkipped) {
  mLesson.LoadFromText(TenSteps());
  struct Case {
    Plumo::GameMode mode;
    std::int32_t step;
    bool skipped;
    bool active;
  };
  // With ten steps, 0 and 9 are the ends of the valid range, and -1 and 10 lie just outside it.
  // The last three rows have a valid step, so the skip flag or the mode alone decides.
  const Case cases[] = {
      {Plumo::GameMode::Classic, 0, false, true},   {Plumo::GameMode::Classic, 9, false, true},
      {Plumo::GameMode::Classic, 10, false, false}, {Plumo::GameMode::Classic, -1, false, false},
      {Plumo::GameMode::Classic, 3, true, false},   {Plumo::GameMode::Survival, 3, false, false},
      {Plumo::GameMode::Relax, 3, false, false}};
  // Stored as false, so that a true answer from IsDone can come from the tutorial being inactive
  // and not from the mark.
  Profile().SetBool(L"mark", false);
  for (const Case& c : cases) {
    Plumo::Levels_Manager::Instance().SetMode(c.mode);
    mLesson.currentStep = c.step;
    mLesson.isSkipped = c.skipped;
    EXPECT_EQ(mLesson.IsActive(), c.active) << c.step;
    // Outside the tutorial every name counts as done.
    EXPECT_EQ(mLesson.IsDone("mark"), !c.active) << c.step;
    // GetCurrentStep looks at the position alone: in Survival at step 3 the tutorial is inactive,
    // yet the step is still returned. Callers that need an active lesson must ask IsActive as
    // well.
    EXPECT_EQ(mLesson.GetCurrentStep() != nullptr, c.step >= 0 && c.step < 10) << c.step;
  }
}

TEST_F(TutorialTest, CurrentAndPreviousStep) {
  mLesson.LoadFromText(TenSteps());
  EXPECT_EQ(mLesson.GetPreviousStep(), nullptr);
  mLesson.currentStep = 4;
  EXPECT_EQ(mLesson.GetCurrentStepName(), "s4");
  EXPECT_EQ(mLesson.GetPreviousStep()->name, "s3");
  mLesson.currentStep = -1;
  EXPECT_EQ(mLesson.GetPreviousStep(), nullptr);
  EXPECT_EQ(mLesson.GetCurrentStepName(), "");
}

TEST_F(TutorialTest, MarksAreProfileBoolsUntilSaved) {
  mLesson.LoadFromText(TenSteps());
  // The lesson stands at step 0 and is active, so the answer comes from the profile. Without
  // loaded steps it would be true before any mark.
  EXPECT_FALSE(mLesson.IsDone("EVENT"));
  mLesson.MarkDone("EVENT");
  EXPECT_TRUE(Profile().GetBool(L"EVENT", false));
  EXPECT_TRUE(mLesson.IsDone("EVENT"));
  EXPECT_TRUE(Saved().empty());
}

TEST_F(TutorialTest, NextStepStoresWithoutSavingAndFinishesPastTheEnd) {
  mLesson.LoadFromText(TenSteps());
  // Kept to show at the end that finishing leaves the step objects in place, so pointers to them
  // stay good.
  tutorial::Step* first = mLesson.steps[0].get();
  gameSystem::tutorialDrawer drawer;
  mLesson.SetDrawer(&drawer);
  // Both fields get values that NextStep must change; otherwise the checks could pass without it
  // touching the drawer.
  drawer.restartPending = false;
  drawer.arrowAlpha = 100;
  mLesson.NextStep();
  EXPECT_EQ(Profile().GetInteger(L"currentTutorialStep", -1), 1);
  EXPECT_TRUE(drawer.restartPending);
  EXPECT_EQ(drawer.arrowAlpha, 0.0f);
  // NextStep changes the profile in memory and leaves the file alone, while GoToStep and Skip also
  // write it.
  EXPECT_TRUE(Saved().empty());
  // 9 is the last index, so one more step leaves the list and finishes the tutorial, on the object
  // and in the profile.
  mLesson.currentStep = 9;
  mLesson.NextStep();
  EXPECT_TRUE(mLesson.isSkipped);
  EXPECT_TRUE(Profile().GetBool(L"isSkipped", false));
  EXPECT_FALSE(mLesson.IsActive());
  EXPECT_EQ(mLesson.steps[0].get(), first);
}

TEST_F(TutorialTest, SkipFinishesOnlyAtTheLastStepAndSaves) {
  mLesson.LoadFromText(TenSteps());
  struct Case {
    std::int32_t step;
    bool alreadySkipped;
    bool finished;
  };
  // Of ten steps, index 8 is not the last, so Skip leaves the lesson open there unless it was
  // already skipped. Index 9 finishes it, and so does the position -1.
  for (const Case c :
       {Case{8, false, false}, Case{9, false, true}, Case{8, true, true}, Case{-1, false, true}}) {
    // Empties the values in memory, so that flags set by the case before cannot pass for this
    // one's.
    Profile().CreateUser(L"Tutor");
    mLesson.currentStep = c.step;
    mLesson.isSkipped = c.alreadySkipped;
    mLesson.Skip();
    EXPECT_EQ(mLesson.isSkipped, c.finished) << c.step;
    // The fallback is the opposite of what is expected, so a value that was not stored fails the
    // check. At step 8 Skip must therefore write false, not just leave the flag out.
    EXPECT_EQ(Profile().GetBool(L"isSkipped", !c.finished), c.finished) << c.step;
    for (const char* group : tutorial::kGroups)
      EXPECT_EQ(Profile().GetBool(std::wstring(group, group + std::string(group).size()), false),
                c.finished)
          << group;
    // The position is written to the file whether or not the tutorial was finished.
    EXPECT_EQ(Saved()[L"currentTutorialStep"], c.step) << c.step;
  }
}

TEST_F(TutorialTest, SkipWithoutStepsOnlyStoresThePosition) {
  // No steps were loaded, so position 0 has no last step to match, and neither the lesson nor its
  // group is marked as finished.
  mLesson.Skip();
  EXPECT_FALSE(mLesson.isSkipped);
  EXPECT_FALSE(Profile().GetBool(L"GAME_FIRST_TUTORIAL", false));
  EXPECT_EQ(Saved()[L"currentTutorialStep"], 0);
}

TEST_F(TutorialTest, LoadStateReadsThePositionResetsTheDrawerAndDropsTheMarkers) {
  mLesson.LoadFromText(TenSteps());
  gameSystem::tutorialDrawer drawer;
  mLesson.SetDrawer(&drawer);
  // The drawer's fields start out opposite to what LoadState should leave, so each check below
  // shows a real change.
  drawer.restartPending = false;
  drawer.skipChecked = drawer.skipHovered = true;
  drawer.skipCell = 1;
  Profile().SetInteger(L"GAME_FOURTH_TUTORIAL_DEVICE_REPAIRED", 1);
  Profile().SetInteger(L"GAME_SECOND_TUTORIAL_FIRST_CLIENT_CREATED", 1);
  Profile().SetInteger(L"GAME_SECOND_TUTORIAL_SECOND_CLIENT_CREATED", 1);
  Profile().SetInteger(L"Keep", 1);
  // The profile holds no position yet, so LoadState must replace this 5 with 0 and not keep it.
  mLesson.currentStep = 5;
  mLesson.LoadState();
  EXPECT_EQ(mLesson.currentStep, 0);
  EXPECT_FALSE(mLesson.isSkipped);
  EXPECT_TRUE(drawer.restartPending);
  EXPECT_FALSE(drawer.skipChecked || drawer.skipHovered);
  EXPECT_EQ(drawer.skipCell, 0);
  // Step 0 has a window: the next glide starts 200 below it.
  EXPECT_EQ(drawer.startX, 100.0f);
  EXPECT_EQ(drawer.startY, 250.0f);
  // LoadState saves after removing the three markers. "Keep" reaches the file with that save, and
  // the position is absent because reading it does not store it.
  EXPECT_EQ(Saved(), (GamePlay::Profile::Table<std::int32_t>{{L"Keep", 1}}));
  // Without a drawer, and with a negative position from the profile.
  mLesson.SetDrawer(nullptr);
  // A negative position is taken as it is, not raised to 0, which would give step s0 and an active
  // lesson.
  Profile().SetInteger(L"currentTutorialStep", -1);
  mLesson.LoadState();
  EXPECT_FALSE(mLesson.IsActive());
  EXPECT_EQ(mLesson.GetCurrentStep(), nullptr);
}

TEST_F(TutorialTest, GoToStepTakesTheLastStepOfThatName) {
  mLesson.LoadFromText(R"({"Tutorial": {"a": {"uid": 1, "name": "x"}, "b": {"uid": 2,
      "name": "y"}, "c": {"uid": 3, "name": "x"}}})");
  // Both "x" steps match, at index 0 and index 2, and the later one wins.
  mLesson.GoToStep("x");
  EXPECT_EQ(mLesson.currentStep, 2);
  EXPECT_EQ(Saved()[L"currentTutorialStep"], 2);
  // Empties the profile in memory but not its file, which still holds the 2 saved above. That
  // tells a new save apart from the old one.
  Profile().CreateUser(L"Tutor");
  mLesson.currentStep = 1;
  mLesson.GoToStep("unknown");
  EXPECT_EQ(mLesson.currentStep, 1);
  EXPECT_EQ(Profile().GetInteger(L"currentTutorialStep", -5), -5);
  EXPECT_EQ(Saved()[L"currentTutorialStep"], 2);  // not saved again
}

TEST_F(TutorialTest, DrawerCallsNeedADrawerAndTheListenerIsClearedOnlyByItsOwner) {
  // With no drawer attached, the calls do nothing and the questions answer false, so callers need
  // no check of their own.
  mLesson.SendMessage("Showing");
  mLesson.SetDrawerVisible(true);
  EXPECT_FALSE(mLesson.IsSkipHovered());
  EXPECT_FALSE(mLesson.IsDrawerShown());
  gameSystem::tutorialDrawer drawer;
  drawer.SetVisible(false);
  mLesson.SetDrawer(&drawer);
  mLesson.SetDrawerVisible(true);
  EXPECT_TRUE(mLesson.IsDrawerShown());
  // The hover state lives in the drawer; the lesson just passes it on.
  drawer.skipHovered = true;
  EXPECT_TRUE(mLesson.IsSkipHovered());
  GameTheater::StageListener screen;
  GameTheater::StageListener* owner = &screen;
  mLesson.listener = owner;
  // A pointer other than the registered one changes nothing, so a screen that leaves late cannot
  // unhook the one that has taken its place.
  mLesson.ClearListener(nullptr);
  EXPECT_EQ(mLesson.listener, owner);
  mLesson.ClearListener(owner);
  EXPECT_EQ(mLesson.listener, nullptr);
  EXPECT_EQ(mLesson.activeBonusDrawer, nullptr);
  EXPECT_EQ(mLesson.activeBonusItemView, nullptr);
}

}  // namespace
