// The name of the Stage's top actor, for tests that wait for a screen to come up.
#pragma once

#include <string>

#include "game/shell/Stage.h"

namespace testsupport {

// "" with no actor on the Stage.
inline std::string TopActorName() {
  const auto& actors = GameTheater::Stage::Instance().GetActors();
  if (actors.empty()) return "";
  const std::wstring& name = actors.back().GetName();
  return std::string(name.begin(), name.end());
}

}  // namespace testsupport
