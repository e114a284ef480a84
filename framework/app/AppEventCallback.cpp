/*
 * Queues typed records on gApp and accepts each one, so no message is consumed.
 */
#include "framework/app/AppEventCallback.h"

#include "framework/app/PlumoAppBase.h"

namespace Plumo {

bool AppEventCallback(KInputEvent& event) {
  if (gApp != nullptr && event.type != K_EVENT_NONE) gApp->QueueEvent(&event);
  return true;
}

}  // namespace Plumo
