// What the controls ask of the application: the cursor, the window's focus, the clipboard and
// the shared default fonts. Every call is safe without an application.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/util/SharedItem.h"
#include "framework/widgets/Widget.h"

namespace Plumo {

class PlumoFont;

namespace controls {

// Entry index of the widget's colour table, or of the control's defaults when the table is
// shorter; black past both.
template <std::size_t N>
Color TableColor(Widget* w, std::int32_t index, const Color (&defaults)[N]) {
  return w->GetColor(index, static_cast<std::uint32_t>(index) < N ? defaults[index] : Color());
}

// Cursor kinds of the application: 0 arrow, 1 hand, 2 the application's own hand, 3 text.
void SetCursor(int cursor);
constexpr int kArrowCursor = 0;
// Whether the game window has the focus; true without an application.
bool AppHasFocus(Widget* w);
bool RunLoopEnded();
void SetClipboard(const std::wstring& text);
std::wstring GetClipboard();
// The shared "arial.ttf" from the fonts folder in that variant; empty without a cache.
SharedItemRef<PlumoFont> GetArialFont(const std::wstring& variant);

}  // namespace controls
}  // namespace Plumo
