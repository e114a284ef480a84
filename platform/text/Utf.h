// Conversions between the engine's wide text (UTF-16 code units in wchar_t) and UTF-8, used only
// where text leaves for the system (file names, SDL, the clipboard).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::wstring_view text);
std::string utf16ToUtf8(const wchar_t* text);
// Invalid sequences become U+FFFD; characters above U+FFFF become surrogate pairs.
std::wstring utf8ToUtf16(std::string_view text);

}  // namespace platform
