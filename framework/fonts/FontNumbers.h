// The numbers of a font description file: the leading decimal integer or float of an attribute
// value, read with range checks and saturated to the width of the field they go to.
#pragma once

#include <cstdint>
#include <string>

namespace Plumo {

// White space, an optional sign, then digits; saturated to 32 bits. False when no digit
// follows (out untouched).
bool ReadFontInt(const std::wstring& text, std::int32_t& out);
// White space, an optional sign, digits with an optional fraction and exponent; a value beyond
// the float range becomes infinite. False when no digit follows (out untouched).
bool ReadFontFloat(const std::wstring& text, float& out);

// Rounded down or up, then saturated to 16 bits; infinities go to the nearer end.
std::int16_t FloorTo16(float value);
std::int16_t CeilTo16(float value);

// A value saturated to 32 bits, and a sum so saturated.
std::int32_t Saturate32(std::int64_t value);
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);

}  // namespace Plumo
