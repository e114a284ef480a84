// Test seams of the platform layer: tests replace the clock or answer message boxes through these.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Monotonic clock in nanoseconds behind QueryPerformanceCounter and timeGetTime.
// An empty function restores the real clock.
using ClockSource = std::function<std::int64_t()>;
void setClockSource(ClockSource source);
std::int64_t monotonicNanoseconds();

// Message boxes: with an installed answer no box is shown; caption and text go to standard
// error and the box returns the answer (0 means its default button).
void setMessageBoxAnswer(int answer);
void clearMessageBoxAnswer();
bool messageBoxAnswerInstalled(int* answer);

}  // namespace platform
