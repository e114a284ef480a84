/*
 * Fetches club pictures through the application's shared image cache; a sheet is such a picture
 * with its cel grid set afterwards.
 */
#include "game/club/ClubPictures.h"

#include <algorithm>

#include "framework/app/PlumoAppBase.h"
#include "framework/images/SharedImageCache.h"

namespace Plumo {

SharedItemRef<PlumoImage> LoadClubPicture(const std::string& path) {
  SharedImageCache* cache = gApp ? gApp->GetSharedImageCache() : nullptr;
  if (cache == nullptr) return {};
  return cache->GetSharedImage(path, std::string(), true);
}

SharedItemRef<PlumoImage> LoadClubSheet(const char* path, std::int32_t columns, std::int32_t rows) {
  if (path == nullptr) return {};
  SharedItemRef<PlumoImage> sheet = LoadClubPicture(path);
  if (PlumoImage* picture = sheet.Get()) {
    // At least one column and one row keep the cel count positive: 0 x 4 becomes 1 x 4, 4 cels.
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    picture->SetNumCols(columns);
    picture->SetNumRows(rows);
    picture->SetNumCels(columns * rows);
  }
  return sheet;
}

}  // namespace Plumo
