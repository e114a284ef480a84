/*
 * Passes each line to the engine log and to an optional sink, and keeps reported problems until
 * they are taken. One mutex guards both the list and the sink.
 */
#include "game/data/DataLog.h"

#include <mutex>
#include <utility>

#include "engine/core/KMiscTools.h"

namespace Plumo {

namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::string> problems;
  std::function<void(const std::string&)> sink;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void GameLog(const std::string& line) {
  engineLog("%s", line.c_str());
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // The sink runs with the mutex held, so it must not call back into these functions.
  if (state.sink) state.sink(line);
}

void ReportDataProblem(const std::string& text) {
  // Called before locking, because GameLog takes the same non-recursive mutex.
  GameLog(text);
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.problems.push_back(text);
}

std::vector<std::string> TakeDataProblems() {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return std::exchange(state.problems, {});
}

void SetGameLogSink(std::function<void(const std::string&)> sink) {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.sink = std::move(sink);
}

}  // namespace Plumo
