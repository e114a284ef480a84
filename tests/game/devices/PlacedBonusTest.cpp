// The energy bar table, the shop stall and the advertising robot.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "framework/images/PlumoImage.h"
#include "game/devices/bonuses/bonusEnergyBar.h"
#include "game/devices/bonuses/bonusShop.h"
#include "game/devices/bonuses/robotAdvert.h"
#include "game/shell/TweenEffect.h"
#include "tests/game/devices/DeviceBench.h"
#include "tests/support/RecordingPlumoGraphics.h"
#include "tests/support/game/TaskTestSupport.h"

using devicetest::DeviceBench;
using gameSystem::bonusEnergyBar;
using gameSystem::bonusShop;
using gameSystem::robotAdvert;
using Offsets = std::vector<std::pair<std::int32_t, std::int32_t>>;

namespace {

// Bench for the table that hands out energy bars. The usual path is to click the table to take its
// plate, serve clients from it, and let the plate fly home, which takes Land to finish.
class EnergyBarTest : public DeviceBench {
 protected:
  // A null table is reported with EXPECT because the fatal ASSERT macros work only in functions
  // that return void.
  bonusEnergyBar* PlaceTable() {
    auto* table = Place<bonusEnergyBar>("BONUS_ENERGY_BAR", 400, 300);
    EXPECT_NE(table, nullptr);
    return table;
  }
  // The pictures drawn, leaving out the missing table picture.
  static std::vector<testsupport::RecordingPlumoGraphics::Call> Drawn(
      const testsupport::RecordingPlumoGraphics& g) {
    std::vector<testsupport::RecordingPlumoGraphics::Call> drawn;
    for (const auto& call : g.Only("Image"))
      if (call.image != nullptr) drawn.push_back(call);
    return drawn;
  }
  // The plate picked up from the table.
  static void PickUp(bonusEnergyBar& table) { table.MouseDown(); }
  // A client with one open item and a chosen wait, the number a bar brings down.
  Plumo::Client& Waiting(int wait) {
    Plumo::Client& who = NewClient({2});
    who.wait = wait;
    who.patienceLimit = 3000;
    return who;
  }
};

TEST_F(EnergyBarTest, ClassicHasSixBarsTheOtherModesEight) {
  auto* classic = PlaceTable();
  EXPECT_EQ(classic->charges, 6);
  // Each bar lies 3 right and 3 down of the one before. Six bars start at (15, 0), eight start at
  // (13, -5) and end at (34, 16).
  EXPECT_EQ(classic->barOffsets, (Offsets{{15, 0}, {18, 3}, {21, 6}, {24, 9}, {27, 12}, {30, 15}}));
  // Without the table picture the spots come from 0 x 0.
  EXPECT_EQ(classic->width, 0);
  EXPECT_EQ(classic->spot1X, 400.0f);
  EXPECT_EQ(classic->spot1Y, 390.0f);
  EXPECT_EQ(classic->plateOffsetX, 30);
  EXPECT_EQ(classic->plateOffsetY, 27);
  EXPECT_FALSE(classic->takesClients);
  // The mode has to change before the second table is placed, since that table is expected to come
  // with eight charges from the start.
  Play(Plumo::GameMode::Survival);
  auto* other = PlaceTable();
  EXPECT_EQ(other->charges, 8);
  EXPECT_EQ(other->barOffsets,
            (Offsets{{13, -5}, {16, -2}, {19, 1}, {22, 4}, {25, 7}, {28, 10}, {31, 13}, {34, 16}}));
}

TEST_F(EnergyBarTest, ABarTakes500OffTheWaitButNotBelowZero) {
  auto* table = PlaceTable();
  PickUp(*table);
  ASSERT_EQ(Level().GetHandObjectKindById(Level().heldObjectId), Plumo::HAND_PLATE);
  EXPECT_FALSE(table->plateOnTable);
  Plumo::Client& tired = Waiting(300);
  // 300 is less than the 500 a bar takes off, so the wait stops at 0 instead of turning negative.
  // The client still gives thanks, seen by the voice's cooldown having started.
  table->ServeClient(&tired);
  EXPECT_EQ(tired.wait, 0);
  EXPECT_GT(tired.voiceCooldowns[bonusEnergyBar::kThankfulVoice], 0);
  Plumo::Client& fresh = Waiting(0);
  table->ServeClient(&fresh);
  EXPECT_EQ(fresh.wait, 0);
  // A client who was not waiting gives no thanks. The key is looked up with count because the
  // index operator would insert it.
  EXPECT_EQ(fresh.voiceCooldowns.count(bonusEnergyBar::kThankfulVoice), 0u);
  Plumo::Client& long_ = Waiting(1700);
  table->ServeClient(&long_);
  EXPECT_EQ(long_.wait, 1200);
  // Three of the six bars are gone: the client with nothing to wait off used one up as well.
  EXPECT_EQ(table->charges, 3);
}

TEST_F(EnergyBarTest, TheSixthBarSendsThePlateBackAndTheSeventhGivesNothing) {
  auto* table = PlaceTable();
  PickUp(*table);
  Plumo::Client& who = Waiting(10000);
  // Six bars of 500 take 3000 off, leaving 7000. The last one also empties the cursor and starts
  // the plate's way home.
  for (int i = 0; i < 6; ++i) table->ServeClient(&who);
  EXPECT_EQ(who.wait, 7000);
  EXPECT_TRUE(table->empty);
  EXPECT_EQ(table->charges, 0);
  EXPECT_EQ(Level().heldObjectId, -1);
  EXPECT_EQ(Level().pickedUpThisClick, 1);
  // The plate flies back and lies on the table again.
  EXPECT_FALSE(table->plateOnTable);
  EXPECT_GT(Land(), 0);
  EXPECT_TRUE(table->plateOnTable);
  table->ServeClient(&who);
  EXPECT_EQ(who.wait, 7000);
  // The empty table draws its plate without bars and gives nothing more.
  table->MouseDown();
  EXPECT_EQ(Level().heldObjectId, -1);
  Plumo::PlumoImage plate, bar;
  plate.Create(70, 40);
  bar.Create(24, 12);
  testsupport::PointAt(table->plateImage, &plate);
  testsupport::PointAt(table->energyBarImage, &bar);
  testsupport::RecordingPlumoGraphics g;
  table->Draw(g);
  // Only the plate is left to draw, at the table's position plus the plate offset: 400 + 30 and
  // 300 + 27.
  ASSERT_EQ(Drawn(g).size(), 1u);
  EXPECT_EQ(Drawn(g)[0].image, &plate);
  EXPECT_EQ(Drawn(g)[0].args, (std::vector<int>{430, 327}));
}

TEST_F(EnergyBarTest, AClickWithThePlateSendsItBackAndTheBarsStay) {
  auto* table = PlaceTable();
  PickUp(*table);
  table->ServeClient(&Waiting(600));
  // The same click that picks the plate up from the table sends it back when the plate is already
  // on the cursor. The click counts as used, and the bar already given stays spent.
  table->MouseDown();
  EXPECT_EQ(Level().heldObjectId, -1);
  EXPECT_EQ(Level().clickConsumed, 1);
  EXPECT_GT(Land(), 0);
  EXPECT_TRUE(table->plateOnTable);
  EXPECT_EQ(table->charges, 5);
  Plumo::PlumoImage plate, bar;
  plate.Create(70, 40);
  bar.Create(24, 12);
  testsupport::PointAt(table->plateImage, &plate);
  testsupport::PointAt(table->energyBarImage, &bar);
  testsupport::RecordingPlumoGraphics g;
  table->Draw(g);
  // The plate and the five bars left make six pictures.
  EXPECT_EQ(Drawn(g).size(), 6u);
  // Bars are drawn from the plate's corner; more charges than places never draw more.
  table->charges = 50;
  g.mCalls.clear();
  table->DrawBars(g, 0, 0);
  // The plate and one bar for each of the six offsets make seven. The drawing stops at the number
  // of places and leaves the charge count of 50 alone.
  EXPECT_EQ(Drawn(g).size(), 7u);
  // With the corner at (0, 0) the last bar lands exactly on the last offset.
  EXPECT_EQ(Drawn(g).back().args, (std::vector<int>{30, 15}));
  EXPECT_EQ(table->charges, 50);
}

// The click is not marked as used either, so it stays free for whatever else handles it.
TEST_F(EnergyBarTest, ATowelOrJuiceOnTheCursorMakesTheClickDoNothing) {
  auto* table = PlaceTable();
  for (const std::int32_t kind : {Plumo::HAND_TOWEL, Plumo::HAND_JUICE}) {
    Plumo::HandObject* item = Carry(kind);
    table->MouseDown();
    EXPECT_EQ(Level().heldObjectId, item->instanceId);
    EXPECT_TRUE(table->plateOnTable);
    EXPECT_EQ(Level().clickConsumed, 0);
  }
}

TEST_F(EnergyBarTest, AClientClickedWithThePlateTakesABarOnlyWhileTheTableStands) {
  auto* table = PlaceTable();
  PickUp(*table);
  const std::int32_t plate = Level().heldObjectId;
  // A locked client takes its bar too; the plate stays on the cursor.
  Plumo::Client& who = Waiting(800);
  who.locked = true;
  // The click goes to the client, which passes it on to the table: 800 - 500 = 300, and one of the
  // six charges is spent.
  who.HandleClick();
  EXPECT_EQ(who.wait, 300);
  EXPECT_EQ(table->charges, 5);
  EXPECT_EQ(Level().clickConsumed, 1);
  EXPECT_GT(who.voiceCooldowns[bonusEnergyBar::kThankfulVoice], 0);
  EXPECT_EQ(Level().heldObjectId, plate);
  // Without the table in the club the click neither serves nor picks the client up.
  Level().clickConsumed = 0;
  // The held plate outlives the table in the registry, so a client's click must look for the table
  // and cope with finding none.
  Registry().devices.erase(std::find(Registry().devices.begin(), Registry().devices.end(), table));
  Plumo::Client& other = Waiting(800);
  other.HandleClick();
  EXPECT_EQ(other.wait, 800);
  EXPECT_EQ(Level().clickConsumed, 0);
  EXPECT_EQ(Level().heldObjectId, plate);
  EXPECT_TRUE(other.visible);
  // The registry owns the devices it lists; once taken out of it, the table has to be freed here.
  delete table;
}

TEST_F(EnergyBarTest, AnOrderForTheTableRunsOnlyWithStaff) {
  Plumo::TaskRecord& served = tasktest::AddTask(Tasks(), Plumo::TASK_TRAIN, 5, 14);
  auto* table = PlaceTable();
  Plumo::Client& who = NewClient({14, 2});
  table->client = &who;
  // Having a client with a matching order is not enough: without a staff member the table does not
  // start, however long it is ticked.
  for (int i = 0; i < 2000; ++i) table->Update();
  EXPECT_FALSE(table->working);
  EXPECT_EQ(OpenItems(who), (std::vector<std::int32_t>{14, 2}));
  Plumo::Staff* member = Hire();
  member->dispatched = true;
  table->staff = member;
  int ticks = 0;
  // The tick limit ends the loop should the order never be completed; the exact count is checked
  // afterwards.
  while (OpenItems(who).size() == 2 && ticks < 2000) {
    table->Update();
    ++ticks;
    if (ticks == 1) {
      // The staff member is taken from the very first tick and is released, no longer dispatched,
      // once the order is done.
      EXPECT_FALSE(member->available);
    }
  }
  EXPECT_EQ(ticks, 334);
  EXPECT_EQ(OpenItems(who), std::vector<std::int32_t>{2});
  // The finished order also counts towards the training task for item 14, and only the client's
  // item 2 stays open.
  EXPECT_EQ(served.counter, 1);
  EXPECT_TRUE(member->available);
  EXPECT_FALSE(member->dispatched);
}

// What lands at a device with a client: a towel or juice is the client's and counts as sold; the
// plate flying home to its table is neither given nor sold.
TEST_F(EnergyBarTest, OnlyATowelOrJuiceLandingAtAClientIsSold) {
  Plumo::TaskRecord& juices = tasktest::AddTask(Tasks(), Plumo::TASK_SELL, 5, 0);
  Plumo::TaskRecord& towels = tasktest::AddTask(Tasks(), Plumo::TASK_SELL, 5, 1);
  // The three cases share one client and the same counters, so the expected values build on each
  // other and the order of the rows matters. Item 21 goes with the juice and item 22 with the
  // towel.
  auto* table = PlaceTable();
  const struct {
    std::int32_t kind;
    std::vector<std::int32_t> left;
    int juices, towels;
  } kCases[] = {{Plumo::HAND_PLATE, {14, 21, 22}, 0, 0},
                {Plumo::HAND_JUICE, {14, 22}, 1, 0},
                {Plumo::HAND_TOWEL, {14}, 1, 1}};
  Plumo::Client& who = NewClient({14, 21, 22});
  table->client = &who;
  for (const auto& c : kCases) {
    if (c.kind == Plumo::HAND_PLATE) {
      PickUp(*table);
    } else {
      Carry(c.kind);
    }
    // The held object is what gets sent, and nothing is settled before Land has let it arrive.
    Level().SendClientToDevice(table);
    EXPECT_GT(Land(), 0);
    EXPECT_EQ(OpenItems(who), c.left) << c.kind;
    EXPECT_EQ(juices.counter, c.juices) << c.kind;
    EXPECT_EQ(towels.counter, c.towels) << c.kind;
  }
  EXPECT_TRUE(table->plateOnTable);
}

// Bench for the stall that takes money from passing clients. The clients manager owns the clients,
// while the shop only keeps pointers to those registered with it.
class ShopTest : public DeviceBench {
 protected:
  void SetUp() override {
    DeviceBench::SetUp();
    shop = Place<bonusShop>("BONUS_SHOP", 600, 300);
    // A fatal failure in SetUp keeps the test body from running, so the tests may use the shop
    // without checking it.
    ASSERT_NE(shop, nullptr);
  }
  // A live client of the clients manager at (px, py), registered with the shop.
  Plumo::Client* Customer(float px, float py) {
    auto* who = new Plumo::Client();
    who->id = Clients().nextClientId++;
    who->x = px;
    who->y = py;
    Clients().clients.push_back(who);
    shop->AddClient(who);
    return who;
  }
  bonusShop* shop = nullptr;
};

TEST_F(ShopTest, ARegisteredClientPaysOnceWhenItComesNearOnTheLeftOfTheStall) {
  EXPECT_TRUE(shop->IsWorking());
  EXPECT_EQ(shop->width, 128);
  EXPECT_EQ(shop->height, 80);
  EXPECT_EQ(shop->spot1X, 664.0f);
  EXPECT_EQ(shop->plateOffsetY, 50);
  // The reach ends just short of 160: 159.9 pays and 160 does not. To the right the limit is the
  // stall's middle, 128 / 2 = 64, which still pays, while 65 does not although it is well within
  // reach.
  const struct {
    float dx, dy;
    bool pays;
  } kCases[] = {{-159.9f, 0.0f, true}, {-160.0f, 0.0f, false}, {0.0f, 159.9f, true},
                {0.0f, 160.0f, false}, {64.0f, 10.0f, true},   {65.0f, 10.0f, false}};
  for (const auto& c : kCases) {
    Level().money = 0;
    Plumo::Client* who = Customer(600.0f + c.dx, 300.0f + c.dy);
    shop->AddClient(who);  // once only
    EXPECT_EQ(shop->customers.size(), 1u);
    shop->Update();
    EXPECT_EQ(Level().money, c.pays ? 5 : 0) << c.dx << " " << c.dy;
    // Paying takes the client off the list, which is why the second Update brings no more money. A
    // client out of reach stays registered and may still pay later.
    EXPECT_EQ(shop->customers.empty(), c.pays);
    shop->Update();
    EXPECT_EQ(Level().money, c.pays ? 5 : 0);
    // An unpaid client would otherwise stay listed and upset the count of one in the next case.
    shop->customers.clear();
    shop->moneyTweens.clear();
  }
}

TEST_F(ShopTest, TwoCustomersInOneTickPayTenUnderTwoPictures) {
  Customer(580.0f, 300.0f);
  Customer(590.0f, 310.0f);
  shop->Update();
  EXPECT_EQ(Level().money, 10);
  EXPECT_EQ(shop->moneyTweens.size(), 2u);
  EXPECT_TRUE(shop->customers.empty());
  // The list of paid clients is used within a tick and is empty again when Update returns.
  EXPECT_TRUE(shop->paidCustomers.empty());
}

TEST_F(ShopTest, ClosedPicturesLeaveOnePerFrame) {
  for (int i = 0; i < 3; ++i) shop->AddMoneyTween();
  for (auto& tween : shop->moneyTweens) {
    tween->mFinished = true;
    tween->Stop();
    tween->mClosed = true;
  }
  // The last picture is remembered to show that removal starts at the front: after two frames it
  // must be the one left.
  TweenEffect* last = shop->moneyTweens.back().get();
  shop->UpdateF(0.0f);
  EXPECT_EQ(shop->moneyTweens.size(), 2u);
  shop->moneyTweens.front()->mClosed = true;
  shop->UpdateF(0.0f);
  EXPECT_EQ(shop->moneyTweens.size(), 1u);
  EXPECT_EQ(shop->moneyTweens.front().get(), last);
}

TEST_F(ShopTest, AClientDeletedByTheClientsManagerIsNeverTouchedAgain) {
  // At x = 2000 the client is out of reach, so it is still registered when it gets deleted.
  Plumo::Client* who = Customer(2000.0f, 300.0f);
  shop->Update();
  ASSERT_EQ(shop->customers.size(), 1u);
  who->state = Plumo::Client::kGone;
  Clients().UpdateF(1.0f);  // deletes it
  // The pointer is dangling by now, so the shop must have dropped it, or must drop it without
  // reading through it.
  shop->Update();
  EXPECT_TRUE(shop->customers.empty());
  EXPECT_EQ(Level().money, 0);
}

class AdvertRobotTest : public DeviceBench {
 protected:
  void SetUp() override {
    DeviceBench::SetUp();
    robot = Place<robotAdvert>("BONUS_ADVERT_ROBOT", 698, 35);
    ASSERT_NE(robot, nullptr);
  }
  robotAdvert* robot = nullptr;
};

// The walk does not start at the level entry: placed at (698, 35), the robot begins at (418, 38),
// while its spot is still derived from the entry.
TEST_F(AdvertRobotTest, WalksItsFixedLineALegEvery400Ticks) {
  EXPECT_EQ(robot->x, 418.0f);
  EXPECT_EQ(robot->y, 38.0f);
  EXPECT_EQ(robot->spot1X, 698.0f + 64.0f);  // laid out from the level entry
  EXPECT_EQ(robot->depthBias, -100);
  EXPECT_TRUE(robot->IsWorking());
  for (int i = 0; i < 200; ++i) robot->Update();
  // Half the first leg covers 202 of its 404 pixels, from 418 to 822.
  EXPECT_EQ(robot->position.x, 418 + 202);
  EXPECT_FALSE(robot->facingLeft);
  for (int i = 0; i < 200; ++i) robot->Update();
  EXPECT_EQ(robot->x, 822.0f);
  EXPECT_EQ(robot->y, 38.0f);
  EXPECT_TRUE(robot->facingLeft);
  for (int i = 0; i < 400; ++i) robot->Update();
  // The way back ends at 404, not at the starting 418, so later legs do not repeat the first one.
  EXPECT_EQ(robot->x, 404.0f);
  EXPECT_FALSE(robot->facingLeft);

  Plumo::PlumoImage sheet;
  sheet.Create(500, 480);
  testsupport::PointAt(robot->robotImage, &sheet);
  testsupport::RecordingPlumoGraphics g;
  robot->facingLeft = true;
  robot->animFrame = 7;
  robot->Draw(g);
  ASSERT_EQ(g.Only("Transform").size(), 1u);
  const auto call = g.Only("Transform")[0];
  // Cels are 100 x 120, five to a row of the 500 pixel sheet, so frame 7 is column 2, row 1 and
  // starts at (200, 120).
  EXPECT_EQ(call.args, (std::vector<int>{200, 120, 100, 120}));
  EXPECT_EQ(call.x, 404.0f);
  // Facing left is drawn by mirroring: the matrix has a negative x scale.
  EXPECT_LT(call.matrix.m[0][0], 0.0f);
}

TEST_F(AdvertRobotTest, BringsTheExtraClientOnceTheSquaredTimerReachesTheInterval) {
  Clients().spawnInterval = 500;
  robot->extraClientArmed = true;
  const std::size_t before = Clients().clients.size();
  // The counter is squared before it is compared with the interval: 22 * 22 = 484 stays below 500,
  // 23 * 23 = 529 reaches it.
  Clients().spawnCounter = 22;
  robot->Update();
  EXPECT_EQ(Clients().clients.size(), before);
  Clients().spawnCounter = 23;
  robot->Update();
  EXPECT_EQ(Clients().clients.size(), before + 1);
  EXPECT_FALSE(robot->extraClientArmed);
  // The counter still stands high enough, so it is the cleared flag that holds back a second
  // client.
  robot->Update();
  EXPECT_EQ(Clients().clients.size(), before + 1);
}

TEST_F(AdvertRobotTest, ARegularArrivalArmsItAndWithoutClientsItOnlyWalks) {
  Clients().spawnInterval = 1;
  Clients().spawnCounter = 0;
  Clients().SpawnStep();
  EXPECT_TRUE(robot->extraClientArmed);
  // The pointer is kept because the level no longer leads to the manager while its own is null.
  Plumo::ClientsManager* clients = Level().clientsManager;
  Level().clientsManager = nullptr;
  // 100 squared is far beyond the interval of 1, so only the missing manager can keep the robot
  // from bringing a client. It stays armed and still takes its step from 418 to 419.
  clients->spawnCounter = 100;
  robot->Update();
  EXPECT_TRUE(robot->extraClientArmed);
  EXPECT_EQ(robot->x, 419.0f);
  Level().clientsManager = clients;
}

}  // namespace
