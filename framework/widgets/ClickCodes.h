// Click codes of the mouse (Widget::MouseDown): 1 left, 2 left double, -1 right, -2 right double
// and this one for the middle button.
#pragma once

#include <cstdint>

namespace Plumo {

constexpr std::int32_t kMiddleClick = 3;

}  // namespace Plumo
