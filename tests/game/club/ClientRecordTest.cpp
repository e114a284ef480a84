#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/TGame.h"
#include "game/data/Levels_Manager.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/tutorial/tutorial.h"
#include "tests/game/club/ClientOrderSupport.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace {

using Plumo::Client;
using Plumo::OrderItem;

// The shared instances outlive a test, so they are reset on both sides of it; tables left by
// another suite would otherwise reach the picture test, which expects none.
class ClientRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { Plumo::TInstances::ResetForTests(); }
  void TearDown() override { Plumo::TInstances::ResetForTests(); }
};

TEST_F(ClientRecordTest, ConstructionValues) {
  Client c;
  EXPECT_EQ(c.kind, Plumo::Object::kKindClient);
  EXPECT_TRUE(c.locked);
  EXPECT_FALSE(c.orderTaken);
  EXPECT_EQ(c.markerPeriod, 2);
  EXPECT_EQ(c.markerStep, 5);
  EXPECT_EQ(c.lastFinishedType, 28);
  EXPECT_EQ(c.device, nullptr);
  EXPECT_EQ(c.order, nullptr);
  EXPECT_EQ(c.aliveMark, Plumo::Object::kAliveMark);
}

TEST_F(ClientRecordTest, OrderQueriesSeeOnlyOpenItems) {
  Client c;
  // A client without an order answers false to each of these queries, so callers need not test the
  // pointer first.
  EXPECT_FALSE(c.HasOrderFor(2));
  EXPECT_FALSE(c.WantsHandObject(1));
  EXPECT_FALSE(c.WantsShower());
  // The -11 puts a closed item of type 11 in the order. It counts for nothing, so the shower is
  // not wanted, while the open 22 makes hand object 1 wanted. In the next order 21 does the same
  // for hand object 2.
  c.order = clubtest::OrderOf({2, -11, 22});
  EXPECT_TRUE(c.HasOrderFor(2));
  EXPECT_FALSE(c.HasOrderFor(11));
  EXPECT_FALSE(c.WantsShower());
  EXPECT_TRUE(c.WantsHandObject(1));
  EXPECT_FALSE(c.WantsHandObject(2));
  EXPECT_FALSE(c.WantsHandObject(4));
  c.order = clubtest::OrderOf({21, 11});
  EXPECT_TRUE(c.WantsHandObject(2));
  EXPECT_FALSE(c.WantsHandObject(1));
  EXPECT_TRUE(c.WantsShower());
  EXPECT_TRUE(c.IsInState(Client::kStrolling));
}

// With a limit of 3000 the mood changes at 1000 and 2000 and stays at 30 past the limit. A wait of
// -1 still counts as the first third, but -2 has a mood of its own.
TEST_F(ClientRecordTest, MoodThirdsOfThePatienceLimit) {
  Client c;
  c.patienceLimit = 3000;
  const struct {
    int wait;
    int mood;
  } cases[] = {{-1, 29},   {0, 29},    {999, 29},  {1000, 31}, {1999, 31},
               {2000, 30}, {2999, 30}, {3000, 30}, {-2, 32}};
  for (const auto& k : cases) {
    c.wait = k.wait;
    EXPECT_EQ(c.clientMoodLevel(), k.mood) << k.wait;
  }
  // The thirds of 1 round down to 0, so a wait of 0 is already in the last one.
  c.patienceLimit = 1;
  c.wait = 0;
  EXPECT_EQ(c.clientMoodLevel(), 30);
}

// The expected values lie on 0.55 + 0.0015 * argument, capped at 1: 80 gives 0.55 + 0.12 = 0.67,
// and the line meets the cap at 300.
TEST_F(ClientRecordTest, DepthScale) {
  EXPECT_FLOAT_EQ(Plumo::ClientDepthScale(50.0f), 0.625f);
  EXPECT_FLOAT_EQ(Plumo::ClientDepthScale(300.0f), 1.0f);
  EXPECT_FLOAT_EQ(Plumo::ClientDepthScale(1000.0f), 1.0f);
  EXPECT_FLOAT_EQ(Plumo::ClientDepthScale(80.0f), 0.67f);
  EXPECT_FLOAT_EQ(Plumo::ClientDepthScale(0.0f), 0.55f);
}

TEST_F(ClientRecordTest, DeviceFoldersAndPictures) {
  const struct {
    int type;
    const char* folder;
  } cases[] = {{0, ""},
               {1, "devices/armsWeight"},
               {2, "devices/bike"},
               {5, "devices/jump"},
               {7, "devices/relaxChair"},
               {10, "devices/walkingTrack"},
               {11, ""},
               {19, "devices/bath"},
               {20, "devices/dance"},
               {21, ""},
               {-1, ""}};
  for (const auto& k : cases) EXPECT_EQ(Client::GetDeviceAnimFolder(k.type), k.folder) << k.type;
  Client c;
  EXPECT_EQ(c.GetDeviceImage(5), nullptr);
  EXPECT_EQ(c.GetDeviceOffsetX(2), 0);  // no tables
  EXPECT_EQ(c.GetDeviceOffsetY(11), 0);
}

// A level stand-in that remembers its tutorial messages.
class MessageLevel : public TGame {
 public:
  MessageLevel() : TGame(nullptr) {}
  // Texts are kept in arrival order, so a test can check their sequence too.
  void OnTutorialMessage(std::string text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

TEST_F(ClientRecordTest, TowelOrJuiceRequestClosesTheOrderAndTakesATicket) {
  Plumo::Levels_Manager::ResetForTests();
  gameSystem::tutorial& lesson = gameSystem::tutorial::Instance();
  testsupport::SetTutorialSteps(
      {"GAME_THIRD_TUTORIAL_START", "GAME_THIRD_TUTORIAL_JUICE_INFORMATION_POPUP"},
      {"GAME_THIRD_TUTORIAL", "GAME_THIRD_TUTORIAL"});
  testsupport::SetTutorialMark("GAME_THIRD_TUTORIAL", false);
  testsupport::TutorialDrawerProbe drawer;
  Plumo::Levels_Manager::Instance().SetMode(Plumo::GameMode::Classic);
  Plumo::Levels_Manager::Instance().SetLevel(2);
  GameTheater::Stage::Instance().RequestedLevel = GameTheater::Stage::kNoRequestedLevel;

  MessageLevel level;
  Plumo::ClientsManager manager(&level);
  level.clientsManager = &manager;
  // A start other than 0 shows both halves of the hand-out: the client takes 4 and the manager
  // moves on to 5.
  manager.handObjectTicket = 4;
  level.SetTimerRunning(true);

  Client towel;
  towel.game = &level;
  towel.order = clubtest::OrderOf({2, 5});
  towel.wantsTowel = true;
  towel.wantsJuice = true;
  towel.RequestHandObject();
  // The two device items are closed but stay in the order, and the towel is appended as the one
  // open item. One request serves one wish, and the towel goes first.
  ASSERT_EQ(towel.order->size(), 3u);
  EXPECT_FALSE((*towel.order)[0].open);
  EXPECT_FALSE((*towel.order)[1].open);
  EXPECT_EQ((*towel.order)[2].deviceType, 22);
  EXPECT_EQ((*towel.order)[2].name, "DEVICE_TOWEL");
  EXPECT_TRUE(towel.WantsHandObject(1));
  EXPECT_FALSE(towel.wantsTowel);
  EXPECT_TRUE(towel.wantsJuice);  // the juice waits for the next device
  EXPECT_EQ(towel.handObjectTicket, 4);
  EXPECT_EQ(manager.handObjectTicket, 5);

  // Level 3 during the third tutorial: the juice request opens its popup.
  Plumo::Levels_Manager::Instance().SetLevel(3);
  Client juice;
  juice.game = &level;
  juice.order = clubtest::OrderOf({2});
  juice.wantsJuice = true;
  juice.RequestHandObject();
  EXPECT_EQ(juice.handObjectTicket, 5);
  EXPECT_TRUE(juice.WantsHandObject(2));
  EXPECT_EQ(lesson.currentStep, 1);
  EXPECT_EQ(lesson.listener, &level);
  EXPECT_FALSE(level.timerRunning);
  // The list covers the whole life of the level, so this also shows that the towel request on
  // level 2 sent no message.
  EXPECT_EQ(level.messages,
            (std::vector<std::string>{"dropClientFromCursor", "dropJuiceFromCursor"}));
  EXPECT_EQ(level.juiceTutorialClient, &juice);
  EXPECT_TRUE(drawer.Shown());

  // Once the group is done nothing more happens.
  testsupport::SetTutorialMark("GAME_THIRD_TUTORIAL", true);
  level.juiceTutorialClient = nullptr;
  Client later;
  later.game = &level;
  later.wantsJuice = true;
  later.RequestHandObject();
  EXPECT_EQ(level.juiceTutorialClient, nullptr);
  // This client had no order, so the request made one holding just its own item.
  EXPECT_EQ(later.order->size(), 1u);
  testsupport::SetTutorialMark("GAME_THIRD_TUTORIAL", false);
  testsupport::ResetTutorial();
}

// The limits read from the cases: up to 5 minutes there is one item. From 6 a first draw above 30
// gives two. From 16 a second draw of 20 or less gives one whatever the first was; otherwise the
// first gives two up to 50 and three above. At 30 minutes those limits become 10 and 30.
TEST(SurvivalItemCountTest, ItemsByMinutesAndDraws) {
  const struct {
    int minutes, first, second, items;
  } cases[] = {
      {0, 0, 0, 1},    {5, 99, 99, 1},  {6, 30, 99, 1},  {6, 31, 0, 2},   {15, 99, 0, 2},
      {16, 99, 20, 1}, {16, 0, 21, 2},  {29, 50, 99, 2}, {29, 51, 21, 3}, {30, 30, 99, 2},
      {30, 31, 10, 1}, {30, 31, 11, 3}, {90, 99, 99, 3}, {16, 0, 0, 1},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(Plumo::SurvivalItemCount(k.minutes, k.first, k.second), k.items)
        << k.minutes << " " << k.first << " " << k.second;
  }
}

}  // namespace
