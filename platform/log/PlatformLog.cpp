/*
 * Writes each line to standard error first, then to the sink, loaded once so that it cannot become
 * null between test and call.
 */
#include "platform/log/PlatformLog.h"

#include <atomic>
#include <cstdio>

namespace platform {
namespace {
std::atomic<LogSink> gSink{nullptr};
}  // namespace

void setLogSink(LogSink sink) { gSink = sink; }

void logLine(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  if (const LogSink sink = gSink.load()) sink(line.c_str());
}

}  // namespace platform
