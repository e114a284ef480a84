// Reading a menu layout's integer attributes.
#pragma once

#include <cstdint>

#include "framework/xml/XMLElement.h"

namespace GameScreens {

// An absent, empty, non-numeric or out-of-range attribute gives 0.
std::int32_t ReadLayoutInt(const Plumo::XMLElement& element, const wchar_t* name);

}  // namespace GameScreens
