/*
 * Testing gApp chooses between the deletion queue and a plain delete.
 */
#include "game/shell/DeleteLater.h"

#include "framework/app/PlumoAppBase.h"
#include "framework/widgets/Widget.h"

namespace Plumo {

void DeleteLater(Widget* widget) {
  if (gApp != nullptr) {
    gApp->QueueForDeletion(widget);
  } else {
    delete widget;
  }
}

}  // namespace Plumo
