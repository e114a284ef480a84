/*
 * Answers a comic's requests for pictures, sample slots, texts and the screen size by passing them
 * on to the running application. Nothing is kept between calls: the application or the sound
 * manager is looked up each time, so a service that is absent gives an empty or failed result for
 * that call only.
 */
#include "game/comics/ComicsGameAssets.h"

#include "framework/app/PlumoAppBase.h"
#include "framework/images/SharedImageCache.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/sound/SoundManager.h"
#include "game/shell/ScreenShared.h"

namespace Plumo {
namespace {

// Without an application the size is still not zero, so layout and zoom sums keep working, such as
// 1024 divided by the zoom factor.
constexpr std::int32_t kLogicalWidth = 1024;
constexpr std::int32_t kLogicalHeight = 768;

}  // namespace

ComicsPicture ComicsGameAssets::GetImage(const std::wstring& path) {
  SharedImageCache* cache = gApp ? gApp->GetSharedImageCache() : nullptr;
  if (!cache) return {};
  return cache->GetSharedImage(path, L"", true);
}

std::int32_t ComicsGameAssets::GetFreeSampleId() {
  SoundManager* manager = screenshared::Sounds();
  return manager ? manager->GetFreeSampleId() : -1;
}

bool ComicsGameAssets::LoadSample(std::int32_t id, const std::wstring& path, std::int32_t volume) {
  SoundManager* manager = screenshared::Sounds();
  // The id is tested before the cast, since -1, the answer for no free slot, would turn into
  // 4294967295.
  return manager && id >= 0 && manager->LoadSample(static_cast<std::uint32_t>(id), path, volume);
}

void ComicsGameAssets::KeepSample(std::int32_t id) {
  if (SoundManager* manager = screenshared::Sounds(); manager && id >= 0) {
    manager->KeepSample(static_cast<std::uint32_t>(id));
  }
}

void ComicsGameAssets::ReleaseSample(std::int32_t id) {
  if (SoundManager* manager = screenshared::Sounds(); manager && id >= 0) {
    manager->ReleaseSample(static_cast<std::uint32_t>(id));
  }
}

std::wstring ComicsGameAssets::GetText(const std::wstring& key) {
  PlumoProperties* properties = gApp ? gApp->GetDefaultProperties() : nullptr;
  return properties ? properties->GetString(key, L"") : std::wstring();
}

std::int32_t ComicsGameAssets::GetScreenWidth() { return gApp ? gApp->GetWidth() : kLogicalWidth; }

std::int32_t ComicsGameAssets::GetScreenHeight() {
  return gApp ? gApp->GetHeight() : kLogicalHeight;
}

}  // namespace Plumo
