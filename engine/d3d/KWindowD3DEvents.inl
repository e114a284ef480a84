// KWindowD3DBase: the window procedure.
#pragma once

#include "engine/d3d/KWindowD3DBase.h"
#include "engine/window/KWindowProcedure.h"

// The engine's procedure with the Direct3D window's details: the runtime's display-change block,
// the system command compared whole, the touch point kept by the procedure and the closing flag.
template <class Traits>
LRESULT KWindowD3DBase<Traits>::windowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  auto* self = reinterpret_cast<KWindowD3DBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  const KWindowProcedure::Differences differences{.displayChangeBlock = Module::displayChangeBlock,
                                                  .wholeSystemCommand = true,
                                                  .storesTouchPoint = true,
                                                  .closing = &self->mClosing};
  return KWindowProcedure(*self, differences).run(window, message, wParam, lParam);
}
