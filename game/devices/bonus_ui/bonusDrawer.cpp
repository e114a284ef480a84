#include "game/devices/bonus_ui/bonusDrawer.h"

#include "framework/app/PlumoAppBase.h"

namespace gameSystem {

void bonusDrawer::RemovedFromManager(Plumo::WidgetManager* m) {
  Widget::RemovedFromManager(m);
  if (Plumo::gApp != nullptr) Plumo::gApp->QueueForDeletion(this);
}

void bonusDrawer::ButtonDepress(std::int32_t id) {
  if (id != 0) return;
  isOpen = !isOpen && !movingDown;
  movingDown = false;
}

}  // namespace gameSystem
