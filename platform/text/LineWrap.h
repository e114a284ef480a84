// Breaks UTF-8 text into lines of a given length, for boxes that lay out each line as it stands.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Each line longer than maxChars characters is broken at its last blank within the limit (the
// blank is dropped), or after maxChars characters when there is none. Line breaks already in the
// text stay.
std::string wrapLines(std::string_view text, std::size_t maxChars);

}  // namespace platform
