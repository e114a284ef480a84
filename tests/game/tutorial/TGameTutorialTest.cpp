// The level's answers to the tutorial's step messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/club/Client.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace {

// A device that counts its clicks.
class Clicked : public Plumo::TDevice {
 public:
  explicit Clicked(std::int32_t type) { typeId = type; }
  void MouseDown() override { ++clicks; }
  int clicks = 0;
};

// The registry and task list belong to the fixture, and the level is built on first use around
// them. Tests can therefore place devices before any level exists.
class TGameTutorialTest : public ::testing::Test {
 protected:
  // The singletons are reset before mode and level are chosen, so nothing from an earlier test
  // remains in them. The user is added under the name "Level", which the end rows test later uses
  // to read back saved values.
  void SetUp() override {
    Plumo::TInstances::ResetForTests();
    Plumo::Levels_Manager::ResetForTests();
    Plumo::Levels_Manager::Instance().SetMode(Plumo::GameMode::Classic);
    Plumo::Levels_Manager::Instance().SetLevel(1);
    GameTheater::Stage::Instance().RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
    GamePlay::Profile::Instance().CreateUser(L"Level");
    ASSERT_TRUE(GamePlay::Profile::Instance().AddUser(L"Level"));
    std::vector<std::string> names;
    // Eight steps are enough for the longest run on this list, the four advances of the device
    // rows test.
    for (int i = 0; i < 8; ++i) names.push_back("S" + std::to_string(i));
    testsupport::SetTutorialSteps(names);
  }
  void TearDown() override {
    testsupport::ResetTutorial();
    GamePlay::Profile::Instance().CreateUser(L"Level");
    mGame.reset();
    Plumo::TInstances::ResetForTests();
  }
  // A level with this registry and task list.
  TGame& Level() {
    // Later calls return the same level. The task list was constructed with a null game, so its
    // back pointer can be filled in only once the level exists.
    if (!mGame) {
      mGame = std::make_unique<TGame>(nullptr);
      mGame->deviceSystem = &mRegistry;
      mGame->taskList = &mTasks;
      mTasks.game = mGame.get();
    }
    return *mGame;
  }
  // The registry's list keeps the raw pointer. The juice test deletes the devices itself between
  // cases, so a pointer returned here is dead after that.
  Clicked* Place(std::int32_t type) {
    auto* device = new Clicked(type);
    mRegistry.devices.push_back(device);
    return device;
  }
  static std::int32_t Position() { return gameSystem::tutorial::Instance().currentStep; }
  // The default is false, so a mark that was never written reads as not set.
  static bool Marked(const wchar_t* name) {
    return GamePlay::Profile::Instance().GetBool(name, false);
  }
  void Send(const std::string& message) { Level().OnTutorialMessage(message); }

  Plumo::DeviceSystem mRegistry;
  Plumo::TaskList mTasks{nullptr};
  // Declared after the registry and task list it points to. Members are destroyed in reverse
  // order, so the level goes before them even if TearDown has not released it.
  std::unique_ptr<TGame> mGame;
  testsupport::TutorialDrawerProbe mDrawer;
};

TEST_F(TGameTutorialTest, ALockedArticleClientKeepsTheStep) {
  Clicked* article = Place(Plumo::DeviceSystem::kTypeArticle);
  Plumo::Client client;
  // This client is a local that no manager lists, so it is handed its level directly.
  client.game = &Level();
  client.locked = true;
  client.tutorialMarker = true;
  article->client = &client;
  Send("GAME_FIRST_CLICK_ON_CLIENT_AT_ARTICLE_RECT_MESSAGE");
  EXPECT_EQ(Position(), 0);
  client.locked = false;
  Send("GAME_FIRST_CLICK_ON_CLIENT_AT_ARTICLE_RECT_MESSAGE");
  EXPECT_EQ(Position(), 1);
  EXPECT_FALSE(client.tutorialMarker);
  // The article outlives this local client, so the link has to be cut before the test body ends.
  article->client = nullptr;
}

TEST_F(TGameTutorialTest, EveryShowerTakenKeepsTheStep) {
  Clicked* track = Place(9);
  Clicked* shower = Place(Plumo::DeviceSystem::kTypeShower);
  Plumo::Client client, other;
  track->client = &client;
  // The only shower is occupied by someone else, so the row has nowhere to send the client and the
  // step stays at 0.
  shower->client = &other;
  Send("GAME_FIRST_TUTORIAL_CLICK_CLIENT_TO_SHOWER_RECT_MESSAGE");
  EXPECT_EQ(Position(), 0);
  shower->client = nullptr;
  Send("GAME_FIRST_TUTORIAL_CLICK_CLIENT_TO_SHOWER_RECT_MESSAGE");
  EXPECT_EQ(Position(), 1);
  track->client = nullptr;
}

TEST_F(TGameTutorialTest, JuiceInformationAdvancesByTheMachinesState) {
  // One message moves the tutorial 3 steps when the machine holds a juice and is idle, 2 when it
  // has none and is working, and 1 for the other mixes or with no machine. A juice of -1 means
  // none.
  const struct {
    bool machine;
    std::int32_t juice;
    bool working;
    std::int32_t steps;
  } cases[] = {{true, 4, false, 3},
               {true, -1, true, 2},
               {true, -1, false, 1},
               {true, 4, true, 1},
               {false, -1, false, 1}};
  for (const auto& c : cases) {
    testsupport::SetTutorialSteps({"A", "B", "C", "D", "E"});
    // Step 1 is the one whose clicking rectangle is read back at the end of the case.
    gameSystem::tutorial::Instance().steps[1]->haveRect = true;
    // A machine left from the previous case would still be found, which would spoil the last case,
    // where there must be none.
    for (Plumo::TDevice* d : mRegistry.devices) delete d;
    mRegistry.devices.clear();
    if (c.machine) {
      Clicked* juice = Place(21);
      juice->x = 100.7f;
      juice->y = 50.2f;
      juice->plateOffsetX = 5;
      juice->plateOffsetY = 6;
      juice->handObjectId = c.juice;
      juice->working = c.working;
    }
    Send("GAME_THIRD_TUTORIAL_JUICE_INFORMATION_POPUP_BUTTON_CLICK");
    EXPECT_EQ(Position(), c.steps) << c.juice << c.working;
    if (c.machine) {
      const auto& rect = gameSystem::tutorial::Instance().steps[1]->clickingRect;
      // The fraction is cut, not rounded: 100.7 + 5 gives 105, where rounding would give 106.
      // Likewise 50.2 + 6 gives 56. The rectangle is set however many steps the case advances.
      EXPECT_EQ(rect.x, 105);
      EXPECT_EQ(rect.y, 56);
      EXPECT_EQ(rect.width, 48);
    }
  }
}

TEST_F(TGameTutorialTest, BrokenDeviceWithoutAWalkingTrackStillMarksAndCloses) {
  Send("GAME_FOURTH_TUTORIAL_BROKEN_DEVICE_DETECTED_RECT_MESSAGE");
  // The fallback is 0, so reading 1 proves that the row wrote the value even with no track to
  // repair.
  EXPECT_EQ(GamePlay::Profile::Instance().GetInteger(L"GAME_FOURTH_TUTORIAL_DEVICE_REPAIRED", 0),
            1);
  EXPECT_TRUE(Marked(L"GAME_FOURTH_TUTORIAL"));
  EXPECT_TRUE(mDrawer.Closing());
  EXPECT_EQ(Position(), 0);
  // With the track: its repair is called.
  Clicked* track = Place(10);
  Send("GAME_FOURTH_TUTORIAL_BROKEN_DEVICE_DETECTED_RECT_MESSAGE");
  EXPECT_TRUE(track->repairCalled && track->hovered);
  // The track is the first entry in the staff queue.
  EXPECT_EQ(mRegistry.FindInStaffQueue(track), 0);
}

TEST_F(TGameTutorialTest, EndRowsStartTheClockMarkCloseAndStore) {
  // A null mark means the profile mark is not checked, not that it must be absent. The fan
  // defaults to present, so only the row that ends in an extra false goes without one.
  struct Case {
    const char* message;
    std::int32_t steps;
    bool clock;
    const wchar_t* mark;
    bool stored;
    bool fan = true;
  };
  const Case cases[] = {
      {"GAME_FIRST_TUTORIAL_COMPLETE_BUTTON_MESSAGE", 1, true, L"GAME_FIRST_TUTORIAL", true},
      {"GAME_SECOND_TUTORIAL_RELAX_CHAIR_INFORMATION_BUTTON_MESSAGE", 1, true, nullptr, true},
      // Without a fan the fan's popup is passed and the part ends.
      {"GAME_SECOND_TUTORIAL_RELAX_CHAIR_INFORMATION_BUTTON_MESSAGE", 2, true,
       L"GAME_SECOND_TUTORIAL", true, false},
      {"GAME_SECOND_TUTORIAL_FAN_CHARGE_COMPLETE_POPUP_BUTTON_MESSAGE", 1, false,
       L"GAME_SECOND_TUTORIAL", true},
      {"GAME_THIRD_TUTORIAL_COMPLETE_BUTTON_MESSAGE", 0, true, L"GAME_THIRD_TUTORIAL", true},
      // The fourth part goes on in the background after the hire; the club's clock runs.
      {"GAME_FOURTH_TUTORIAL_STAFF_BUTTON_INFORMATION_BUTTON_CLICK", 1, true, nullptr, false},
      {"GAME_FIFTH_TUTORIAL_BUT_MONEY_NOT_ENOUGHT_BUTTON_MESSAGE", 0, true, nullptr, false},
      {"GAME_FIFTH_TUTORIAL_COMPLETE_BUTTON_MESSAGE", 1, false, L"GAME_FIFTH_TUTORIAL", false},
  };
  Clicked* fan = Place(Plumo::TDevice::kTypeFan);
  for (const Case& c : cases) {
    // The fan is not removed but given another type, so a search by fan type finds nothing in that
    // case.
    fan->typeId = c.fan ? Plumo::TDevice::kTypeFan : 9;
    // A new user for each case keeps a mark set by an earlier row from satisfying this one.
    GamePlay::Profile::Instance().CreateUser(L"Level");
    // 99 is a step no row reaches, and it is saved before the message. If the row stores its
    // progress the saved value becomes the new step, for example 1 after the first row; otherwise
    // 99 is still there.
    GamePlay::Profile::Instance().SetInteger(L"currentTutorialStep", 99);
    GamePlay::Profile::Instance().SaveUser();
    testsupport::SetTutorialSteps({"A", "B", "C"});
    // Clock and drawer are put back to their idle state, so a true value below can come only from
    // this message.
    Level().timerRunning = false;
    mDrawer.drawer.closing = false;
    Send(c.message);
    EXPECT_EQ(Position(), c.steps) << c.message;
    EXPECT_EQ(Level().timerRunning, c.clock) << c.message;
    if (c.mark) {
      EXPECT_TRUE(Marked(c.mark)) << c.message;
    }
    EXPECT_TRUE(mDrawer.Closing()) << c.message;
    const auto saved = GamePlay::Profile::Instance().ReadSavedIntegers(L"Level");
    EXPECT_EQ(saved.at(L"currentTutorialStep"), c.stored ? c.steps : 99) << c.message;
  }
}

TEST_F(TGameTutorialTest, DeviceRowsClickTheirDeviceAndCallStaff) {
  Clicked* running = Place(9);
  Clicked* chair = Place(7);
  Clicked* robot = Place(3);
  // Set beforehand so that the check below can see it being cleared.
  running->holdWork = true;
  Send("GAME_FIRST_TUTORIAL_PUT_CLIENT_ON_RUNNING_TRACK_RECT_MESSAGE");
  Send("GAME_FIRST_TUTORIAL_CLICK_ON_RUNNING_TRACK_BUTTON_RECT_MESSAGE");
  Send("GAME_SECOND_TUTORIAL_CLICK_ON_RELAX_CHAIR_RECT_MESSAGE");
  Send("GAME_FIFTH_TUTORIAL_MONEY_ENOUGHT_RECT_MESSAGE");
  // Two of the four messages concern the running track, yet it is clicked once: calling the
  // trainer does not press it again.
  EXPECT_EQ(running->clicks, 1);
  EXPECT_FALSE(running->holdWork);
  EXPECT_TRUE(running->trainCalled);
  EXPECT_EQ(mRegistry.FindInStaffQueue(running), 0);
  EXPECT_EQ(chair->clicks, 1);
  EXPECT_EQ(robot->clicks, 1);
  EXPECT_TRUE(robot->hovered);
  // Each of the four messages advances one step.
  EXPECT_EQ(Position(), 4);
  // The walking track's trainer is called only while a client trains there without staff.
  Clicked* walking = Place(10);
  Send("GAME_SECOND_TUTORIAL_WAIT_CLIENT_ON_WALKING_TRACK_TRAINING_RECT_MESSAGE");
  EXPECT_FALSE(walking->trainCalled);
  walking->working = true;
  Send("GAME_SECOND_TUTORIAL_WAIT_CLIENT_ON_WALKING_TRACK_TRAINING_RECT_MESSAGE");
  EXPECT_TRUE(walking->trainCalled);
  // Still 4: neither waiting message advanced the tutorial, not even the one that called the
  // trainer.
  EXPECT_EQ(Position(), 4);
}

TEST_F(TGameTutorialTest, OtherScreensMessagesAndHeldJuiceChecks) {
  // Neither a message of another screen nor an empty one may move the step or close the drawer.
  Send("MAP_FIRST_HELLO_BUTTON_MESSAGE");
  Send("");
  EXPECT_EQ(Position(), 0);
  EXPECT_FALSE(mDrawer.Closing());
  // A held object that is gone is forgotten.
  Level().heldObjectId = 42;
  Send("dropJuiceFromCursor");
  EXPECT_EQ(Level().heldObjectId, -1);
}

}  // namespace
