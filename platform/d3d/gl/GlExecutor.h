// The OpenGL executor's own switches, for tests and measurements.
#pragma once

#include <cstdint>

namespace platform::d3d {

// With the queue off every draw goes to OpenGL on its own, straight from the caller's vertices;
// on by default. The picture must be the same either way.
void setGlDrawQueueEnabled(bool enabled);
bool glDrawQueueEnabled();

// Draw calls sent to OpenGL by every OpenGL executor so far.
std::uint64_t glDrawCalls();

}  // namespace platform::d3d
