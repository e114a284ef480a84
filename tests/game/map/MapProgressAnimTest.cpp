// The map's progress animations: both counters, fog lifting and people turning, a relax
// stage's unlock, the new stage's intro and the wreath's fade.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/shell/DaisyTalkingSystem.h"
#include "tests/game/map/MapBuildSupport.h"

namespace maptest {
namespace {

// Three stages, each with four fog pieces (3 is a stage cover) that no level has opened, and two
// people under pieces 0 and 1.
std::string fourPieceMap() {
  // The reader takes number 3 out as the cover, so the piece numbered 4 here becomes
  // GetWarFogPiece(s, 3). The opening level of 100 lies far above the levels used below, so pieces
  // lift only when a test tells them to.
  std::string fog;
  std::string humans;
  for (int s = 0; s < 3; ++s) {
    const std::string n = std::to_string(s);
    // The comma goes before each entry except the first. The inner parentheses are needed because
    // two plain literals cannot be added with +.
    fog += (s ? "," : "") + ("\"" + n +
                             "\": {\"0\": {\"levelOpened\": 100}, \"1\": {\"levelOpened\": 100}, "
                             "\"2\": {\"levelOpened\": 100}, \"3\": {}, "
                             "\"4\": {\"levelOpened\": 100}}");
    humans += (s ? "," : "") + ("\"" + n + "\": {\"0\": {}, \"1\": {\"warFogIndex\": 1}}");
  }
  return R"({"Map": {"settings": {"brandCalcTime": 50},
    "storyPoints": {"0": [10, 10, 1], "1": [80, 10, 2], "2": [150, 10, 3]},
    "stage_war_fog": {)" +
         fog + R"(}, "stage_humans": {)" + humans + "}}}";
}

class MapProgressAnimTest : public MapBuildTest {
 protected:
  // A fresh piece: visible, lifting, opaque.
  static void lifting(Plumo::MapWarFogPiece* piece) {
    piece->mVisible = true;
    piece->mLifting = true;
    piece->mAlpha = 255.0f;
  }
};

TEST_F(MapProgressAnimTest, StarCounterEndsOnTheTotalWithOneStarPerRise) {
  struct Case {
    int from, total, steps;
    int calls;  // steps until the counter stops
    size_t stars;
  };
  // A star is added for each call in which the shown number rises, not for each star gained. Going
  // from 0 to 2 in one step therefore adds one, while 0 to 5 in steps of 0.05 adds five.
  const Case cases[] = {
      {7, 7, 50, 1, 0},     // nothing to count
      {0, 5, 100, 100, 5},  // one star per whole star shown
      {0, 2, 1, 1, 1},      // a rise by two adds one star
      {0, 3, 100, 100, 3},  // a difference below the step count still moves
      {4, 6, 0, 1, 1},      // no steps counts as one
      {6, 3, 10, 10, 0},    // counting down ends too
  };
  for (const Case& c : cases) {
    ProbeMap map;
    // All the start values agree, so a star can come only from a rise during the run.
    map.mStarsFrom = map.mStarsShown = map.mStarsLastShown = c.from;
    map.mStarsCounter = static_cast<float>(c.from);
    map.mStarsTotal = c.total;
    map.mStarCounterSteps = c.steps;
    map.mStarCounterRunning = true;
    int calls = 0;
    // The limit turns a counter that never stops into a failed check instead of a hang.
    while (map.mStarCounterRunning && calls < 1000) {
      map.StepStarCounter();
      ++calls;
    }
    EXPECT_EQ(calls, c.calls) << c.from << "->" << c.total;
    EXPECT_EQ(map.mStarsShown, c.total);
    EXPECT_EQ(map.mFlyingStars.size(), c.stars) << c.from << "->" << c.total;
  }
}

TEST_F(MapProgressAnimTest, StarCounterMarksTheExpectedBonusAffordableAtItsCost) {
  gameSystem::bonusSystem::Instance().AddRecordForTests(bonus(0, 5));
  ProbeMap map;
  ASSERT_EQ(map.mBonusIcons.size(), 1u);
  Plumo::MapBonusIcon& icon = *map.mBonusIcons[0];
  icon.mExpected = true;
  map.mNewBonusExpected = true;
  map.mStarsFrom = map.mStarsShown = map.mStarsLastShown = 0;
  map.mStarsCounter = 0.0f;
  map.mStarsTotal = 7;
  map.mStarCounterSteps = 70;
  for (int call = 1; call <= 70; ++call) {
    map.StepStarCounter();
    // Each step adds 0.1, so the shown number gets to 5 about halfway through. Comparing with
    // mStarsShown and not with a call number keeps the check free of float rounding.
    EXPECT_EQ(icon.mAffordable, map.mStarsShown >= 5) << call;
  }
  EXPECT_TRUE(icon.mAffordable);
  // Without the lock nothing is marked.
  ProbeMap unlocked;
  // The icon is expected and one step reaches 7, above the cost of 5, yet it stays unmarked
  // because mNewBonusExpected is not set on this map.
  unlocked.mBonusIcons[0]->mExpected = true;
  unlocked.mStarsTotal = 7;
  unlocked.mStarCounterSteps = 1;
  unlocked.StepStarCounter();
  EXPECT_FALSE(unlocked.mBonusIcons[0]->mAffordable);
}

// The time is fixed and the step depends on the difference: 950 to 1000 moves by 0.5 a tick.
// Counting down from 300 to 120 takes the same hundred ticks.
TEST_F(MapProgressAnimTest, RelaxMoneyCountsUpInAHundredTicks) {
  for (const auto& [from, target] : {std::pair{950, 1000}, {0, 50}, {300, 120}}) {
    ProbeMap map;
    map.mRelaxMoneyFrom = from;
    map.mRelaxMoneyTarget = target;
    map.mRelaxMoneyCounter = static_cast<float>(from);
    map.mRelaxMoneyCounting = true;
    int ticks = 0;
    while (map.mRelaxMoneyCounting && ticks < 1000) {
      map.StepRelaxMoneyCounter();
      ++ticks;
    }
    EXPECT_EQ(ticks, 100) << from << "->" << target;
    EXPECT_EQ(map.mRelaxMoneyShown, target);
  }
}

// The count runs from 100 to 300 while 50 and 80 are taken off at some point, in either order.
// Whenever that happens, both the shown and the saved amount must end at 300 - 130 = 170.
TEST_F(MapProgressAnimTest, UnlocksDuringOrAfterTheCountUpLeaveTheSavedTotalShown) {
  levels().SetMode(Plumo::GameMode::Relax);
  std::mt19937 random(53);
  for (int trial = 0; trial < 40; ++trial) {
    profile().SetInteger(L"relaxTotalMoney", 300);
    profile().SetInteger(L"relaxLastTotalMoney", 100);
    // The profile is kept between trials, so the stages unlocked in the last one have to be locked
    // again.
    for (int k = 1; k <= 3; ++k) profile().SetBool(L"relax_" + std::to_wstring(k), false);
    ProbeMap map;
    ASSERT_TRUE(map.mRelaxMoneyCounting);
    // Stages 1 and 2 (costs 50 and 80) at random ticks, during or after the count-up.
    std::uniform_int_distribution<int> tick(0, 140);
    int first = tick(random);
    int second = tick(random);
    // An unlock can come as late as tick 140, and the count must still be over after tick 150. An
    // unlock may therefore not start a new count of a hundred ticks.
    for (int t = 0; t <= 150; ++t) {
      if (t == first) map.UnlockRelaxStage(1);
      if (t == second) map.UnlockRelaxStage(2);
      if (map.mRelaxMoneyCounting) map.StepRelaxMoneyCounter();
    }
    EXPECT_FALSE(map.mRelaxMoneyCounting);
    EXPECT_EQ(map.mRelaxMoneyShown, 170) << first << "," << second;
    EXPECT_EQ(profile().GetInteger(L"relaxTotalMoney", 0), 170);
  }
}

// The person stands in the third stage although level 1 is in the first, so turning does not
// depend on the stage reached, as lifting fog does.
TEST_F(MapProgressAnimTest, APersonFadesUpToHappyThenDownUntilSettled) {
  writeMap(fourPieceMap());
  levels().SetLevel(1);
  ProbeMap map;
  Plumo::MapStageHuman* human = map.GetStageHuman(2, 1);
  human->mTurning = true;
  human->mAlpha = 0.0f;
  // A person that is not turning stays as it is.
  Plumo::MapStageHuman* still = map.GetStageHuman(2, 0);
  const float stillAlpha = still->mAlpha;
  // At 1.2 a call, 212 calls give 254.4, just short of 255. Call 213 reaches the top, is capped
  // there and makes the person happy.
  for (int call = 1; call <= 212; ++call) map.StepFogAndHumans();
  EXPECT_FALSE(human->mHappy);
  map.StepFogAndHumans();
  EXPECT_TRUE(human->mHappy);
  EXPECT_EQ(human->mAlpha, 255.0f);
  // The way down is faster: at 3 a call, 84 calls leave 3 of 255 and the next one ends at 0.
  // Further calls must not move a settled person.
  for (int call = 1; call <= 84; ++call) map.StepFogAndHumans();
  EXPECT_FALSE(human->mSettled);
  EXPECT_GT(human->mAlpha, 0.0f);
  map.StepFogAndHumans();
  EXPECT_TRUE(human->mSettled);
  EXPECT_EQ(human->mAlpha, 0.0f);
  map.StepFogAndHumans();
  EXPECT_EQ(human->mAlpha, 0.0f);
  EXPECT_EQ(still->mAlpha, stillAlpha);
}

TEST_F(MapProgressAnimTest, NothingMovesWhileTheViewOrAnAwardHoldsTheMap) {
  writeMap(fourPieceMap());
  levels().SetLevel(1);
  // Each round sets just one of the four flags, so each has to stop fog and people by itself.
  // Clearing them and stepping once proves that nothing else held the map.
  for (int lock = 0; lock < 4; ++lock) {
    ProbeMap map;
    lifting(map.GetWarFogPiece(0, 0));
    Plumo::MapStageHuman* human = map.GetStageHuman(0, 0);
    human->mTurning = true;
    human->mAlpha = 10.0f;
    map.mInAwardRoom = lock == 0;
    map.mRoomMoving = lock == 1;
    map.mLeavingAwardRoom = lock == 2;
    map.mNewBonusExpected = lock == 3;
    for (int call = 0; call < 30; ++call) map.StepFogAndHumans();
    EXPECT_EQ(map.GetWarFogPiece(0, 0)->mAlpha, 255.0f) << lock;
    EXPECT_EQ(human->mAlpha, 10.0f) << lock;
    // Freed, both move.
    map.mInAwardRoom = map.mRoomMoving = map.mLeavingAwardRoom = map.mNewBonusExpected = false;
    map.StepFogAndHumans();
    EXPECT_LT(map.GetWarFogPiece(0, 0)->mAlpha, 255.0f) << lock;
    EXPECT_GT(human->mAlpha, 10.0f) << lock;
  }
}

TEST_F(MapProgressAnimTest, OnlyTheReachedStageAndTheOneBeforeLift) {
  writeMap(fourPieceMap());
  // Level 1 is in stage 1, level 9 in stage 2, level 17 in stage 3.
  struct Case {
    int level;
    bool lifts[3];
  };
  // A stage spans eight levels, so (level - 1) / 8 gives its index: 0, 1 and 2 for levels 1, 9 and
  // 17. At level 17 the first stage no longer lifts, even though its piece is marked as lifting.
  for (const Case& c : {Case{1, {true, false, false}}, Case{9, {true, true, false}},
                        Case{17, {false, true, true}}}) {
    levels().SetLevel(c.level);
    ProbeMap map;
    for (int s = 0; s < 3; ++s) lifting(map.GetWarFogPiece(s, 0));
    map.StepFogAndHumans();
    for (int s = 0; s < 3; ++s)
      EXPECT_EQ(map.GetWarFogPiece(s, 0)->mAlpha < 255.0f, c.lifts[s])
          << "level " << c.level << " stage " << s;
  }
}

TEST_F(MapProgressAnimTest, AStageIsClearWhenAPieceIsGoneOrThreeAreInvisible) {
  writeMap(fourPieceMap());
  levels().SetLevel(1);
  {
    // Three invisible pieces: the stage is clear, and the fourth is no longer examined.
    ProbeMap map;
    for (int k = 0; k < 3; ++k) map.GetWarFogPiece(0, k)->mVisible = false;
    lifting(map.GetWarFogPiece(0, 3));
    map.StepFogAndHumans();
    EXPECT_TRUE(map.mStageFogCleared);
    // Read after the first call, so the comparison covers only what happens once the stage counts
    // as clear.
    const float alpha = map.GetWarFogPiece(0, 3)->mAlpha;
    map.StepFogAndHumans();
    EXPECT_EQ(map.GetWarFogPiece(0, 3)->mAlpha, alpha);
  }
  {
    // A lifting piece fades at 1.2 a call and is gone after 213 calls.
    ProbeMap map;
    lifting(map.GetWarFogPiece(0, 0));
    for (int call = 0; call < 212; ++call) map.StepFogAndHumans();
    EXPECT_TRUE(map.GetWarFogPiece(0, 0)->mVisible);
    EXPECT_FALSE(map.mStageFogCleared);
    // After 212 calls 0.6 is left. This call takes it below zero, so alpha is set to 0, the piece
    // disappears and the stage becomes clear, all in the same step.
    map.StepFogAndHumans();
    EXPECT_FALSE(map.GetWarFogPiece(0, 0)->mVisible);
    EXPECT_EQ(map.GetWarFogPiece(0, 0)->mAlpha, 0.0f);
    EXPECT_TRUE(map.mStageFogCleared);
  }
}

TEST_F(MapProgressAnimTest, ARelaxUnlockEndsWhenItsFogIsGoneAndItsPeopleHaveSettled) {
  levels().SetMode(Plumo::GameMode::Relax);
  profile().SetInteger(L"relaxTotalMoney", 500);
  ProbeMap map;
  map.UnlockRelaxStage(2);
  ASSERT_EQ(map.mRelaxStageToUnlock, 2);
  // Human 1 stands under a piece the stage lacks and never turns happy; it must not hold the end.
  int calls = 0;
  while (map.mRelaxStageToUnlock != -1 && calls < 2000) {
    // The end is compared after each call, so the unlock may finish neither a call too early nor
    // one too late.
    map.StepRelaxUnlock(2);
    ++calls;
    bool fogGone = true;
    for (int k = 0; k < map.GetWarFogCount(2); ++k)
      fogGone = fogGone && !map.GetWarFogPiece(2, k)->mVisible;
    const bool settled = map.GetStageHuman(2, 0)->mSettled;
    EXPECT_EQ(map.mRelaxStageToUnlock == -1, fogGone && settled) << calls;
  }
  // Fog and person fade together for 213 calls, then the person needs 85 more to settle, which
  // makes 298.
  EXPECT_EQ(calls, 213 + 85);
  // Blocked, it waits.
  map.UnlockRelaxStage(3);
  map.mInAwardRoom = true;
  const float alpha = map.GetWarFogPiece(3, 0)->mAlpha;
  map.StepRelaxUnlock(3);
  EXPECT_EQ(map.GetWarFogPiece(3, 0)->mAlpha, alpha);
}

TEST_F(MapProgressAnimTest, TheFirstLevelOfAStageOpensTheIntroAfterItsDelay) {
  Plumo::DaisyTalkingSystem daisy;
  Plumo::TInstances::Instance().Daisy = &daisy;
  // Either of the two lines may be played, so the test adds them up and expects one in total.
  const auto linesPlayed = [&daisy] { return daisy.Played(13) + daisy.Played(14); };
  profile().SetInteger(L"Level", 9);
  levels().SetLevel(9);
  ProbeMap map;
  // The delay ends in tick 84 and the intro starts with it. The sound follows one tick later and
  // is not repeated in the 300 ticks after that.
  for (int tick = 1; tick <= 83; ++tick) map.Update();
  EXPECT_FALSE(map.mIntroDelayDone);
  map.Update();
  EXPECT_TRUE(map.mIntroDelayDone);
  EXPECT_TRUE(map.mIntroRunning);
  EXPECT_FALSE(map.mIntroSoundPlayed);
  map.Update();
  EXPECT_TRUE(map.mIntroSoundPlayed);
  EXPECT_EQ(linesPlayed(), 1);
  for (int tick = 0; tick < 300; ++tick) map.Update();
  EXPECT_EQ(linesPlayed(), 1);
  // Daisy is local to this test, so the shared pointer to it has to be cleared before the test
  // ends.
  Plumo::TInstances::Instance().Daisy = nullptr;

  // A later level of the stage has no intro.
  levels().SetLevel(10);
  ProbeMap later;
  for (int tick = 0; tick < 200; ++tick) later.Update();
  EXPECT_TRUE(later.mIntroDelayDone);
  EXPECT_FALSE(later.mIntroRunning);
  EXPECT_FALSE(later.mIntroSoundPlayed);
}

TEST_F(MapProgressAnimTest, IntroEntriesFireAtTheirTimes) {
  ProbeMap map;
  map.mIntroTimes = {2.0, 2.5};
  // A call counts as a hundredth of the time unit, so 2.0 is due at call 200 and 2.5 at call 250.
  // An entry that has fired becomes -1 and stays in the list, so the other keeps its index.
  for (int call = 1; call <= 199; ++call) map.StepStageIntro();
  EXPECT_EQ(map.mIntroTimes, (std::vector<double>{2.0, 2.5}));
  map.StepStageIntro();
  EXPECT_EQ(map.mIntroTimes, (std::vector<double>{-1.0, 2.5}));
  for (int call = 201; call <= 249; ++call) map.StepStageIntro();
  EXPECT_EQ(map.mIntroTimes[1], 2.5);
  map.StepStageIntro();
  EXPECT_EQ(map.mIntroTimes, (std::vector<double>{-1.0, -1.0}));
  EXPECT_EQ(map.mIntroTicks, 250);
}

TEST_F(MapProgressAnimTest, TheWreathFadesInAndOutTwoAStep) {
  ProbeMap map;
  map.mWreathFading = true;
  // From 0, 127 steps of two give 254. The next would pass 255, so it is capped there and the fade
  // stops. Going down, 1 is left after 127 steps and the last ends at 0.
  for (int tick = 1; tick <= 127; ++tick) map.StepWreathFade();
  EXPECT_EQ(map.mWreathAlpha, 254);
  EXPECT_TRUE(map.mWreathFading);
  map.StepWreathFade();
  EXPECT_EQ(map.mWreathAlpha, 255);
  EXPECT_FALSE(map.mWreathFading);
  map.mWreathFading = true;
  for (int tick = 1; tick <= 127; ++tick) map.StepWreathFade();
  EXPECT_EQ(map.mWreathAlpha, 1);
  map.StepWreathFade();
  EXPECT_EQ(map.mWreathAlpha, 0);
  EXPECT_FALSE(map.mWreathFading);
  // The step is positive again after the fade-out, so the next fade goes up.
  EXPECT_EQ(map.mWreathAlphaStep, 2);
}

}  // namespace
}  // namespace maptest
