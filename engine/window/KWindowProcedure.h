// The window procedure of every game window: window messages become input records for the
// application's callback, and the window answers activation, the pointer crossing its frame,
// closing, display changes and the system commands it suppresses. Each window class passes the
// few things it does its own way.
#pragma once

#include "engine/window/KInputEvent.h"
#include "platform/win32/Win32Types.h"

class KWindow;

class KWindowProcedure {
 public:
  struct Differences {
    // The display-change block: set when a display change forced the windowed window into full
    // screen; the next small display change that finds it set or the window full screen clears it.
    bool& displayChangeBlock;
    // The menu key, screen saver and monitor power-down commands are suppressed when the command
    // equals them whole; otherwise when it does without its low four bits.
    bool wholeSystemCommand = false;
    // A touch record keeps its point and pressed state in the input module (storeTouchPoint)
    // before it is delivered.
    bool storesTouchPoint = false;
    // Set when the window closes; none for a window without such a flag.
    bool* closing = nullptr;
  };

  KWindowProcedure(KWindow& window, const Differences& differences);

  // One message for the window; the procedure's result.
  LRESULT run(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void sendCharacterRecord(UINT message, WPARAM wParam);
  void activate(HWND handle);
  void deactivate();
  // False when the callback refused the record: the message is then consumed.
  bool deliver(KInputEvent& event);
  LRESULT handleMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
  void close();
  void changeDisplay();
  void pointerOverFrame();
  void pointerBackInside();
  bool suppressesSystemCommand(WPARAM command) const;

  KWindow& mWindow;
  const Differences mDifferences;
};
