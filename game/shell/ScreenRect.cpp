/*
 * Gives the running application's size as a rectangle at the origin, asked anew on each call, with
 * a fixed size as fallback.
 */
#include "game/shell/ScreenRect.h"

#include "framework/app/PlumoAppBase.h"

namespace GameTheater {

namespace {
constexpr std::int32_t kLogicalWidth = 1024;
constexpr std::int32_t kLogicalHeight = 768;
}  // namespace

Plumo::Rect ScreenRect() {
  if (Plumo::gApp == nullptr) return Plumo::Rect(0, 0, kLogicalWidth, kLogicalHeight);
  return Plumo::Rect(0, 0, Plumo::gApp->GetWidth(), Plumo::gApp->GetHeight());
}

}  // namespace GameTheater
