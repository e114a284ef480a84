/*
 * Small steps built on the application's deletion queue and the level's cursor call.
 */
#include "game/shell/DialogBodies.h"

#include "framework/app/PlumoAppBase.h"
#include "framework/widgets/WidgetContainer.h"
#include "game/club/TGame.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {

constexpr std::int32_t kNormalCursorMode = 1;

}  // namespace

void RemoveThenQueueForDeletion(WidgetContainer& widget, WidgetManager* manager) {
  // The qualified call bypasses virtual dispatch, so an override that calls this does not recurse.
  widget.WidgetContainer::RemovedFromManager(manager);
  if (gApp) gApp->QueueForDeletion(&widget);
}

void RestorePointerOnRelease() {
  TGame::UpdateCursor(TInstances::Instance().Game, kNormalCursorMode);
}

}  // namespace Plumo
