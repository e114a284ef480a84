// What the level asks of the managers on its floor: clients present, smiles still flying, HUD
// work to refund, button blinks and the energy bar's drawing. Each answers for an absent manager.
#include "framework/graphics/Graphics.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/TGame.h"
#include "game/club/UI_folder_manager.h"
#include "game/devices/bonuses/bonusEnergyBar.h"

std::int32_t TGame::ClientsPresent() const {
  return clientsManager != nullptr ? clientsManager->GetClientsCount() : 0;
}

void TGame::CountSmilesInFlight() {
  if (clientsManager == nullptr) return;
  for (const Plumo::Client* client : clientsManager->clients) {
    if (client == nullptr || client->flyingSmiles.empty()) continue;
    // No cap after adding: once the cap is reached the others add nothing.
    if (smiles < smileCap) smiles += static_cast<std::int32_t>(client->flyingSmiles.size());
  }
}

void TGame::RefundPendingWork() {
  if (uiFolderManager != nullptr) uiFolderManager->RefundPendingWork();
}

void TGame::StartButtonBlink(std::int32_t index) {
  if (uiFolderManager == nullptr || index < 0 ||
      static_cast<std::size_t>(index) >= uiFolderManager->folders.size())
    return;
  uiFolderManager->folders[static_cast<std::size_t>(index)]->attention = true;
}

void TGame::DrawEnergyBars(Plumo::Graphics* g, std::int32_t x, std::int32_t y) {
  if (g == nullptr || deviceSystem == nullptr) return;
  auto* table = dynamic_cast<gameSystem::bonusEnergyBar*>(
      deviceSystem->FindDeviceOfKind(gameSystem::bonusEnergyBar::kTypeId));
  if (table == nullptr) return;
  g->SetColor(Plumo::Color::White);
  table->DrawBars(*g, x, y);
}
