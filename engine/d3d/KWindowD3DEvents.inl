// KWindowD3DBase: the window procedure.
#pragma once

#include "engine/d3d/KWindowD3DBase.h"

template <class Traits>
LRESULT KWindowD3DBase<Traits>::windowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}
