// One animated value of a tween: the current value and a queue of keyframes (target and speed)
// it walks through, one step every few updates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

class TweenChannel {
 public:
  TweenChannel() = default;
  TweenChannel(std::int32_t role, float value, std::int32_t stepPeriod)
      : mRole(role), mValue(value), mStepPeriod(stepPeriod) {}

  // Queues a keyframe behind the others.
  void AddKey(float target, float speed);
  // One update: counts it, and when a step is due moves the value by speed x dt toward the front
  // target; the target is taken exactly once reached or passed.
  void Update(float dt);

  std::size_t KeyCount() const { return mTargets.size(); }
  bool HasKeys() const { return !mTargets.empty(); }

  // The presets set it to the channel's position in its track.
  std::int32_t mRole = -1;
  float mValue = 0.0f;
  // Updates since the last step.
  std::int32_t mTickCounter = 0;
  // Updates per step; 0 and 1 both step on every update.
  std::int32_t mStepPeriod = 2;
  // Always as long as mTargets: a keyframe is the pair at one position, front first.
  std::deque<float> mSpeeds;
  std::deque<float> mTargets;
  std::int32_t mReachedCount = 0;
};
