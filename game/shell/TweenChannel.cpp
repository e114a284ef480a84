/*
 * Steps a value through its queued keyframes; speed is applied per step, not per Update.
 */
#include "game/shell/TweenChannel.h"

void TweenChannel::AddKey(float target, float speed) {
  mTargets.push_back(target);
  mSpeeds.push_back(speed);
}

void TweenChannel::Update(float dt) {
  ++mTickCounter;
  if (mTickCounter < mStepPeriod) return;
  mTickCounter = 0;
  if (mTargets.empty()) return;
  const float target = mTargets.front();
  // A target equal to the value counts as downward, so a hold keyframe with speed 0 is reached in
  // that step.
  const float direction = target <= mValue ? -1.0f : 1.0f;
  mValue = mValue + direction * mSpeeds.front() * dt;
  const bool reached = direction < 0.0f ? target >= mValue : target <= mValue;
  if (!reached) return;
  mValue = target;
  ++mReachedCount;
  mTargets.pop_front();
  mSpeeds.pop_front();
}
