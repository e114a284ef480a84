// Counts events per second of the application clock: updates, fractional updates, presented
// frames and frames in which the widget tree drew something.
#pragma once

#include <cstdint>
#include <string>

namespace Plumo {

class FPSCounter {
 public:
  explicit FPSCounter(std::wstring name) : mName(std::move(name)) {}

  // Counts one event; the first only starts the measurement.
  void Tick();
  // "<name>: <rate> Hz", the rate as "%3d", or "-" while it is 0.
  std::wstring Format() const;

  // The four process-wide counters.
  static FPSCounter& UpdateF();
  static FPSCounter& Update();
  static FPSCounter& Draw();
  static FPSCounter& Dirty();
  // Back to no measurement, as at program start.
  static void ResetAll();

  std::wstring mName;
  std::int32_t mCount = 0;
  std::uint32_t mLastTime = 0;
  std::int32_t mRate = 0;
};

}  // namespace Plumo
