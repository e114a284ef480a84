// A new player's first visit, played with the X server's pointer and keyboard alone from the main
// menu of a first start: Play, a name typed into the name box and confirmed, the map's lessons and
// its pointer to level 1, the level's opening page and its lesson, and the level's own lesson up to
// its first client sent to the shower.
#pragma once

#include "tests/game/pointer/GameWalk.h"

namespace pointertest {

void walkFirstVisit(GameWalk& walk);

}  // namespace pointertest
