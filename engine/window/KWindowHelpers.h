// Helpers with one body for every window implementation: the side-frame pictures, the video
// memory query, the display-mode walk, the pointer's mapping onto the game picture and the
// warning that windowed mode is not available.
#pragma once

#include <cstdint>

#include "engine/window/KWindow.h"

class KGraphic;

// Loads a picture file into the picture with smooth filtering; a missing file leaves it empty.
// Returns the picture.
KGraphic* loadFramePicture(KGraphic* picture, const char* fileName);
// Draws the whole picture unscaled with its top-left corner at (x, 0) in the current 2-D view.
void drawSideFrames(KGraphic* picture, float x);
// Total video memory in bytes; 0 when it cannot be read.
std::uint32_t getVideoMemorySize();
// Passes every mode of the first display device with at least 15 bits per pixel to the callback
// until it returns false.
void enumerateDisplayModes(KDisplayModeCallback callback);

// Where the game picture lies in the window's client area in full screen: letterboxed, at
// (offsetX, offsetY) and viewWidth x viewHeight pixels for gameWidth x gameHeight game pixels;
// otherwise at the corner in the game's own size.
struct KPicturePlacement {
  bool letterboxed = false;
  std::int32_t offsetX = 0;
  std::int32_t offsetY = 0;
  std::int32_t viewWidth = 0;
  std::int32_t viewHeight = 0;
  std::int32_t gameWidth = 0;
  std::int32_t gameHeight = 0;
};

// The client pixels the picture covers.
RECT picturePixels(const KPicturePlacement& placement);
// One rule for every renderer in full screen: the pointer is read through the picture's
// letterbox into game pixels and confined to the picture. Nothing maps it a second time. Returns
// whether the mapping changed.
bool mapPointerToPicture(const KPicturePlacement& placement);
// The same at a flip: a pointer whose mapping changed keeps its game position.
void confinePointerToPicture(const KPicturePlacement& placement);

// The "windowed mode is not available" box: only for a start that asked for a window, and once
// until the next start (beginWindowStart) however many renderers it tries.
void warnWindowedUnavailable(bool windowedAsked);
// A new start of the game window: the box may be shown again.
void beginWindowStart();
