// How the resource manifest's values read: integers as a base-10 conversion reads them, and the
// scale texts of pictures.
#pragma once

#include <cstdint>
#include <string>

namespace Plumo {

// Leading white space, an optional sign and digits; reading stops at any other character and a
// text without digits reads 0. Values beyond 32 bits saturate.
std::int32_t ReadResourceInt(const std::wstring& text);

// The factor a scale text gives a side of the given size: empty 1; "n%" n / 100; "npx" n / size;
// otherwise a decimal number. False when the text does not read, when the factor is not a
// finite number above 0, or when the scaled side would be below 1 or above the largest picture
// side.
bool ReadScaleFactor(const std::wstring& text, std::int32_t size, double& factor);

}  // namespace Plumo
