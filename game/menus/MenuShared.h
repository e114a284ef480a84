// What the menus share: the colours of their button labels and the cursors they set.
#pragma once

#include <cstdint>

namespace Plumo::menushared {

// A button label's colour: normal, then with the pointer over it.
inline constexpr std::int32_t kLabelColors[2][3] = {{255, 255, 255}, {251, 194, 255}};

inline constexpr int kNormalCursor = 0;
inline constexpr int kPressedCursor = 4;

}  // namespace Plumo::menushared
