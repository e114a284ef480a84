// Test seams of the platform layer: tests replace the clock or answer message boxes through these.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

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

// The desktop: its size, logical dots per inch and display modes. With a desktop installed the
// layer reports it instead of asking SDL; without one and without a display it reports
// kHeadlessDesktop.
struct DisplayModeSeam {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 32;
  int frequency = 60;
};
struct DesktopSeam {
  int width = 0;
  int height = 0;
  int dpi = 96;
  int bitsPerPixel = 32;
  int frequency = 60;
  // The modes the display offers, in the order they are enumerated; empty means the desktop
  // mode alone.
  std::vector<DisplayModeSeam> modes;
};
void setDesktop(const DesktopSeam& desktop);
void clearDesktop();
bool desktopInstalled(DesktopSeam* desktop);

// While refused, wglCreateContext on a pbuffer's device context returns none, as a driver out of
// resources does.
void setPbufferContextsRefused(bool refused);
bool pbufferContextsRefused();

}  // namespace platform
