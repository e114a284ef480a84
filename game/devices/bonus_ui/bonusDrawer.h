// Stand-in for the map's bonus slot panel: the open flags and the show button's press.
#pragma once

#include <cstdint>
#include <exception>

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/shell/StageListener.h"

namespace Plumo {
class Map;
}

namespace gameSystem {

class bonusDrawer : public Plumo::Widget,
                    public Plumo::ButtonListener,
                    public GameTheater::StageListener {
 public:
  struct cantLoadFile : std::exception {};

  bonusDrawer() = default;

  // Queues itself for deletion.
  void RemovedFromManager(Plumo::WidgetManager* m) override;
  // Id 0 opens a closed panel and closes an open one.
  void ButtonDepress(std::int32_t id) override;

  // The owner map; not owned.
  Plumo::Map* map = nullptr;
  bool movingDown = false;
  bool isOpen = false;
};

}  // namespace gameSystem
