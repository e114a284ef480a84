/*
 * Makes the one registry on first use, and resets it by assigning a freshly constructed one over
 * it.
 */
#include "game/shell/TInstances.h"

#include "framework/app/PlumoAppBase.h"

namespace Plumo {

TInstances::TInstances() : DebugKeys(gApp != nullptr && gApp->IsDebugKeysEnabled()) {}

TInstances& TInstances::Instance() {
  static TInstances instance;
  return instance;
}

void TInstances::ResetForTests() { Instance() = TInstances(); }

}  // namespace Plumo
