// The widget steps every game dialog, the pause menu and the result screen share.
#pragma once

namespace Plumo {

class WidgetContainer;
class WidgetManager;

// Out of the widget tree: the container's own step, then deletion at the end of the pass.
void RemoveThenQueueForDeletion(WidgetContainer& widget, WidgetManager* manager);
// A release puts the normal pointer back, through the running level when there is one.
void RestorePointerOnRelease();

}  // namespace Plumo
