// What the resource manager tests share: a picture that decodes like the engine's but makes no
// textures, an application object with a shared-image cache (no window), a manager, and
// manifests and pictures written into a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/d3d9/KGraphicD3D9.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/resources/ResourceManager.h"
#include "tests/support/TempDataHome.h"

namespace restest {

using Plumo::ResourceManager;

// Decodes what it is given and keeps only the size; every upload succeeds.
class DecodingPicture : public KGraphicD3D9 {
 public:
  bool loadPictureFromMemory(const char* name, const unsigned char* bytes, std::int32_t byteCount,
                             bool trueColor, bool alpha, std::int32_t spliceAllowed,
                             std::int32_t step, const spliceRecord* layout) override;
  bool loadPictureWithMaskFromMemory(const char* name, const unsigned char* bytes,
                                     std::int32_t byteCount, const char* maskName,
                                     const unsigned char* maskBytes, std::int32_t maskByteCount,
                                     bool trueColor, std::int32_t spliceAllowed, std::int32_t step,
                                     const spliceRecord* layout) override;
  bool makePictureFromPixels(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                             bool trueColor, bool alpha, std::int32_t spliceAllowed,
                             const spliceRecord* layout) override;
  bool reloadPicture() override { return true; }
  float getWidth() override;
  float getHeight() override;
  void setTextureFiltering(bool) override {}
  void setTextureWrap(KTextureWrap) override {}

 private:
  std::mutex mMutex;
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
};

constexpr std::uint32_t rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return a << 24 | b << 16 | g << 8 | r;
}

// Pixels given one by one (row by row), encoded as the kind the file name says.
std::string encodePixels(const std::string& fileName, std::int32_t width, std::int32_t height,
                         const std::vector<std::uint32_t>& pixels);
// UTF-8 text of the Basic Multilingual Plane as wide text.
std::wstring widen(const std::string& utf8);

class ResourceTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string write(const std::string& name, const std::string& bytes) const {
    return mFolder.write(name, bytes);
  }
  // A picture of one colour.
  std::string writePicture(const std::string& name, std::int32_t width, std::int32_t height,
                           std::uint32_t pixel) const;
  std::string path(const std::string& relative) const { return mFolder.path() + "/" + relative; }
  std::wstring wpath(const std::string& relative) const { return widen(path(relative)); }

  // Writes the manifest (the root element around the given groups) and reads it.
  bool parseGroups(const std::string& groups, const std::string& name = "res.xml");
  // Writes the text as it stands and reads it.
  bool parseText(const std::string& text, const std::string& name = "res.xml");
  std::string error() const;

  ResourceManager::ImageRes* image(const std::wstring& id);
  ResourceManager::BaseRes* record(const ResourceManager::ResMap& map, const std::wstring& id);

  testsupport::TempFolder mFolder;
  std::unique_ptr<Plumo::PlumoAppBase> mApp;
  std::unique_ptr<ResourceManager> mManager;
};

}  // namespace restest
