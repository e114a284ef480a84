/*
 * Asks the application and the Stage on the menus' behalf, answering quietly when there is no
 * application or no actor.
 */
#include "game/menus/MenuShared.h"

#include "framework/app/PlumoAppBase.h"
#include "game/shell/Stage.h"

namespace Plumo::menushared {

void SetCursorIfCustom(int cursor) {
  if (gApp != nullptr && gApp->IsCustomCursorsEnabled()) gApp->SetCursor(cursor);
}

bool IsTopActor(const Widget& widget) {
  const auto& actors = GameTheater::Stage::Instance().GetActors();
  return !actors.empty() && actors.back().GetWidget() == &widget;
}

}  // namespace Plumo::menushared
