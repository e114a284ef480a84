// What the menus share: the colours of their button labels, the cursors they set, and the small
// steps the pause menu and the options take alike. Sounds go through screenshared::Play.
#pragma once

#include <cstdint>

namespace Plumo {

class Widget;

namespace menushared {

// A button label's colour: normal, then with the pointer over it.
inline constexpr std::int32_t kLabelColors[2][3] = {{255, 255, 255}, {251, 194, 255}};

inline constexpr int kNormalCursor = 0;
inline constexpr int kPressedCursor = 4;

// Sets the cursor when the game draws its own pointer.
void SetCursorIfCustom(int cursor);
// The Stage's top actor is this widget.
bool IsTopActor(const Widget& widget);

}  // namespace menushared

}  // namespace Plumo
