// Window classes and windows: each top-level window is one SDL window whose client area is the
// SDL window's drawable (or, in a set display mode, a part of it scaled to fill the desktop).
#include "platform/win32/Window.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "platform/crt/Crt.h"
#include "platform/seams/Seams.h"
#include "platform/text/Utf.h"
#include "platform/win32/SingleInstance.h"
#include "platform/win32/WindowHooks.h"
#include "platform/win32/WindowRecords.h"

namespace platform {
namespace {

// The name member owns the text; info.lpszClassName stays null in the registry and is filled in
// only in the copy GetClassInfoExW hands out.
struct ClassRecord {
  WNDCLASSEXW info{};
  std::wstring name;
  ATOM atom = 0;
};

// The state behind the window functions. A window's handle is the address of its WindowRecord, so
// the records are held by unique_ptr: the vector may grow or shift without moving them. Nothing
// here takes a lock, so callers must not change it from several threads at once.
struct Registry {
  std::map<std::wstring, ClassRecord> classes;
  std::vector<std::unique_ptr<WindowRecord>> windows;
  ATOM nextAtom = 0xC000;
  HWND focus = nullptr;
  bool modeSet = false;
  int modeWidth = 0;
  int modeHeight = 0;
};

// Built on first use, so it does not depend on the order in which globals are initialised.
Registry& registry() {
  static Registry r;
  return r;
}

std::atomic<std::uint64_t> gWindowsDestroyed{0};

// Class names compare without case, as user32's do.
std::wstring classKey(LPCWSTR name) {
  std::wstring key;
  if (!name) return key;
  // A class atom given in place of a name.
  if (reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF) {
    const ATOM atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
    // An atom that matches no class ends in the empty key. RegisterClassExW refuses that key, so a
    // look-up with it finds nothing.
    for (const auto& [k, c] : registry().classes)
      if (c.atom == atom) return k;
    return key;
  }
  // Only A to Z are folded: "Main" and "MAIN" share the key "main", while accented letters keep
  // their case.
  for (; *name; ++name)
    key += (*name >= L'A' && *name <= L'Z') ? static_cast<wchar_t>(*name + 32) : *name;
  return key;
}

// The frame a style adds around the client area.
RECT frameOf(DWORD style) {
  // Growing an empty rectangle at the origin leaves just the frame's offsets. A frame 3 wide at
  // the sides and bottom and 26 high at the top would give {-3, -26, 3, 3}, so subtracting left
  // and top from the outer corner leads to the client corner.
  RECT r{0, 0, 0, 0};
  AdjustWindowRect(&r, style, FALSE);
  return r;
}

// SDL does not accept a window size of 0, so an empty client area is shown as 1 by 1 while the
// record keeps 0.
constexpr int kMinimumSize = 1;

// Pushes the record's geometry to SDL. In full screen it does nothing, because there the SDL
// window covers the display while the record stays in the mode's coordinates.
void syncSdlGeometry(WindowRecord& record) {
  if (!record.sdl || record.fullScreen) return;
  const RECT frame = frameOf(record.style);
  // WS_CAPTION consists of two bits and both must be set; a plain non-zero test would also accept
  // a style with one of them.
  SDL_SetWindowBordered(record.sdl,
                        (record.style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowSize(record.sdl, std::max(record.clientWidth, kMinimumSize),
                    std::max(record.clientHeight, kMinimumSize));
  // SDL places the client area, not the frame: an outer left of 100 with a frame left of -3 gives
  // 103.
  SDL_SetWindowPosition(record.sdl, record.outer.left - frame.left, record.outer.top - frame.top);
}

// Changes the record only; SDL follows through syncSdlGeometry or applyDisplayMode. With frame
// offsets of -3 and 3, an outer width of 806 gives a client width of 800, and a size smaller than
// the frame gives 0.
void setOuter(WindowRecord& record, int x, int y, int width, int height) {
  const RECT frame = frameOf(record.style);
  record.outer = {x, y, x + width, y + height};
  record.clientWidth = std::max(0, width - (frame.right - frame.left));
  record.clientHeight = std::max(0, height - (frame.bottom - frame.top));
}

BOOL hookIsWindow(HWND window) { return windowRecord(window) ? TRUE : FALSE; }

BOOL hookSetForeground(HWND window) {
  WindowRecord* record = windowRecord(window);
  if (!record || !record->sdl) return FALSE;
  SDL_RaiseWindow(record->sdl);
  return TRUE;
}

BOOL hookIsIconic(HWND window) {
  WindowRecord* record = windowRecord(window);
  return record && record->sdl && (SDL_GetWindowFlags(record->sdl) & SDL_WINDOW_MINIMIZED) ? TRUE
                                                                                           : FALSE;
}

BOOL hookShowWindow(HWND window, int command) {
  WindowRecord* record = windowRecord(window);
  if (!record || !record->sdl) return FALSE;
  // The result tells whether the window was visible before the call, not whether the call worked.
  const BOOL wasVisible = record->visible ? TRUE : FALSE;
  switch (command) {
    case SW_HIDE:
      SDL_HideWindow(record->sdl);
      record->visible = false;
      record->style &= ~WS_VISIBLE;
      break;
    // A minimised window still counts as visible: neither the flag nor WS_VISIBLE is cleared.
    case SW_MINIMIZE:
      SDL_MinimizeWindow(record->sdl);
      break;
    // Every other command, SW_SHOW and SW_RESTORE alike, brings the window back from the minimised
    // state and shows it.
    default:
      if (SDL_GetWindowFlags(record->sdl) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(record->sdl);
      SDL_ShowWindow(record->sdl);
      record->visible = true;
      record->style |= WS_VISIBLE;
      break;
  }
  return wasVisible;
}

void* hookSdlWindow(HWND window) {
  WindowRecord* record = windowRecord(window);
  return record ? record->sdl : nullptr;
}

BOOL hookClientOrigin(HWND window, POINT* origin) {
  WindowRecord* record = windowRecord(window);
  if (!record || !origin) return FALSE;
  const RECT frame = frameOf(record->style);
  origin->x = record->outer.left - frame.left;
  origin->y = record->outer.top - frame.top;
  return TRUE;
}

HWND hookForeground() { return registry().focus; }

// The initialiser of the static runs once, so both window creation and installWindowHooks can call
// this freely. Until then the hooks are unset and functions such as IsWindow answer FALSE for
// local windows.
void installHooks() {
  static const bool installed = [] {
    LocalWindowHooks& hooks = localWindowHooks();
    hooks.isWindow = &hookIsWindow;
    hooks.setForeground = &hookSetForeground;
    hooks.isIconic = &hookIsIconic;
    hooks.showWindow = &hookShowWindow;
    hooks.sdlWindow = &hookSdlWindow;
    hooks.clientOrigin = &hookClientOrigin;
    hooks.foregroundWindow = &hookForeground;
    return true;
  }();
  (void)installed;
}

// Every window is made with the same OpenGL-capable visual; SetPixelFormat only checks the
// request against it.
void setWindowVisualAttributes() {
  // These attributes are global to SDL and are read when a window is created, so values left by
  // other code are cleared first.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

}  // namespace

void installWindowHooks() { installHooks(); }

// Pairs with the release in DestroyWindow: a thread that sees the new count also sees the writes
// made before it.
std::uint64_t windowsDestroyed() { return gWindowsDestroyed.load(std::memory_order_acquire); }

// The handle is only compared with the addresses of live records and never dereferenced, so a
// handle to a destroyed window can be passed in. Keep it that way: callers such as DestroyWindow
// rely on a null result for a window that is gone.
WindowRecord* windowRecord(HWND window) {
  if (!window) return nullptr;
  for (auto& record : registry().windows)
    if (reinterpret_cast<HWND>(record.get()) == window) return record.get();
  return nullptr;
}

WindowRecord* windowRecordFor(Uint32 sdlWindowId) {
  for (auto& record : registry().windows)
    if (record->sdl && SDL_GetWindowID(record->sdl) == sdlWindowId) return record.get();
  return nullptr;
}

HWND handleOf(const WindowRecord* record) {
  return reinterpret_cast<HWND>(const_cast<WindowRecord*>(record));
}

// The result is a snapshot, so a caller may destroy windows while walking it; a handle in it may
// then no longer have a record.
std::vector<HWND> allWindows() {
  std::vector<HWND> handles;
  for (auto& record : registry().windows) handles.push_back(handleOf(record.get()));
  return handles;
}

HWND focusWindow() { return registry().focus; }
void setFocusWindow(HWND window) { registry().focus = window; }

// Works out where the client area lies in the drawable. Outside full screen it fills the drawable
// from the origin; in full screen it may be scaled and centred.
ClientPlacement clientPlacement(const WindowRecord& record) {
  ClientPlacement p;
  int w = record.clientWidth;
  int h = record.clientHeight;
  if (record.sdl) SDL_GL_GetDrawableSize(record.sdl, &w, &h);
  SDL_Rect bounds;
  // Full screen covers the display at once, before the desktop has resized the window.
  if (record.fullScreen && record.sdl &&
      SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(record.sdl), 0), &bounds) == 0) {
    w = bounds.w;
    h = bounds.h;
  }
  p.drawableWidth = w;
  p.drawableHeight = h;
  p.width = w;
  p.height = h;
  // An 800 by 600 client area on a 1920 by 1080 display scales by min(2.4, 1.8) = 1.8 to 1440 by
  // 1080, which leaves x = 240 and y = 0.
  if (record.fullScreen && record.clientWidth > 0 && record.clientHeight > 0 &&
      (w != record.clientWidth || h != record.clientHeight)) {
    // Scale the client area to the drawable keeping its shape; bars fill the rest.
    const double scale = std::min(static_cast<double>(w) / record.clientWidth,
                                  static_cast<double>(h) / record.clientHeight);
    p.width = static_cast<int>(record.clientWidth * scale + 0.5);
    p.height = static_cast<int>(record.clientHeight * scale + 0.5);
    p.x = (w - p.width) / 2;
    p.y = (h - p.height) / 2;
    // Bars alone do not count as resizing: 1920 by 1080 on a 1920 by 1200 display keeps its size
    // and only moves to y = 60.
    p.resized = p.width != record.clientWidth || p.height != record.clientHeight;
  }
  return p;
}

// Takes SDL window points to client pixels. With the 800 by 600 area at x = 240 on a 1920 by 1080
// display, the point (960, 540) becomes (400, 300). Results are not clamped: a point on the left
// bar at x = 0 gives -133.
POINT sdlToClient(const WindowRecord& record, int x, int y) {
  const ClientPlacement p = clientPlacement(record);
  if (!p.scaled() || p.width <= 0 || p.height <= 0) return {x, y};
  int pointsW = p.drawableWidth;
  int pointsH = p.drawableHeight;
  if (record.sdl) SDL_GetWindowSize(record.sdl, &pointsW, &pointsH);
  // Window points to drawable pixels, then into the scaled client area.
  const double px = pointsW > 0 ? x * static_cast<double>(p.drawableWidth) / pointsW : x;
  const double py = pointsH > 0 ? y * static_cast<double>(p.drawableHeight) / pointsH : y;
  return {static_cast<LONG>((px - p.x) * record.clientWidth / p.width),
          static_cast<LONG>((py - p.y) * record.clientHeight / p.height)};
}

POINT clientToSdl(const WindowRecord& record, int x, int y) {
  const ClientPlacement p = clientPlacement(record);
  if (!p.scaled() || record.clientWidth <= 0 || record.clientHeight <= 0) return {x, y};
  int pointsW = p.drawableWidth;
  int pointsH = p.drawableHeight;
  if (record.sdl) SDL_GetWindowSize(record.sdl, &pointsW, &pointsH);
  const double px = p.x + (x + 0.5) * p.width / record.clientWidth;
  const double py = p.y + (y + 0.5) * p.height / record.clientHeight;
  return {static_cast<LONG>(p.drawableWidth > 0 ? px * pointsW / p.drawableWidth : px),
          static_cast<LONG>(p.drawableHeight > 0 ? py * pointsH / p.drawableHeight : py)};
}

namespace {

// The first full-screen window in creation order decides the mapping between desktop and mode
// coordinates; with none, the two are the same.
WindowRecord* fullScreenRecord() {
  for (auto& record : registry().windows)
    if (record->fullScreen && record->sdl) return record.get();
  return nullptr;
}

}  // namespace

POINT desktopToMode(int x, int y) {
  const WindowRecord* record = fullScreenRecord();
  if (!record) return {x, y};
  int left = 0;
  int top = 0;
  SDL_GetWindowPosition(record->sdl, &left, &top);
  // Desktop pixels become window points by taking off the SDL window's position, then client
  // pixels, and last mode coordinates by adding the client corner kept in the record.
  const POINT client = sdlToClient(*record, x - left, y - top);
  const RECT frame = frameOf(record->style);
  return {client.x + record->outer.left - frame.left, client.y + record->outer.top - frame.top};
}

POINT modeToDesktop(int x, int y) {
  const WindowRecord* record = fullScreenRecord();
  if (!record) return {x, y};
  const RECT frame = frameOf(record->style);
  // The steps of desktopToMode in reverse: take off the client corner, scale, then add the SDL
  // window's position.
  const POINT point = clientToSdl(*record, x - (record->outer.left - frame.left),
                                  y - (record->outer.top - frame.top));
  int left = 0;
  int top = 0;
  SDL_GetWindowPosition(record->sdl, &left, &top);
  return {point.x + left, point.y + top};
}

// Either pointer may be null, and with no mode set neither target is written.
bool displayModeSet(int* width, int* height) {
  const Registry& r = registry();
  if (!r.modeSet) return false;
  if (width) *width = r.modeWidth;
  if (height) *height = r.modeHeight;
  return true;
}

// Only records the mode. A window takes it up when applyDisplayMode next runs for it.
void setDisplayMode(bool set, int width, int height) {
  Registry& r = registry();
  r.modeSet = set;
  r.modeWidth = set ? width : 0;
  r.modeHeight = set ? height : 0;
}

// Moves a window into or out of full screen to match the recorded mode. False means that full
// screen was wanted but not obtained; no change needed counts as success.
bool applyDisplayMode(WindowRecord& record) {
  if (!record.sdl) return true;
  int w = 0;
  int h = 0;
  // A window covers the mode only as a popup whose outer rectangle matches exactly: in an 800 by
  // 600 mode, one at (0, 0) sized 800 by 600 does, one at (1, 0) does not.
  const bool covers = displayModeSet(&w, &h) && (record.style & WS_POPUP) &&
                      record.outer.left == 0 && record.outer.top == 0 && record.outer.right == w &&
                      record.outer.bottom == h;
  // A refused attempt leaves fullScreen false, so the next call for a covering window tries again.
  if (covers == record.fullScreen) return true;
  // Set before the calls below because syncSdlGeometry returns early while it is true; the refusal
  // path clears it for the same reason.
  record.fullScreen = covers;
  bool placed = true;
  if (covers) {
    SDL_SetWindowBordered(record.sdl, SDL_FALSE);
    // Without a window manager to honour the full-screen state the window would keep the mode's
    // size while the picture is scaled to the display's: it is laid over the display first.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(record.sdl), 0), &bounds) == 0) {
      SDL_SetWindowPosition(record.sdl, bounds.x, bounds.y);
      SDL_SetWindowSize(record.sdl, bounds.w, bounds.h);
    }
    placed = !fullScreenRefused() &&
             SDL_SetWindowFullscreen(record.sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    if (!placed) {
      record.fullScreen = false;
      syncSdlGeometry(record);
    }
  } else {
    SDL_SetWindowFullscreen(record.sdl, 0);
    syncSdlGeometry(record);
  }
  // Also reported after a refusal, since the window may have been resized to the display and back.
  windowSurfaceChanged(handleOf(&record));
  return placed;
}

}  // namespace platform

using platform::registry;
using platform::WindowRecord;

// Classes ----------------------------------------------------------------------------------------

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
  const std::wstring key = platform::classKey(windowClass->lpszClassName);
  // A name that differs only in case from a registered one is a duplicate and gets 0.
  if (key.empty() || registry().classes.count(key)) return 0;
  platform::ClassRecord record;
  record.info = *windowClass;
  record.name = windowClass->lpszClassName;
  record.info.lpszClassName = nullptr;  // the caller's text may not outlive the call
  record.atom = registry().nextAtom++;
  const ATOM atom = record.atom;
  registry().classes[key] = std::move(record);
  return atom;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  const std::wstring key = platform::classKey(className);
  auto it = registry().classes.find(key);
  if (it == registry().classes.end()) return FALSE;
  for (auto& window : registry().windows)
    if (platform::classKey(window->className.c_str()) == key) return FALSE;  // still in use
  registry().classes.erase(it);
  return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE, LPCWSTR className, WNDCLASSEXW* windowClass) {
  auto it = registry().classes.find(platform::classKey(className));
  if (it == registry().classes.end()) return FALSE;
  if (windowClass) {
    *windowClass = it->second.info;
    // Points into the registry, so the text is good only until the class is unregistered.
    windowClass->lpszClassName = it->second.name.c_str();
  }
  return TRUE;
}

// Windows ----------------------------------------------------------------------------------------

HWND CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU, HINSTANCE, LPVOID) {
  auto it = registry().classes.find(platform::classKey(className));
  if (it == registry().classes.end()) return nullptr;
  if (!platform::startVideo()) return nullptr;
  platform::installHooks();
  // By default SDL queues a quit event when its last window closes; here destroying a window must
  // not by itself end the program.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");

  auto record = std::make_unique<WindowRecord>();
  record->className = it->second.name;
  record->procedure = it->second.info.lpfnWndProc;
  record->classStyle = it->second.info.style;
  record->style = style;
  record->title = title ? title : L"";
  platform::setOuter(*record, x, y, width, height);

  // Must come before SDL_CreateWindow, which picks the visual from these attributes.
  platform::setWindowVisualAttributes();
  const RECT frame = platform::frameOf(style);
  // Created hidden, so that it can be registered and fitted to the display mode before it appears.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if ((style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
  record->sdl =
      SDL_CreateWindow(platform::utf16ToUtf8(record->title).c_str(), x - frame.left, y - frame.top,
                       std::max(record->clientWidth, platform::kMinimumSize),
                       std::max(record->clientHeight, platform::kMinimumSize), flags);
  // The record is not in the registry yet, so returning here frees it and leaves no trace of the
  // window.
  if (!record->sdl) {
    std::fprintf(stderr, "CreateWindowExW: %s\n", SDL_GetError());
    return nullptr;
  }
  WindowRecord* made = record.get();
  // Registration has to come before ShowWindow, which finds the window by looking up its handle.
  // The raw pointer stays valid because only ownership moves.
  registry().windows.push_back(std::move(record));
  platform::applyDisplayMode(*made);
  if (style & WS_VISIBLE) ShowWindow(platform::handleOf(made), SW_SHOWNORMAL);
  return platform::handleOf(made);
}

BOOL DestroyWindow(HWND window) {
  WindowRecord* record = platform::windowRecord(window);
  if (!record) return FALSE;
  // Sent while the record and the SDL window still exist, so the procedure can use the handle.
  SendMessageW(window, WM_DESTROY, 0, 0);
  record = platform::windowRecord(window);  // the procedure may have destroyed it already
  if (!record) return TRUE;
  // Otherwise GetForegroundWindow's hook would go on returning a handle that no longer has a
  // record.
  if (registry().focus == window) registry().focus = nullptr;
  // Called while the SDL window is still there; the SDL window goes next and the record last,
  // after which the pointer is dead.
  platform::forgetWindowGl(window);
  if (record->sdl) SDL_DestroyWindow(record->sdl);
  auto& windows = registry().windows;
  windows.erase(std::remove_if(windows.begin(), windows.end(),
                               [&](const auto& r) { return r.get() == record; }),
                windows.end());
  platform::gWindowsDestroyed.fetch_add(1, std::memory_order_release);
  return TRUE;
}

BOOL SetWindowTextW(HWND window, LPCWSTR title) {
  WindowRecord* record = platform::windowRecord(window);
  if (!record) return FALSE;
  record->title = title ? title : L"";
  if (record->sdl) SDL_SetWindowTitle(record->sdl, platform::utf16ToUtf8(record->title).c_str());
  return TRUE;
}

LONG SetWindowLongW(HWND window, int index, LONG value) {
  WindowRecord* record = platform::windowRecord(window);
  if (!record) return 0;
  if (index == GWL_STYLE) {
    const LONG old = static_cast<LONG>(record->style);
    // The outer rectangle stays; the client area follows the new frame at the next SetWindowPos.
    record->style = static_cast<DWORD>(value);
    return old;
  }
  // This function and SetWindowLongPtrW pass each other the index they do not handle. Each stores
  // its own index directly, so the calls end after one hand-over; an index that neither knows
  // gives 0.
  if (index == GWLP_USERDATA) return static_cast<LONG>(SetWindowLongPtrW(window, index, value));
  return 0;
}

LONG GetWindowLongW(HWND window, int index) {
  WindowRecord* record = platform::windowRecord(window);
  if (!record) return 0;
  if (index == GWL_STYLE) return static_cast<LONG>(record->style);
  // Only the low 32 bits survive; a pointer kept as user data has to be read with
  // GetWindowLongPtrW.
  if (index == GWLP_USERDATA) return static_cast<LONG>(record->userData);
  return 0;
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
  WindowRecord* record = platform::windowRecord(window);
  if (!record) return 0;
  if (index != GWLP_USERDATA) return SetWindowLongW(window, index, static_cast<LONG>(value));
  const LONG_PTR old = record->userData;
  record->userData = value;
  return old;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
  WindowRecord* record = platform::windowRecord(window);
  if (!record) return 0;
  if (index == GWLP_USERDATA) return record->userData;
  return GetWindowLongW(window, index);
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WindowRecord* record = platform::windowRecord(window);
  if (!record) return FALSE;
  const int newX = (flags & SWP_NOMOVE) ? record->outer.left : x;
  const int newY = (flags & SWP_NOMOVE) ? record->outer.top : y;
  const int newW = (flags & SWP_NOSIZE) ? record->outer.right - record->outer.left : width;
  const int newH = (flags & SWP_NOSIZE) ? record->outer.bottom - record->outer.top : height;
  // Runs even when position and size are both kept, because this is where a style changed through
  // SetWindowLongW reaches the client size.
  platform::setOuter(*record, newX, newY, newW, newH);
  bool placed = true;
  if (record->sdl) {
    const bool wasFull = record->fullScreen;
    placed = platform::applyDisplayMode(*record);
    if (!record->fullScreen &&
        (wasFull || !(flags & (SWP_NOMOVE | SWP_NOSIZE)) || (flags & SWP_FRAMECHANGED)))
      platform::syncSdlGeometry(*record);
    platform::windowSurfaceChanged(window);
    // A hidden window is not raised, nor is one whose place in the stacking order is to be kept.
    if (!(flags & SWP_NOZORDER) && insertAfter != HWND_NOTOPMOST && record->visible)
      SDL_RaiseWindow(record->sdl);
  }
  // Showing comes after the geometry, so the window appears in its new place.
  if (flags & SWP_SHOWWINDOW) ShowWindow(window, SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
  // FALSE here means that full screen was refused; the new rectangle is recorded all the same.
  return placed ? TRUE : FALSE;
}

// The size is in the program's own pixels: a client area of 800 by 600 stays that size here even
// while it is scaled to the display.
BOOL GetClientRect(HWND window, RECT* rect) {
  WindowRecord* record = platform::windowRecord(window);
  if (!record || !rect) return FALSE;
  *rect = {0, 0, record->clientWidth, record->clientHeight};
  return TRUE;
}

BOOL UpdateWindow(HWND window) { return platform::windowRecord(window) ? TRUE : FALSE; }

HWND SetFocus(HWND window) {
  // The desktop decides which window has the keyboard; ours already has it when it is active.
  (void)window;
  return platform::focusWindow();
}

// Cursor, icons and brushes -----------------------------------------------------------------------

BOOL ClipCursor(const RECT* rect) {
  // Applies the rectangle to each window separately. A null rectangle, or one that misses a
  // window's client area, lifts that window's limit.
  for (auto& record : registry().windows) {
    if (!record->sdl) continue;
    if (!rect) {
      SDL_SetWindowMouseRect(record->sdl, nullptr);
      continue;
    }
    POINT origin{};
    platform::hookClientOrigin(platform::handleOf(record.get()), &origin);
    // The part of the rectangle inside this window's client area, in SDL window points.
    const int left = std::max<int>(rect->left - origin.x, 0);
    const int top = std::max<int>(rect->top - origin.y, 0);
    // For an 800 by 600 client area at (100, 100), the rectangle {0, 0, 500, 400} is cut to 0, 0,
    // 400, 300 in client pixels.
    const int right = std::min<int>(rect->right - origin.x, record->clientWidth);
    const int bottom = std::min<int>(rect->bottom - origin.y, record->clientHeight);
    if (right <= left || bottom <= top) {
      SDL_SetWindowMouseRect(record->sdl, nullptr);
      continue;
    }
    const POINT a = platform::clientToSdl(*record, left, top);
    const POINT b = platform::clientToSdl(*record, right, bottom);
    // Scaling down can bring both corners to the same point, and SDL takes an empty rectangle as
    // no limit, so each side is at least 1.
    const SDL_Rect area{a.x, a.y, std::max<int>(b.x - a.x, 1), std::max<int>(b.y - a.y, 1)};
    SDL_SetWindowMouseRect(record->sdl, &area);
  }
  return TRUE;
}

namespace {
// The address serves as an opaque, non-null handle. The objects are static, so nobody has to free
// them.
struct TokenObject {
  int kind;
};
TokenObject gBlackBrush{2};
TokenObject gIcon{3};
}  // namespace

HICON ExtractIconW(HINSTANCE, LPCWSTR fileName, UINT) {
  if (!fileName) return nullptr;
  // The file is opened only to learn whether it can be read; every readable file gets the same
  // icon handle.
  FILE* file = _wfsopen(fileName, L"rb", 0);
  if (!file) return nullptr;
  std::fclose(file);
  return reinterpret_cast<HICON>(&gIcon);
}

HGDIOBJ GetStockObject(int object) { return object == BLACK_BRUSH ? &gBlackBrush : nullptr; }

BOOL SetProcessDPIAware() { return TRUE; }

BOOL FlashWindowEx(const FLASHWINFO* info) {
  // The caller must fill in cbSize; a structure of another size is refused.
  if (!info || info->cbSize != sizeof(FLASHWINFO)) return FALSE;
  platform::WindowRecord* record = platform::windowRecord(info->hwnd);
  if (!record || !record->sdl) return FALSE;
  // Any flags other than exactly FLASHW_STOP flash the window until it gets the focus.
  const SDL_FlashOperation operation =
      info->dwFlags == FLASHW_STOP ? SDL_FLASH_CANCEL : SDL_FLASH_UNTIL_FOCUSED;
  return SDL_FlashWindow(record->sdl, operation) == 0 ? TRUE : FALSE;
}
