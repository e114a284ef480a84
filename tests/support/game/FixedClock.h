// Stops the clock for a test at a fixed engine time, whatever moment the engine's timer started
// at, so that the millisecond count mixed into random draws is the same on every run.
#pragma once

#include <cstdint>

#include "engine/core/KMiscTools.h"
#include "platform/seams/Seams.h"

namespace testsupport {

inline void FixEngineClock(std::uint32_t milliseconds) {
  KMiscTools::initTimer();
  // The engine counts whole milliseconds from its start; this finds a clock reading that lies
  // in the same millisecond as that start.
  std::uint32_t before = 0;
  std::int64_t now = 0;
  do {
    before = KMiscTools::getMilliseconds();
    now = platform::monotonicNanoseconds();
  } while (KMiscTools::getMilliseconds() != before);
  const std::int64_t start = now - std::int64_t{before} * 1000000;
  const std::int64_t fixed = start + std::int64_t{milliseconds} * 1000000;
  platform::setClockSource([fixed] { return fixed; });
}

inline void ReleaseEngineClock() { platform::setClockSource({}); }

}  // namespace testsupport
