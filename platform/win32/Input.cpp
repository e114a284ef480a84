// The pointer, the keyboard state and the low-level keyboard hooks. The window code feeds them
// from SDL's events; the engine reads them through user32's calls.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/seams/Seams.h"
#include "platform/win32/Messages.h"
#include "platform/win32/User32.h"
#include "platform/win32/WindowHooks.h"
#include "platform/win32/WindowRecords.h"

namespace {

constexpr int kKeyCount = 256;
constexpr SHORT kToggledBit = 0x0001;

// Shift, Control and Menu (0x10..0x12) each have a left and a right key from 0xA0 on.
constexpr int kVkShift = 0x10;
constexpr int kVkMenu = 0x12;
constexpr int kVkLeftShift = 0xA0;

struct KeyboardState {
  std::mutex mutex;
  std::array<bool, kKeyCount> held{};
  std::array<bool, kKeyCount> toggled{};
};

KeyboardState& keyboard() {
  static KeyboardState state;
  return state;
}

bool heldLocked(const KeyboardState& state, int virtualKey) {
  if (state.held[virtualKey]) return true;
  // The generic modifier keys stand for both of their sides (VK_LSHIFT .. VK_RMENU).
  if (virtualKey >= kVkShift && virtualKey <= kVkMenu) {
    const int left = kVkLeftShift + 2 * (virtualKey - kVkShift);
    return state.held[left] || state.held[left + 1];
  }
  return false;
}

struct CursorState {
  std::mutex mutex;
  POINT position{0, 0};
};

CursorState& cursor() {
  static CursorState state;
  return state;
}

// The hook chain, oldest first; hooks run newest first.
struct Hook {
  int id;
  HOOKPROC procedure;
};

struct HookChain {
  std::recursive_mutex mutex;
  std::vector<std::unique_ptr<Hook>> hooks;
};

HookChain& hookChain() {
  static HookChain chain;
  return chain;
}

// Calls the hooks of the chain older than index (exclusive), newest first.
LRESULT callFrom(std::size_t index, int code, WPARAM wParam, LPARAM lParam) {
  HookChain& chain = hookChain();
  while (index > 0) {
    --index;
    const Hook& hook = *chain.hooks[index];
    if (hook.id == WH_KEYBOARD_LL) return hook.procedure(code, wParam, lParam);
  }
  return 0;
}

std::atomic<bool> gQuitPosted{false};
std::atomic<int> gQuitCode{0};

}  // namespace

namespace platform {

void setKeyDown(int virtualKey, bool down) {
  if (virtualKey < 0 || virtualKey >= kKeyCount) return;
  KeyboardState& state = keyboard();
  std::lock_guard lock(state.mutex);
  if (down && !state.held[virtualKey]) state.toggled[virtualKey] = !state.toggled[virtualKey];
  state.held[virtualKey] = down;
}

void releaseAllKeys() {
  KeyboardState& state = keyboard();
  std::lock_guard lock(state.mutex);
  state.held.fill(false);
}

void noteCursorPos(int x, int y) {
  CursorState& state = cursor();
  std::lock_guard lock(state.mutex);
  state.position = {x, y};
}

bool routeLowLevelKey(UINT message, DWORD virtualKey, DWORD scanCode) {
  KBDLLHOOKSTRUCT record{};
  record.vkCode = virtualKey;
  record.scanCode = scanCode;
  record.time = SDL_GetTicks();
  HookChain& chain = hookChain();
  std::lock_guard lock(chain.mutex);
  return callFrom(chain.hooks.size(), HC_ACTION, message, reinterpret_cast<LPARAM>(&record)) != 0;
}

bool takePostedQuit(int* exitCode) {
  if (!gQuitPosted.exchange(false)) return false;
  if (exitCode) *exitCode = gQuitCode;
  return true;
}

}  // namespace platform

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  CursorState& state = cursor();
  std::lock_guard lock(state.mutex);
  // Over one of the windows the pointer is where its last event put it. Outside them SDL knows
  // where it is, on a display. An installed desktop stands for the display, whose pointer is then
  // the one the events brought.
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetKeyboardFocus() && !SDL_GetMouseFocus() &&
      !platform::desktopInstalled(nullptr)) {
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    state.position = platform::desktopToMode(x, y);
  }
  *point = state.position;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  x = std::clamp(x, 0, std::max(width - 1, 0));
  y = std::clamp(y, 0, std::max(height - 1, 0));
  {
    CursorState& state = cursor();
    std::lock_guard lock(state.mutex);
    state.position = {x, y};
  }
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetKeyboardFocus()) {
    const POINT desktop = platform::modeToDesktop(x, y);
    SDL_WarpMouseGlobal(desktop.x, desktop.y);
  }
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  auto& hooks = platform::localWindowHooks();
  POINT origin{};
  if (!point || !hooks.clientOrigin || !hooks.clientOrigin(window, &origin)) return FALSE;
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  auto& hooks = platform::localWindowHooks();
  POINT origin{};
  if (!point || !hooks.clientOrigin || !hooks.clientOrigin(window, &origin)) return FALSE;
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

SHORT GetAsyncKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey >= kKeyCount) return 0;
  KeyboardState& state = keyboard();
  std::lock_guard lock(state.mutex);
  return heldLocked(state, virtualKey) ? kKeyHeldBit : 0;
}

SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey >= kKeyCount) return 0;
  KeyboardState& state = keyboard();
  std::lock_guard lock(state.mutex);
  SHORT result = heldLocked(state, virtualKey) ? kKeyHeldBit : 0;
  if (state.toggled[virtualKey]) result = static_cast<SHORT>(result | kToggledBit);
  return result;
}

HHOOK SetWindowsHookExW(int hookId, HOOKPROC procedure, HINSTANCE, DWORD) {
  // Only the low-level keyboard hook has a meaning here.
  if (hookId != WH_KEYBOARD_LL || !procedure) return nullptr;
  HookChain& chain = hookChain();
  std::lock_guard lock(chain.mutex);
  chain.hooks.push_back(std::make_unique<Hook>(Hook{hookId, procedure}));
  return reinterpret_cast<HHOOK>(chain.hooks.back().get());
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  HookChain& chain = hookChain();
  std::lock_guard lock(chain.mutex);
  for (auto it = chain.hooks.begin(); it != chain.hooks.end(); ++it) {
    if (reinterpret_cast<HHOOK>(it->get()) == hook) {
      chain.hooks.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  HookChain& chain = hookChain();
  std::lock_guard lock(chain.mutex);
  for (std::size_t i = 0; i < chain.hooks.size(); ++i)
    if (reinterpret_cast<HHOOK>(chain.hooks[i].get()) == hook)
      return callFrom(i, code, wParam, lParam);
  return 0;
}

HWND GetForegroundWindow() {
  auto& hooks = platform::localWindowHooks();
  return hooks.foregroundWindow ? hooks.foregroundWindow() : nullptr;
}

void PostQuitMessage(int exitCode) {
  gQuitCode = exitCode;
  gQuitPosted = true;
}
