/*
 * Runs the renderer factory once for its side effect, deletes that window, and gives the owner a
 * CreationWindow instead.
 */
#include "tests/engine/d3d9/CreationWindow.h"

#include "engine/window/KRendererFactory.h"

namespace d3d9test {

CreationWindow& makeCreationWindow(std::unique_ptr<KWindowD3D9>& owner, bool depthBuffer) {
  delete createKWindow(static_cast<std::int32_t>(KRendererKind::Direct3D9), false);
  auto* made = new CreationWindow(depthBuffer);
  owner.reset(made);
  return *made;
}

}  // namespace d3d9test
