#include "game/shell/Stage.h"

namespace GameTheater {

Stage& Stage::Instance() {
  static Stage instance;
  return instance;
}

}  // namespace GameTheater
