// Turning window messages into input records: one body for every window procedure.
#pragma once

#include "engine/window/KInputEvent.h"

// The record of a window message: the fields the message fills, the pointer position in game
// pixels, the message number and lParam. Messages that make no record give type 0. A wheel
// message also becomes the process-wide wheel delta.
KInputEvent makeInputEvent(UINT message, WPARAM wParam, LPARAM lParam);
// The 8-bit character record a WM_CHAR below 256 sends first: the type, the character in the key
// byte and no key code. False for any other message.
bool makeCharacterEvent(UINT message, WPARAM wParam, KInputEvent& event);
