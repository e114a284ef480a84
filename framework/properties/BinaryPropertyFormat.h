// The binary property file: the magic, then sections of typed entries.
#pragma once

#include <cstdint>

namespace Plumo {

inline constexpr std::uint8_t kPropertiesMagic[4] = {'w', 'm', 'b', 'p'};

enum PropertySection : std::int32_t {
  SECTION_STRING = 0,
  SECTION_BOOLEAN = 1,
  SECTION_INTEGER = 2,
  SECTION_DOUBLE = 3,
  SECTION_STRING_VECTOR = 4,
};

}  // namespace Plumo
