// The byte order mark's code point: layout leaves it out of a line, and the TrueType face makes
// no glyph for it.
#pragma once

#include <cstdint>

constexpr std::uint32_t kByteOrderMark = 0xFEFF;
