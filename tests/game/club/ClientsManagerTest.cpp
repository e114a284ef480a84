#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/data/Profile.h"
#include "tests/game/club/ClientOrderSupport.h"
#include "tests/game/club/ClientsTestSupport.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace clubtest {
namespace {

using Plumo::Client;

// Ticks until the manager has made `count` clients; the ticks at which each arrived.
std::vector<int> ArrivalTicks(Plumo::ClientsManager& m, int count) {
  std::vector<int> ticks;
  // The tick cap ends the loop if clients stop coming; the caller then gets a shorter list.
  for (int tick = 1; tick < 20000 && static_cast<int>(ticks.size()) < count; ++tick) {
    const int before = m.nextClientId;
    m.SpawnStep();
    if (m.nextClientId != before) ticks.push_back(tick);
  }
  return ticks;
}

TEST_F(ClientsTest, FirstClientOnTheFirstTickThenSpacedArrivals) {
  Plumo::ClientsManager& m = Start();
  const std::vector<int> ticks = ArrivalTicks(m, 6);
  ASSERT_EQ(ticks.size(), 6u);
  EXPECT_EQ(ticks[0], 1);
  const float firstX = m.clients[0]->x;
  // The first client starts inside the hall and walks to the far side: from 350 to 1124, from 850
  // to -100.
  EXPECT_TRUE(firstX == 350.0f || firstX == 850.0f) << firstX;
  EXPECT_EQ(m.clients[0]->pathX[0], firstX == 350.0f ? 1124.0f : -100.0f);
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    EXPECT_GE(ticks[i] - ticks[i - 1], 500);
    EXPECT_LE(ticks[i] - ticks[i - 1], 799);
    const Client& c = *m.clients[i];
    EXPECT_TRUE(c.x == -100.0f || c.x == 1124.0f) << c.x;
    // Later clients start 100 outside an edge and cross the whole width of 1024: from -100 the
    // target is 1024 + 100 = 1124, and from 1124 it is -100.
    EXPECT_EQ(c.pathX[0], 1024.0f - c.x);
    EXPECT_EQ(c.id, static_cast<int>(i));
  }
  EXPECT_FALSE(m.firstClient);

  // From stage 3 on the arrivals come 400 to 699 ticks apart.
  mParams.levels = {{1, 8}, {9, 16}, {17, 24}, {25, 32}};
  // Level 30 falls in the fourth range, 25 to 32, so the stage is 4 and the shorter gaps apply.
  Play(Plumo::GameMode::Classic, 30);
  ASSERT_EQ(Plumo::Levels_Manager::Instance().GetStageOfLevel(), 4);
  Plumo::ClientsManager& late = Start();
  const std::vector<int> later = ArrivalTicks(late, 8);
  for (std::size_t i = 1; i < later.size(); ++i) {
    EXPECT_GE(later[i] - later[i - 1], 400);
    EXPECT_LE(later[i] - later[i - 1], 699);
  }
}

TEST_F(ClientsTest, AnArrivalWhileAClientWaitsAtTheEntranceIsSkipped) {
  Plumo::ClientsManager& m = Start();
  m.SpawnStep();
  ASSERT_EQ(m.clients.size(), 1u);
  mLevel->entranceWait = 1;
  // An interval of 10 makes an arrival fall due within the ten steps below. It is dropped, not put
  // off: the counter starts again and a full new interval is drawn.
  m.spawnCounter = 0;
  m.spawnInterval = 10;
  for (int i = 0; i < 10; ++i) m.SpawnStep();
  EXPECT_EQ(m.clients.size(), 1u);
  EXPECT_EQ(m.spawnCounter, 0);  // the next interval started
  EXPECT_GE(m.spawnInterval, 500);
  // A direct spawn obeys the occupied entrance as well.
  m.SpawnClientNow(true);
  EXPECT_EQ(m.clients.size(), 1u);
}

TEST_F(ClientsTest, SecondTutorialHoldsTheTimerAndMakesItsTwoArrivalsOncePerProfile) {
  testsupport::SetTutorialSteps({"GAME_SECOND_TUTORIAL_START", "GAME_SECOND_TUTORIAL_WAIT_CUSTOMER",
                                 "GAME_SECOND_TUTORIAL_WAIT_CLIENT_ON_WALKING_TRACK_TRAINING"},
                                std::vector<std::string>(3, "GAME_SECOND_TUTORIAL"));
  gameSystem::tutorial& lesson = gameSystem::tutorial::Instance();
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  // The profile is shared and keeps these marks, so they are removed before the test and again at
  // its end; a leftover mark would suppress the arrival.
  profile.RemoveInteger(L"GAME_SECOND_TUTORIAL_FIRST_CLIENT_CREATED");
  profile.RemoveInteger(L"GAME_SECOND_TUTORIAL_SECOND_CLIENT_CREATED");
  Play(Plumo::GameMode::Classic, 2);
  Plumo::ClientsManager& m = Start();
  // A thousand ticks is longer than the longest gap of 799, so a running timer would have brought
  // somebody. The same count at step 1 shows that exactly one client comes there.
  for (int i = 0; i < 1000; ++i) m.SpawnStep();
  EXPECT_TRUE(m.clients.empty());
  lesson.currentStep = 1;
  for (int i = 0; i < 1000; ++i) m.SpawnStep();
  ASSERT_EQ(m.clients.size(), 1u);
  EXPECT_TRUE(m.clients[0]->x == 519.0f || m.clients[0]->x == 721.0f);
  EXPECT_EQ(m.clients[0]->pathX[0], -100.0f);
  lesson.currentStep = 2;
  for (int i = 0; i < 1000; ++i) m.SpawnStep();
  EXPECT_EQ(m.clients.size(), 2u);
  EXPECT_EQ(profile.GetInteger(L"GAME_SECOND_TUTORIAL_SECOND_CLIENT_CREATED", -1), 1);

  // Once per profile: a new level at the same steps makes none.
  Plumo::ClientsManager& again = Start();
  // The manager is new but the profile marks are still set, so step 1 makes no client this time.
  lesson.currentStep = 1;
  for (int i = 0; i < 100; ++i) again.SpawnStep();
  EXPECT_TRUE(again.clients.empty());
  // After the group the held counter lets the next timed client come at once.
  lesson.isSkipped = true;
  again.SpawnStep();
  EXPECT_EQ(again.clients.size(), 1u);
  profile.RemoveInteger(L"GAME_SECOND_TUTORIAL_FIRST_CLIENT_CREATED");
  profile.RemoveInteger(L"GAME_SECOND_TUTORIAL_SECOND_CLIENT_CREATED");
}

TEST_F(ClientsTest, ClientTypesAreTheLeastUsed) {
  Plumo::ClientsManager& m = Start();
  std::set<int> types;
  for (int i = 0; i < 14; ++i) {
    m.CreateClient(false);
    types.insert(m.clients.back()->clientType);
  }
  EXPECT_EQ(types.size(), 14u);  // every type once
  std::set<int> next;
  // Choosing does not count as a use, so all fourteen types stay tied at one use through these
  // draws.
  for (int i = 0; i < 200; ++i) next.insert(m.ChooseClientType());
  EXPECT_GT(next.size(), 5u);  // a choice among all fourteen
  // With 28 more there are 42 clients, three for each of the fourteen types. From then on the
  // choice is no longer random but falls to type 0.
  for (int i = 0; i < 28; ++i) m.CreateClient(false);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(m.ChooseClientType(), 0);  // all used three times

  // A forced type: "rand" 3 gives type 2 and its pictures' folder.
  Tables(3, 1);
  Plumo::ClientsManager& forced = Start();
  for (int i = 0; i < 3; ++i) forced.CreateClient(false);
  for (const Client* c : forced.clients) EXPECT_EQ(c->clientType, 2);
  EXPECT_EQ(Client::PictureFolder(2), "data/client_3_e/");
  // Rotating types: one entry per client, round again after the tenth.
  Tables(-10, 1);
  // The setting -10 rotates through ten types although the table holds fourteen, so the eleventh
  // client is type 0 again.
  Plumo::ClientsManager& rotating = Start();
  for (int i = 0; i < 12; ++i) rotating.CreateClient(false);
  std::vector<int> seen;
  for (const Client* c : rotating.clients) seen.push_back(c->clientType);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
}

TEST_F(ClientsTest, SetUpValues) {
  Plumo::ClientsManager& m = Start();
  m.CreateClient(false);
  const Client& c = *m.clients[0];
  EXPECT_EQ(c.state, Client::kStrolling);
  EXPECT_EQ(c.wait, -1);
  // This limit, the speed of 2 and the animation counter of 20 match the fixture's clients table:
  // delta_1, speed and freeze_delay.
  EXPECT_EQ(c.patienceLimit, 3000);
  EXPECT_EQ(c.lastMood, Client::kContent);
  EXPECT_EQ(c.strollCounter, 100);
  EXPECT_EQ(c.doorWaitCounter, 100);
  EXPECT_EQ(c.stateLetter, 'N');
  EXPECT_EQ(c.speed, 2.0f);
  EXPECT_EQ(c.animCounter, 20);
  EXPECT_FLOAT_EQ(c.scale, 0.8f);
  EXPECT_EQ(c.y, 80.0f);
  EXPECT_GE(c.pathY[0], 80.0f);
  EXPECT_LE(c.pathY[0], 91.0f);
  EXPECT_EQ(c.iconTweens.size(), 4u);
  EXPECT_EQ(c.iconLift, 34);  // where a settled icon stands
  // Written as a relation because the type is drawn at random: most types have one heart and so no
  // bonus smile, while type 3 has three hearts and two smiles.
  EXPECT_EQ(c.bonusSmiles, c.hearts - 1);
  EXPECT_FALSE(c.clickable);
  EXPECT_EQ(c.voiceCooldowns.size(), 7u);
}

TEST_F(ClientsTest, VoicesRespectTheLimitTheAdvisorAndTheCoinFlip) {
  // A clock that moves a millisecond a reading leaves the coin open.
  platform::setClockSource([] {
    static std::int64_t now = 5000000000;
    return now += 1000000;
  });
  Plumo::ClientsManager& m = Start();
  int played = 0;
  for (int i = 0; i < 400; ++i) {
    // Ending all voices before each try keeps the voice limit out of the way, so only the coin
    // decides whether this one starts.
    mAudio->playing.clear();
    m.PruneVoices();
    const std::size_t before = mAudio->played.size();
    m.PlayVoice(4, 2);
    played += mAudio->played.size() != before;
  }
  // RandRange(2) with a moving clock gives 0 three times in four.
  EXPECT_GT(played, 250);
  EXPECT_LT(played, 350);
  EXPECT_EQ(mAudio->loads.back(), std::make_pair(4, 2));
  // With limit 1 a second voice never starts while the first plays.
  while (m.playingVoices.empty()) m.PlayVoice(1, 1);
  const std::size_t count = mAudio->played.size();
  for (int i = 0; i < 100; ++i) m.PlayVoice(1, 1);
  EXPECT_EQ(mAudio->played.size(), count);
  // The manager keeps its own list of playing voices, which shrinks only when it is pruned after
  // the audio has stopped.
  mAudio->playing.clear();
  m.PruneVoices();
  EXPECT_TRUE(m.playingVoices.empty());
  // The list is empty here, so the limit cannot be what silences these tries; the talking advisor
  // is.
  mAudio->talking = true;
  for (int i = 0; i < 100; ++i) m.PlayVoice(1, 1);
  EXPECT_EQ(mAudio->played.size(), count);
}

TEST_F(ClientsTest, HandObjectGoesToTheLowestTicketAtADevice) {
  Plumo::ClientsManager& m = Start();
  for (int i = 0; i < 3; ++i) m.CreateClient(false);
  Spot& a = Place(21);
  for (Client* c : m.clients) {
    GiveOrder(*c, {21});
    c->device = &a;
  }
  m.clients[0]->handObjectTicket = 5;
  m.clients[1]->handObjectTicket = 2;
  m.clients[2]->handObjectTicket = 2;
  // Clients 1 and 2 share ticket 2, and the earlier in the list wins. Type 21 answers to hand
  // object 2 only, so the search for object 1 finds nobody.
  EXPECT_EQ(m.FindClientForHandObject(2), m.clients[1]);
  EXPECT_EQ(m.FindClientForHandObject(1), nullptr);
  // The lowest ticket does not help a client who is at no device, nor below one who is gone; the
  // search passes on to the next.
  m.clients[1]->device = nullptr;
  EXPECT_EQ(m.FindClientForHandObject(2), m.clients[2]);
  m.clients[2]->state = Client::kGone;
  EXPECT_EQ(m.FindClientForHandObject(2), m.clients[0]);
  for (Client* c : m.clients) c->device = nullptr;
}

TEST_F(ClientsTest, GoneClientsAreDeletedAndForgottenEverywhere) {
  Plumo::ClientsManager& m = Start();
  m.CreateClient(false);
  m.CreateClient(false);
  Client* gone = m.clients[0];
  Spot& seat = Place(0);
  // The client is entered in each place that can hold a pointer to it, so the checks below show
  // that deletion clears them all.
  seat.client = gone;
  m.heldClient = gone;
  m.hoveredClient = gone;
  mLevel->juiceTutorialClient = gone;
  gone->state = Client::kGone;
  std::vector<Client*> listed;
  m.CollectClients(listed);
  EXPECT_EQ(listed.size(), 1u);
  m.UpdateF(1.0f);
  // UpdateF empties the slot but leaves it in the list, so code that walks the list between the
  // two updates can meet a null. Update then closes the gap.
  EXPECT_EQ(m.clients[0], nullptr);
  EXPECT_EQ(m.clientsById.count(0), 0u);
  EXPECT_EQ(seat.client, nullptr);
  EXPECT_EQ(m.heldClient, nullptr);
  EXPECT_EQ(m.hoveredClient, nullptr);
  EXPECT_EQ(mLevel->juiceTutorialClient, nullptr);
  // The long interval keeps a new arrival from hiding the shorter list.
  m.spawnInterval = 100000;
  m.Update();
  EXPECT_EQ(m.clients.size(), 1u);
}

}  // namespace
}  // namespace clubtest
