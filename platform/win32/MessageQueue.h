// The thread's message queue behind PeekMessageW and GetMessageW, shared by the event translation.
#pragma once

#include "platform/win32/Window.h"

namespace platform {

// The modifier keys held when a message was made: the accelerator and character translation
// judge a key by the state it was pressed in, not by the state when the message is read.
struct KeyModifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
};

void postMessage(const MSG& message, KeyModifiers modifiers = {}, bool toFront = false);
// The modifiers of the message last taken from the queue.
KeyModifiers lastMessageModifiers();

// Double-click time and distance (pixels either way), as the system's defaults.
constexpr DWORD kDoubleClickMs = 500;
constexpr int kDoubleClickDistance = 2;

// Brings a window to the front from any thread: the request is carried out by the next pump on
// the thread that owns the window.
void requestRaise(HWND window);
// A request from a second instance of the program raises this window.
void raiseOnInstanceRequest(HWND window);

}  // namespace platform
