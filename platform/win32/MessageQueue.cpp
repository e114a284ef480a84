// The thread's message queue, the procedures' default handling and the accelerator tables.
#include "platform/win32/MessageQueue.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win32/Kernel32.h"
#include "platform/win32/SingleInstance.h"
#include "platform/win32/WindowHooks.h"
#include "platform/win32/WindowRecords.h"

namespace platform {
namespace {

struct Entry {
  MSG message;
  KeyModifiers modifiers;
};

// The mutex guards the entries and lastModifiers. A desktopWidth of -1 means that no size has been
// recorded yet.
struct Queue {
  std::mutex mutex;
  std::deque<Entry> entries;
  KeyModifiers lastModifiers;
  int desktopWidth = -1;
  int desktopHeight = -1;
};

Queue& queue() {
  static Queue q;
  return q;
}

constexpr int kWaitSliceMs = 10;
constexpr WPARAM kVkBack = 0x08;
constexpr WPARAM kVkTab = 0x09;
constexpr WPARAM kVkReturn = 0x0D;
constexpr WPARAM kVkEscape = 0x1B;
constexpr WPARAM kVkA = 0x41;
constexpr WPARAM kVkZ = 0x5A;

// A range of 0 to 0 means no filter; otherwise both ends are included, so 0x0100 to 0x0101 admits
// just WM_KEYDOWN and WM_KEYUP.
bool inFilter(UINT message, UINT filterMin, UINT filterMax) {
  if (filterMin == 0 && filterMax == 0) return true;
  return message >= filterMin && message <= filterMax;
}

// Desktop size changes (the layer's own mode changes among them) reach every window as
// WM_DISPLAYCHANGE, as a mode change does on the desktop.
void checkDisplayChange() {
  // The queue's mutex must not be held in this function: postMessage takes it for each window, and
  // std::mutex is not re-entrant.
  Queue& q = queue();
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  const bool first = q.desktopWidth < 0;
  const bool changed = width != q.desktopWidth || height != q.desktopHeight;
  q.desktopWidth = width;
  q.desktopHeight = height;
  // The first call only records the size, so a program is not told of a change at start-up.
  if (first || !changed) return;
  DEVMODEW mode{};
  const WPARAM bits =
      EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) ? mode.dmBitsPerPel : 32;
  for (HWND window : allWindows())
    postMessage({window, WM_DISPLAYCHANGE, bits, MAKELPARAM(width, height), timeGetTime(), {}});
}

// Input is translated first, so a display change found in the same pump queues behind it. While
// there is no window the size is not even recorded, as nobody could receive the message.
void pump() {
  translatePendingEvents();
  if (!allWindows().empty()) checkDisplayChange();
}

// Takes the oldest message that passes both the window and the range filter; those skipped keep
// their places. A null window matches messages for every window and those without one.
bool takeMatching(MSG* out, HWND window, UINT filterMin, UINT filterMax, bool remove) {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  for (auto it = q.entries.begin(); it != q.entries.end(); ++it) {
    if (window && it->message.hwnd != window) continue;
    if (!inFilter(it->message.message, filterMin, filterMax)) continue;
    *out = it->message;
    // Recorded even when the message stays queued, so a plain peek also changes what
    // lastMessageModifiers answers.
    q.lastModifiers = it->modifiers;
    if (remove) q.entries.erase(it);
    return true;
  }
  return false;
}

struct AcceleratorTable {
  std::vector<ACCEL> entries;
};
// Handles are the addresses of the tables. Each is allocated on its own, so growth of this vector
// does not move the tables and invalidate handles.
std::vector<std::unique_ptr<AcceleratorTable>> gTables;

AcceleratorTable* asTable(HACCEL table) {
  for (auto& t : gTables)
    if (reinterpret_cast<HACCEL>(t.get()) == table) return t.get();
  return nullptr;
}

}  // namespace

// Takes the lock itself, so it must not be called with the lock held. Posting to the front makes
// the message the next one an unfiltered read returns.
void postMessage(const MSG& message, KeyModifiers modifiers, bool toFront) {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  if (toFront)
    q.entries.push_front({message, modifiers});
  else
    q.entries.push_back({message, modifiers});
}

KeyModifiers lastMessageModifiers() {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  return q.lastModifiers;
}

void raiseOnInstanceRequest(HWND window) {
  // Captures the handle by value, because the callback outlives this call.
  setInstanceRaiseCallback([window] { requestRaise(window); });
}

}  // namespace platform

using platform::WindowRecord;

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are masked off because Windows keeps them for its own use: 0xF063 still
      // counts as 0xF060, SC_CLOSE. The close goes through the window's procedure, which can
      // refuse it before it comes back here as WM_CLOSE.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageW(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_RBUTTONUP: {
      // A right click that nobody consumed asks for a context menu at the pointer.
      POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // The button message carries client coordinates, while WM_CONTEXTMENU carries screen
      // coordinates.
      ClientToScreen(window, &point);
      return SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
                          MAKELPARAM(point.x, point.y));
    }
    default:
      return 0;
  }
}

// Calls the procedure directly on the caller's stack, bypassing the queue, so the handler has
// finished when this returns. An unknown window or one without a procedure gives 0.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = platform::windowRecord(window);
  if (!record || !record->procedure) return 0;
  return record->procedure(window, message, wParam, lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !IsWindow(window)) return FALSE;
  // Posted with no modifiers held, so a key message made this way matches only those virtual-key
  // accelerators that ask for none. A null window is allowed, but DispatchMessageW ignores such a
  // message.
  platform::postMessage({window, message, wParam, lParam, timeGetTime(), {}});
  return TRUE;
}

BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!message) return FALSE;
  platform::pump();
  const bool remove = (removeFlags & PM_REMOVE) != 0;
  if (platform::takeMatching(message, window, filterMin, filterMax, remove)) return TRUE;
  // Quit is kept outside the queue and looked at only when no queued message matches, so pending
  // work is read first. It belongs to no window, hence the test for a null one.
  int exitCode = 0;
  if (!window && platform::inFilter(WM_QUIT, filterMin, filterMax) &&
      platform::takePostedQuit(&exitCode)) {
    *message = {nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, timeGetTime(), {}};
    // takePostedQuit has used up the request, so a peek that does not remove must post it again
    // for the next read.
    if (!remove) PostQuitMessage(exitCode);
    return TRUE;
  }
  return FALSE;
}

BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
  // Neither TRUE nor FALSE: a loop that tests only for non-zero would go on.
  if (!message) return -1;
  for (;;) {
    if (PeekMessageW(message, window, filterMin, filterMax, PM_REMOVE))
      return message->message == WM_QUIT ? FALSE : TRUE;
    // Waits in short slices, since a message posted to the queue or a quit request need not wake
    // SDL. A received event is translated into the queue, and the next round reads it; before SDL
    // video starts, a plain sleep stands in for the wait.
    SDL_Event event;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_WaitEventTimeout(&event, platform::kWaitSliceMs))
      platform::translateEvent(event);
    else if (!SDL_WasInit(SDL_INIT_VIDEO))
      Sleep(platform::kWaitSliceMs);
  }
}

BOOL TranslateMessage(const MSG* message) {
  if (!message) return FALSE;
  if (message->message != WM_KEYDOWN) {
    return message->message == WM_KEYUP || message->message == WM_SYSKEYDOWN ||
                   message->message == WM_SYSKEYUP
               ? TRUE
               : FALSE;
  }
  // Reads the state stored with the last message read, so this must run before another one is
  // read.
  const platform::KeyModifiers modifiers = platform::lastMessageModifiers();
  const WPARAM key = message->wParam;
  WPARAM character = 0;
  if (key == platform::kVkBack || key == platform::kVkTab || key == platform::kVkReturn ||
      key == platform::kVkEscape) {
    character = key;
  } else if (modifiers.control && !modifiers.alt && key >= platform::kVkA &&
             key <= platform::kVkZ) {
    // Control with a letter gives its control character: C is 0x43, and 0x43 - 0x41 + 1 = 3.
    // Control with Alt is left out, as Windows treats that pair as AltGr.
    character = key - platform::kVkA + 1;
  }
  if (character) {
    // The character comes next, before whatever else is queued, as with the system's own.
    platform::postMessage({message->hwnd, WM_CHAR, character, message->lParam, message->time, {}},
                          modifiers, true);
  }
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* message) {
  if (!message || !message->hwnd) return 0;
  return SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
}

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count) {
  if (!entries || count <= 0) return nullptr;
  auto table = std::make_unique<platform::AcceleratorTable>();
  // Copies the entries, so the caller's array may go after the call.
  table->entries.assign(entries, entries + count);
  platform::gTables.push_back(std::move(table));
  return reinterpret_cast<HACCEL>(platform::gTables.back().get());
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  auto& tables = platform::gTables;
  const auto before = tables.size();
  // Compares addresses only, so an unknown or already destroyed handle removes nothing and gives
  // FALSE.
  tables.erase(
      std::remove_if(tables.begin(), tables.end(),
                     [&](const auto& t) { return reinterpret_cast<HACCEL>(t.get()) == table; }),
      tables.end());
  return tables.size() != before ? TRUE : FALSE;
}

int TranslateAcceleratorW(HWND window, HACCEL table, MSG* message) {
  platform::AcceleratorTable* accelerators = platform::asTable(table);
  if (!accelerators || !message || !window || message->hwnd != window) return 0;
  const bool keyDown = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
  const bool character = message->message == WM_CHAR || message->message == WM_SYSCHAR;
  if (!keyDown && !character) return 0;
  const platform::KeyModifiers held = platform::lastMessageModifiers();
  for (const ACCEL& entry : accelerators->entries) {
    if (entry.key != message->wParam) continue;
    // Virtual-key entries need a key press and exactly the listed modifiers: an entry for
    // Control+S does not fire on Control+Shift+S. Character entries match WM_CHAR or WM_SYSCHAR
    // and ignore the modifiers.
    if (entry.fVirt & FVIRTKEY) {
      if (!keyDown) continue;
      if (((entry.fVirt & FALT) != 0) != held.alt ||
          ((entry.fVirt & FCONTROL) != 0) != held.control ||
          ((entry.fVirt & FSHIFT) != 0) != held.shift)
        continue;
    } else if (!character) {
      continue;
    }
    // The 1 in the high word marks the command as coming from an accelerator. The loop ends right
    // after, which matters because the handler may destroy the table being walked.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
    // Tells the message loop that the key is used up and should be neither translated nor
    // dispatched.
    return 1;
  }
  return 0;
}
