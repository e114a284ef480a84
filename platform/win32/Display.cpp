// The desktop and its display modes: from the installed desktop seam, else from SDL, else the
// headless desktop.
#include <SDL.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/seams/Seams.h"
#include "platform/text/Utf.h"
#include "platform/win32/User32.h"
#include "platform/win32/WindowHooks.h"
#include "platform/win32/WindowRecords.h"

namespace {

// Without a display the layer reports this desktop.
constexpr int kHeadlessWidth = 1920;
constexpr int kHeadlessHeight = 1080;
constexpr int kDefaultDpi = 96;
constexpr int kDefaultBits = 32;
constexpr int kDefaultFrequency = 60;

// The frame a captioned window gets: a caption bar and a border on every side, in pixels.
constexpr LONG kCaptionHeight = 23;
constexpr LONG kFrameBorder = 3;

constexpr const wchar_t* kDeviceName = L"\\\\.\\DISPLAY1";

// Converts an SDL mode to the seam's form, filling in a usable depth and refresh rate where SDL's
// fields give none.
platform::DisplayModeSeam fromSdl(const SDL_DisplayMode& mode) {
  platform::DisplayModeSeam out;
  out.width = mode.w;
  out.height = mode.h;
  // X11 keeps 24-bit colour in 32-bit pixels; report the bits a pixel takes.
  const int bytes = SDL_BYTESPERPIXEL(mode.format);
  // An XRGB8888 format has 24 colour bits but 4 bytes, so it reports 32. Formats that pack several
  // pixels into a byte have 0 bytes per pixel and fall back to their bit count.
  out.bitsPerPixel = bytes > 0 ? bytes * 8 : static_cast<int>(SDL_BITSPERPIXEL(mode.format));
  // SDL uses a refresh rate of 0 for unspecified.
  out.frequency = mode.refresh_rate > 0 ? mode.refresh_rate : kDefaultFrequency;
  return out;
}

// An installed seam is returned untouched and SDL is not asked. Otherwise the headless values go
// in first and successful SDL queries overwrite them, so a query that fails leaves a usable
// default behind.
platform::DesktopSeam desktopAsIs() {
  platform::DesktopSeam desktop;
  if (platform::desktopInstalled(&desktop)) return desktop;
  desktop.width = kHeadlessWidth;
  desktop.height = kHeadlessHeight;
  desktop.dpi = kDefaultDpi;
  desktop.bitsPerPixel = kDefaultBits;
  desktop.frequency = kDefaultFrequency;
  if (!platform::startVideo()) return desktop;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    const platform::DisplayModeSeam current = fromSdl(mode);
    desktop.width = current.width;
    desktop.height = current.height;
    desktop.bitsPerPixel = current.bitsPerPixel;
    desktop.frequency = current.frequency;
  }
  float horizontal = 0;
  // The horizontal figure alone sets the DPI, rounded to the nearest whole number: 95.8 becomes
  // 96.
  if (SDL_GetDisplayDPI(0, nullptr, &horizontal, nullptr) == 0 && horizontal > 0)
    desktop.dpi = static_cast<int>(std::lround(horizontal));
  switch (SDL_GetDisplayOrientation(0)) {
    case SDL_ORIENTATION_PORTRAIT:
      desktop.orientation = DMDO_90;
      break;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
      desktop.orientation = DMDO_270;
      break;
    case SDL_ORIENTATION_LANDSCAPE:
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
      desktop.orientation = DMDO_DEFAULT;
      break;
    default:
      break;  // not reported: taken from the shape
  }
  // SDL returns a negative count on failure, so the loop does not run and the list stays empty;
  // EnumDisplaySettingsW then offers the current mode as the single entry.
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i)
    if (SDL_GetDisplayMode(0, i, &mode) == 0) desktop.modes.push_back(fromSdl(mode));
  return desktop;
}

// A display mode set by ChangeDisplaySettingsW is reported as the desktop's own.
platform::DesktopSeam currentDesktop() {
  platform::DesktopSeam desktop = desktopAsIs();
  int width = 0;
  int height = 0;
  // Just the size is replaced; depth, frequency, DPI, orientation and the mode list remain those
  // of the underlying desktop.
  if (platform::displayModeSet(&width, &height)) {
    desktop.width = width;
    desktop.height = height;
  }
  return desktop;
}

// A null or empty name stands for the default display; any other must match kDeviceName exactly,
// including case.
bool isOurDevice(LPCWSTR name) {
  if (!name || !*name) return true;
  return std::wstring(name) == kDeviceName;
}

// Copies at most size - 1 units and then terminates, cutting longer text. The size must be at
// least 1, because the terminator is written unconditionally.
void copyWide(WCHAR* out, std::size_t size, const std::wstring& text) {
  std::size_t n = 0;
  for (; n < text.size() && n + 1 < size; ++n) out[n] = text[n];
  out[n] = 0;
}

}  // namespace

namespace platform {

// Brings up SDL video if a real display can be reached, and may be called repeatedly. The
// environment is checked before SDL is touched, so a refusal on those grounds starts nothing. When
// whyNot is given it receives the reason for a refusal; on success it is left as it was.
bool startVideo(std::string* whyNot) {
  const auto refuse = [whyNot](std::string why) {
    if (whyNot) *whyNot = std::move(why);
    return false;
  };
  if (const char* driver = askedForNoDisplay())
    return refuse(std::string("SDL_VIDEODRIVER=") + driver + " asks for no display");
  const std::string display = namedDisplay();
  if (display.empty()) return refuse("no display is set (DISPLAY is unset)");
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return refuse("no display answers at " + display + " (" + SDL_GetError() + ")");
  // Where the named display cannot be opened SDL falls back to a driver without one, and the
  // program would run with no window.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && isDriverWithoutDisplay(driver)) {
    // Shutting the subsystem down again matters for later calls: left running, it would satisfy
    // the SDL_WasInit check above and be reported as a working display.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return refuse("no display answers at " + display);
  }
  return true;
}

int desktopDpi() { return currentDesktop().dpi; }

}  // namespace platform

// The desktop is queried afresh on each call for a screen size, so a mode set in between shows up
// at once. Other indices give 0.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return currentDesktop().width;
    case SM_CYSCREEN:
      return currentDesktop().height;
    default:
      return 0;
  }
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL) {
  if (!rect) return FALSE;
  // WS_CAPTION is made of two bits, so both must be present; a style with a border alone keeps its
  // rectangle. For a captioned window {0, 0, 800, 600} becomes {-3, -26, 803, 603}, the top taking
  // border and caption together (3 + 23).
  if ((style & WS_CAPTION) == WS_CAPTION) {
    rect->left -= kFrameBorder;
    rect->right += kFrameBorder;
    rect->top -= kFrameBorder + kCaptionHeight;
    rect->bottom += kFrameBorder;
  }
  return TRUE;
}

// ENUM_CURRENT_SETTINGS yields the current mode, and numbers from 0 index the desktop's list. A
// number past the end returns FALSE, which is how a caller counting upwards learns to stop. With
// no list, mode 0 is the current one and 1 already fails.
BOOL EnumDisplaySettingsW(LPCWSTR deviceName, DWORD modeNumber, DEVMODEW* mode) {
  if (!mode || !isOurDevice(deviceName)) return FALSE;
  const platform::DesktopSeam desktop = currentDesktop();
  platform::DisplayModeSeam picked;
  if (modeNumber == ENUM_CURRENT_SETTINGS) {
    picked = {desktop.width, desktop.height, desktop.bitsPerPixel, desktop.frequency};
  } else if (desktop.modes.empty()) {
    if (modeNumber != 0) return FALSE;
    picked = {desktop.width, desktop.height, desktop.bitsPerPixel, desktop.frequency};
  } else {
    if (modeNumber >= desktop.modes.size()) return FALSE;
    picked = desktop.modes[modeNumber];
  }
  copyWide(mode->dmDeviceName, std::size(mode->dmDeviceName), L"Display");
  mode->dmSize = sizeof(DEVMODEW);
  // These flags tell the reader which fields hold values. ChangeDisplaySettingsW tests the size
  // and depth flags, so an enumerated mode can be handed to it directly.
  mode->dmFields =
      DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY | DM_DISPLAYORIENTATION;
  int orientation = desktop.orientation;
  // A negative orientation means it was not reported; the shape decides, so 1080x1920 becomes
  // DMDO_90 and a square desktop DMDO_DEFAULT.
  if (orientation < 0) orientation = desktop.height > desktop.width ? DMDO_90 : DMDO_DEFAULT;
  mode->dmDisplayOrientation = static_cast<DWORD>(orientation);
  mode->dmBitsPerPel = static_cast<DWORD>(picked.bitsPerPixel);
  mode->dmPelsWidth = static_cast<DWORD>(picked.width);
  mode->dmPelsHeight = static_cast<DWORD>(picked.height);
  mode->dmDisplayFrequency = static_cast<DWORD>(picked.frequency);
  return TRUE;
}

BOOL EnumDisplayDevicesW(LPCWSTR device, DWORD index, DISPLAY_DEVICEW* info, DWORD) {
  // One display device: the desktop the game's window is shown on.
  if (!info || device || index != 0) return FALSE;
  std::wstring description = L"Display";
  // With a seam installed SDL is left alone and the generic description stands, as it also does
  // when SDL has no name for the display.
  if (!platform::desktopInstalled(nullptr) && platform::startVideo())
    if (const char* name = SDL_GetDisplayName(0)) description = platform::utf8ToUtf16(name);
  info->cb = sizeof(DISPLAY_DEVICEW);
  // The same name isOurDevice accepts, so a caller can pass it on to EnumDisplaySettingsW.
  copyWide(info->DeviceName, std::size(info->DeviceName), kDeviceName);
  copyWide(info->DeviceString, std::size(info->DeviceString), description);
  info->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;
  return TRUE;
}
