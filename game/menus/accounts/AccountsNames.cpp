/*
 * Decides which characters a profile name may hold and brings names into a form that can be
 * compared. A table of refused ranges backs IsNameChar, and ProposedName uses that test to filter
 * a name from outside before cutting it to the limits. IsReservedName combines the fullwidth
 * folding with the trimming.
 */
#include "game/menus/accounts/AccountsNames.h"

#include "framework/fonts/PlumoFont.h"
#include "framework/util/StringUtils.h"
#include "game/data/Profile.h"

namespace GameScreens {

namespace {

// Both ends belong to the range.
struct Range {
  char16_t first;
  char16_t last;
};

// ASCII punctuation and symbols, control and invisible or format characters, surrogate halves
// (the entry box hands over one unit at a time, so a pair cannot be told from a lone half) and
// noncharacters.
constexpr Range kRefused[] = {
    {0x0000, 0x001F}, {0x0021, 0x002F}, {0x003A, 0x0040}, {0x005B, 0x0060},
    {0x007B, 0x009F}, {0x00AD, 0x00AD}, {0x061C, 0x061C}, {0x180E, 0x180E},
    {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x206F}, {0xD800, 0xDFFF},
    {0xFDD0, 0xFDEF}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0xFFFE, 0xFFFF},
};

}  // namespace

// The space (0x20) passes between the first two ranges, while '_' (0x5F) falls in 0x5B to 0x60 and
// is refused.
bool IsNameChar(char16_t c) {
  for (const Range& range : kRefused)
    if (c >= range.first && c <= range.last) return false;
  return true;
}

void NormalizeFullwidth(std::wstring& text) {
  for (wchar_t& c : text)
    if (c >= 0xFF41 && c <= 0xFF5A) c = static_cast<wchar_t>(c - 0xFF41 + L'a');
}

std::wstring TrimSpaces(const std::wstring& text) {
  const std::size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  const std::size_t last = text.find_last_not_of(L' ');
  return text.substr(first, last - first + 1);
}

bool IsBlankName(const std::wstring& text) {
  return text.find_first_not_of(L' ') == std::wstring::npos;
}

bool SameName(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() && Plumo::StringToLower(a) == Plumo::StringToLower(b);
}

// Works on its own copy, so the caller's text keeps its form; the comparison is case-sensitive.
bool IsReservedName(std::wstring text) {
  NormalizeFullwidth(text);
  return TrimSpaces(text) == GamePlay::Profile::kUsersName;
}

std::wstring ProposedName(const std::wstring& outside, Plumo::PlumoFont* font) {
  std::wstring name;
  for (const wchar_t c : outside) {
    // Counts kept characters only, so refused ones use up no room.
    if (name.size() >= kMaxNameUnits) break;
    // Where wchar_t is wider than 16 bits, the cast alone would turn 0x10041 into 'A'.
    if (c <= 0xFFFF && IsNameChar(static_cast<char16_t>(c))) name += c;
  }
  if (font != nullptr)
    while (!name.empty() && font->StringWidth(name) > kMaxNamePixels) name.pop_back();
  return name;
}

}  // namespace GameScreens
