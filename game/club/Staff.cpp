#include "game/club/Staff.h"

#include "game/club/GameGraph.h"
#include "game/club/TGame.h"
#include "game/devices/robots/robotFixer.h"
#include "game/devices/robots/robotTrainer.h"

namespace Plumo {

void Staff::GoTo(TDevice* from, TDevice* to) {
  if (to == nullptr) return;
  clickPriority = to->clickPriority - 1;
  if (game != nullptr && game->gameGraph != nullptr) game->gameGraph->AddStaffRoute(this, from, to);
  body.moving = true;
  atDevice = false;
  body.frame = 0;
  body.frameTimer = 0;
}

void Staff::SetAvailable(bool value) {
  available = value;
  if (!value || !isRobot) return;
  if (auto* trainer = dynamic_cast<robotTrainer*>(this)) trainer->charged = false;
  if (auto* fixer = dynamic_cast<robotFixer*>(this)) fixer->charged = false;
}

}  // namespace Plumo
