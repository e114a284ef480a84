// The level's drawing passes and its input.
#include "game/club/TGame.h"

void TGame::Draw(Plumo::Graphics* g) { (void)g; }
void TGame::DrawOverlay(Plumo::Graphics* g) { (void)g; }
void TGame::KeyDown(std::int32_t key) { (void)key; }
