#include "platform/win32/User32.h"

#include <SDL.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/log/PlatformLog.h"
#include "platform/seams/Seams.h"
#include "platform/text/LineWrap.h"
#include "platform/text/Utf.h"
#include "platform/win32/MessageBoxProcess.h"
#include "platform/win32/SingleInstance.h"
#include "platform/win32/WindowHooks.h"

namespace platform {

LocalWindowHooks& localWindowHooks() {
  static LocalWindowHooks hooks;
  return hooks;
}

bool isDriverWithoutDisplay(const char* driver) {
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

const char* askedForNoDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && isDriverWithoutDisplay(driver) ? driver : nullptr;
}

std::string namedDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return std::string(variable) + "=" + value;
  }
  return {};
}

bool displayAvailable() { return !askedForNoDisplay() && !namedDisplay().empty(); }

}  // namespace platform

// Message boxes --------------------------------------------------------------------------------

namespace {

struct ButtonSet {
  std::vector<std::pair<int, const char*>> buttons;
};

ButtonSet buttonsFor(UINT type) {
  switch (type & 0xF) {
    case MB_OKCANCEL:
      return {{{IDOK, "OK"}, {IDCANCEL, "Cancel"}}};
    case MB_ABORTRETRYIGNORE:
      return {{{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}}};
    case MB_YESNOCANCEL:
      return {{{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}}};
    case MB_YESNO:
      return {{{IDYES, "Yes"}, {IDNO, "No"}}};
    case MB_RETRYCANCEL:
      return {{{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}}};
    default:
      return {{{IDOK, "OK"}}};
  }
}

int defaultButton(UINT type, const ButtonSet& set) {
  std::size_t index = 0;
  if (type & MB_DEFBUTTON3)
    index = 2;
  else if (type & MB_DEFBUTTON2)
    index = 1;
  if (index >= set.buttons.size()) index = 0;
  return set.buttons[index].first;
}

// The button Escape chooses: Cancel or No where present, else the only or default one.
int dismissButton(const ButtonSet& set, int fallback) {
  for (const int id : {IDCANCEL, IDNO})
    for (const auto& button : set.buttons)
      if (button.first == id) return id;
  return fallback;
}

// A termination request (SIGTERM or SIGINT, queued by SDL as SDL_QUIT) is waiting; it is left
// in the queue for the run loop.
bool quitRequested() {
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

// The thread that pumps the event queue, and so can notice a termination request.
bool onEventThread() { return SDL_WasInit(SDL_INIT_EVENTS) && syscall(SYS_gettid) == getpid(); }

// The box in a process of its own. The pressed button; `dismiss` on a termination request; 0 when
// no box could be shown; -1 when there is no box process, with why in `notStarted`.
int showBoxAside(const platform::MessageBoxContent& content, int dismiss, std::string& notStarted) {
  if (!onEventThread()) return platform::showMessageBoxProcess(content, {}, dismiss, &notStarted);
  // What SDL's box changes around itself in this process's windows, done here.
  SDL_Window* const focused = SDL_GetKeyboardFocus();
  const int cursor = SDL_ShowCursor(SDL_ENABLE);
  const SDL_bool relative = SDL_GetRelativeMouseMode();
  SDL_SetRelativeMouseMode(SDL_FALSE);
  SDL_ResetKeyboard();
  bool stopped = false;
  const int answer = platform::showMessageBoxProcess(
      content, [&stopped] { return stopped = quitRequested(); }, dismiss, &notStarted);
  if (answer > 0 && !stopped && focused) SDL_RaiseWindow(focused);
  SDL_SetRelativeMouseMode(relative);
  if (cursor >= 0) SDL_ShowCursor(cursor);
  return answer;
}

// The box in this process, when no box process could be started.
int showBoxHere(const platform::MessageBoxContent& content, HWND owner) {
  auto& hooks = platform::localWindowHooks();
  return platform::showSdlMessageBox(content,
                                     owner && hooks.sdlWindow ? hooks.sdlWindow(owner) : nullptr);
}

std::mutex gBoxMutex;
constexpr std::size_t kBoxLineCharacters = 80;

int showBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  std::lock_guard lock(gBoxMutex);
  const ButtonSet set = buttonsFor(type);
  const int fallback = defaultButton(type, set);
  int answer = 0;
  if (platform::messageBoxAnswerInstalled(&answer) || !platform::displayAvailable()) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    platform::recordMessageBox(caption, text);
    return answer != 0 ? answer : fallback;
  }

  platform::MessageBoxContent content;
  for (const auto& [id, label] : set.buttons) {
    platform::MessageBoxButton button;
    button.id = id;
    button.text = label;
    if (id == fallback) button.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (id == IDCANCEL || id == IDNO || set.buttons.size() == 1)
      button.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    content.buttons.push_back(button);
  }
  switch (type & 0xF0) {
    case MB_ICONHAND:
      content.flags = SDL_MESSAGEBOX_ERROR;
      break;
    case MB_ICONEXCLAMATION:
      content.flags = SDL_MESSAGEBOX_WARNING;
      break;
    default:
      content.flags = SDL_MESSAGEBOX_INFORMATION;
      break;
  }
  content.title = caption;
  // The box lays out each line as it stands: a long one would run off the screen.
  content.message = platform::wrapLines(text, kBoxLineCharacters);
  std::string notStarted;
  int pressed = showBoxAside(content, dismissButton(set, fallback), notStarted);
  if (pressed < 0) {
    // Shown here, the box holds up termination requests until it closes and shares this
    // process's display connection.
    platform::logLine("MessageBox: no box process (" + notStarted +
                      "); the box is shown by the program itself");
    pressed = showBoxHere(content, owner);
  }
  if (pressed <= 0) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    return fallback;
  }
  return pressed;
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  // 8-bit texts are Latin-1: each byte is one character.
  auto widen = [](LPCSTR s) {
    std::wstring w;
    if (s)
      for (; *s; ++s) w += static_cast<wchar_t>(static_cast<unsigned char>(*s));
    return platform::utf16ToUtf8(w);
  };
  return showBox(owner, widen(text), caption ? widen(caption) : std::string("Error"), type);
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  return showBox(owner, platform::utf16ToUtf8(text),
                 caption ? platform::utf16ToUtf8(caption) : std::string("Error"), type);
}

// Cursor ---------------------------------------------------------------------------------------

namespace {
std::atomic<int> gCursorCount{0};
std::atomic<bool> gHiddenByCursor{false};

void applyPointerVisibility() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_ShowCursor(platform::pointerShown() ? SDL_ENABLE : SDL_DISABLE);
  }
}
}  // namespace

int ShowCursor(BOOL show) {
  const int count = show ? ++gCursorCount : --gCursorCount;
  applyPointerVisibility();
  return count;
}

bool platform::systemCursorShown() { return gCursorCount >= 0; }

void platform::setPointerHiddenByCursor(bool hidden) {
  gHiddenByCursor = hidden;
  applyPointerVisibility();
}

bool platform::pointerShown() { return gCursorCount >= 0 && !gHiddenByCursor; }

// Windows of another instance -------------------------------------------------------------------

namespace {

struct RemoteWindow {
  std::string markerPath;
};

std::mutex gRemoteMutex;
std::vector<std::unique_ptr<RemoteWindow>> gRemoteWindows;

RemoteWindow* asRemote(HWND window) {
  std::lock_guard lock(gRemoteMutex);
  for (auto& remote : gRemoteWindows)
    if (reinterpret_cast<HWND>(remote.get()) == window) return remote.get();
  return nullptr;
}

}  // namespace

HWND FindWindowW(LPCWSTR className, LPCWSTR) {
  if (!className) return nullptr;
  const std::string path = platform::instanceMarkerPath(className);
  if (!platform::instanceListening(path)) return nullptr;
  std::lock_guard lock(gRemoteMutex);
  for (auto& remote : gRemoteWindows)
    if (remote->markerPath == path) return reinterpret_cast<HWND>(remote.get());
  gRemoteWindows.push_back(std::make_unique<RemoteWindow>(RemoteWindow{path}));
  return reinterpret_cast<HWND>(gRemoteWindows.back().get());
}

BOOL IsWindow(HWND window) {
  if (!window) return FALSE;
  if (asRemote(window)) return TRUE;
  auto& hooks = platform::localWindowHooks();
  return hooks.isWindow ? hooks.isWindow(window) : FALSE;
}

HWND GetLastActivePopup(HWND window) { return window; }

BOOL SetForegroundWindow(HWND window) {
  if (RemoteWindow* remote = asRemote(window))
    return platform::sendInstanceRaise(remote->markerPath) ? TRUE : FALSE;
  auto& hooks = platform::localWindowHooks();
  return hooks.setForeground ? hooks.setForeground(window) : FALSE;
}

BOOL IsIconic(HWND window) {
  // The first instance restores itself when it is asked to come to the front.
  if (asRemote(window)) return FALSE;
  auto& hooks = platform::localWindowHooks();
  return hooks.isIconic ? hooks.isIconic(window) : FALSE;
}

BOOL ShowWindow(HWND window, int command) {
  if (RemoteWindow* remote = asRemote(window)) {
    if (command == SW_RESTORE || command == SW_SHOW || command == SW_SHOWNORMAL)
      return platform::sendInstanceRaise(remote->markerPath) ? TRUE : FALSE;
    return FALSE;
  }
  auto& hooks = platform::localWindowHooks();
  return hooks.showWindow ? hooks.showWindow(window, command) : FALSE;
}
