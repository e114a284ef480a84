#include "game/menus/MenuShared.h"

#include "framework/app/PlumoAppBase.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"

namespace Plumo::menushared {

TAudio* Audio() { return TInstances::Instance().Audio; }

void Play(std::int32_t soundId) {
  if (TAudio* audio = Audio()) audio->PlaySample(soundId, true);
}

void SetCursor(int cursor) {
  if (gApp != nullptr && gApp->IsCustomCursorsEnabled()) gApp->SetCursor(cursor);
}

bool IsTopActor(const Widget& widget) {
  const auto& actors = GameTheater::Stage::Instance().GetActors();
  return !actors.empty() && actors.back().GetWidget() == &widget;
}

}  // namespace Plumo::menushared
