// Process-wide input shared by every window: the pointer mapping between the window's client area
// and game pixels, the system cursor's visibility, the built-in cursor picture and the touch mode.
// Everything here runs on the main thread.
#pragma once

#include <cstdint>

#include "engine/window/KInputEvent.h"

class KWindow;
class KGraphic;

// Attaches input to a window: rebuilds the key map, resets the mapping and makes a fresh built-in
// cursor picture of the current renderer kind.
void initInput(KWindow* window);
// Forgets the input window and destroys the built-in cursor picture (the window is closing).
void releaseInput();
KWindow* getInputWindow();

// Pointer position in game pixels, truncated; in touch mode the stored touch position.
std::int32_t getMouseGameX();
std::int32_t getMouseGameY();
// Live pointer position in game pixels, rounded: the position every record carries.
std::int32_t getMouseWindowX();
std::int32_t getMouseWindowY();
// Moves the system cursor onto a game pixel.
void setMouseGamePosition(std::int32_t x, std::int32_t y);
// Stores the mapping (game pixels per screen pixel, the game picture's offset in the client area);
// false when nothing changed.
bool setWindowScale(float scale, std::int32_t offsetX, std::int32_t offsetY);

void showSystemCursor();
void hideSystemCursor();
// Draws the built-in cursor picture at the pointer.
void drawBuiltInCursor();
float floorToInt(float value);

// The last wheel delta a window received.
std::int16_t getWheelDelta();
void setWheelDelta(std::int16_t delta);

// Touch emulation follows the window's stored-mouse mode.
void setTouchMode(bool on);
bool getTouchMode();

// Touch emulation: rewrites a record before it is sent (sendMouseEvent), completes a gesture
// after the callback accepted it (sendMouseUpEvent) and delivers the delayed release
// (flushMouseEvents, every present).
void sendMouseEvent(KInputEvent& event, KEventCallback callback);
void sendMouseUpEvent(const KInputEvent& event, KEventCallback callback);
void flushMouseEvents(std::int32_t elapsedMilliseconds, KEventCallback callback);
// A window procedure that keeps the touch state itself: a touch record's point becomes the stored
// pointer position, its phase the touch-pressed flag (pressed when it began, released when it
// ended).
void storeTouchPoint(const KInputEvent& touch);
bool isTouchPressed();
