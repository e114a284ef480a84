// Cursors made from masks, on SDL's cursors, and the class values the window code does not read.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/win32/Window.h"
#include "platform/win32/WindowHooks.h"

namespace {

// Maps Windows cursor handles directly onto SDL cursor pointers. Stock cursors are made on first
// request and kept for reuse, while cursors built from masks are recorded as owned so that
// DestroyCursor can tell the two apart. SetCursor remembers the current handle, shows it through
// SDL and reports whether the pointer is to be hidden. Class values are simply stored per window
// and index. This mutex guards all of these shared records.
std::mutex gMutex;
// Holds only what CreateCursor made; membership is what permits DestroyCursor to free a handle.
std::set<SDL_Cursor*> gCursors;
std::map<std::pair<HWND, int>, LONG> gClassValues;
std::map<SDL_SystemCursor, SDL_Cursor*> gSystemCursors;
HCURSOR gCurrentCursor = nullptr;

struct SystemCursorName {
  LPCWSTR name;
  SDL_SystemCursor cursor;
};

}  // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  // Only stock cursors are served, so a request for a module's own resource gets null.
  if (instance) return nullptr;
  const SystemCursorName names[] = {
      {IDC_ARROW, SDL_SYSTEM_CURSOR_ARROW},     {IDC_HAND, SDL_SYSTEM_CURSOR_HAND},
      {IDC_IBEAM, SDL_SYSTEM_CURSOR_IBEAM},     {IDC_NO, SDL_SYSTEM_CURSOR_NO},
      {IDC_SIZEALL, SDL_SYSTEM_CURSOR_SIZEALL}, {IDC_SIZENESW, SDL_SYSTEM_CURSOR_SIZENESW},
      {IDC_SIZENS, SDL_SYSTEM_CURSOR_SIZENS},   {IDC_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENWSE},
      {IDC_SIZEWE, SDL_SYSTEM_CURSOR_SIZEWE},   {IDC_WAIT, SDL_SYSTEM_CURSOR_WAIT},
  };
  for (const SystemCursorName& entry : names) {
    // Names are compared as pointers, not as text, so only the IDC_ values themselves match.
    if (entry.name != name) continue;
    if (!platform::startVideo()) return nullptr;
    std::lock_guard lock(gMutex);
    SDL_Cursor*& cursor = gSystemCursors[entry.cursor];
    // Later loads of the same shape return the same handle. If SDL fails, the slot stays null and
    // the next load tries again.
    if (!cursor) cursor = SDL_CreateSystemCursor(entry.cursor);
    return reinterpret_cast<HCURSOR>(cursor);
  }
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = nullptr;
  {
    // The lock covers only the exchange of handles; SDL and the window code are called after it is
    // released.
    std::lock_guard lock(gMutex);
    previous = gCurrentCursor;
    gCurrentCursor = cursor;
  }
  // SDL_SetCursor with null would not hide the pointer, so a null handle is left to the hiding
  // call below. Before video starts, the handle is only remembered.
  if (cursor && SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetCursor(reinterpret_cast<SDL_Cursor*>(cursor));
  platform::setPointerHiddenByCursor(cursor == nullptr);
  return previous;
}

HCURSOR GetCursor() {
  std::lock_guard lock(gMutex);
  return gCurrentCursor;
}

HCURSOR CreateCursor(HINSTANCE, int hotX, int hotY, int width, int height, const void* andMask,
                     const void* xorMask) {
  // SDL takes cursor widths in multiples of 8, so that each row fills whole bytes.
  if (width <= 0 || height <= 0 || width % 8 != 0 || !andMask || !xorMask) return nullptr;
  if (!platform::startVideo()) return nullptr;
  // Windows rows are padded to 16 bits; SDL's are width / 8 bytes.
  const int sourceStride = (width + 15) / 16 * 2;
  // A row 24 pixels wide takes 4 bytes in the source and 3 here; the loops leave out the padding
  // byte.
  const int stride = width / 8;
  const auto* andBytes = static_cast<const std::uint8_t*>(andMask);
  const auto* xorBytes = static_cast<const std::uint8_t*>(xorMask);
  std::vector<Uint8> data(static_cast<std::size_t>(stride * height));
  std::vector<Uint8> mask(data.size());
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < stride; ++col) {
      const std::uint8_t a = andBytes[row * sourceStride + col];
      const std::uint8_t x = xorBytes[row * sourceStride + col];
      // SDL: mask 1 data 1 black, mask 1 data 0 white, mask 0 data 0 transparent, mask 0
      // data 1 inverted.
      mask[static_cast<std::size_t>(row * stride + col)] = static_cast<Uint8>(~a);
      // With AND 0, XOR 0 gives data 1, black, and XOR 1 gives data 0, white. With AND 1, XOR 0
      // gives 0, transparent, and XOR 1 gives 1, inverted.
      data[static_cast<std::size_t>(row * stride + col)] = static_cast<Uint8>(~(a ^ x));
    }
  }
  SDL_Cursor* cursor = SDL_CreateCursor(data.data(), mask.data(), width, height, hotX, hotY);
  if (!cursor) return nullptr;
  std::lock_guard lock(gMutex);
  gCursors.insert(cursor);
  return reinterpret_cast<HCURSOR>(cursor);
}

BOOL DestroyCursor(HCURSOR handle) {
  auto* cursor = reinterpret_cast<SDL_Cursor*>(handle);
  {
    std::lock_guard lock(gMutex);
    // The system's cursors are shared and stay.
    if (gCursors.erase(cursor) == 0) return FALSE;
    // Keeps GetCursor and the next SetCursor from returning a handle that is about to be freed.
    if (gCurrentCursor == handle) gCurrentCursor = nullptr;
  }
  SDL_FreeCursor(cursor);
  return TRUE;
}

DWORD SetClassLongW(HWND window, int index, LONG value) {
  std::lock_guard lock(gMutex);
  // A slot not set before starts at zero, so the first call for a window and index returns 0.
  LONG& slot = gClassValues[{window, index}];
  const LONG previous = slot;
  slot = value;
  return static_cast<DWORD>(previous);
}
