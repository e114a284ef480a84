/*
 * Filters keyboard messages through one process-wide record that installing, removing and the hook
 * procedure share. The procedure works in two steps: a swallowed Tab sets a flag, and the next
 * Windows key release that finds the flag set is swallowed and clears it. Other messages go on
 * along the hook chain.
 */
#include "engine/window/KKeyboardHook.h"

#include "engine/window/KWindow.h"
#include "platform/win32/Kernel32.h"
#include "platform/win32/Messages.h"
#include "platform/win32/User32.h"

namespace {

constexpr DWORD kVkTab = 0x09;
constexpr DWORD kVkLeftWindows = 0x5B;
constexpr DWORD kVkRightWindows = 0x5C;
constexpr LRESULT kSwallow = 1;

struct HookState {
  HHOOK handle = nullptr;
  bool installed = false;
  bool windowsKeyUsed = false;
};

HookState& hookState() {
  static HookState state;
  return state;
}

bool isKeyboardMessage(WPARAM message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
         message == WM_SYSKEYUP;
}

bool windowsKeyHeld() {
  return (GetKeyState(kVkLeftWindows) & kKeyHeldBit) ||
         (GetKeyState(kVkRightWindows) & kKeyHeldBit);
}

}  // namespace

void installKeyboardHook() {
  HookState& state = hookState();
  if (state.installed) return;
  // Thread 0 hooks the whole desktop. Windows calls the procedure on the installing thread, which
  // must therefore run a message loop.
  state.handle = SetWindowsHookExW(WH_KEYBOARD_LL, keyboardHook, GetModuleHandleA(nullptr), 0);
  // After a failure this stays false, so a later call tries again.
  state.installed = state.handle != nullptr;
}

void removeKeyboardHook() {
  HookState& state = hookState();
  if (!state.installed) return;
  UnhookWindowsHookEx(state.handle);
  state.handle = nullptr;
  state.installed = false;
}

bool isKeyboardHookInstalled() { return hookState().installed; }

LRESULT keyboardHook(int code, WPARAM message, LPARAM record) {
  HookState& state = hookState();
  KWindow* window = KWindow::windowOfHandle(KWindow::gameWindowHandle());
  const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(record);
  // Codes below zero must be passed on unprocessed, which the HC_ACTION test ensures.
  if (code == HC_ACTION && key && isKeyboardMessage(message) && window && window->isFullScreen()) {
    if (key->vkCode == kVkTab && windowsKeyHeld()) {
      state.windowsKeyUsed = true;
      return kSwallow;
    }
    // Both Windows keys share the flag, so the first one released uses it up.
    if (message == WM_KEYUP && (key->vkCode == kVkLeftWindows || key->vkCode == kVkRightWindows) &&
        state.windowsKeyUsed) {
      state.windowsKeyUsed = false;
      return kSwallow;
    }
  }
  return CallNextHookEx(state.handle, code, message, record);
}
