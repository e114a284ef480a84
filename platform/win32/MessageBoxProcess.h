// A message box shown by a process of its own, started afresh from this program's file: the caller
// stays free to notice a termination request, the box shares no display connection with it, and
// the box goes when the caller goes, however the caller ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct MessageBoxButton {
  int id = 0;
  std::uint32_t flags = 0;  // SDL_MessageBoxButtonFlags
  std::string text;
};

struct MessageBoxContent {
  std::uint32_t flags = 0;  // SDL_MessageBoxFlags
  std::string title;
  std::string message;
  std::vector<MessageBoxButton> buttons;
};

// The box drawn by SDL from this process, over the window (an SDL_Window; may be null): the pressed
// button, 0 when the box could not be shown.
int showSdlMessageBox(const MessageBoxContent& content, void* window);

// The pressed button; `dismissed` once `stop` answers true (asked every few milliseconds while the
// box is open; may be empty); 0 when the box could not be shown; -1 when no box process started,
// with why in `notStarted` (may be null).
int showMessageBoxProcess(const MessageBoxContent& content, const std::function<bool()>& stop,
                          int dismissed, std::string* notStarted = nullptr);

}  // namespace platform
