// The device bench now lives with the shared test support, where the level's input tests reach
// it too.
#pragma once

#include "tests/support/game/DeviceBench.h"
