// Device contexts and the display-mode change. A window's device context is a token that names
// the window; the screen's answers the desktop's metrics.
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/win32/Window.h"
#include "platform/win32/WindowHooks.h"
#include "platform/win32/WindowRecords.h"

namespace platform {
namespace {

struct DeviceContext {
  HWND window;
};

// Holding the contexts by unique_ptr keeps their addresses fixed while the vector grows, which
// matters because an HDC is simply such an address cast.
std::vector<std::unique_ptr<DeviceContext>>& contexts() {
  static std::vector<std::unique_ptr<DeviceContext>> list;
  return list;
}

DeviceContext gScreen{nullptr};

// Compares addresses without dereferencing the handle, so a null or unknown HDC yields nullptr
// instead of a read through a bad pointer.
DeviceContext* asContext(HDC context) {
  if (reinterpret_cast<DeviceContext*>(context) == &gScreen) return &gScreen;
  for (auto& c : contexts())
    if (reinterpret_cast<HDC>(c.get()) == context) return c.get();
  return nullptr;
}

// The largest mode side the layer accepts; the picture is scaled to the desktop anyway.
constexpr DWORD kMaxModeSide = 16384;

}  // namespace
}  // namespace platform

// A null window gets the shared screen token. A known window gets one context, created on the
// first call and kept in its record, so later calls return the same handle.
HDC GetDC(HWND window) {
  using namespace platform;
  if (!window) return reinterpret_cast<HDC>(&gScreen);
  WindowRecord* record = windowRecord(window);
  if (!record) return nullptr;
  if (!record->dc) {
    contexts().push_back(std::make_unique<DeviceContext>(DeviceContext{window}));
    record->dc = reinterpret_cast<HDC>(contexts().back().get());
  }
  return record->dc;
}

// Nothing is freed here: the result says whether the handle is known, and the context stays in the
// list for the next GetDC.
int ReleaseDC(HWND, HDC context) { return platform::asContext(context) ? 1 : 0; }

// The window's record is looked up again because a context can outlast the window it names.
HWND WindowFromDC(HDC context) {
  platform::DeviceContext* c = platform::asContext(context);
  return c && platform::windowRecord(c->window) ? c->window : nullptr;
}

int GetDeviceCaps(HDC context, int index) {
  if (!platform::asContext(context)) return 0;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      return platform::desktopDpi();
    case HORZRES:
      return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES:
      return GetSystemMetrics(SM_CYSCREEN);
    case BITSPIXEL: {
      DEVMODEW mode{};
      return EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)
                 ? static_cast<int>(mode.dmBitsPerPel)
                 : 32;
    }
    default:
      return 0;
  }
}

LONG ChangeDisplaySettingsW(DEVMODEW* mode, DWORD) {
  using namespace platform;
  if (mode) {
    // Both size flags must be set, since a width or height without its flag does not count as
    // given.
    const bool sized = (mode->dmFields & DM_PELSWIDTH) && (mode->dmFields & DM_PELSHEIGHT);
    if (!sized || mode->dmPelsWidth == 0 || mode->dmPelsHeight == 0 ||
        mode->dmPelsWidth > kMaxModeSide || mode->dmPelsHeight > kMaxModeSide)
      return DISP_CHANGE_BADMODE;
    // A depth of 0 counts as unspecified and passes; 8 is refused, 16 and 32 are accepted.
    if ((mode->dmFields & DM_BITSPERPEL) && mode->dmBitsPerPel != 0 && mode->dmBitsPerPel < 15)
      return DISP_CHANGE_BADMODE;
    if (!startVideo()) return DISP_CHANGE_FAILED;
    setDisplayMode(true, static_cast<int>(mode->dmPelsWidth), static_cast<int>(mode->dmPelsHeight));
  } else {
    setDisplayMode(false, 0, 0);
  }
  for (HWND window : allWindows())
    if (WindowRecord* record = windowRecord(window)) applyDisplayMode(*record);
  return DISP_CHANGE_SUCCESSFUL;
}
