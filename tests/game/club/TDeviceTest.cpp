/*
 * Checks how a device changes over time: its price and wear limit at construction, work progress,
 * wear and repair, glow and pulse animations, effects and purchase. Most tests set fields directly
 * and then call a step method once per tick, reading the counters after chosen ticks. Price and
 * level are taken up while a device is constructed, so mode and level have to be set up before it.
 * Random wear limits are tested by repetition against their bounds, or overwritten where an exact
 * count matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "game/data/DataLog.h"
#include "game/data/TXML_params.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "tests/game/club/DeviceTestSupport.h"
#include "tests/support/game/TaskTestSupport.h"

using clubtest::Device;
using clubtest::DeviceTest;
using clubtest::Fan;
using Plumo::GameMode;

namespace {

TEST_F(DeviceTest, ConstructionValues) {
  Device d;
  EXPECT_TRUE(d.takesClients);
  EXPECT_TRUE(d.notSeat);
  EXPECT_TRUE(d.wears);
  EXPECT_FALSE(d.forSale);
  // An id of -1 means that no effect is running, and stopping one brings this value back.
  EXPECT_EQ(d.fanEffectId, -1);
  EXPECT_EQ(d.smokeEffectId, -1);
  EXPECT_EQ(d.animDelay, 1);
  EXPECT_EQ(d.instanceId, -1);
  EXPECT_EQ(d.handObjectId, -1);
  EXPECT_EQ(d.hoveredHandObjectId, -1);
  EXPECT_EQ(d.pulseDirection, 1);
  EXPECT_EQ(d.blinkAlpha, 100);
  EXPECT_EQ(d.blinkSpeed, 5);
  EXPECT_FLOAT_EQ(d.pulseStep, 0.03f);
  EXPECT_FLOAT_EQ(d.pulseEnd, 2.0f);
  EXPECT_EQ(d.barInsetX, 1);
  EXPECT_EQ(d.barInsetY, 2);
  EXPECT_EQ(d.barWidth, 60);
  EXPECT_EQ(d.barHeight, 8);
  EXPECT_EQ(d.progressLastCel, 63);  // the 8 x 8 grid without settings
  EXPECT_EQ(d.levelValue, -1);
  EXPECT_EQ(d.part, -1);
  EXPECT_EQ(d.level, 0);
  EXPECT_FALSE(d.particles);
}

// Classic has a fixed price of 150 and ignores the level's price, as does a device made without a
// level. The other modes take the level's price, and a level price of -1 becomes 999.
TEST_F(DeviceTest, PriceFollowsTheModeAndTheLevel) {
  const struct {
    GameMode mode;
    bool level;
    int devicePrice;
    int price;
  } cases[] = {
      {GameMode::Classic, true, 400, 150},
      {GameMode::Survival, true, 400, 400},
      {GameMode::Relax, true, -1, 999},
      {GameMode::Survival, false, 400, 150},
  };
  for (const auto& c : cases) {
    Play(c.mode);
    mGame.reset();
    if (c.level) Level().devicePrice = c.devicePrice;
    Device d;
    EXPECT_EQ(d.price, c.price);
  }
}

TEST_F(DeviceTest, WearLimitDependsOnTheMode) {
  // The limit is random, so one draw would prove little. Both bounds are inclusive.
  for (int i = 0; i < 200; ++i) {
    Play(GameMode::Classic);
    Device classic;
    EXPECT_GE(classic.wearLimit, 5);
    EXPECT_LE(classic.wearLimit, 7);
    Play(GameMode::Survival);
    Device survival;
    EXPECT_GE(survival.wearLimit, 10);
    EXPECT_LE(survival.wearLimit, 14);
  }
}

// A step is 1, plus 2 for a staff member, plus 1 for a running fan if the device takes clients,
// plus the speed bonus while that is switched on. With everything present and a bonus of 2 this is
// 1 + 2 + 1 + 2 = 6. A step with a staff member also clears that member's idle count.
TEST_F(DeviceTest, WorkStepSizeAddsStaffFanAndSpeedBonus) {
  const struct {
    bool staff, fan, fanOn, takesClients, bonusOn;
    int bonus, step;
  } cases[] = {
      {false, false, false, true, false, 0, 1}, {false, true, true, true, false, 0, 2},
      {true, false, false, true, false, 0, 3},  {true, true, true, true, false, 0, 4},
      {false, true, false, true, false, 0, 1},  {true, true, true, false, false, 0, 3},
      {false, false, false, true, true, 1, 2},  {true, true, true, true, true, 2, 6},
      {false, false, false, true, false, 2, 1},
  };
  for (const auto& c : cases) {
    Level();
    Fan fan(c.fanOn);
    // Drops the previous round's fan, which no longer exists, and leaves this case's fan as the
    // sole device.
    mRegistry.devices.clear();
    if (c.fan) mRegistry.devices.push_back(&fan);
    mRegistry.workSpeedBonusOn = c.bonusOn;
    mRegistry.workSpeedBonus = c.bonus;
    Plumo::Staff helper;
    helper.idleTicks = 50;
    Device d;
    d.takesClients = c.takesClients;
    d.workLength = 1000;
    d.working = true;
    if (c.staff) d.staff = &helper;
    EXPECT_FALSE(d.WorkStep());
    EXPECT_EQ(d.progress, c.step);
    EXPECT_EQ(helper.idleTicks, c.staff ? 0 : 50);
  }
  mRegistry.devices.clear();
  // Without a level: no bonus and no fan.
  mGame.reset();
  Device alone;
  alone.working = true;
  alone.workLength = 10;
  alone.WorkStep();
  EXPECT_EQ(alone.progress, 1);
}

TEST_F(DeviceTest, WorkEndsOnlyPastItsLengthAndReleasesTheClient) {
  Level();
  Plumo::Client client;
  Device d;
  d.client = &client;
  d.working = true;
  d.workLength = 3;
  // The first step reaches 3, which equals the length and doesn't end the work. The second passes
  // it, so progress returns to 0, the client's patience runs again and the level is asked to sort
  // once.
  d.progress = 2;
  client.patienceRunning = true;
  EXPECT_FALSE(d.WorkStep());
  EXPECT_EQ(d.progress, 3);  // equal to the length: not done
  EXPECT_FALSE(client.patienceRunning);
  EXPECT_TRUE(d.WorkStep());
  EXPECT_EQ(d.progress, 0);
  EXPECT_FALSE(d.working);
  EXPECT_TRUE(client.patienceRunning);
  EXPECT_EQ(mGame->sortRequests, 1);

  Device held;
  held.working = true;
  held.holdWork = true;
  held.workLength = 1000;
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(held.WorkStep());
  // Held work stays at 1 however many steps are made, so it can't finish.
  EXPECT_EQ(held.progress, 1);
}

TEST_F(DeviceTest, IdleDeviceCountsTheClientsWaitAndPulsesRed) {
  Plumo::Client client;
  Device d;
  d.client = &client;
  EXPECT_FALSE(d.WorkStep());
  EXPECT_EQ(d.waitTicks, 1);
  EXPECT_TRUE(d.waitPulse);
  // Red climbs by 5 a step: 51 steps reach 255, and the next one turns back to 250. Without a
  // client the wait count is cleared but red keeps its value.
  EXPECT_EQ(d.pulseRed, 5);
  for (int i = 0; i < 50; ++i) d.WorkStep();
  EXPECT_EQ(d.pulseRed, 255);
  d.WorkStep();
  EXPECT_EQ(d.pulseRed, 250);
  d.client = nullptr;
  d.WorkStep();
  EXPECT_EQ(d.waitTicks, 0);
  EXPECT_EQ(d.pulseRed, 250);
}

class OwnParticlesTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // Makes relative paths start at the source folder while the effects are set up. The working
    // directory belongs to the whole process, not just to this test.
    ASSERT_EQ(chdir(VANTOREL_SOURCE_DIR), 0);
  }
  // The device's own effects by lifetime.
  static std::vector<int> Lifetimes(const Device& d) {
    std::vector<int> result;
    for (const auto& e : d.particles->GetEffects()) result.push_back(e.lifetime);
    return result;
  }
};

TEST_F(OwnParticlesTest, ClassicDevicesBreakFromLevelFourWithFlashAndSmoke) {
  for (int levelNumber : {3, 4}) {
    Play(GameMode::Classic, levelNumber);
    Device d;
    d.SetParticlesWanted(true);
    d.CreateParticleSystem();
    ASSERT_TRUE(d.particles);
    // Replaces the random limit so that the fifth use is the one that breaks the device.
    d.wearLimit = 5;
    d.smokeX = 10;
    d.workOffsetX = 3;
    for (int use = 0; use < 4; ++use) d.CountUse();
    EXPECT_FALSE(d.IsBroken());
    d.CountUse();
    EXPECT_EQ(d.useCount, 5);
    // Below level 4 in Classic the use is still counted, but nothing breaks and no effect starts.
    if (levelNumber == 3) {
      EXPECT_FALSE(d.IsBroken());
      EXPECT_TRUE(d.particles->GetEffects().empty());
      EXPECT_FALSE(d.smokeOn);
      continue;
    }
    EXPECT_TRUE(d.IsBroken());
    EXPECT_EQ(Lifetimes(d), (std::vector<int>{30, 99999}));
    // The effect's x is smokeX plus the work offset: 10 + 3.
    EXPECT_FLOAT_EQ(d.particles->GetEffects()[0].x, 13.0f);
    EXPECT_TRUE(d.smokeOn);
    EXPECT_EQ(d.smokeEffectId, d.particles->GetEffects()[1].id);
    d.CountUse();  // another flash, no second smoke
    EXPECT_EQ(Lifetimes(d), (std::vector<int>{30, 99999, 30}));

    Level();
    const Plumo::TaskRecord& repairs = tasktest::AddTask(mTasks, Plumo::TASK_REPAIR, 1);
    // The device was made before this level, so it is linked by hand for the repair to reach the
    // level's task.
    d.game = mGame.get();
    d.Repair();
    EXPECT_EQ(d.useCount, 0);
    EXPECT_FALSE(d.smokeOn);
    EXPECT_EQ(d.smokeEffectId, -1);
    EXPECT_EQ(repairs.counter, 1);
  }
  Device plain;  // no particle system: nothing is spawned, nothing fails
  plain.wearLimit = 1;
  plain.CountUse();
  EXPECT_TRUE(plain.IsBroken());
  EXPECT_FALSE(plain.smokeOn);
  Device everlasting;
  everlasting.wears = false;
  everlasting.CountUse();
  EXPECT_EQ(everlasting.useCount, 0);
}

TEST_F(DeviceTest, RepairDrawsTheLongLimitOnlyInTheFirstEightMinutesOutsideClassic) {
  const struct {
    GameMode mode;
    int minutes;
    int low, high;
  } cases[] = {{GameMode::Survival, 7, 10, 14},
               {GameMode::Survival, 8, 5, 7},
               {GameMode::Relax, 0, 10, 14},
               {GameMode::Classic, 0, 5, 7}};
  for (const auto& c : cases) {
    Play(c.mode, 5);
    // A minute is 6000 ticks. The first case gets 42000 + 5999 = 47999, the last tick before
    // minute eight, and the second starts at exactly 48000.
    Level().elapsed = c.minutes * 6000 + 5999 * (c.minutes == 7);
    Device d;
    for (int i = 0; i < 100; ++i) {
      d.Repair();
      EXPECT_GE(d.wearLimit, c.low);
      EXPECT_LE(d.wearLimit, c.high);
    }
  }
}

// Alpha rises by 5 a tick and is capped at 255 on tick 51, where the hold begins. Tick 60 starts
// the fall with 254, then 7 go off per tick: 2 is left on tick 96, and tick 97 would drop below 0,
// which ends the glow.
TEST_F(DeviceTest, GlowClimbsHoldsTenTicksAndFalls) {
  Device d;
  d.StartBlink();
  EXPECT_TRUE(d.blinking);
  EXPECT_TRUE(d.blinkDone);
  EXPECT_EQ(d.blinkAlpha, 0);
  for (int tick = 1; tick <= 97; ++tick) {
    d.BlinkStep();
    if (tick == 50) {
      EXPECT_EQ(d.blinkAlpha, 250);
    }
    if (tick == 51) {
      EXPECT_EQ(d.blinkAlpha, 255);
      EXPECT_EQ(d.blinkHold, 1);
    }
    if (tick == 59) {
      EXPECT_EQ(d.blinkAlpha, 255);
    }
    if (tick == 60) {
      EXPECT_EQ(d.blinkAlpha, 254);
      EXPECT_EQ(d.blinkSpeed, -7);
    }
    if (tick == 61) {
      EXPECT_EQ(d.blinkAlpha, 247);
    }
    EXPECT_EQ(d.blinking, tick < 97) << tick;
  }
  d.StartBlink();
  // The fall left the speed negative, so a restart has to set it back to 5.
  EXPECT_EQ(d.blinkSpeed, 5);
}

TEST_F(DeviceTest, WornOutDeviceStartsItsGlowNinetyStepsBeforeTheEnd) {
  Play(GameMode::Survival);
  Device d;
  d.working = true;
  d.workLength = 1000;
  d.useCount = d.wearLimit;
  d.progress = 908;
  d.WorkStep();
  EXPECT_FALSE(d.blinking);
  d.WorkStep();  // 910 = 1000 - 90
  EXPECT_TRUE(d.blinking);
  // Only the running flag is cleared. The next step is still within the last 90 but must not start
  // the glow again.
  d.blinking = false;
  d.WorkStep();  // once per work
  EXPECT_FALSE(d.blinking);
}

TEST_F(DeviceTest, BonusPulseGrowsFadesToTransparentAndEnds) {
  Device d;
  d.pulseOn = true;
  d.PulseStep();
  EXPECT_FLOAT_EQ(d.pulseScale, 1.03f);
  // The fade runs ahead of the growth by 0.1: 255 * 0.13 = 33.15 is cut to 33, leaving 222. From a
  // scale of 1.9 on the formula would go below 0, so the loop checks that alpha never does.
  EXPECT_EQ(d.pulseAlpha, 255 - static_cast<int>(255.0f * (1.03f - 1.0f + 0.1f)));
  int steps = 1;
  // The step limit keeps a pulse that never ends from hanging the test.
  while (d.pulseOn && steps < 100) {
    d.PulseStep();
    EXPECT_GE(d.pulseAlpha, 0);
    ++steps;
  }
  EXPECT_FALSE(d.pulseOn);
  EXPECT_FLOAT_EQ(d.pulseScale, 1.0f);
  EXPECT_EQ(d.pulseAlpha, 0);
}

TEST_F(DeviceTest, LevelsFanEffectStartsOnceAndStops) {
  ASSERT_EQ(chdir(VANTOREL_SOURCE_DIR), 0);
  ParticleSystem levelParticles;
  levelParticles.Init();
  Level().particles = &levelParticles;
  Device d;
  d.fanEffectX = 5;
  d.workOffsetY = 7;
  d.StartFanEffect();
  ASSERT_TRUE(d.effectOn);
  ASSERT_EQ(levelParticles.GetEffects().size(), 1u);
  EXPECT_EQ(levelParticles.GetEffects()[0].lifetime, 99999);
  EXPECT_FLOAT_EQ(levelParticles.GetEffects()[0].y, 7.0f);
  EXPECT_EQ(d.fanEffectId, levelParticles.GetEffects()[0].id);
  // A second start while the effect is on adds nothing, so one stop is enough.
  d.StartFanEffect();
  EXPECT_EQ(levelParticles.GetEffects().size(), 1u);
  d.StopFanEffect();
  EXPECT_FALSE(d.effectOn);
  EXPECT_EQ(d.fanEffectId, -1);
  // The particle system is local and the level lives on after this test body, so the pointer is
  // taken away first.
  mGame->particles = nullptr;
}

// Classic pays the fixed 150 and leaves 350. Survival pays the level's 400, leaves 100 and raises
// the price step by one for later devices.
TEST_F(DeviceTest, BuyingTakesTheMoneyAndRaisesPricesOutsideClassic) {
  for (GameMode mode : {GameMode::Classic, GameMode::Survival}) {
    Play(mode);
    mGame.reset();
    Level().money = 500;
    Level().devicePrice = 400;
    mGame->devicePriceStep = 0;
    Device d;
    d.SetBought(true);
    EXPECT_TRUE(d.bought);
    EXPECT_EQ(mGame->money, mode == GameMode::Classic ? 350 : 100);
    EXPECT_EQ(mGame->devicePriceStep, mode == GameMode::Classic ? 0 : 1);
  }
}

TEST_F(DeviceTest, BoughtDeviceHasTheAdvisorSpeak) {
  ASSERT_EQ(chdir(VANTOREL_SOURCE_DIR), 0);
  Device d;
  d.OnBought();  // no audio and no advisor: nothing happens
  Plumo::DaisyTalkingSystem advisor;
  ASSERT_EQ(Plumo::TInstances::Instance().Daisy, &advisor);
  // Adds up the plays of all events, so the test holds whichever line the advisor picks.
  const auto said = [&] {
    int count = 0;
    for (int id = 0; id < Plumo::DaisyTalkingSystem::kEventCount; ++id) count += advisor.Played(id);
    return count;
  };
  EXPECT_EQ(said(), 0);
  d.OnBought();
  EXPECT_EQ(said(), 1);
}

TEST_F(DeviceTest, ClientPointAddsTheWorkOffsetAndTheClientsOffset) {
  Device d;
  d.x = -3.7f;
  d.y = 20.9f;
  d.workOffsetX = 10;
  d.workOffsetY = -5;
  // The position is cut towards zero before the offset is added: -3.7 becomes -3 and gives 7,
  // whereas adding first would give 6.
  EXPECT_EQ(d.GetClientPoint(nullptr), Plumo::Point(7, 15));
  // The client's offsets on the device's type come from its type's entry in the tables.
  Plumo::TXML_params tables{Plumo::TXML_params::NoLoad{}};
  tables.LoadClientsText(R"({"Clients": {"sit": {"img": ["a", "b"], "offsetX": [1, 4],
                                                 "offsetY": [2, 6]}}})");
  Plumo::TakeDataProblems();
  Plumo::Client client;
  client.params = &tables;
  client.clientType = 1;
  // Client type 1 picks the second entry of each list, 4 and 6, which is added to the point (7,
  // 15) from above.
  EXPECT_EQ(d.GetClientPoint(&client), Plumo::Point(11, 21));
}

}  // namespace
