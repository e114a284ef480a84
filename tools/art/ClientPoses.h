// The poses of a client's animations, one a cel: standing, thinking, walking, anger, seats and
// the work on each device.
#pragma once

#include <string>

#include "tools/art/ClientFigure.h"

namespace art {

// The pose of cel `cel` of `cels` in the named animation; throws std::runtime_error for a name
// without poses.
Pose clientPose(const std::string& animation, int cel, int cels);

}  // namespace art
