// The application's store of fonts: one font per (path, variant), made on the first request and
// counted by its references; fonts nobody refers to go at the next purge. A path starting with
// "!" names a colour, style and size over the Windows fonts folder's "comic.ttf". The
// loading thread and the main thread may ask for fonts at the same time.
#pragma once

#include <cstddef>
#include <string>

#include "framework/fonts/PlumoFont.h"
#include "framework/util/SharedItem.h"

namespace Plumo {

class SharedFontCache {
 public:
  SharedFontCache() = default;
  ~SharedFontCache();
  SharedFontCache(const SharedFontCache&) = delete;
  SharedFontCache& operator=(const SharedFontCache&) = delete;

  // Never fails: a file that cannot be loaded gives a font without a text object. The variant
  // is part of the key only. created tells whether this call made the entry.
  SharedItemRef<PlumoFont> GetSharedFont(const std::wstring& path, const std::wstring& variant,
                                         bool* created = nullptr);
  // Deletes the fonts nothing refers to, or every font when all is set (only once no other
  // thread uses them); references that outlive it see no font.
  void PurgeSharedFonts(bool all);
  // Reads "!RRRGGGBBB_S_H_PP": colour, style flag, shadow flag, point size. Anything else gives
  // plain white at 12 points, with a warning.
  static void ApplyFontSpec(PlumoFont* font, const std::wstring& name);

  std::size_t GetEntryCount() { return mEntries.GetEntryCount(); }

 private:
  SharedItemTable<PlumoFont> mEntries;
};

}  // namespace Plumo
