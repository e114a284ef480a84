#include "tests/framework/resources/ResourceTestSupport.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/KMiscTools.h"
#include "engine/images/KImage.h"
#include "engine/window/KRendererFactory.h"
#include "framework/images/SharedImageCache.h"
#include "framework/util/StringUtils.h"

namespace restest {

namespace {

// Rejects missing or empty data before the count is cast to unsigned, where a negative value would
// become huge. The image kind comes from the name, not from the bytes.
bool decode(const char* name, const unsigned char* bytes, std::int32_t count, KImage& out) {
  return bytes && count > 0 &&
         out.decode(KImage::getKindFromName(name), bytes, static_cast<std::uint32_t>(count));
}

KGraphic* makeDecodingPicture() { return new DecodingPicture; }

}  // namespace

// A failed decode returns before the size is touched, so an earlier size survives. The lock is
// held through decoding, so a size query from another thread waits for the result.
bool DecodingPicture::loadPictureFromMemory(const char* name, const unsigned char* bytes,
                                            std::int32_t byteCount, bool, bool, std::int32_t,
                                            std::int32_t step, const spliceRecord*) {
  std::lock_guard<std::mutex> hold(mMutex);
  // Step 2 decodes nothing; it only reports whether an earlier call has set a size.
  if (step == 2) return mWidth > 0;
  KImage image;
  if (!decode(name, bytes, byteCount, image)) return false;
  mWidth = image.getWidth();
  mHeight = image.getHeight();
  return true;
}

// The mask is ignored, so a bad or missing mask cannot make this fail.
bool DecodingPicture::loadPictureWithMaskFromMemory(const char* name, const unsigned char* bytes,
                                                    std::int32_t byteCount, const char*,
                                                    const unsigned char*, std::int32_t,
                                                    bool trueColor, std::int32_t spliceAllowed,
                                                    std::int32_t step, const spliceRecord* layout) {
  return loadPictureFromMemory(name, bytes, byteCount, trueColor, true, spliceAllowed, step,
                               layout);
}

// Checks the arguments and keeps the size; the pixels are never read.
bool DecodingPicture::makePictureFromPixels(const std::uint32_t* pixels, std::int32_t width,
                                            std::int32_t height, bool, bool, std::int32_t,
                                            const spliceRecord*) {
  std::lock_guard<std::mutex> hold(mMutex);
  if (!pixels || width <= 0 || height <= 0) return false;
  mWidth = width;
  mHeight = height;
  return true;
}

float DecodingPicture::getWidth() {
  std::lock_guard<std::mutex> hold(mMutex);
  return static_cast<float>(mWidth);
}

float DecodingPicture::getHeight() {
  std::lock_guard<std::mutex> hold(mMutex);
  return static_cast<float>(mHeight);
}

// Returns an empty string when encoding fails, so the caller would write an empty file.
std::string encodePixels(const std::string& fileName, std::int32_t width, std::int32_t height,
                         const std::vector<std::uint32_t>& pixels) {
  KImage picture;
  const std::size_t bytes = pixels.size() * sizeof(std::uint32_t);
  // The picture is given its own malloc block, as the caller's vector is const. That block is not
  // freed here, unlike the encoded buffer below.
  auto* copy = static_cast<std::uint32_t*>(std::malloc(bytes));
  std::memcpy(copy, pixels.data(), bytes);
  picture.setPixels(width, height, true, copy);
  unsigned char* encoded = nullptr;
  std::uint32_t size = 0;
  if (!picture.encode(KImage::getKindFromName(fileName.c_str()), &encoded, &size)) return {};
  std::string out(reinterpret_cast<const char*>(encoded), size);
  std::free(encoded);
  return out;
}

// Decodes sequences of one to three bytes. For C3 A9, the lead byte gives 3, and 3 << 6 | 0x29
// makes 0xE9.
std::wstring widen(const std::string& utf8) {
  std::wstring out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const int extra = byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    std::uint32_t unit = extra == 2 ? byte & 0x0Fu : extra == 1 ? byte & 0x1Fu : byte;
    // The second condition stops a sequence cut off at the end of the text from reading past it.
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
      unit = unit << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
    out += static_cast<wchar_t>(unit);
    i += 1 + extra;
  }
  return out;
}

void ResourceTest::SetUp() {
  setRendererFactoryOverride(&makeDecodingPicture, nullptr);
  mApp = std::make_unique<Plumo::PlumoAppBase>();
  mApp->mSharedImageCache = std::make_unique<Plumo::SharedImageCache>();
  mManager = std::make_unique<ResourceManager>();
}

// The manager goes before the application object, and the factory override is cleared only when
// both are gone.
void ResourceTest::TearDown() {
  mManager.reset();
  mApp.reset();
  setRendererFactoryOverride(nullptr, nullptr);
  KMiscTools::clearDrawingThread();
}

std::string ResourceTest::writePicture(const std::string& name, std::int32_t width,
                                       std::int32_t height, std::uint32_t pixel) const {
  // Widening one factor first makes the product a size_t, so it is not computed in 32 bits.
  const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, pixel);
  return write(name, encodePixels(name, width, height, pixels));
}

bool ResourceTest::parseGroups(const std::string& groups, const std::string& name) {
  return parseText(
      "<?xml version=\"1.0\"?>\n<ResourceManifest>\n" + groups + "\n</ResourceManifest>\n", name);
}

// An existing file name is meant to be written again, as tests with several cases reuse the
// default one.
bool ResourceTest::parseText(const std::string& text, const std::string& name) {
  write(name, text);
  return mManager->ParseResourcesFile(wpath(name));
}

std::string ResourceTest::error() const { return Plumo::WStringToUtf8(mManager->GetErrorText()); }

// Gives null for an unknown id, since the cast keeps a null pointer null.
ResourceManager::ImageRes* ResourceTest::image(const std::wstring& id) {
  return static_cast<ResourceManager::ImageRes*>(record(mManager->GetImageMap(), id));
}

// The map keeps ownership; the pointer is valid only while the manager holds the record.
ResourceManager::BaseRes* ResourceTest::record(const ResourceManager::ResMap& map,
                                               const std::wstring& id) {
  const auto found = map.find(id);
  return found == map.end() ? nullptr : found->second.get();
}

}  // namespace restest
