/*
 * Watches raw messages for the two forms of the screen-mode command and returns true for each
 * message, so its input record is still made.
 */
#include "framework/app/AppMessageHook.h"

#include "framework/app/PlumoAppBase.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

namespace Plumo {

namespace {
constexpr WPARAM kReturnKey = 13;
constexpr WPARAM kAcceleratorSource = 1;
constexpr WPARAM kToggleCommand = 1024;
}  // namespace

bool AppMessageHook(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (gApp == nullptr) return true;
  // WM_COMMAND packs the source above the command: 0x00010400 is command 1024 from an accelerator.
  const WPARAM low = wParam & 0xFFFF;
  const WPARAM high = (wParam >> 16) & 0xFFFF;
  if ((message == WM_SYSKEYDOWN && low == kReturnKey) ||
      (message == WM_COMMAND && high == kAcceleratorSource && low == kToggleCommand)) {
    gApp->ToggleScreenMode();
  }
  return true;
}

}  // namespace Plumo
