/*
 * Routes the engine's log lines into the living LogCapture. The sink is a function without an
 * object, so gCapture tells it where the lines go, and the mutex guards the list while lines
 * arrive from other threads.
 */
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <atomic>

#include "engine/core/KMiscTools.h"

namespace testsupport {

namespace {
std::atomic<LogCapture*> gCapture{nullptr};
}  // namespace

LogCapture::LogCapture() {
  // Set before the sink, so that the first line finds its object.
  gCapture = this;
  setEngineLogSink(&LogCapture::sink);
}

LogCapture::~LogCapture() {
  setEngineLogSink(nullptr);
  gCapture = nullptr;
}

void LogCapture::sink(const char* text) {
  LogCapture* capture = gCapture.load();
  if (!capture) return;
  std::lock_guard lock(capture->mMutex);
  capture->mLines.emplace_back(text);
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(mMutex);
  return mLines;
}

int LogCapture::count(const std::string& text) const {
  std::lock_guard lock(mMutex);
  return static_cast<int>(std::count(mLines.begin(), mLines.end(), text));
}

void LogCapture::clear() {
  std::lock_guard lock(mMutex);
  mLines.clear();
}

}  // namespace testsupport
