// The level's street: the passers manager made in its construction step.
#include "game/club/PassersManager.h"
#include "game/club/TGame.h"

void TGame::InitPasserManager() {
  passersManager = new Plumo::PassersManager();
  passersManager->Init();
  passersReady = 1;
}
