// The level's input.
#include "game/club/TGame.h"

void TGame::KeyDown(std::int32_t key) { (void)key; }
