#include "game/devices/bonusSystem.h"

namespace gameSystem {

bonusSystem& bonusSystem::Instance() {
  static bonusSystem instance;
  return instance;
}

}  // namespace gameSystem
