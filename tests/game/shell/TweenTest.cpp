// Keyframe tweens: channel steps, the presets' contents, closing, and the progress figures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/shell/TweenEffect.h"

namespace {

// Updates until finished (or closed, when closing); false when that never happens.
bool RunUntil(TweenEffect& t, bool TweenEffect::*flag, int limit = 100000) {
  for (int i = 0; i < limit; ++i) {
    if (t.*flag) return true;
    t.Update(1.0f);
  }
  return false;
}

std::vector<float> Values(const TweenEffect& t) {
  std::vector<float> values;
  for (const TweenChannel& c : t.mChannels) values.push_back(c.mValue);
  return values;
}

TEST(TweenChannel, StepsEveryPeriodAndTakesTheTargetExactlyOncePassed) {
  const struct {
    int period;
    std::vector<int> stepUpdates;  // the updates, from 1, that move the value
  } cases[] = {{0, {1, 2, 3, 4}}, {1, {1, 2, 3, 4}}, {2, {2, 4}}, {3, {3}}};
  for (const auto& c : cases) {
    TweenChannel channel(0, 0.0f, c.period);
    channel.AddKey(100.0f, 1.0f);
    std::vector<int> steps;
    for (int update = 1; update <= 4; ++update) {
      const float before = channel.mValue;
      channel.Update(1.0f);
      if (channel.mValue != before) steps.push_back(update);
    }
    EXPECT_EQ(steps, c.stepUpdates) << "period " << c.period;
  }

  // Each step uses the dt of its own update; passing the target snaps to it.
  TweenChannel down(0, 10.0f, 0);
  down.AddKey(3.0f, 2.0f);
  down.Update(0.5f);
  EXPECT_EQ(down.mValue, 9.0f);
  down.Update(3.0f);
  EXPECT_EQ(down.mValue, 3.0f);
  EXPECT_EQ(down.mReachedCount, 1);
  EXPECT_FALSE(down.HasKeys());
}

TEST(TweenChannel, ASpeedZeroKeyframeIsReachedOnlyWhenItEqualsTheValue) {
  TweenChannel same(0, 1.0f, 2);
  same.AddKey(1.0f, 0.0f);
  same.Update(1.0f);
  EXPECT_TRUE(same.HasKeys());  // no step yet with period 2
  same.Update(1.0f);
  EXPECT_FALSE(same.HasKeys());

  TweenChannel other(0, 1.0f, 0);
  other.AddKey(2.0f, 0.0f);
  for (int i = 0; i < 100; ++i) other.Update(1.0f);
  EXPECT_EQ(other.KeyCount(), 1u);
  EXPECT_EQ(other.mValue, 1.0f);
}

TEST(TweenEffect, StartsEmptyOffScreenWithThreshold200) {
  TweenEffect t;
  EXPECT_EQ(t.mX, 2000);
  EXPECT_EQ(t.mY, 2000);
  EXPECT_EQ(t.mPivotX, 0);
  EXPECT_EQ(t.mPivotY, 0);
  EXPECT_EQ(t.mAlphaThreshold, 200);
  EXPECT_EQ(t.mPresetId, -1);
  EXPECT_FALSE(t.mFinished || t.mClosed || t.mClosing);
  EXPECT_EQ(t.mImage.Get(), nullptr);
  // An empty running track: finished, nothing to do, alpha 0.
  EXPECT_TRUE(t.IsFinished());
  EXPECT_EQ(t.GetProgressPercent(), 100);
  EXPECT_EQ(t.GetFirstKeyTime(), 0);
  EXPECT_EQ(t.GetOrbitRadius(), 0.0f);
  EXPECT_EQ(t.GetOrbitAngle(), 0.0f);
  t.Update(1.0f);
  EXPECT_TRUE(t.mFinished);
}

TEST(TweenEffect, Preset1FadesInAndSlidesOnEverySecondUpdate) {
  TweenEffect t;
  t.SetPreset1();
  std::vector<int> alpha;
  std::vector<float> offset;
  for (int update = 1; update <= 32; ++update) {
    t.Update(1.0f);
    alpha.push_back(t.GetFirstKeyTime());
    offset.push_back(t.mChannels[1].mValue);
    // The scale keyframe (1 to 1 at speed 0) goes at the first update; the channel stays.
    if (update == 1) {
      EXPECT_FALSE(t.mChannels[2].HasKeys());
      EXPECT_EQ(t.mChannels[2].mValue, 1.0f);
    }
  }
  EXPECT_EQ(std::vector<int>(alpha.begin(), alpha.begin() + 4), (std::vector<int>{0, 18, 18, 36}));
  EXPECT_EQ(alpha[27], 252);  // the 14th step
  EXPECT_EQ(alpha[29], 255);  // the 15th step would pass 255
  EXPECT_EQ(t.mChannels[0].mValue, 255.0f);
  // The offset falls by 10 a step to exactly 10 at the 11th step, then rises by 5 to 34.
  EXPECT_EQ(offset[1], 110.0f);
  EXPECT_EQ(offset[21], 10.0f);
  EXPECT_EQ(offset[23], 15.0f);
  EXPECT_EQ(offset[29], 30.0f);
  EXPECT_EQ(offset[31], 34.0f);
  EXPECT_TRUE(t.mFinished);
  EXPECT_EQ(t.GetProgressPercent(), 100);
}

TEST(TweenEffect, FinishedOnlyOnceNoChannelHasAKeyframeLeft) {
  TweenEffect t;
  t.SetPreset1();
  int updates = 0;
  while (!t.mFinished && updates < 1000) {
    t.Update(1.0f);
    ++updates;
  }
  EXPECT_EQ(updates, 32);  // the offset's 16th step
  EXPECT_FALSE(t.mClosed);
}

// Every preset: the channels' count, roles and periods, and the value each settles on, opening
// and closing.
TEST(TweenEffect, EveryPresetSettlesOnItsLastTargets) {
  const struct {
    int id;
    void (TweenEffect::*apply)();
    std::vector<float> opened;
    std::vector<float> closed;
  } presets[] = {
      {1, &TweenEffect::SetPreset1, {255, 34, 1}, {0, 120, 1}},
      {2, &TweenEffect::SetPreset2, {255, 34, 1, 1}, {0, 25, 0.4f, 0.4f}},
      {3, &TweenEffect::SetPreset3, {255, 34, 1, 1}, {0, 25, 0.4f, 0.4f}},
      {4, &TweenEffect::SetPreset4, {0, 100, 0.8f, 0.8f, -1.5707964f}, {255, 0, 1, 1, 1}},
      {6, &TweenEffect::SetPreset6, {0, 100, 1, 1, -0.7853982f}, {255, 0, 1, 1, 1}},
      {7, &TweenEffect::SetPreset7, {255, 0, 1, 1}, {255, 0, 1, 1}},
      {9, &TweenEffect::SetPreset9, {255, 0, 1, 1}, {255, 0, 1, 1}},
      {10, &TweenEffect::SetPreset10, {0, 380, 1, 1}, {0, 380, 1, 1, 0}},
      {12, &TweenEffect::SetPreset12, {255, 0, 1, 1}, {0, -30, 1, 1}},
      {14,
       &TweenEffect::SetPreset14,
       {255, 0, 1, 1, 0, 0, 0, -3.1415927f},
       {0, 0, 1, 1, 0, 0, 10, 0}},
  };
  // Alpha, offset, the unused channel and the orbit step every second update.
  const int periods[] = {2, 2, 0, 0, 0, 2, 2, 2};
  for (const auto& p : presets) {
    SCOPED_TRACE("preset " + std::to_string(p.id));
    TweenEffect t;
    t.mX = 5;
    t.mY = 6;
    (t.*p.apply)();
    EXPECT_EQ(t.mPresetId, p.id);
    ASSERT_EQ(t.mChannels.size(), p.opened.size());
    ASSERT_EQ(t.mClosingChannels.size(), p.closed.size());
    for (const std::vector<TweenChannel>* track : {&t.mChannels, &t.mClosingChannels}) {
      for (std::size_t i = 0; i < track->size(); ++i) {
        EXPECT_EQ((*track)[i].mRole, static_cast<int>(i));
        EXPECT_EQ((*track)[i].mStepPeriod, periods[i]);
        EXPECT_EQ((*track)[i].mTickCounter, 0);
        EXPECT_EQ((*track)[i].mReachedCount, 0);
      }
    }
    ASSERT_TRUE(RunUntil(t, &TweenEffect::mFinished));
    EXPECT_EQ(Values(t), p.opened);
    EXPECT_TRUE(t.IsFinished());
    EXPECT_EQ(t.GetProgressPercent(), 100);

    t.Stop();
    EXPECT_TRUE(t.mClosing);
    ASSERT_TRUE(RunUntil(t, &TweenEffect::mClosed));
    EXPECT_FALSE(t.mClosing);
    EXPECT_EQ(Values(t), p.closed);
    // Position untouched by all of it.
    EXPECT_EQ(t.mX, 5);
    EXPECT_EQ(t.mY, 6);
  }
}

TEST(TweenEffect, ApplyingAPresetRestartsFromScratch) {
  TweenEffect t;
  t.SetPreset12();
  RunUntil(t, &TweenEffect::mFinished);
  t.Stop();
  RunUntil(t, &TweenEffect::mClosed);
  t.SetPreset12();
  EXPECT_FALSE(t.mFinished || t.mClosed || t.mClosing);
  EXPECT_EQ(t.mChannels[0].mValue, 0.0f);
  EXPECT_EQ(t.mChannels[0].KeyCount(), 1u);
}

TEST(TweenEffect, ClosedComesOneUpdateAfterTheLastClosingKeyframe) {
  TweenEffect t;
  t.SetPreset1();
  t.Stop();
  int lastReached = 0;
  int closedAt = 0;
  for (int update = 1; update <= 200 && closedAt == 0; ++update) {
    t.Update(1.0f);
    bool anyKeys = false;
    for (const TweenChannel& c : t.mChannels) anyKeys = anyKeys || c.HasKeys();
    if (!anyKeys && lastReached == 0) lastReached = update;
    if (t.mClosed) closedAt = update;
  }
  ASSERT_GT(lastReached, 0);
  EXPECT_EQ(closedAt, lastReached + 1);

  // Nothing to close: closed at the first update.
  TweenEffect empty;
  empty.Stop();
  empty.Update(1.0f);
  EXPECT_TRUE(empty.mClosed);
}

TEST(TweenEffect, SecondStopChangesNothingUntilClosedThenReplays) {
  TweenEffect t;
  t.SetPreset1();
  t.Update(1.0f);
  t.Stop();
  for (int i = 0; i < 7; ++i) t.Update(1.0f);
  const std::vector<float> before = Values(t);
  const std::size_t keys = t.mChannels[1].KeyCount();
  t.Stop();
  EXPECT_EQ(Values(t), before);
  EXPECT_EQ(t.mChannels[1].KeyCount(), keys);

  RunUntil(t, &TweenEffect::mClosed);
  t.mClosed = false;  // the owner acts on it
  t.Stop();
  EXPECT_EQ(Values(t), (std::vector<float>{255, 34, 1}));
  EXPECT_TRUE(t.mClosing);
  // The closing track itself is never changed.
  EXPECT_EQ(t.mClosingChannels[0].mValue, 255.0f);
  EXPECT_EQ(t.mClosingChannels[0].KeyCount(), 1u);
}

TEST(TweenEffect, IsFinishedLooksAtTheDrawnChannelsOnly) {
  TweenEffect t;
  t.SetPreset14();
  RunUntil(t, &TweenEffect::mFinished);
  ASSERT_TRUE(t.IsFinished());
  t.mChannels[TweenEffect::kUnused].AddKey(5.0f, 1.0f);
  EXPECT_TRUE(t.IsFinished());
  for (std::size_t channel : {0u, 1u, 2u, 3u, 4u, 6u, 7u}) {
    TweenEffect u;
    u.SetPreset14();
    RunUntil(u, &TweenEffect::mFinished);
    u.mChannels[channel].AddKey(5.0f, 1.0f);
    EXPECT_FALSE(u.IsFinished()) << channel;
  }

  // Preset 1 has three channels: a fourth is not there to be looked at.
  TweenEffect three;
  three.SetPreset1();
  RunUntil(three, &TweenEffect::mFinished);
  EXPECT_TRUE(three.IsFinished());
  three.mChannels[2].AddKey(2.0f, 1.0f);
  EXPECT_FALSE(three.IsFinished());
}

TEST(TweenEffect, ProgressCountsReachedKeyframesAgainstStepsToCome) {
  TweenEffect t;
  t.SetPreset1();
  // Steps to come: alpha 255 / 18 = 14, offset 110 / 10 + 24 / 5 = 15, speed 0 counts none.
  EXPECT_EQ(t.GetProgressPercent(), 0);
  t.Update(1.0f);                        // the scale keyframe is reached
  EXPECT_EQ(t.GetProgressPercent(), 3);  // 1 / 30
  t.Update(1.0f);                        // alpha 18 (13 to come), offset 110 (11 + 4 to come)
  EXPECT_EQ(t.GetProgressPercent(), 3);  // 1 / 29

  // No keyframe at all and none reached: nothing left, so done.
  TweenEffect still;
  still.mChannels.emplace_back(0, 5.0f, 2);
  EXPECT_EQ(still.GetProgressPercent(), 100);
}

TEST(TweenEffect, FirstKeyTimeAndOrbitReadTheirChannels) {
  TweenEffect t;
  t.SetPreset10();
  EXPECT_EQ(t.GetFirstKeyTime(), 800);
  EXPECT_EQ(t.GetOrbitRadius(), 0.0f);
  t.SetPreset14();
  EXPECT_EQ(t.GetOrbitRadius(), 40.0f);
  EXPECT_EQ(t.GetOrbitAngle(), 3.1415927f);
  t.mChannels[0].mValue = -3.7f;
  EXPECT_EQ(t.GetFirstKeyTime(), -3);  // toward zero
}

}  // namespace
