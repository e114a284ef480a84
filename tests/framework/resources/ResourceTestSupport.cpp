#include "tests/framework/resources/ResourceTestSupport.h"

#include <cstdlib>
#include <cstring>

#include "engine/images/KImage.h"
#include "framework/images/SharedImageCache.h"
#include "framework/util/StringUtils.h"

namespace restest {

std::string encodePixels(const std::string& fileName, std::int32_t width, std::int32_t height,
                         const std::vector<std::uint32_t>& pixels) {
  KImage picture;
  const std::size_t bytes = pixels.size() * sizeof(std::uint32_t);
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

void ResourceTest::SetUp() {
  ImageTest::SetUp();
  mApp = std::make_unique<Plumo::PlumoAppBase>();
  mApp->mSharedImageCache = std::make_unique<Plumo::SharedImageCache>();
  mManager = std::make_unique<ResourceManager>();
}

void ResourceTest::TearDown() {
  mManager.reset();
  mApp.reset();
  ImageTest::TearDown();
}

bool ResourceTest::parseGroups(const std::string& groups, const std::string& name) {
  return parseText(
      "<?xml version=\"1.0\"?>\n<ResourceManifest>\n" + groups + "\n</ResourceManifest>\n", name);
}

bool ResourceTest::parseText(const std::string& text, const std::string& name) {
  write(name, text);
  return mManager->ParseResourcesFile(wpath(name));
}

std::wstring widen(const std::string& utf8) {
  std::wstring out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const int extra = byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    std::uint32_t unit = extra == 2 ? byte & 0x0Fu : extra == 1 ? byte & 0x1Fu : byte;
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
      unit = unit << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
    out += static_cast<wchar_t>(unit);
    i += 1 + extra;
  }
  return out;
}

std::wstring ResourceTest::wpath(const std::string& relative) const {
  return widen(path(relative));
}

std::string ResourceTest::error() const { return Plumo::WStringToUtf8(mManager->GetErrorText()); }

ResourceManager::ImageRes* ResourceTest::image(const std::wstring& id) {
  return static_cast<ResourceManager::ImageRes*>(record(mManager->GetImageMap(), id));
}

ResourceManager::BaseRes* ResourceTest::record(const ResourceManager::ResMap& map,
                                               const std::wstring& id) {
  const auto found = map.find(id);
  return found == map.end() ? nullptr : found->second.get();
}

}  // namespace restest
