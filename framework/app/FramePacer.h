// Keeps drawn frames to at most one per display refresh, timed on the application clock, so a
// present that does not wait for the display cannot make the loop draw as fast as it can.
#pragma once

#include <cstdint>

namespace Plumo {

class FramePacer {
 public:
  // Assumed when the display does not tell its refresh rate.
  static constexpr std::int32_t kFallbackRate = 60;

  // The display's refresh rate in Hz; 0 or less (unknown) takes kFallbackRate.
  void SetRate(std::int32_t hz);
  // Counts the time since the last reading of the application clock.
  void Advance(std::uint32_t now);
  bool Due() const;
  // Milliseconds until the next frame is due; 0 when it is.
  std::int32_t MillisecondsToDue() const;
  // A frame was presented: the next one waits a refresh period.
  void Presented();

 private:
  double mPeriod = 1000.0 / kFallbackRate;
  // Time since the last frame, at most one period, so no frames are owed after an idle spell.
  double mCredit = 1000.0 / kFallbackRate;
  std::uint32_t mLastTime = 0;
  bool mTimed = false;
};

}  // namespace Plumo
