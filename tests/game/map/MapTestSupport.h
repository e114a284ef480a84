// The map tests' fixture: a temporary working folder for picture trees, a headless application
// whose shared-image cache loads small PNGs under the recording renderer, and the data problems
// reported meanwhile.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/images/KImage.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/images/SharedImageCache.h"
#include "game/data/DataLog.h"
#include "game/data/Profile.h"
#include "platform/text/Utf.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TempDataHome.h"

namespace maptest {

// A PNG of the size, one colour.
inline std::string pngBytes(int width, int height) {
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  auto* pixels = static_cast<std::uint32_t*>(std::malloc(count * sizeof(std::uint32_t)));
  for (std::size_t i = 0; i < count; ++i) pixels[i] = 0xFF3366CCu;
  KImage image;
  image.setPixels(width, height, true, pixels);
  unsigned char* buffer = nullptr;
  std::uint32_t size = 0;
  std::string bytes;
  if (image.encode(K_IMAGE_PNG, &buffer, &size))
    bytes.assign(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

class MapFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    mOldDir = std::filesystem::current_path();
    std::filesystem::current_path(mFolder.path());
    mApp = std::make_unique<Plumo::PlumoAppBase>();
    mApp->mSharedImageCache = std::make_unique<Plumo::SharedImageCache>();
    Plumo::TakeDataProblems();
  }
  void TearDown() override {
    mApp.reset();
    std::filesystem::current_path(mOldDir);
    KMiscTools::clearDrawingThread();
  }

  // A picture below the working folder ("data/x/y" gets ".png").
  void picture(const std::string& path, int width = 4, int height = 3) {
    mFolder.write(path + ".png", pngBytes(width, height));
  }
  Plumo::SharedImageCache* cache() { return mApp->GetSharedImageCache(); }

  testsupport::RecordingRendererScope mRenderer;
  testsupport::TempFolder mFolder;
  std::filesystem::path mOldDir;
  std::unique_ptr<Plumo::PlumoAppBase> mApp;
};

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A profile store over a fresh save folder.
class MapProfileTest : public testing::Test {
 protected:
  std::wstring folder() const { return platform::utf8ToUtf16(mSaves.path() + "/"); }
  std::string file(const std::string& name) const { return mSaves.path() + "/" + name; }

  testsupport::TempFolder mSaves;
  std::unique_ptr<GamePlay::Profile> store = std::make_unique<GamePlay::Profile>(folder());
};

}  // namespace maptest
