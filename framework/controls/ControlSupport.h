// What the controls ask of the application: the cursor, the window's focus, the clipboard and
// the shared default fonts. Every call is safe without an application.
#pragma once

#include <cstdint>
#include <string>

#include "framework/util/SharedItem.h"

namespace Plumo {

class PlumoFont;
class Widget;

namespace controls {

// Cursor kinds of the application: 0 arrow, 1 hand, 2 the application's own hand, 3 text.
void SetCursor(int cursor);
// Whether the game window has the focus; true without an application.
bool AppHasFocus(Widget* w);
bool RunLoopEnded();
void SetClipboard(const std::wstring& text);
std::wstring GetClipboard();
// The shared "arial.ttf" from the fonts folder in that variant; empty without a cache.
SharedItemRef<PlumoFont> GetArialFont(const std::wstring& variant);

}  // namespace controls
}  // namespace Plumo
