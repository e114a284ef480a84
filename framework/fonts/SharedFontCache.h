// The shared font cache. Placeholder: only what the application object and the widgets call, until
// the real cache replaces this file.
#pragma once

#include <string>

#include "framework/fonts/PlumoFont.h"
#include "framework/util/SharedItem.h"

namespace Plumo {

class SharedFontCache {
 public:
  // Releases the fonts nothing refers to any more, or every font when all is set.
  void PurgeSharedFonts(bool all) { (void)all; }
  // The font of that file and variant; the stand-in has none.
  SharedItemRef<PlumoFont> GetSharedFont(const std::wstring& path, const std::wstring& variant,
                                         bool* created = nullptr) {
    (void)path, (void)variant;
    if (created) *created = false;
    return SharedItemRef<PlumoFont>();
  }
};

}  // namespace Plumo
