/*
 * Turns a picture placement into a pointer clip and a window-to-game scale, and wraps a few
 * picture and display calls that answer failure with a plain result. The pointer work builds up
 * from picturePixels through mapPointerToPicture to confinePointerToPicture. The one state kept
 * between calls is the warning flag, which beginWindowStart clears before renderers are tried and
 * warnWindowedUnavailable sets.
 */
#include "engine/window/KWindowHelpers.h"

#include <cstdlib>

#include "engine/core/KResource.h"
#include "engine/graphics/KGraphic.h"
#include "engine/window/KInput.h"
#include "platform/ddraw/DDraw.h"
#include "platform/win32/User32.h"
#include "platform/win32/Window.h"

namespace {
constexpr std::int32_t kMinimumModeBits = 15;
constexpr KAlphaMode kAlphaBlend = 1;
constexpr wchar_t kUnsupportedText[] =
    L"Display resolution is not supported and windowed mode is not available.";

bool& windowedWarningShown() {
  static bool shown = false;
  return shown;
}
}  // namespace

// A null picture or a failed load returns at once, with the filtering untouched. A file over
// 0x7FFFFFFF bytes is not decoded, because the reader takes a signed 32-bit size, but its buffer
// is still freed.
KGraphic* loadFramePicture(KGraphic* picture, const char* fileName) {
  if (!picture) return picture;
  unsigned char* bytes = nullptr;
  std::size_t size = 0;
  if (!KResource::loadFile(fileName, &bytes, &size)) return picture;
  // The file name tells the picture which reader to use.
  if (size <= 0x7FFFFFFF)
    picture->loadPictureFromMemory(fileName, bytes, static_cast<std::int32_t>(size), true, true, 0,
                                   0, nullptr);
  picture->setTextureFiltering(true);
  std::free(bytes);
  return picture;
}

void drawSideFrames(KGraphic* picture, float x) {
  if (!picture) return;
  const float width = picture->getWidth();
  const float height = picture->getHeight();
  // Centred on the picture, unrotated and unscaled, the corners land on the picture's own
  // rectangle moved to (x, 0).
  const float left = x;
  const float right = x + width;
  const float top = 0.0f;
  const float bottom = height;
  picture->setBlitColor(1.0f, 1.0f, 1.0f, 1.0f);
  picture->setAlphaMode(kAlphaBlend);
  // Each picture pixel covers one screen pixel, so smoothing would gain nothing. The setting stays
  // off on the picture afterwards.
  picture->setTextureFiltering(false);
  // Source corners come first, then screen corners, both clockwise from the top left; the two
  // orders must match or the picture twists.
  picture->blitQuad(0.0f, 0.0f, width, 0.0f, width, height, 0.0f, height,  //
                    left, top, right, top, right, bottom, left, bottom);
}

std::uint32_t getVideoMemorySize() {
  void* object = nullptr;
  if (DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr) != DD_OK || !object) return 0;
  auto* directDraw = static_cast<IDirectDraw7*>(object);
  DDSCAPS2 caps{};
  caps.dwCaps = DDSCAPS_VIDEOMEMORY;
  DWORD total = 0;
  DWORD free = 0;
  const HRESULT result = directDraw->GetAvailableVidMem(&caps, &total, &free);
  // Released before the result is looked at, so a failed query gives the object back too.
  directDraw->Release();
  return result == DD_OK ? total : 0;
}

void enumerateDisplayModes(KDisplayModeCallback callback) {
  if (!callback) return;
  DISPLAY_DEVICEW device{};
  device.cb = sizeof(device);
  if (!EnumDisplayDevicesW(nullptr, 0, &device, 0)) return;
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  // Mode numbers rise from 0 until the call fails. A skipped mode still advances the number.
  for (DWORD number = 0; EnumDisplaySettingsW(device.DeviceName, number, &mode); ++number) {
    if (static_cast<std::int32_t>(mode.dmBitsPerPel) < kMinimumModeBits) continue;
    KDisplayMode found{static_cast<std::int32_t>(mode.dmPelsWidth),
                       static_cast<std::int32_t>(mode.dmPelsHeight),
                       static_cast<std::int32_t>(mode.dmBitsPerPel),
                       static_cast<std::int32_t>(mode.dmDisplayFrequency)};
    if (!callback(found)) return;
  }
}

// Right and bottom name the last pixel inside the picture: 1024 x 768 without letterbox gives (0,
// 0, 1023, 767), and offset 240 with view width 1440 spans 240 to 1679.
RECT picturePixels(const KPicturePlacement& placement) {
  if (!placement.letterboxed) return {0, 0, placement.gameWidth - 1, placement.gameHeight - 1};
  return {placement.offsetX, placement.offsetY, placement.offsetX + placement.viewWidth - 1,
          placement.offsetY + placement.viewHeight - 1};
}

bool mapPointerToPicture(const KPicturePlacement& placement) {
  const RECT area = picturePixels(placement);
  ClipCursor(&area);
  // The height test also keeps the division below from a zero divisor. One factor serves both
  // axes: 768 game rows on 1080 view rows give about 0.711 game pixels per window pixel.
  if (!placement.letterboxed || placement.viewHeight <= 0) return setWindowScale(1.0f, 0, 0);
  return setWindowScale(
      static_cast<float>(placement.gameHeight) / static_cast<float>(placement.viewHeight),
      placement.offsetX, placement.offsetY);
}

void confinePointerToPicture(const KPicturePlacement& placement) {
  // Both coordinates are read before the mapping changes, as afterwards they would be worked out
  // with the new scale.
  const std::int32_t x = getMouseWindowX();
  const std::int32_t y = getMouseWindowY();
  if (mapPointerToPicture(placement)) setMouseGamePosition(x, y);
}

void warnWindowedUnavailable(bool windowedAsked) {
  if (!windowedAsked || windowedWarningShown()) return;
  // Set before the box opens, since MessageBoxW runs its own message loop and a call made from
  // there must find it set.
  windowedWarningShown() = true;
  MessageBoxW(nullptr, kUnsupportedText, L"Warning", MB_OK);
}

void beginWindowStart() { windowedWarningShown() = false; }
