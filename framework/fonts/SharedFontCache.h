// The shared font cache. Placeholder: only what the application object calls, until the real
// cache replaces this file.
#pragma once

namespace Plumo {

class SharedFontCache {
 public:
  // Releases the fonts nothing refers to any more, or every font when all is set.
  void PurgeSharedFonts(bool all) { (void)all; }
};

}  // namespace Plumo
