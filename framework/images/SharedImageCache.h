// The application's cache of shared images: one image per (file name, variant), loaded on the
// first request and counted by its references; unreferenced images go at the next purge. The
// loading thread and the main thread may ask for images at the same time.
#pragma once

#include <cstddef>
#include <string>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"

namespace Plumo {

class SharedImageCache {
 public:
  SharedImageCache() = default;
  ~SharedImageCache();
  SharedImageCache(const SharedImageCache&) = delete;
  SharedImageCache& operator=(const SharedImageCache&) = delete;

  // A name starting with "!" gives an empty image and reads no file. A failed load leaves an
  // entry without an image until it is purged or removed.
  SharedItemRef<PlumoImage> GetSharedImage(const std::string& fileName, const std::string& variant,
                                           bool lookForAlpha, bool* wasNew = nullptr);
  SharedItemRef<PlumoImage> GetSharedImage(const std::wstring& fileName,
                                           const std::wstring& variant, bool lookForAlpha,
                                           bool* wasNew = nullptr);
  // Frees the images nothing refers to, or every image when forced (only once no other thread
  // uses them); references that outlive a forced purge see no image.
  void PurgeSharedImages(bool force);
  // Drops the entry of a failed load so that the next request loads again; entries with an
  // image stay. False when no such entry was removed.
  bool RemoveSharedImage(const std::wstring& fileName, const std::wstring& variant);

  std::size_t GetEntryCount() { return mEntries.GetEntryCount(); }

 private:
  static SharedItemTable<PlumoImage>::Key MakeKey(const std::wstring& fileName,
                                                  const std::wstring& variant);

  SharedItemTable<PlumoImage> mEntries;
};

}  // namespace Plumo
