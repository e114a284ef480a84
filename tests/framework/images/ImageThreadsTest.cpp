#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "framework/images/ImageManager.h"
#include "framework/images/SharedImageCache.h"
#include "framework/util/Color.h"
#include "tests/framework/images/ImageTestSupport.h"

using Plumo::ImageManager;
using Plumo::PlumoImage;
using Plumo::SharedImageCache;
using ImageRef = Plumo::SharedItemRef<PlumoImage>;

namespace imagetest {
namespace {

constexpr int kKeys = 50;
constexpr int kPasses = 20;

// The loading thread and the drawing thread ask for the same names in opposite orders while
// the drawing thread draws and purges after every pass and the loading thread tints a picture
// being drawn. Run under ThreadSanitizer for its real findings.
TEST_F(ImageTest, TwoThreadsShareTheCacheWhileOneDrawsAndPurges) {
  std::vector<std::string> names;
  for (int i = 0; i < kKeys; ++i) {
    names.push_back(path("img" + std::to_string(i)));
    if (i % 5 != 0) writePicture("img" + std::to_string(i) + ".png", 4, 4, rgba(i, 2, 3, 255));
  }
  writePicture("title.png", 8, 8, rgba(200, 200, 200, 255));
  KMiscTools::setDrawingThread();
  SharedImageCache cache;
  ImageRef title = cache.GetSharedImage(path("title.png"), "", false);
  ASSERT_NE(title.Get(), nullptr);

  std::atomic<bool> loading{true};
  std::thread loader([&] {
    for (int pass = 0; pass < kPasses; ++pass) {
      std::vector<ImageRef> held;
      for (int i = kKeys - 1; i >= 0; --i) held.push_back(cache.GetSharedImage(names[i], "", true));
      ImageManager::Colorize(title.Get(), Plumo::Color(250, 250, 250, 255));
      ImageManager::MirrorHorizontal(held[1].Get());
    }
    loading = false;
  });
  int drawn = 0;
  while (loading) {
    {
      std::vector<ImageRef> held;
      for (const std::string& name : names) held.push_back(cache.GetSharedImage(name, "", true));
      for (const ImageRef& ref : held)
        if (PlumoImage* image = ref.Get()) drawn += image->GetGraphic() != nullptr;
      title.Get()->GetGraphic();
    }
    cache.PurgeSharedImages(false);
  }
  loader.join();
  EXPECT_GT(drawn, 0);
  // The last tint reached the textures on the drawing thread.
  RecordingPicture* picture = recording(title.Get()->GetGraphic());
  EXPECT_EQ(picture->uploadThread, std::this_thread::get_id());
  EXPECT_LT(picture->uploaded()[0] & 0xFFu, 200u);
  cache.PurgeSharedImages(false);
  EXPECT_EQ(cache.GetEntryCount(), 1u);
}

}  // namespace
}  // namespace imagetest
