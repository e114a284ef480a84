/*
 * Runs club clients through their visit tick by tick: strolling, the door, arrival and thinking,
 * taking an order, losing patience, and leaving with or without a smile. The manager creates most
 * of the clients, and the tests then set state, path and device by hand to start at the moment
 * they need. An empty path with moving off stands for a walk that has ended, so the next update
 * takes the step that follows it. clientUpdate moves the rules on, while UpdateF moves animations
 * and flights, so tests that need those call both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/club/FlyingItem.h"
#include "game/menus/interior/interierManager.h"
#include "game/shell/SoundIds.h"
#include "game/shell/TweenEffect.h"
#include "tests/game/club/ClientOrderSupport.h"
#include "tests/game/club/ClientsTestSupport.h"

namespace clubtest {
namespace {

using Plumo::Client;

class ClientLifeTest : public ClientsTest {
 protected:
  // A client of the level, set up and then placed as the test needs.
  Client& Made() {
    // The new client is the last in the manager's list, which keeps it; the caller gets a
    // reference to it.
    mManager->CreateClient(false);
    return *mManager->clients.back();
  }
  // `ticks` ticks of the client with the level's tick count moving on.
  void Tick(Client& c, int ticks) {
    for (int i = 0; i < ticks; ++i) {
      // The level's count goes up before the update, so the client sees the new number. Animations
      // stand still here, as UpdateF is not called.
      ++mLevel->tickCount;
      c.clientUpdate(0);
    }
  }
};

TEST_F(ClientLifeTest, PatienceThirdsLockAndLeavingAngry) {
  Start();
  Play(Plumo::GameMode::Survival, 1);
  Client& c = Made();
  Spot& seat = Place(0);
  // Puts the client on a reception seat as if it had arrived and ordered long ago, so that the
  // patience count is all that moves.
  c.state = Client::kInClub;
  c.device = &seat;
  seat.client = &c;
  c.pathX.clear();
  c.pathY.clear();
  c.moving = false;
  c.arrivalDone = true;
  c.patienceRunning = true;
  c.wait = 0;
  c.locked = false;
  // Survival adds 2 a tick: 500 ticks make 1000, the first third of 3000, and the next 500 make
  // 2000, the second.
  Tick(c, 500);
  EXPECT_EQ(c.wait, 1000);
  EXPECT_EQ(c.clientMoodLevel(), Client::kImpatient);
  Tick(c, 500);
  EXPECT_EQ(c.clientMoodLevel(), Client::kAngry);
  // 2000 + 2 * 424 = 2848, one tick short of the lock at 2850.
  Tick(c, 424);
  EXPECT_EQ(c.wait, 2848);
  EXPECT_FALSE(c.locked);
  Tick(c, 1);
  EXPECT_TRUE(c.locked);  // locked from 2850
  // The device works for it: patience runs out only after the exercise.
  seat.working = true;
  // At 2 a tick these 100 ticks would pass 3000, yet a client whose device is working is not sent
  // away.
  Tick(c, 100);
  EXPECT_EQ(c.state, Client::kInClub);
  seat.working = false;
  c.wait = 2998;
  Tick(c, 1);
  EXPECT_EQ(c.state, Client::kLeavingClub);
  // One more step would reach 3000, but wait ends one below the limit. At the limit itself the
  // patience bar would be drawn full again.
  EXPECT_EQ(c.wait, 2999);
  EXPECT_TRUE(c.leavingAngry);
  EXPECT_FALSE(c.patienceRunning);
  EXPECT_EQ(c.device, nullptr);
  // Leaving frees both sides of the link, so the seat can take another client.
  EXPECT_EQ(seat.client, nullptr);
  // Without a device to route from, the client walks straight to the exit.
  EXPECT_EQ(c.pathX.back(), 605.0f);
  EXPECT_EQ(c.pathY.back(), 133.0f);
}

TEST_F(ClientLifeTest, WaitGrowsByModeLevelAndUpgrade) {
  const struct {
    Plumo::GameMode mode;
    int level;
    bool upgrade;
    // After 100 ticks this shows the step: 1 a tick in an early Classic level or with the upgrade,
    // 2 in a later Classic level without it and in Survival and Relax.
    int after100;
  } cases[] = {{Plumo::GameMode::Classic, 3, false, 100},
               {Plumo::GameMode::Classic, 6, true, 100},
               {Plumo::GameMode::Classic, 6, false, 200},
               {Plumo::GameMode::Survival, 1, false, 200},
               {Plumo::GameMode::Relax, 1, false, 200}};
  for (const auto& k : cases) {
    Play(k.mode, k.level);
    Start();
    ASSERT_FALSE(mLevel->interiorManager->upgrades.empty());
    mLevel->interiorManager->upgrades[0]->isOn = k.upgrade;
    Client& c = Made();
    c.state = Client::kStrolling;
    c.patienceRunning = true;
    c.wait = 0;
    for (int i = 0; i < 100; ++i) {
      ++mLevel->tickCount;
      c.strollCounter = 0;  // stay on the street
      c.clientUpdate(0);
    }
    EXPECT_EQ(c.wait, k.after100) << k.level;
    // Not while carried or with the tutorial drawer up.
    mManager->heldClient = &c;
    Tick(c, 10);
    EXPECT_EQ(c.wait, k.after100);
    mManager->heldClient = nullptr;
  }
}

TEST_F(ClientLifeTest, DoorOneWaitsTheSecondLeavesAndTheWaiterGivesUp) {
  Start();
  Client& first = Made();
  Client& second = Made();
  // Both have reached the door while no seat exists. There is room for one to wait, marked by
  // entranceWait, so the second has to turn back.
  for (Client* c : {&first, &second}) {
    c->state = Client::kWalkingIn;
    c->pathX.clear();
    c->pathY.clear();
    c->moving = false;
  }
  mManager->clientsPresent = 2;
  Tick(first, 1);
  EXPECT_EQ(first.state, Client::kAtDoor);
  EXPECT_EQ(mLevel->entranceWait, 1);
  EXPECT_TRUE(mLevel->interiorManager->doorOpenRequest);
  Tick(second, 1);
  EXPECT_EQ(second.state, Client::kWalkingOut);
  EXPECT_EQ(mManager->clientsPresent, 1);
  // The tick that brought the first client to the door counts as one, which is why the total is
  // 401. The bound of 1000 ends the loop if the client never gives up.
  int ticks = 1;
  while (first.state == Client::kAtDoor && ticks < 1000) {
    Tick(first, 1);
    ++ticks;
  }
  EXPECT_EQ(ticks, 401);  // 400 ticks of waiting in all
  EXPECT_EQ(first.state, Client::kWalkingOut);
  EXPECT_EQ(mLevel->entranceWait, 0);
  EXPECT_EQ(mManager->clientsPresent, 0);

  // A seat frees up: the waiting client walks to it.
  Client& third = Made();
  third.state = Client::kAtDoor;
  third.pathX.clear();
  third.moving = false;
  // Set by hand, as this client was put at the door without walking there; taking the seat must
  // clear it again.
  mLevel->entranceWait = 1;
  Spot& seat = Place(0);
  Tick(third, 1);
  EXPECT_EQ(third.state, Client::kInClub);
  EXPECT_EQ(third.device, &seat);
  EXPECT_EQ(seat.client, &third);
  EXPECT_EQ(mLevel->entranceWait, 0);
}

TEST_F(ClientLifeTest, ClosedDoorSendsStrollersAwayAndWalkersInBack) {
  Start();
  mLevel->doorClosed = 1;
  Client& stroller = Made();
  stroller.pathX.clear();
  stroller.moving = false;
  // The next tick raises the count to 10, and on that tick the stroller notices the closed door.
  mLevel->tickCount = 9;
  Tick(stroller, 1);
  EXPECT_EQ(stroller.state, Client::kWalkingAway);
  Client& walker = Made();
  walker.state = Client::kWalkingIn;
  walker.pathX.clear();
  walker.pathY.clear();
  walker.moving = false;
  // Counted as present when it walks in, so turning back must take it off the count.
  mManager->clientsPresent = 1;
  Tick(walker, 1);
  EXPECT_EQ(walker.state, Client::kWalkingOut);
  EXPECT_EQ(mManager->clientsPresent, 0);
  EXPECT_EQ(walker.pathX.back(), 605.0f);
  // Off the screen, then gone.
  stroller.pathX.clear();
  stroller.moving = false;
  Tick(stroller, 1);
  EXPECT_EQ(stroller.state, Client::kGone);
}

TEST_F(ClientLifeTest, SmilesByMood) {
  Start();
  // The mood sets the base: 2 for a negative wait, 1 when content, 0 in the middle third and -1
  // when angry. Bonus smiles are added on top, so the last case gives -1 + 2 = 1, while its sound
  // still follows the angry mood.
  const struct {
    int type;
    int wait;
    int smiles;
    int sound;
  } cases[] = {{0, 0, 1, SoundIds::Smile},
               {0, -5, 2, SoundIds::Smile},
               {0, 1500, 0, -1},
               {0, 2500, -1, SoundIds::Anti_smile},
               {3, 2500, 1, SoundIds::Anti_smile}};
  // Far above the numbers used, so the cap does not cut a result.
  mLevel->smileCap = 100;
  for (const auto& k : cases) {
    Client c;
    c.game = mLevel.get();
    c.patienceLimit = 3000;
    c.wait = k.wait;
    c.bonusSmiles = k.type == 3 ? 2 : 0;
    mLevel->smiles = 10;
    mAudio->sounds.clear();
    c.PaySmiles();
    EXPECT_EQ(mLevel->smiles, 10 + k.smiles) << k.wait;
    if (k.sound >= 0) {
      EXPECT_EQ(mAudio->sounds, std::vector<int>{k.sound});
    } else {
      EXPECT_TRUE(mAudio->sounds.empty());
    }
  }
}

TEST_F(ClientLifeTest, SurvivalCountsTheAngrySmileWhenItLands) {
  Play(Plumo::GameMode::Survival, 1);
  Start();
  Client& c = Made();
  c.state = Client::kLeavingClub;
  c.pathX.clear();
  c.pathY.clear();
  c.moving = false;
  c.y = 130.0f;
  c.wait = 2500;
  c.bonusSmiles = 0;  // a sporty client's extra smiles are not this case
  c.moodTween->mX = 600;
  c.moodTween->mY = 100;
  mLevel->smiles = 5;
  mManager->clientsPresent = 1;
  // The client has reached the end of its way inside, so this tick sends it out and starts the
  // smile's flight towards (950, 0) instead of counting it.
  Tick(c, 1);
  EXPECT_EQ(c.state, Client::kWalkingOut);
  ASSERT_EQ(c.flyingSmiles.size(), 1u);
  EXPECT_EQ(c.flyingSmiles[0].item->endX, 950.0f);
  EXPECT_EQ(c.flyingSmiles[0].item->endY, 0.0f);
  int frames = 0;
  // UpdateF moves the flight and takes it off the list when it lands; the count changes in the
  // following clientUpdate, so smiles must read 5 all through the loop.
  while (!c.flyingSmiles.empty() && frames < 5000) {
    Tick(c, 1);
    EXPECT_EQ(mLevel->smiles, 5);
    c.UpdateF(1.0f);
    ++frames;
  }
  ASSERT_TRUE(c.flyingSmiles.empty());
  Tick(c, 1);
  EXPECT_EQ(mLevel->smiles, 4);
  // Further ticks must not count the same smile again.
  Tick(c, 5);
  EXPECT_EQ(mLevel->smiles, 4);

  // Relax counts nothing.
  Play(Plumo::GameMode::Relax, 1);
  Client& r = Made();
  r.state = Client::kLeavingClub;
  r.pathX.clear();
  r.moving = false;
  r.y = 100.0f;
  Tick(r, 3);
  EXPECT_EQ(mLevel->smiles, 4);
  EXPECT_TRUE(r.flyingSmiles.empty());
}

TEST_F(ClientLifeTest, OneVoiceKindAtMostEvery300Ticks) {
  Start();
  Client& c = Made();
  c.voiceCooldowns[2] = 0;
  // One voice is listed and the audio reports it as still playing, which keeps a new one from
  // starting.
  mManager->playingVoices.assign(1, 0);  // the gate is shut: the cool-down still starts
  mAudio->playing.insert(0);
  c.PlayVoice(2);
  EXPECT_EQ(c.voiceCooldowns[2], 300);
  mManager->playingVoices.clear();
  mAudio->playing.clear();
  const std::size_t loads = mAudio->loads.size();
  // The gate is open now, so the cool-down alone holds the voice back. Each update lowers it by
  // one, from 300 to 1 after 299, and no sound is loaded on the way.
  for (int i = 0; i < 299; ++i) {
    c.PlayVoice(2);
    c.clientUpdate(0);
  }
  EXPECT_EQ(mAudio->loads.size(), loads);
  EXPECT_EQ(c.voiceCooldowns[2], 1);
}

TEST_F(ClientLifeTest, ArrivalThinksThenTakesItsOrderWaitsAndSits) {
  // The level's one order asks for a bike, and a device of type 2 must stand in the club for that
  // item to be kept.
  Start(R"({"Orders": {"0": {"0": ["DEVICE_BIKE"]}}})");
  Place(2);
  Spot& seat = Place(0);
  Client& c = Made();
  c.GoToDevice(&seat);
  // Skips the walk: the path is emptied and the client put on the seat's first spot, where arrival
  // begins.
  c.pathX.clear();
  c.pathY.clear();
  c.moving = false;
  c.x = seat.spot1X;
  c.y = seat.spot1Y;
  c.direction = Client::kStanding;
  std::vector<int> codes;
  // Each round is one frame: update, choice of animation, then its progress. Only changes of the
  // code are noted, so the list shows the sequence and not how long each part took.
  for (int frame = 0; frame < 400 && !c.thinkingDone; ++frame) {
    ++mLevel->tickCount;
    c.clientUpdate(0);
    const int code = c.GetAnimState();
    c.GetStateImage(code);
    if (codes.empty() || codes.back() != code) codes.push_back(code);
    c.UpdateF(1.0f);
  }
  // Without pictures every animation is one cel; thinking, then its end.
  EXPECT_EQ(codes, (std::vector<int>{Client::kAnimThinking, Client::kAnimThinkingEnd}));
  EXPECT_TRUE(c.thinkingDone);
  EXPECT_TRUE(c.orderTaken);
  EXPECT_TRUE(c.patienceRunning);
  EXPECT_FALSE(c.locked);
  EXPECT_EQ(OpenTypes(c), std::vector<int>{2});
  EXPECT_TRUE(mLevel->timerRunning);
  EXPECT_EQ(c.GetAnimState(), Client::kAnimDevice);  // sits on its seat
}

TEST_F(ClientLifeTest, MoodTurnsDuringAndBetweenStandingAnimations) {
  Start();
  Client& c = Made();
  c.direction = Client::kStanding;
  c.thinkingDone = true;
  c.patienceLimit = 3000;
  // 1000 of 3000 is where the impatient third begins, while lastMood still says content, so the
  // next call finds a change of mood.
  c.wait = 1000;
  c.lastMood = Client::kContent;
  c.animating = true;
  mManager->playingVoices.clear();
  const std::size_t loads = mAudio->loads.size();
  EXPECT_EQ(c.GetAnimState(), Client::kAnimStand);  // the running animation goes on
  EXPECT_EQ(c.lastMood, Client::kImpatient);
  // PlayVoice starts the cool-down even when no sound can play, so a zero here shows that no voice
  // was asked for.
  EXPECT_EQ(c.voiceCooldowns[3], 0);
  EXPECT_EQ(c.GetAnimState(), Client::kAnimImpatient);
  EXPECT_EQ(c.voiceCooldowns[3], 0);
  // During the pause: code 6 at once, with voice 3.
  c.lastMood = Client::kContent;
  c.animating = false;
  EXPECT_EQ(c.GetAnimState(), Client::kAnimImpatient);
  EXPECT_EQ(c.voiceCooldowns[3], 300);
  (void)loads;
  // On its seat every mood change is silent.
  Spot& seat = Place(0);
  // Once seated with its order taken, the client keeps the device animation; the new mood is noted
  // without a voice.
  c.device = &seat;
  c.orderTaken = true;
  c.voiceCooldowns[3] = 0;
  c.wait = 2500;
  EXPECT_EQ(c.GetAnimState(), Client::kAnimDevice);
  EXPECT_EQ(c.lastMood, Client::kAngry);
  EXPECT_EQ(c.voiceCooldowns[3], 0);
  c.device = nullptr;
}

TEST_F(ClientLifeTest, ClassicOrderIntakeFromTheTemplate) {
  // An item needs its device in the club. If the first one is missing, a device that stands there
  // takes its place; a later missing one is dropped. With nothing to substitute, the order is just
  // the shower, type 11. Juice becomes a wish and not an open item.
  const struct {
    const char* order;
    std::vector<int> placed;
    std::vector<int> open;
    bool juice;
  } cases[] = {
      {R"(["DEVICE_BIKE", "DEVICE_RUNNING_TRACK"])", {2, 9}, {2, 9}, false},
      {R"(["DEVICE_HAMMER", "DEVICE_BIKE"])", {2}, {2, 2}, false},  // a substitute first
      {R"(["DEVICE_BIKE", "DEVICE_HAMMER"])", {2}, {2}, false},     // a later one dropped
      {R"(["DEVICE_HAMMER"])", {21}, {11}, false},                  // only the shower
      {R"(["DEVICE_BIKE", "HO_JUICE"])", {2}, {2}, true},
      {R"([])", {9}, {9}, false},  // empty: a substitute
  };
  for (const auto& k : cases) {
    // Each case starts the level anew, so devices placed by the case before cannot serve as
    // substitutes.
    Start(std::string(R"({"Orders": {"0": {"0": )") + k.order + "}}}");
    for (const int t : k.placed) Place(t);
    Client& c = Made();
    c.TakeOrder();
    EXPECT_EQ(OpenTypes(c), k.open) << k.order;
    EXPECT_EQ(c.wantsJuice, k.juice) << k.order;
    EXPECT_TRUE(c.orderTaken);
    EXPECT_EQ(c.showerAdded, k.open == std::vector<int>{11}) << k.order;
  }
  // No orders at all in the level: the same path as an empty template.
  Start();
  Client& c = Made();
  c.TakeOrder();
  // Unlike the empty template above, no device stands here to substitute, so the shower is all
  // that is left.
  EXPECT_EQ(OpenTypes(c), std::vector<int>{11});
}

}  // namespace
}  // namespace clubtest
