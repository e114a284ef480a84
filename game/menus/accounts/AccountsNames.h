// The rules for the characters of a profile name and the normalising of a typed name.
#pragma once

#include <cstddef>
#include <string>

namespace Plumo {
class PlumoFont;
}

namespace GameScreens {

// The entry box's limits: characters (UTF-16 units) and pixels in its font.
constexpr std::size_t kMaxNameUnits = 32;
constexpr int kMaxNamePixels = 180;

// Letters, digits, the space and other visible characters; never ASCII punctuation, control,
// invisible or format characters, surrogate halves or noncharacters.
bool IsNameChar(char16_t c);
// Fullwidth small letters become their ASCII letters; nothing else changes.
void NormalizeFullwidth(std::wstring& text);
// Without leading and trailing spaces (U+0020 only).
std::wstring TrimSpaces(const std::wstring& text);
// Empty, or spaces only.
bool IsBlankName(const std::wstring& text);
// Equal after folding A to Z to a to z.
bool SameName(const std::wstring& a, const std::wstring& b);
// The name of the user list itself, after normalising and trimming.
bool IsReservedName(std::wstring text);
// A proposal from an outside name: only name characters, at most kMaxNameUnits units, then
// shortened from its end until it fits kMaxNamePixels in the font (when there is one).
std::wstring ProposedName(const std::wstring& outside, Plumo::PlumoFont* font);

}  // namespace GameScreens
