// The level's input.
#include "game/club/TGame.h"

void TGame::KeyDown(std::int32_t key) { (void)key; }

void TGame::MouseDown(std::int32_t x, std::int32_t y, std::int32_t button) {
  (void)x, (void)y, (void)button;
}

void TGame::MouseUp(std::int32_t x, std::int32_t y, std::int32_t button) {
  (void)x, (void)y, (void)button;
}

void TGame::MouseMove(std::int32_t x, std::int32_t y) { (void)x, (void)y; }
void TGame::MouseDrag(std::int32_t x, std::int32_t y) { (void)x, (void)y; }
