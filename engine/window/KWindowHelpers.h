// Helpers with one body for every window implementation: the side-frame pictures, the video
// memory query and the display-mode walk.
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
