/*
 * Checks that the cache hands out one counted image per name and variant, and when it lets go of
 * it. GetSharedImage returns a reference to an entry, and the entry may hold no image if the load
 * failed or a purge took it away. References keep count on the entry: a plain purge drops only
 * entries without any, while a forced purge drops them all. The recording archive shows whether a
 * request went looking for files.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/images/SharedImageCache.h"
#include "framework/util/StringUtils.h"
#include "tests/framework/images/ImageTestSupport.h"

using Plumo::PlumoImage;
using Plumo::SharedImageCache;
using Plumo::SharedItemRef;
using ImageRef = SharedItemRef<PlumoImage>;

namespace imagetest {
namespace {

class SharedImageCacheTest : public ImageTest {
 protected:
  std::int32_t count(const ImageRef& ref) { return ref.GetSharedItem()->GetRefCount(); }
  // Belongs to the fixture, so the references local to a test are gone before the cache is
  // destroyed.
  SharedImageCache cache;
};

TEST_F(SharedImageCacheTest, RequestsOfOneNameInAnyCaseShareOneCountedImage) {
  writePicture("data/a.png", 2, 2, rgba(1, 2, 3, 255));
  bool wasNew = false;
  {
    ImageRef first = cache.GetSharedImage(path("data/a.png"), "", true, &wasNew);
    EXPECT_TRUE(wasNew);
    ImageRef second = cache.GetSharedImage(path("data/a.png"), "", true, &wasNew);
    EXPECT_FALSE(wasNew);
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_EQ(first.Get(), second.Get());
    // Only the two references count; the cache's own hold on the entry adds nothing.
    EXPECT_EQ(count(first), 2);

    // The key is upper-cased, so no file is read for the other spelling.
    const std::wstring upper = Plumo::StringToUpper(Plumo::StringToWString(path("data/a.png")));
    ImageRef third = cache.GetSharedImage(upper, L"", true, &wasNew);
    EXPECT_FALSE(wasNew);
    EXPECT_EQ(third.Get(), first.Get());

    // A variant is another entry.
    ImageRef variant = cache.GetSharedImage(path("data/a.png"), "b", true, &wasNew);
    EXPECT_TRUE(wasNew);
    EXPECT_NE(variant.Get(), first.Get());

    // Both entries, the plain one and the variant, are still referenced, so this purge removes
    // neither. After the block ends the same call removes both.
    cache.PurgeSharedImages(false);
    EXPECT_EQ(cache.GetEntryCount(), 2u);
  }
  cache.PurgeSharedImages(false);
  EXPECT_EQ(cache.GetEntryCount(), 0u);
}

TEST_F(SharedImageCacheTest, CopiesAndAssignmentsCountTheirEntry) {
  writePicture("a.png", 2, 2, rgba(1, 2, 3, 255));
  ImageRef empty;
  EXPECT_EQ(empty.Get(), nullptr);
  ImageRef a = cache.GetSharedImage(path("a.png"), "", false);
  ImageRef copy(a);
  EXPECT_EQ(count(a), 2);
  // The copy already refers to this entry, and the next line assigns it to itself; neither may
  // change the count, nor release the entry on the way.
  copy = a;
  copy = copy;
  EXPECT_EQ(count(a), 2);
  copy = empty;
  EXPECT_EQ(count(a), 1);
  EXPECT_EQ(copy.Get(), nullptr);
}

TEST_F(SharedImageCacheTest, BangNamesAndMissingFilesReadOnce) {
  RecordingArchive archive;
  // A name starting with an exclamation mark gets an image without any file being read, so its
  // width is 0.
  ImageRef bang = cache.GetSharedImage(L"!backbuffer", L"", true);
  ASSERT_NE(bang.Get(), nullptr);
  EXPECT_EQ(bang.Get()->GetWidth(), 0);
  EXPECT_EQ(archive.total(), 0);

  bool wasNew = false;
  ImageRef missing = cache.GetSharedImage(path("missing"), "", false, &wasNew);
  EXPECT_EQ(missing.Get(), nullptr);
  // The number of names tried is not fixed here; what matters is that a repeated request adds
  // none, because the failed load left an entry behind.
  const int reads = archive.total();
  EXPECT_GT(reads, 0);
  ImageRef again = cache.GetSharedImage(path("missing"), "", false, &wasNew);
  EXPECT_FALSE(wasNew);
  EXPECT_EQ(again.GetSharedItem(), missing.GetSharedItem());
  EXPECT_EQ(archive.total(), reads);

  // Removing the empty entry lets the next request load again; an image's entry stays.
  EXPECT_FALSE(cache.RemoveSharedImage(L"!BACKBUFFER", L""));
  EXPECT_TRUE(cache.RemoveSharedImage(Plumo::StringToWString(path("missing")), L""));
  writePicture("missing.png", 1, 1, rgba(1, 1, 1, 1));
  ImageRef loaded = cache.GetSharedImage(path("missing"), "", false, &wasNew);
  EXPECT_TRUE(wasNew);
  EXPECT_NE(loaded.Get(), nullptr);
  // The old reference still belongs to the removed entry and does not pick up the image of the new
  // one.
  EXPECT_EQ(missing.Get(), nullptr);
}

TEST_F(SharedImageCacheTest, AReferenceOutlivesAForcedPurgeWithoutItsImage) {
  writePicture("a.png", 2, 2, rgba(1, 2, 3, 255));
  ImageRef held = cache.GetSharedImage(path("a.png"), "", false);
  ImageRef copy = held;
  ASSERT_NE(held.Get(), nullptr);
  cache.PurgeSharedImages(true);
  EXPECT_EQ(cache.GetEntryCount(), 0u);
  EXPECT_EQ(held.Get(), nullptr);
  // The entry outlives its image and its place in the cache for as long as references count on it.
  EXPECT_EQ(count(held), 2);
  // A new request makes a new entry.
  bool wasNew = false;
  ImageRef fresh = cache.GetSharedImage(path("a.png"), "", false, &wasNew);
  EXPECT_TRUE(wasNew);
  EXPECT_NE(fresh.Get(), nullptr);
}

TEST_F(SharedImageCacheTest, ASecondRequesterWaitsForTheImageBeingLoaded) {
  // A large picture keeps the first thread loading for a while.
  writePicture("big.png", 1024, 1024, rgba(5, 6, 7, 255));
  std::atomic<PlumoImage*> seen[2] = {};
  std::thread threads[2];
  for (int i = 0; i < 2; ++i)
    threads[i] = std::thread([&, i] {
      // The reference ends with the thread, but nothing purges the cache, so the image stays and
      // its address can be compared after the joins. Had each thread loaded its own image, the
      // addresses would differ.
      ImageRef ref = cache.GetSharedImage(path("big.png"), "", false);
      seen[i] = ref.Get();
    });
  for (std::thread& t : threads) t.join();
  EXPECT_NE(seen[0].load(), nullptr);
  EXPECT_EQ(seen[0].load(), seen[1].load());
}

}  // namespace
}  // namespace imagetest
