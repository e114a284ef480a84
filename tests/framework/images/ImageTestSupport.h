// What the framework image tests share: a picture that decodes like the engine's but records its
// uploads instead of making textures, files written into a temporary folder, and an archive that
// records the names the engine is asked to read.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/KResourceArchive.h"
#include "engine/d3d9/KGraphicD3D9.h"
#include "engine/images/KImage.h"
#include "tests/support/TempDataHome.h"

namespace imagetest {

class RecordingPicture : public KGraphicD3D9 {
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
  // Reads every kept pixel, as a reload after a lost device does.
  bool reloadPicture() override;
  float getWidth() override { return static_cast<float>(mWidth); }
  float getHeight() override { return static_cast<float>(mHeight); }
  void setTextureFiltering(bool smooth) override;
  void setTextureWrap(KTextureWrap wrap) override;

  // What the textures would hold, and on which threads things happened.
  std::vector<std::uint32_t> uploaded() const;
  std::atomic<int> uploads{0};
  std::atomic<int> decodes{0};
  std::atomic<int> wrap{-1};
  std::atomic<int> filtering{-1};
  std::thread::id uploadThread;
  std::thread::id settingsThread;

 private:
  void upload(const std::uint32_t* pixels);

  mutable std::mutex mMutex;
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
  std::vector<std::uint32_t> mDecoded;
  std::vector<std::uint32_t> mUploaded;
  const std::uint32_t* mKept = nullptr;
};

// A new recording picture, for the renderer's and the video's picture factories.
inline KGraphic* makeRecordingPicture() { return new RecordingPicture; }

// Sees every name the engine reads and serves none, so reads go on to the file system.
class RecordingArchive : public KResourceArchive {
 public:
  RecordingArchive();
  ~RecordingArchive() override;
  int openArchive(const char*, const char*, int) override { return 0; }
  bool closeArchive(const char*, const char*, int) override { return true; }
  bool getFileInfo(const char*, KResourceFileInfo*) override { return false; }
  KResourceFile* openFile(const char* name) override;
  bool loadFile(const char* name, unsigned char** buffer, std::size_t* size) override;
  bool loadFileWide(const wchar_t* name, unsigned char** buffer, std::size_t* size) override;

  // How often a name ending in the given text was asked for.
  int count(const std::string& ending) const;
  int total() const;

 private:
  mutable std::mutex mMutex;
  std::vector<std::string> mNames;
};

// A picture in memory, encoded as the kind the file name says.
std::string encodePicture(const std::string& fileName, std::int32_t width, std::int32_t height,
                          std::uint32_t pixel);
constexpr std::uint32_t rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return a << 24 | b << 16 | g << 8 | r;
}

// Installs the recording picture as the renderer's picture factory.
class ImageTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string write(const std::string& name, const std::string& bytes) const {
    return mFolder.write(name, bytes);
  }
  std::string writePicture(const std::string& name, std::int32_t width, std::int32_t height,
                           std::uint32_t pixel) const {
    return write(name, encodePicture(name, width, height, pixel));
  }
  std::string path(const std::string& relative) const { return mFolder.path() + "/" + relative; }

  testsupport::TempFolder mFolder;
};

RecordingPicture* recording(KGraphic* picture);

}  // namespace imagetest
