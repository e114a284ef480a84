#include "game/club/ClubPictures.h"

#include "framework/app/PlumoAppBase.h"
#include "framework/images/SharedImageCache.h"

namespace Plumo {

SharedItemRef<PlumoImage> LoadClubPicture(const std::string& path) {
  SharedImageCache* cache = gApp ? gApp->GetSharedImageCache() : nullptr;
  if (cache == nullptr) return {};
  return cache->GetSharedImage(path, std::string(), true);
}

}  // namespace Plumo
