// Writes a read-back frame as a PNG picture for review.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A frame as readFrame gives it (top row first), written opaque; false when it could not be.
bool saveFramePng(const std::vector<std::uint32_t>& frame, int width, int height,
                  const std::string& path);

}  // namespace testsupport
