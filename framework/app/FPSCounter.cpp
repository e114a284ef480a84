/*
 * Measures how often Tick is called, over spans of just more than a second on gApp's clock. Format
 * shows the rate of the last finished span, so it stays put while the next one is counted.
 */
#include "framework/app/FPSCounter.h"

#include <cmath>

#include "framework/app/PlumoAppBase.h"
#include "framework/util/StringUtils.h"

namespace Plumo {

namespace {
constexpr std::uint32_t kMeasureMilliseconds = 1000;
}

void FPSCounter::Tick() {
  if (gApp == nullptr) return;
  const std::uint32_t t = gApp->GetTickCount();
  // Zero means that no measurement is running.
  if (mLastTime == 0) {
    mLastTime = t;
    mCount = 0;
    return;
  }
  // The unsigned difference stays right when the clock wraps past its top.
  if (t - mLastTime > kMeasureMilliseconds) {
    const std::uint32_t t2 = gApp->GetTickCount();
    // 61 ticks in 1016 ms give 60.04, cut to 60.
    mRate = static_cast<std::int32_t>(
        std::trunc(1000.0 / static_cast<double>(t2 - mLastTime) * static_cast<double>(mCount)));
    mCount = 0;
    mLastTime = gApp->GetTickCount();
  }
  // The tick that closes a span counts as the first of the next.
  ++mCount;
}

std::wstring FPSCounter::Format() const {
  const std::wstring rate = mRate == 0 ? L"-" : StrFormat(L"%3d", mRate);
  return mName + L": " + rate + L" Hz";
}

FPSCounter& FPSCounter::UpdateF() {
  static FPSCounter counter(L"UpdateF FPS");
  return counter;
}

FPSCounter& FPSCounter::Update() {
  static FPSCounter counter(L"Update  FPS");
  return counter;
}

FPSCounter& FPSCounter::Draw() {
  static FPSCounter counter(L"DrawFPS");
  return counter;
}

FPSCounter& FPSCounter::Dirty() {
  static FPSCounter counter(L"DirtyFPS");
  return counter;
}

void FPSCounter::ResetAll() {
  for (FPSCounter* c : {&UpdateF(), &Update(), &Draw(), &Dirty()}) {
    c->mCount = 0;
    c->mLastTime = 0;
    c->mRate = 0;
  }
}

}  // namespace Plumo
