/*
 * Hands out shared fonts from a table keyed by upper-cased path and variant, so spellings that
 * differ only in case reach one font. A request without an entry runs the factory, which loads the
 * path as given or, for a name starting with "!", loads comic.ttf and has ApplyFontSpec set its
 * colour, flags and size. The destructor purges every entry, so other threads must be done with
 * the fonts by then.
 */
#include "framework/fonts/SharedFontCache.h"

#include <algorithm>

#include "engine/core/KMiscTools.h"
#include "framework/util/PathUtils.h"
#include "framework/util/StringUtils.h"

namespace Plumo {

namespace {

constexpr std::size_t kColourNameLength = 17;
constexpr std::int32_t kDefaultPoints = 12;
constexpr std::int32_t kLargestComponent = 255;

bool isDigitAt(const std::wstring& name, std::size_t i) {
  return name[i] >= L'0' && name[i] <= L'9';
}

// Positions 1-9 and 15-16 carry digits.
bool isWellFormed(const std::wstring& name) {
  // Longer names pass as well; nothing after position 16 is read, and the separators are not
  // checked.
  if (name.size() < kColourNameLength) return false;
  for (std::size_t i = 1; i <= 9; ++i)
    if (!isDigitAt(name, i)) return false;
  return isDigitAt(name, 15) && isDigitAt(name, 16);
}

// The caller must have checked the digits. Three of them can give 999, hence the cap at 255 for
// colours.
std::int32_t number(const std::wstring& name, std::size_t first, std::size_t count) {
  std::int32_t value = 0;
  for (std::size_t i = first; i < first + count; ++i) value = value * 10 + (name[i] - L'0');
  return value;
}

}  // namespace

SharedFontCache::~SharedFontCache() { PurgeSharedFonts(true); }

SharedItemRef<PlumoFont> SharedFontCache::GetSharedFont(const std::wstring& path,
                                                        const std::wstring& variant,
                                                        bool* created) {
  return mEntries.Get(
      {StringToUpper(path), StringToUpper(variant)},
      [&]() -> PlumoFont* {
        if (!path.empty() && path[0] == L'!') {
          auto* font = new PlumoFont(GetWindowsFontsFolder() + L"comic.ttf");
          ApplyFontSpec(font, path);
          return font;
        }
        return new PlumoFont(path);
      },
      created);
}

void SharedFontCache::PurgeSharedFonts(bool all) { mEntries.Purge(all); }

void SharedFontCache::ApplyFontSpec(PlumoFont* font, const std::wstring& name) {
  if (!font) return;
  std::int32_t size = kDefaultPoints;
  if (isWellFormed(name)) {
    // "!255128000_1_0_24" gives red 255, green 128, blue 0, the bold flag, no shadow and 24
    // points.
    font->mColor = Color(std::min(number(name, 1, 3), kLargestComponent),
                         std::min(number(name, 4, 3), kLargestComponent),
                         std::min(number(name, 7, 3), kLargestComponent), 255);
    font->mBold = name[11] == L'1';
    font->mShadow = name[13] == L'1';
    // The engine's smallest size is 1 point.
    size = std::max(number(name, 15, 2), 1);
  } else {
    engineLog("Plumo::SharedFontCache::ApplyFontSpec :Warning: bad colour font name: %s",
              WStringToUtf8(name).c_str());
    font->mColor = Color(255, 255, 255, 255);
    font->mBold = false;
    font->mShadow = false;
  }
  // SetSize stores the size for any font; SetPointSize acts only on a TrueType face, which it also
  // resizes.
  font->SetSize(size);
  font->SetPointSize(size);
  font->mSpecFont = true;
}

}  // namespace Plumo
