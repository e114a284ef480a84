/*
 * Hands out counted references to images kept in one table, where the key decides what is shared.
 * Loading runs through a callback given to the table, and purging and removal are passed on to it.
 */
#include "framework/images/SharedImageCache.h"

#include "engine/core/KMiscTools.h"
#include "framework/images/ImageManager.h"
#include "framework/util/StringUtils.h"

namespace Plumo {

SharedImageCache::~SharedImageCache() { PurgeSharedImages(true); }

// Upper-casing makes lookups ignore case: "Hero.png" and "HERO.PNG" share an entry, while "hero"
// and "hero.png" do not.
SharedItemTable<PlumoImage>::Key SharedImageCache::MakeKey(const std::wstring& fileName,
                                                           const std::wstring& variant) {
  return {StringToUpper(fileName), StringToUpper(variant)};
}

SharedItemRef<PlumoImage> SharedImageCache::GetSharedImage(const std::string& fileName,
                                                           const std::string& variant,
                                                           bool lookForAlpha, bool* wasNew) {
  return GetSharedImage(StringToWString(fileName), StringToWString(variant), lookForAlpha, wasNew);
}

// lookForAlpha is not part of the key, so the request that loads the image decides it for later
// ones.
SharedItemRef<PlumoImage> SharedImageCache::GetSharedImage(const std::wstring& fileName,
                                                           const std::wstring& variant,
                                                           bool lookForAlpha, bool* wasNew) {
  SharedItemRef<PlumoImage> ref = mEntries.Get(
      MakeKey(fileName, variant),
      [&]() -> PlumoImage* {
        if (!fileName.empty() && fileName[0] == L'!') return new PlumoImage;
        return ImageManager::LoadImageFile(fileName, lookForAlpha);
      },
      wasNew);
  // A failed entry stays in the table, so repeated requests for it log again.
  if (!ref.Get()) engineLog("error loading image - %s", WStringToUtf8(fileName).c_str());
  return ref;
}

void SharedImageCache::PurgeSharedImages(bool force) { mEntries.Purge(force); }

bool SharedImageCache::RemoveSharedImage(const std::wstring& fileName,
                                         const std::wstring& variant) {
  return mEntries.RemoveEmpty(MakeKey(fileName, variant));
}

}  // namespace Plumo
