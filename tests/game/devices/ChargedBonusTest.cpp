// The fan and the freeze: charge, click start, working period with effect and sound, wind-down,
// the scale, and the fan's hold in the second tutorial.
#include <gtest/gtest.h>

#include "game/devices/bonuses/bonusFan.h"
#include "game/devices/bonuses/bonusFreeze.h"
#include "game/shell/particles/ParticleSystem.h"
#include "tests/game/devices/DeviceBench.h"
#include "tests/support/RecordingPlumoGraphics.h"

using devicetest::DeviceBench;
using gameSystem::bonusCharged;
using gameSystem::bonusFan;
using gameSystem::bonusFreeze;

namespace {

class ChargedBonusTest : public DeviceBench {
 protected:
  // Ticks until the device is charged.
  static int ChargeUp(bonusCharged& device) {
    int ticks = 0;
    while (!device.charged && ticks < 10000) {
      device.Update();
      ++ticks;
    }
    return ticks;
  }
  // Ticks of the working period after the click.
  static int Work(bonusCharged& device) {
    int ticks = 0;
    while (device.working && ticks < 10000) {
      device.Update();
      ++ticks;
    }
    return ticks;
  }
  // The effect record with that id, or null.
  const ParticleSystem::EffectRecord* Effect(std::int32_t id) {
    for (const auto& record : Level().particles->GetEffects())
      if (record.id == id) return &record;
    return nullptr;
  }
};

TEST_F(ChargedBonusTest, ChargesThenWorksForItsPeriod) {
  const struct {
    const char* name;
    int chargeTicks, workTicks, bonus;
  } kCases[] = {
      {"BONUS_FAN", 2000, 1000, 0}, {"BONUS_FAN", 2000, 500, 1}, {"BONUS_FREEZE", 2500, 2000, 0}};
  for (const auto& c : kCases) {
    Registry().workSpeedBonusOn = c.bonus > 0;
    Registry().workSpeedBonus = c.bonus;
    auto* device = Place<bonusCharged>(c.name, 300, 200);
    ASSERT_NE(device, nullptr) << c.name;
    const std::string sound = WorkSound();
    DeviceSoundRegistry::Instance().Register(device, sound);
    EXPECT_EQ(device->width, 128);
    EXPECT_EQ(device->spot1Y, 290.0f);
    EXPECT_EQ(device->plateOffsetY, 26);
    EXPECT_FALSE(device->takesClients);
    // Charged one tick after the charge passes what is needed, with one pulse of the scale.
    EXPECT_EQ(ChargeUp(*device), c.chargeTicks) << c.name;
    EXPECT_EQ(device->charge, c.chargeTicks + 1);
    EXPECT_TRUE(device->pulseOn);
    EXPECT_FALSE(device->IsWorking());
    device->MouseDown();
    EXPECT_TRUE(device->IsWorking());
    EXPECT_TRUE(device->workSoundOn);
    // The first period starts at progress 1 and so is one tick shorter.
    EXPECT_EQ(Work(*device), c.workTicks) << c.name << c.bonus;
    EXPECT_FALSE(device->IsWorking());
    EXPECT_FALSE(device->workSoundOn);
    EXPECT_FALSE(device->effectOn);
    EXPECT_EQ(device->fxId, -1);
    EXPECT_EQ(device->charge, 2);  // restarted at 1, then this tick's step
    EXPECT_FALSE(device->charged);
    Registry().devices.pop_back();
    DeviceSoundRegistry::Instance().Clear();
    delete device;
  }
}

TEST_F(ChargedBonusTest, AClickStartsItOnlyOnceTheChargeIsComplete) {
  auto* fan = Place<bonusFan>("BONUS_FAN", 300, 200);
  for (int i = 0; i < 1998; ++i) fan->Update();
  ASSERT_EQ(fan->charge, 1999);
  fan->MouseDown();
  EXPECT_FALSE(fan->working);
  fan->Update();
  fan->Update();
  ASSERT_EQ(fan->charge, 2001);
  fan->MouseDown();
  EXPECT_TRUE(fan->IsWorking());
}

TEST_F(ChargedBonusTest, TheEffectRunsWithThePeriodAtTheKindsPoint) {
  const struct {
    const char* name;
    float fx, fy;
  } kCases[] = {{"BONUS_FAN", 300 + 25 + 34, 200 + 10 + 20}, {"BONUS_FREEZE", 354, 250}};
  for (const auto& c : kCases) {
    auto* device = Place<bonusCharged>(c.name, 300, 200);
    ChargeUp(*device);
    device->MouseDown();
    device->Update();
    EXPECT_TRUE(device->effectOn) << c.name;
    if (const ParticleSystem::EffectRecord* effect = Effect(device->fxId)) {
      EXPECT_EQ(effect->x, c.fx) << c.name;
      EXPECT_EQ(effect->y, c.fy) << c.name;
    }
    Work(*device);
    EXPECT_FALSE(device->effectOn);
  }
}

TEST_F(ChargedBonusTest, TheSheetStepsEveryFourthTickAndWindsDownToItsFirstCel) {
  auto* freeze = Place<bonusFreeze>("BONUS_FREEZE", 0, 0);
  ChargeUp(*freeze);
  for (int i = 0; i < 20; ++i) freeze->Update();
  EXPECT_EQ(freeze->animFrame, 0);  // no frames before the click
  freeze->MouseDown();
  for (int tick = 1; tick <= 12; ++tick) {
    freeze->Update();
    EXPECT_EQ(freeze->animFrame, tick / 4) << tick;
  }
  Work(*freeze);
  EXPECT_TRUE(freeze->windDown);
  const int stopped = freeze->animFrame;
  ASSERT_NE(stopped, 0);
  int ticks = 0;
  while (freeze->windDown && ticks < 1000) {
    freeze->Update();
    ++ticks;
  }
  EXPECT_EQ(freeze->animFrame, 0);
  EXPECT_LE(ticks, (12 - stopped) * 4);
  for (int i = 0; i < 50; ++i) freeze->Update();
  EXPECT_EQ(freeze->animFrame, 0);
}

TEST_F(ChargedBonusTest, TheScaleShowsTheChargeThenTheTimeLeftAndKeepsTheFields) {
  auto* fan = Place<bonusFan>("BONUS_FAN", 0, 0);
  for (int i = 0; i < 499; ++i) fan->Update();
  testsupport::RecordingPlumoGraphics g;
  fan->Draw(g);
  EXPECT_EQ(fan->progress, 1);
  EXPECT_EQ(fan->workLength, 1000);
  ChargeUp(*fan);
  fan->MouseDown();
  for (int i = 0; i < 100; ++i) fan->Update();
  const int progress = fan->progress;
  fan->Draw(g);
  EXPECT_EQ(fan->progress, progress);
  EXPECT_EQ(fan->workLength, 1000);
}

TEST_F(ChargedBonusTest, TheSecondTutorialHoldsTheFanAtHalfUntilItsChargeStep) {
  testsupport::TutorialDrawerProbe drawer;
  Play(Plumo::GameMode::Classic, 2);
  testsupport::SetTutorialSteps({"GAME_SECOND_TUTORIAL_WAIT", bonusFan::kChargeStep},
                                {bonusFan::kSecondTutorial, bonusFan::kSecondTutorial});
  auto* fan = Place<bonusFan>("BONUS_FAN", 0, 0);
  for (int i = 0; i < 3000; ++i) fan->Update();
  EXPECT_EQ(fan->charge, 1000);
  EXPECT_FALSE(fan->charged);
  EXPECT_FALSE(drawer.Shown());
  // At the charge step the fan fills up and, once charged, the tutorial shows its popup, which
  // the level answers.
  gameSystem::tutorial::Instance().NextStep();
  EXPECT_EQ(ChargeUp(*fan), 1001);
  EXPECT_TRUE(fan->charged);
  EXPECT_TRUE(drawer.Shown());
  EXPECT_EQ(gameSystem::tutorial::Instance().listener, &Level());
}

// The fan can be full when the lesson reaches its charge step (charged before the lesson held
// it): the step shows once the window before it has gone, not while the fan works.
TEST_F(ChargedBonusTest, AFanAlreadyChargedShowsTheChargeStepWhenTheLessonReachesIt) {
  testsupport::TutorialDrawerProbe drawer;
  Play(Plumo::GameMode::Classic, 2);
  testsupport::SetTutorialSteps(
      {"MAP_SECOND_TUTORIAL_COMPLETE", "GAME_SECOND_TUTORIAL_INFO", bonusFan::kChargeStep},
      {"MAP_SECOND_TUTORIAL", bonusFan::kSecondTutorial, bonusFan::kSecondTutorial});
  gameSystem::tutorial& lesson = gameSystem::tutorial::Instance();
  auto* fan = Place<bonusFan>("BONUS_FAN", 0, 0);
  ASSERT_LT(ChargeUp(*fan), 3000);
  lesson.NextStep();
  fan->Update();
  EXPECT_FALSE(drawer.Shown());
  // The charge step comes while the window before it still sinks away.
  lesson.NextStep();
  drawer.drawer.SetVisible(true);
  drawer.drawer.closing = true;
  fan->Update();
  EXPECT_FALSE(drawer.Shown());
  EXPECT_EQ(lesson.listener, nullptr);
  drawer.drawer.closing = false;
  drawer.drawer.SetVisible(false);
  fan->Update();
  EXPECT_TRUE(drawer.Shown());
  EXPECT_EQ(lesson.listener, &Level());

  // A fan already working when the step comes shows it only once charged again.
  drawer.drawer.showing = false;
  drawer.drawer.SetVisible(false);
  lesson.listener = nullptr;
  fan->MouseDown();
  ASSERT_TRUE(fan->working);
  fan->Update();
  EXPECT_FALSE(drawer.Shown());
  Work(*fan);
  EXPECT_LT(ChargeUp(*fan), 3000);
  EXPECT_TRUE(drawer.Shown());
  EXPECT_EQ(lesson.listener, &Level());
}

// The second level's lesson left part way: on the levels after it the fan charges in full and
// shows no popup.
TEST_F(ChargedBonusTest, TheSecondTutorialLeftPartWayLeavesTheFanAloneOnOtherLevels) {
  for (const char* step : {"GAME_SECOND_TUTORIAL_WAIT", bonusFan::kChargeStep}) {
    SCOPED_TRACE(step);
    testsupport::TutorialDrawerProbe drawer;
    Play(Plumo::GameMode::Classic, 3);
    testsupport::SetTutorialSteps({step}, {bonusFan::kSecondTutorial});
    auto* fan = Place<bonusFan>("BONUS_FAN", 0, 0);
    EXPECT_LT(ChargeUp(*fan), 3000);
    EXPECT_TRUE(fan->charged);
    EXPECT_FALSE(drawer.Shown());
    EXPECT_EQ(gameSystem::tutorial::Instance().listener, nullptr);
  }
}

}  // namespace
