/*
 * Turns an animation's settings into a table of steps with a total time, and looks up the cel for
 * a given time. Compute must run after the kind, delays and map are set, because GetCel relies on
 * the counts and total it leaves.
 */
#include "framework/images/ImageAnimation.h"

#include <algorithm>
#include <limits>

namespace Plumo {

namespace {

// Adds in 64 bits and caps the result at the int32 maximum.
std::int32_t saturatedSum(const std::vector<std::int32_t>& values) {
  std::int64_t sum = 0;
  for (std::int32_t v : values) sum += v;
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void ImageAnimation::Compute(std::int32_t celCount, std::int32_t beginDelay,
                             std::int32_t endDelay) {
  mCelCount = std::max(celCount, 1);
  mFrameDelay = std::max(mFrameDelay, 1);
  if (mKind == kPingPong && mCelCount >= 2) {
    mFrameMap.clear();
    // Four cels give 0, 1, 2, 3, 2, 1: the end cels are not repeated at the turn.
    for (std::int32_t i = 0; i < mCelCount; ++i) mFrameMap.push_back(i);
    for (std::int32_t i = mCelCount - 2; i >= 1; --i) mFrameMap.push_back(i);
  }
  // With a map, mCelCount counts steps rather than cels from here on.
  if (!mFrameMap.empty())
    mCelCount = static_cast<std::int32_t>(std::min<std::size_t>(
        mFrameMap.size(), static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())));
  if (beginDelay > 0) {
    if (mFrameDelays.empty()) mFrameDelays.resize(1);
    mFrameDelays.front() = beginDelay;
  }
  if (endDelay > 0) {
    if (mFrameDelays.size() < static_cast<std::size_t>(mCelCount))
      mFrameDelays.resize(static_cast<std::size_t>(mCelCount));
    mFrameDelays[static_cast<std::size_t>(mCelCount) - 1] = endDelay;
  }
  if (!mFrameDelays.empty()) {
    mFrameDelays.resize(static_cast<std::size_t>(mCelCount));
    // Unset entries are 0 after the resize and take the common delay: begin 50, common 10 and four
    // steps give 50, 10, 10, 10, total 80.
    for (std::int32_t& d : mFrameDelays)
      if (d < 1) d = mFrameDelay;
    mTotalTime = saturatedSum(mFrameDelays);
  } else {
    const std::int64_t total = static_cast<std::int64_t>(mCelCount) * mFrameDelay;
    mTotalTime = static_cast<std::int32_t>(
        std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
  }
  if (!mFrameMap.empty()) mFrameMap.resize(static_cast<std::size_t>(mCelCount));
}

std::int32_t ImageAnimation::GetCel(std::int32_t time) const {
  // A record never prepared, or with a zero length, shows its first cel; counts below 1 count
  // as 1 and a negative time as 0.
  const std::int32_t cels = std::max(mCelCount, 1);
  const std::size_t steps = mFrameDelays.empty()
                                ? static_cast<std::size_t>(cels)
                                : std::min(mFrameDelays.size(), static_cast<std::size_t>(cels));
  auto celOfStep = [&](std::size_t step) {
    if (step < mFrameMap.size()) return mFrameMap[step];
    return static_cast<std::int32_t>(step);
  };
  if (mTotalTime <= 0) return celOfStep(0);
  std::int64_t t = std::max(time, 0);
  // Only kOnce holds its last step; the other kinds wrap around.
  if (mKind == kOnce && t >= mTotalTime) return celOfStep(steps - 1);
  t %= mTotalTime;
  if (mFrameDelays.empty()) {
    const std::int32_t delay = std::max(mFrameDelay, 1);
    return celOfStep(static_cast<std::size_t>((t / delay) % cels));
  }
  for (std::size_t step = 0; step < steps; ++step) {
    // With delays 50, 10, 10, 10, time 55 leaves 5, then -5, so step 1 shows.
    t -= mFrameDelays[step];
    if (t < 0) return celOfStep(step);
  }
  return celOfStep(steps - 1);
}

}  // namespace Plumo
