#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "framework/images/PlumoImage.h"
#include "framework/images/SharedImageCache.h"
#include "tests/framework/resources/ResourceTestSupport.h"

using Plumo::PlumoImage;
using ImageRef = Plumo::SharedItemRef<PlumoImage>;

namespace restest {
namespace {

constexpr int kFiles = 12;
constexpr int kRecordsPerFile = 3;

// The loading thread walks a group one resource per call while the drawing thread draws
// pictures of the same files and purges after every pass. Run under ThreadSanitizer for its
// real findings.
TEST_F(ResourceTest, ALoadingThreadLoadsWhileTheDrawingThreadDrawsAndPurges) {
  std::string body = "<Resources id=\"G\"><SetDefaults path=\"" + path("") + "\"/>";
  std::vector<std::wstring> names;
  for (int f = 0; f < kFiles; ++f) {
    const std::string file = "p" + std::to_string(f);
    writePicture(file + ".png", 8, 4, rgba(200, 100, 50, 255));
    names.push_back(wpath(file));
    for (int r = 0; r < kRecordsPerFile; ++r)
      body += "<Image id=\"" + file + "_" + std::to_string(r) + "\" path=\"" + file +
              "\" colorize=\"250,250,250,255\" mirrorx=\"\" wrapmode=\"repeat\" rows=\"2\"" +
              (r == 2 ? " scalex=\"200%\"" : "") + "/>";
  }
  ASSERT_TRUE(parseGroups(body + "</Resources>")) << error();

  KMiscTools::setDrawingThread();
  Plumo::SharedImageCache& cache = *mApp->GetSharedImageCache();
  std::atomic<bool> loading{true};
  std::atomic<int> loadedCount{0};
  std::thread loader([&] {
    mManager->StartLoadResources(L"G");
    while (mManager->LoadNextResource()) ++loadedCount;
    loading = false;
  });
  int drawn = 0;
  while (loading) {
    {
      std::vector<ImageRef> held;
      for (const std::wstring& name : names) held.push_back(cache.GetSharedImage(name, L"", true));
      for (const ImageRef& ref : held)
        if (PlumoImage* image = ref.Get()) drawn += image->GetGraphic() != nullptr;
    }
    cache.PurgeSharedImages(false);
  }
  loader.join();
  EXPECT_FALSE(mManager->HadError()) << error();
  EXPECT_EQ(loadedCount, kFiles * kRecordsPerFile);
  for (int f = 0; f < kFiles; ++f) {
    PlumoImage* image = mManager->GetImageThrow(L"p" + std::to_wstring(f) + L"_0").Get();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 16);
    EXPECT_NE(image->GetGraphic(), nullptr);
  }
}

// Holds the loading thread inside the manager until the flag is set.
class HoldingManager : public ResourceManager {
 public:
  void ResourceLoadedHook(BaseRes*) override {
    inside = true;
    while (!release) std::this_thread::yield();
  }
  std::atomic<bool> inside{false};
  std::atomic<bool> release{false};
};

TEST_F(ResourceTest, TwoThreadsInsideTheManagerFailTheDebugCheck) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check runs in debug builds";
#else
  EXPECT_DEATH(
      {
        auto manager = std::make_unique<HoldingManager>();
        write("h.xml",
              "<ResourceManifest><Resources id=\"G\"><Image path=\"!x\"/></Resources>"
              "</ResourceManifest>");
        manager->ParseResourcesFile(wpath("h.xml"));
        std::thread loader([&] { manager->LoadResources(L"G"); });
        while (!manager->inside) std::this_thread::yield();
        manager->GetNumResources(L"");
        manager->release = true;
        loader.join();
      },
      "");
#endif
}

}  // namespace
}  // namespace restest
