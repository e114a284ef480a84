#include "framework/fonts/SharedFontCache.h"

#include <algorithm>

#include "engine/core/KMiscTools.h"
#include "framework/util/PathUtils.h"
#include "framework/util/StringUtils.h"

namespace Plumo {

namespace {

constexpr std::size_t kSpecLength = 17;
constexpr std::int32_t kDefaultPoints = 12;
constexpr std::int32_t kLargestComponent = 255;

bool isDigitAt(const std::wstring& spec, std::size_t i) {
  return spec[i] >= L'0' && spec[i] <= L'9';
}

// Positions 1-9 and 15-16 carry digits.
bool isWellFormed(const std::wstring& spec) {
  if (spec.size() < kSpecLength) return false;
  for (std::size_t i = 1; i <= 9; ++i)
    if (!isDigitAt(spec, i)) return false;
  return isDigitAt(spec, 15) && isDigitAt(spec, 16);
}

std::int32_t number(const std::wstring& spec, std::size_t first, std::size_t count) {
  std::int32_t value = 0;
  for (std::size_t i = first; i < first + count; ++i) value = value * 10 + (spec[i] - L'0');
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

void SharedFontCache::ApplyFontSpec(PlumoFont* font, const std::wstring& spec) {
  if (!font) return;
  std::int32_t size = kDefaultPoints;
  if (isWellFormed(spec)) {
    font->mColor = Color(std::min(number(spec, 1, 3), kLargestComponent),
                         std::min(number(spec, 4, 3), kLargestComponent),
                         std::min(number(spec, 7, 3), kLargestComponent), 255);
    font->mBold = spec[11] == L'1';
    font->mShadow = spec[13] == L'1';
    // The engine's smallest size is 1 point.
    size = std::max(number(spec, 15, 2), 1);
  } else {
    engineLog("Plumo::SharedFontCache::ApplyFontSpec :Warning: bad font specification: %s",
              WStringToUtf8(spec).c_str());
    font->mColor = Color(255, 255, 255, 255);
    font->mBold = false;
    font->mShadow = false;
  }
  font->SetSize(size);
  font->SetPointSize(size);
  font->mSpecFont = true;
}

}  // namespace Plumo
