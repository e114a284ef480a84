// The shower's ordered and paid showers with the curtain, the charge, the icon and the end
// voices; the relax chair's parking, hand-over, sound and drawing.
#include <gtest/gtest.h>

#include "framework/images/PlumoImage.h"
#include "game/devices/bonuses/bonusShop.h"
#include "game/devices/kinds/deviceRelaxChair.h"
#include "game/devices/kinds/deviceShower.h"
#include "game/shell/TAudio.h"
#include "game/shell/TweenEffect.h"
#include "tests/game/devices/DeviceBench.h"
#include "tests/support/RecordingPlumoGraphics.h"
#include "tests/support/game/TaskTestSupport.h"

using devicetest::DeviceBench;
using gameSystem::deviceRelaxChair;
using gameSystem::deviceShower;

namespace {

class ShowerTest : public DeviceBench {
 protected:
  void SetUp() override {
    DeviceBench::SetUp();
    shower = Place<deviceShower>("DEVICE_SHOWER", 100, 50);
    ASSERT_NE(shower, nullptr);
    mAudio = std::make_unique<TAudio>(mApp.get());
    Level().audio = mAudio.get();
  }
  void TearDown() override {
    Level().audio = nullptr;
    mAudio.reset();
    DeviceBench::TearDown();
  }
  // A client of the level with these open items, its patience and wait.
  Plumo::Client& Patient(const std::vector<std::int32_t>& types, int wait, int limit = 300) {
    Plumo::Client& who = NewClient(types);
    who.wait = wait;
    who.patienceLimit = limit;
    who.id = static_cast<std::int32_t>(mClients.size());
    // A shower order is the last of an order: the client added it when the rest was done.
    who.showerAdded = !types.empty() && types.front() == Plumo::Client::kShower;
    return who;
  }
  // The client dropped on the shower and flown there; its arrival starts the shower.
  void Drop(Plumo::Client& who) {
    Carry(Plumo::HAND_CLIENT, &who);
    shower->MouseDown();
    ASSERT_EQ(Level().transfers.size(), 1u);
    ASSERT_GT(Land(), 0);
  }
  // Updates until the cycle ends; the count.
  int RunCycle() {
    int ticks = 0;
    while (shower->working && ticks < 2000) {
      shower->Update();
      ++ticks;
    }
    return ticks;
  }
  static bool Said(const Plumo::Client& who, int kind) {
    const auto found = who.voiceCooldowns.find(kind);
    return found != who.voiceCooldowns.end() && found->second > 0;
  }
  std::size_t Sounds() const { return mCalls.named("PlaySampleGap").size(); }

  deviceShower* shower = nullptr;
  std::unique_ptr<TAudio> mAudio;
  testsupport::RecordingPlumoGraphics g;
};

TEST_F(ShowerTest, LaysItselfOutAndOpensItsCurtainOneCelEveryFiveTicks) {
  EXPECT_EQ(shower->width, 75);
  EXPECT_EQ(shower->height, 128);
  EXPECT_EQ(shower->spot1X, 117.0f);
  EXPECT_EQ(shower->spot1Y, 190.0f);
  EXPECT_EQ(shower->spot2X, 117.0f);
  EXPECT_EQ(shower->walkPointY, 190.0f);
  EXPECT_EQ(shower->workLength, 300);
  EXPECT_EQ(shower->depthBias, -50);
  EXPECT_FALSE(shower->wears);
  EXPECT_FALSE(shower->forSale);
  EXPECT_EQ(shower->plateOffsetX, 0);
  EXPECT_EQ(shower->images.size(), 1u);
  // 1.6666666 x 3 in single precision is exactly 5: the curtain would take 6 ticks a cel.
  for (int tick = 1; tick <= 25; ++tick) {
    shower->Update();
    EXPECT_EQ(shower->curtainCel, tick / 5) << tick;
  }
  shower->Update();
  EXPECT_EQ(shower->curtainCel, deviceShower::kOpenCel);
}

TEST_F(ShowerTest, AnOrderedShowerClosesTheCurtainAndEndsAfter301Ticks) {
  Plumo::TaskRecord& showers = tasktest::AddTask(Tasks(), Plumo::TASK_TRAIN, 5, 11);
  Plumo::Client& who = Patient({11}, 200);
  shower->curtainCel = deviceShower::kOpenCel;
  Drop(who);
  ASSERT_TRUE(shower->working);
  EXPECT_EQ(shower->client, &who);
  EXPECT_FALSE(who.visible);
  EXPECT_FALSE(who.landed);
  EXPECT_FALSE(shower->iconTweenOn);
  EXPECT_EQ(Level().money, 0);
  int ticks = 0;
  int closedAt = -1, openingAt = -1;
  while (shower->working && ticks < 2000) {
    shower->Update();
    ++ticks;
    if (closedAt < 0 && shower->curtainCel == 0) closedAt = ticks;
    if (openingAt < 0 && shower->curtainOpening) openingAt = shower->progress;
  }
  EXPECT_EQ(ticks, 301);
  EXPECT_EQ(closedAt, 25);
  EXPECT_EQ(openingAt, 271);  // set on the tick progress reached 270, seen after its step
  EXPECT_EQ(showers.counter, 1);
  // 200 of 300 is two thirds: voice 1, and no shop customer.
  EXPECT_TRUE(Said(who, 1));
  EXPECT_FALSE(Said(who, 4));
  EXPECT_TRUE(who.visible);
  EXPECT_TRUE(who.locked);
  EXPECT_TRUE(OpenItems(who).empty());
  EXPECT_FALSE(shower->clientWorking);
}

TEST_F(ShowerTest, AContentClientEndsWithVoice4AndBecomesAShopCustomer) {
  auto* shop = Place<gameSystem::bonusShop>("BONUS_SHOP", 666, 30);
  ASSERT_NE(shop, nullptr);
  Plumo::Client& who = Patient({11, 2}, 199);
  Drop(who);
  EXPECT_EQ(RunCycle(), 301);
  EXPECT_TRUE(Said(who, 4));
  EXPECT_EQ(shop->customers, std::vector<std::int32_t>{who.id});
  EXPECT_EQ(OpenItems(who), std::vector<std::int32_t>{2});
}

TEST_F(ShowerTest, AnUnorderedClientPaysWithAThirdOfItsPatienceAndTheLevelPays20) {
  const struct {
    int wait, money;
    int waitAfter, moneyAfter;
  } kCases[] = {{100, 15, 200, 0}, {250, 50, 299, 30}, {-1, 20, 99, 0}};
  for (const auto& c : kCases) {
    auto* shop = Place<gameSystem::bonusShop>("BONUS_SHOP", 666, 30);
    Level().money = c.money;
    Plumo::Client& who = Patient({2, 9}, c.wait);
    Drop(who);
    EXPECT_EQ(who.wait, c.waitAfter) << c.wait;
    EXPECT_EQ(Level().money, c.moneyAfter) << c.wait;
    EXPECT_TRUE(who.leavesWithoutPay);
    EXPECT_TRUE(who.showerAdded);
    EXPECT_TRUE(OpenItems(who).empty());
    EXPECT_TRUE(shower->working);
    EXPECT_TRUE(shower->iconTweenOn);
    EXPECT_EQ(RunCycle(), 301);
    // A paid shower says voice 1 and never makes a customer; the client leaves without paying.
    EXPECT_TRUE(Said(who, 1));
    EXPECT_TRUE(shop->customers.empty());
    EXPECT_EQ(Level().money, c.moneyAfter);
    EXPECT_EQ(shower->client, nullptr);
    Registry().devices.pop_back();
    delete shop;
  }
}

TEST_F(ShowerTest, AClientDroppedOnAnOccupiedShowerIsRefused) {
  Plumo::Client& inside = Patient({11}, 0);
  Drop(inside);
  Plumo::Client& other = Patient({11}, 50);
  const std::size_t before = Sounds();
  Carry(Plumo::HAND_CLIENT, &other);
  shower->MouseDown();
  EXPECT_EQ(Sounds(), before + 1);
  EXPECT_EQ(shower->client, &inside);
  EXPECT_EQ(other.wait, 50);
  EXPECT_EQ(Clients().heldClient, &other);
}

TEST_F(ShowerTest, TheIconRisesOnceAndTheDropHighlightDrawsTheCurtainTwice) {
  Plumo::PlumoImage icon, curtain;
  icon.Create(48, 48);
  curtain.Create(225, 256);
  testsupport::PointAt(shower->iconTween->mImage, &icon);
  testsupport::PointAt(shower->curtainSheet, &curtain);
  curtain.SetNumCols(3);
  curtain.SetNumRows(2);
  curtain.SetNumCels(6);
  Level().money = 100;
  Plumo::Client& who = Patient({2}, 0);
  Drop(who);
  ASSERT_TRUE(shower->iconTweenOn);
  int frames = 0;
  while (shower->iconTweenOn && frames < 5000) {
    shower->UpdateF(1.0f);
    ++frames;
  }
  EXPECT_FALSE(shower->iconTweenOn);
  EXPECT_LT(frames, 5000);
  EXPECT_EQ(shower->iconTween->mX, 100 + 75 / 2 - 24);
  EXPECT_EQ(shower->iconTween->mY, 50 + 24);
  shower->Draw(g);
  EXPECT_EQ(g.Only("Transform").size(), 1u);
  g.mCalls.clear();
  shower->dropHighlight = true;
  shower->Draw(g);
  EXPECT_EQ(g.Only("Transform").size(), 2u);
  EXPECT_EQ(g.Only("Mode").size(), 1u);
}

class RelaxChairTest : public DeviceBench {
 protected:
  void SetUp() override {
    DeviceBench::SetUp();
    chair = Place<deviceRelaxChair>("DEVICE_RELAX_CHAIR", 200, 100);
    ASSERT_NE(chair, nullptr);
  }
  Plumo::Client& Seat(const std::vector<std::int32_t>& types) {
    Plumo::Client& who = NewClient(types);
    Carry(Plumo::HAND_CLIENT, &who);
    chair->MouseDown();
    Land();
    return who;
  }
  deviceRelaxChair* chair = nullptr;
  testsupport::RecordingPlumoGraphics g;
};

TEST_F(RelaxChairTest, LaysItselfOutAsASeat) {
  EXPECT_FALSE(chair->notSeat);
  EXPECT_EQ(chair->client, nullptr);
  EXPECT_EQ(chair->width, 128);
  EXPECT_EQ(chair->spot1X, 264.0f);
  EXPECT_EQ(chair->spot1Y, 228.0f);
  EXPECT_EQ(chair->walkPointX, 328.0f);
  EXPECT_EQ(chair->plateOffsetX, 64);
  EXPECT_EQ(chair->plateOffsetY, 64);
  EXPECT_EQ(chair->workLength, 1000);
  EXPECT_EQ(chair->cellsB, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 1}, {1, 2}}));
}

TEST_F(RelaxChairTest, ParksAClientUntilItIsCarriedAwayAndNeverEndsTheStay) {
  const std::string sound = WorkSound();
  DeviceSoundRegistry::Instance().Register(chair, sound);
  Plumo::Client& who = Seat({2});
  EXPECT_EQ(chair->client, &who);
  EXPECT_TRUE(chair->clientWorking);
  // Only the chair draws the seated client.
  EXPECT_FALSE(who.visible);
  EXPECT_TRUE(chair->workSoundOn);
  EXPECT_GT(who.voiceCooldowns[deviceRelaxChair::kSitVoice], 0);
  who.patienceRunning = true;
  for (int i = 0; i < 5000; ++i) chair->Update();
  EXPECT_EQ(chair->client, &who);
  EXPECT_FALSE(who.patienceRunning);
  EXPECT_TRUE(chair->workSoundOn);
  // Carried away: the sound stops on the next tick.
  Carry(Plumo::HAND_CLIENT, &who);
  chair->Update();
  EXPECT_FALSE(chair->clientWorking);
  EXPECT_FALSE(chair->workSoundOn);
}

TEST_F(RelaxChairTest, ACarriedItemGoesToTheSeatedClientOnlyWhenItWantsIt) {
  Plumo::TaskRecord& juices = tasktest::AddTask(Tasks(), Plumo::TASK_SELL, 5, 0);
  Plumo::Client& who = Seat({22});
  // With patience to spare: one in its last points takes nothing.
  who.wait = 0;
  who.patienceLimit = 3000;
  Plumo::HandObject* juice = Carry(Plumo::HAND_JUICE);
  chair->MouseDown();
  EXPECT_EQ(Level().heldObjectId, juice->instanceId);
  EXPECT_EQ(Level().clickConsumed, 0);
  EXPECT_EQ(juices.counter, 0);
  who.order->push_back(Plumo::OrderItem::FromType(21));
  chair->MouseDown();
  EXPECT_EQ(Level().heldObjectId, -1);
  EXPECT_EQ(Level().clickConsumed, 1);
  EXPECT_EQ(juices.counter, 1);
  EXPECT_TRUE(juice->IsTaken());
  EXPECT_TRUE(juice->IsDelivered());
  EXPECT_EQ(juice->x, -100.0f);
}

TEST_F(RelaxChairTest, AClientDroppedOnAnOccupiedChairIsHandedToTheSeatedClient) {
  Plumo::Client& seated = Seat({2});
  ASSERT_EQ(seated.device, chair);
  Plumo::Client& other = NewClient({2});
  Carry(Plumo::HAND_CLIENT, &other);
  // The seated client takes the click: the two swap, the seated one goes onto the cursor.
  chair->MouseDown();
  EXPECT_EQ(chair->client, &other);
  EXPECT_EQ(other.device, chair);
  EXPECT_EQ(Clients().heldClient, &seated);
  EXPECT_EQ(Level().GetHandObjectKindById(Level().heldObjectId), Plumo::HAND_CLIENT);
  // While the other is on its way there, the chair takes no further drop.
  ASSERT_EQ(Level().transfers.size(), 1u);
  chair->MouseDown();
  EXPECT_EQ(Clients().heldClient, &seated);
  Land();
  EXPECT_TRUE(other.landed);
}

TEST_F(RelaxChairTest, DrawsTheSeatedClientOnTheWorkPicture) {
  Plumo::PlumoImage seat, work;
  seat.Create(128, 128);
  work.Create(128, 128);
  testsupport::PointAt(chair->chairImage, &seat);
  testsupport::PointAt(chair->chairWorkImage, &work);
  chair->Draw(g);
  ASSERT_EQ(g.Only("Image").size(), 1u);
  Plumo::Client& who = Seat({2});
  who.visible = true;
  g.mCalls.clear();
  chair->Draw(g);
  // The work picture over the chair, then the order bubble (the client has no pictures here).
  const auto drawn = g.Only("Image");
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].image, &seat);
  EXPECT_EQ(drawn[1].image, &work);
  EXPECT_FALSE(who.visible);
  // The mood face sits over the seated client's box, 20 lower than over a standing client.
  Plumo::PlumoImage face;
  face.Create(30, 30);
  who.state = Plumo::Client::kInClub;
  who.moodTween = std::make_unique<TweenEffect>();
  testsupport::PointAt(who.moodTween->mImage, &face);
  who.x = 260.0f;
  who.y = 228.0f;
  who.offsetX = 0;
  who.offsetY = 0;
  who.width = 40;
  who.height = 80;
  chair->Draw(g);
  EXPECT_EQ(who.moodTween->mX, 240 + 20 - 15);
  EXPECT_EQ(who.moodTween->mY, 148 + 20 - 30 + 7);
}

}  // namespace
