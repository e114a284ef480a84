// A screen's frames against a baseline that draws the same pictures directly, timed in turn: each
// step draws one baseline frame, then one screen frame, each finished (glFinish) before its clock
// stops. A change of load on the machine then falls on both sides of the ratio alike, where a
// block of baseline frames before the screen's would let it fall on one side only.
#pragma once

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace bench {

constexpr double kFrameMs = 1000.0 / 60.0;

// Runs draw and finishes its drawing; the wall time in milliseconds.
template <class Draw>
double finishedMs(Draw&& draw) {
  const auto start = std::chrono::steady_clock::now();
  draw();
  glFinish();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

struct FrameRatio {
  double screenMs = 0;
  double directMs = 0;
  int steps = 0;

  // One baseline frame, then one screen frame; the screen frame's time.
  template <class Direct, class Screen>
  double step(Direct&& direct, Screen&& screen) {
    directMs += finishedMs(direct);
    const double ms = finishedMs(screen);
    screenMs += ms;
    ++steps;
    return ms;
  }

  // "<prefix>direct_ms", "<prefix>x_direct" (screen over baseline) and "<prefix>frame_share"
  // (the screen frame's share of a 16.7 ms frame).
  void report(benchmark::State& state, const std::string& prefix = "") const {
    if (steps == 0) return;
    const double direct = directMs / steps;
    const double screen = screenMs / steps;
    state.counters[prefix + "direct_ms"] = direct;
    if (direct > 0) state.counters[prefix + "x_direct"] = screen / direct;
    state.counters[prefix + "frame_share"] = screen / kFrameMs;
  }
};

// Steps through the benchmark's iterations, each timed as its screen frame alone (the benchmark
// uses manual time).
template <class Direct, class Screen>
FrameRatio timeIterations(benchmark::State& state, Direct&& direct, Screen&& screen) {
  FrameRatio ratio;
  for (auto _ : state) state.SetIterationTime(ratio.step(direct, screen) / 1000.0);
  return ratio;
}

}  // namespace bench
