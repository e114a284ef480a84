// The running level for the level object's tests now lives with the shared test support, where
// other areas' tests reach it too.
#pragma once

#include "tests/support/game/LevelTestSupport.h"
