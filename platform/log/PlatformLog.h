// Lines the platform layer writes about itself, such as a fallback it took and why: each goes to
// standard error, and to the sink the engine connects to its log.
#pragma once

#include <string>

namespace platform {

using LogSink = void (*)(const char* line);
// Null removes the sink.
void setLogSink(LogSink sink);
void logLine(const std::string& line);

}  // namespace platform
