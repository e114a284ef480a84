#include "framework/app/PlumoAppBase.h"

namespace Plumo {

PlumoAppBase* gApp = nullptr;

PlumoAppBase::PlumoAppBase() { gApp = this; }

PlumoAppBase::~PlumoAppBase() {
  if (gApp == this) gApp = nullptr;
}

}  // namespace Plumo
