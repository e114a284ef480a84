// What the comics script reader reaches outside itself: pictures, sound slots, caption texts and
// the screen size. The game hands it the application's cache, sound manager and default
// properties; tests hand it recording fakes.
#pragma once

#include <cstdint>
#include <string>

#include "game/comics/ComicsModel.h"

namespace Plumo {

class ComicsAssets {
 public:
  virtual ~ComicsAssets() = default;

  // A picture of the shared image cache; a reference without a picture when it cannot load.
  virtual ComicsPicture GetImage(const std::wstring& path) = 0;
  // The highest free sample slot, -1 when none is free.
  virtual std::int32_t GetFreeSampleId() = 0;
  virtual bool LoadSample(std::int32_t id, const std::wstring& path, std::int32_t volume) = 0;
  // The slot keeps its volume and is never freed by the release of finished samples.
  virtual void KeepSample(std::int32_t id) = 0;
  virtual void ReleaseSample(std::int32_t id) = 0;
  // The default-properties text of the key, empty when absent.
  virtual std::wstring GetText(const std::wstring& key) = 0;
  virtual std::int32_t GetScreenWidth() = 0;
  virtual std::int32_t GetScreenHeight() = 0;
};

}  // namespace Plumo
