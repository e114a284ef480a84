#include "framework/app/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace Plumo {

namespace {

// The clock reads whole milliseconds: a frame a fraction of one early still counts as due.
constexpr double kSlack = 1.0;

}  // namespace

void FramePacer::SetRate(std::int32_t hz) {
  mPeriod = 1000.0 / (hz > 0 ? hz : kFallbackRate);
  mCredit = std::min(mCredit, mPeriod);
}

void FramePacer::Advance(std::uint32_t now) {
  if (mTimed) {
    const auto elapsed = static_cast<std::int32_t>(now - mLastTime);
    mCredit = std::min(mCredit + std::max(elapsed, 0), mPeriod);
  }
  mLastTime = now;
  mTimed = true;
}

bool FramePacer::Due() const { return mCredit >= mPeriod - kSlack; }

std::int32_t FramePacer::MillisecondsToDue() const {
  return Due() ? 0 : static_cast<std::int32_t>(std::ceil(mPeriod - kSlack - mCredit));
}

void FramePacer::Presented() { mCredit -= mPeriod; }

}  // namespace Plumo
