// Comics assets for tests and fuzzing: pictures of chosen sizes, sound files that load or not,
// texts by key, and a record of every request.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/comics/ComicsAssets.h"

namespace comicstest {

class RecordingComicsAssets : public Plumo::ComicsAssets {
 public:
  static constexpr std::int32_t kSlots = 1024;

  Plumo::ComicsPicture GetImage(const std::wstring& path) override {
    // Recorded before the lookup, so requests for paths that are not in pictures, which yield
    // null, show up as well.
    imageRequests.push_back(path);
    return mImages.Get({path, L""}, [&]() -> Plumo::PlumoImage* {
      const auto found = pictures.find(path);
      if (found == pictures.end()) return nullptr;
      auto* image = new Plumo::PlumoImage;
      image->Create(found->second.first, found->second.second);
      return image;
    });
  }
  std::int32_t GetFreeSampleId() override {
    ++freeIdRequests;
    // Searches from the top: 1023 first, then 1022 once 1023 is in use. Asking reserves nothing,
    // so the same id comes back until LoadSample succeeds with it; -1 means every slot is taken.
    for (std::int32_t id = kSlots - 1; id >= 0; --id) {
      if (!usedSlots.count(id)) return id;
    }
    return -1;
  }
  bool LoadSample(std::int32_t id, const std::wstring& path, std::int32_t volume) override {
    // Each call adds to both lists, so volumes[i] belongs to loads[i]. A path that is not in
    // sounds is still recorded, but its slot stays free.
    loads.push_back({id, path});
    volumes.push_back(volume);
    if (!sounds.count(path)) return false;
    usedSlots.insert(id);
    return true;
  }
  void KeepSample(std::int32_t id) override { kept.push_back(id); }
  void ReleaseSample(std::int32_t id) override {
    released.push_back(id);
    // Frees the slot for GetFreeSampleId; an id that was not in use is recorded and otherwise
    // ignored.
    usedSlots.erase(id);
  }
  std::wstring GetText(const std::wstring& key) override {
    textRequests.push_back(key);
    const auto found = texts.find(key);
    return found == texts.end() ? std::wstring() : found->second;
  }
  std::int32_t GetScreenWidth() override { return 1024; }
  std::int32_t GetScreenHeight() override { return 768; }

  // What loads.
  std::map<std::wstring, std::pair<std::int32_t, std::int32_t>> pictures;
  std::set<std::wstring> sounds;
  std::map<std::wstring, std::wstring> texts;
  // Changed by loads and releases, but a test may also fill it beforehand to make the slots run
  // out.
  std::set<std::int32_t> usedSlots;

  // What was asked.
  std::vector<std::wstring> imageRequests;
  std::vector<std::wstring> textRequests;
  std::int32_t freeIdRequests = 0;
  std::vector<std::pair<std::int32_t, std::wstring>> loads;
  std::vector<std::int32_t> volumes;
  std::vector<std::int32_t> kept;
  std::vector<std::int32_t> released;

 private:
  Plumo::SharedItemTable<Plumo::PlumoImage> mImages;
};

}  // namespace comicstest
