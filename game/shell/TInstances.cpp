#include "game/shell/TInstances.h"

namespace Plumo {

TInstances& TInstances::Instance() {
  static TInstances instance;
  return instance;
}

}  // namespace Plumo
