/*
 * Checks what happens when two threads meet in the resource manager. The first test lets a loading
 * thread walk a group while the test's own thread fetches, draws and purges the same pictures
 * through the shared cache. The second parks a thread inside the manager and makes calls from
 * another. The third asks for the error box from both threads. Atomics carry the state that
 * running threads share, and each started thread is joined before its test ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "framework/images/PlumoImage.h"
#include "framework/images/SharedImageCache.h"
#include "platform/seams/Seams.h"
#include "tests/framework/resources/ResourceTestSupport.h"
#include "tests/support/LogCapture.h"

using Plumo::PlumoImage;
using ImageRef = Plumo::SharedItemRef<PlumoImage>;

namespace restest {
namespace {

constexpr int kFiles = 12;
// Twelve files with three records each give 36 resources, the count the loading thread has to
// reach.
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
    // Kept without the .png, as the records name the files, so that both threads ask for the same
    // pictures.
    names.push_back(wpath(file));
    // Records 0 and 1 are alike but for their ids; record 2 adds a 200% scalex, so one file is
    // wanted in two forms.
    for (int r = 0; r < kRecordsPerFile; ++r)
      body += "<Image id=\"" + file + "_" + std::to_string(r) + "\" path=\"" + file +
              "\" colorize=\"250,250,250,255\" mirrorx=\"\" wrapmode=\"repeat\" rows=\"2\"" +
              (r == 2 ? " scalex=\"200%\"" : "") + "/>";
  }
  ASSERT_TRUE(parseGroups(body + "</Resources>")) << error();

  // Comes before the loader starts, so that the drawing and purging below run on the thread
  // registered for it.
  KMiscTools::setDrawingThread();
  Plumo::SharedImageCache& cache = *mApp->GetSharedImageCache();
  std::atomic<bool> loading{true};
  std::atomic<int> loadedCount{0};
  std::thread loader([&] {
    mManager->StartLoadResources(L"G");
    while (mManager->LoadNextResource()) ++loadedCount;
    // Cleared after the last resource, so the drawing loop below can run for the whole load and
    // then ends.
    loading = false;
  });
  int drawn = 0;
  while (loading) {
    {
      // The references live until the end of this block, so the purge after it meets pictures this
      // thread no longer holds.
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
    // The file is 8 pixels wide and record 0 has no scalex, so the expected 16 comes from the
    // record's other attributes.
    PlumoImage* image = mManager->GetImageThrow(L"p" + std::to_wstring(f) + L"_0").Get();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 16);
    EXPECT_NE(image->GetGraphic(), nullptr);
  }
}

// Holds the loading thread inside the manager until the flag is set.
class HoldingManager : public ResourceManager {
 public:
  // Runs on the loading thread from within the manager's own call, so spinning here keeps that
  // thread inside.
  void ResourceLoadedHook(BaseRes*) override {
    inside = true;
    while (!release) std::this_thread::yield();
  }
  std::atomic<bool> inside{false};
  std::atomic<bool> release{false};
};

// A call made while another thread is inside the manager is logged and refused, in every build;
// the thread inside carries on undisturbed.
TEST_F(ResourceTest, ASecondThreadInsideTheManagerIsLoggedAndRefused) {
  testsupport::LogCapture log;
  HoldingManager manager;
  const std::string manifest =
      "<ResourceManifest><Resources id=\"G\"><Image path=\"!x\"/></Resources></ResourceManifest>";
  write("h.xml", manifest);
  ASSERT_TRUE(manager.ParseResourcesFile(wpath("h.xml")));
  // The calls below must wait for the hook: one made earlier could get in ahead of the loader and
  // be accepted.
  std::thread loader([&] { manager.LoadResources(L"G"); });
  while (!manager.inside) std::this_thread::yield();

  // Turns the exception of a refused lookup into a bool, so that lookups fit the same table as
  // calls that return a value.
  const auto throws = [](auto lookup) {
    try {
      lookup();
    } catch (const Plumo::ResourceManagerException&) {
      return true;
    }
    return false;
  };
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(manifest.data());
  // Calls that return nothing yield true through the comma operator; for them the log line alone
  // proves the refusal.
  struct Call {
    const char* method;
    std::function<bool()> refused;
  };
  const Call calls[] = {
      {"LoadResources", [&] { return !manager.LoadResources(L"G"); }},
      {"StartLoadResources", [&] { return manager.StartLoadResources(L"G"), true; }},
      {"LoadNextResource", [&] { return !manager.LoadNextResource(); }},
      {"DeleteResources", [&] { return manager.DeleteResources(L""), true; }},
      {"GetNumResources", [&] { return manager.GetNumResources(L"") == 0; }},
      {"ParseResourcesData",
       [&] { return !manager.ParseResourcesData(bytes, manifest.size(), L"h.xml"); }},
      {"ParseResourcesFile", [&] { return !manager.ParseResourcesFile(wpath("none.xml")); }},
      {"GetImageThrow", [&] { return throws([&] { manager.GetImageThrow(L"x"); }); }},
      {"GetSoundThrow", [&] { return throws([&] { manager.GetSoundThrow(L"x"); }); }},
      {"GetMusicThrow", [&] { return throws([&] { manager.GetMusicThrow(L"x"); }); }},
      {"GetFontThrow", [&] { return throws([&] { manager.GetFontThrow(L"x"); }); }},
      {"GetMovieThrow", [&] { return throws([&] { manager.GetMovieThrow(L"x"); }); }},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.method);
    // Emptied for each call, so the count of 1 below belongs to this method alone.
    log.clear();
    EXPECT_TRUE(call.refused());
    EXPECT_EQ(log.count(std::string("Plumo::ResourceManager::") + call.method +
                        " : ERROR : another thread is using the manager; call refused"),
              1);
  }
  // The loader has to be let go before the join, or the join would wait for ever.
  manager.release = true;
  loader.join();
  // Nothing the refused calls asked for happened.
  EXPECT_EQ(manager.GetNumResources(L""), 1);
  // The refusals went to the log; the manager's own error text does not carry them.
  EXPECT_EQ(manager.GetErrorText().find(L"refused"), std::wstring::npos);
}

// The error box is window work: off the drawing thread it is logged and refused (no box, no
// shutdown); on it the box shows.
TEST_F(ResourceTest, TheErrorBoxOffTheDrawingThreadIsLoggedAndRefused) {
  testsupport::LogCapture log;
  int boxes = 0;
  platform::setMessageBoxAnswer(0);
  platform::setMessageBoxRecorder([&](const std::string&, const std::string&) { ++boxes; });
  KMiscTools::setDrawingThread();
  mManager->Fail(L"Failed to load sound: s.ogg");
  // Joined at once, so the refused call is over before the checks and the two threads never use
  // the manager together.
  std::thread([&] { mManager->ShowResourceError(true); }).join();
  EXPECT_EQ(boxes, 0);
  EXPECT_FALSE(mApp->IsShuttingDown());
  EXPECT_TRUE(log.has(
      "Plumo::ResourceManager::ShowResourceError : ERROR : not on the drawing thread; refused"));
  mManager->ShowResourceError(true);
  // The recorder refers to the local counter, so it is taken away before the counter goes out of
  // scope.
  platform::setMessageBoxRecorder(nullptr);
  platform::clearMessageBoxAnswer();
  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(mApp->IsShuttingDown());
}

}  // namespace
}  // namespace restest
