// What the level asks of the managers on its floor: clients present, smiles still flying, HUD
// work to refund, button blinks and the energy bar's drawing. Each answers for an absent manager.
#include "game/club/TGame.h"

std::int32_t TGame::ClientsPresent() const { return 0; }

void TGame::CountSmilesInFlight() {}

void TGame::RefundPendingWork() {}

void TGame::StartButtonBlink(std::int32_t index) { (void)index; }

void TGame::DrawEnergyBars(Plumo::Graphics* g, std::int32_t x, std::int32_t y) {
  (void)g, (void)x, (void)y;
}
