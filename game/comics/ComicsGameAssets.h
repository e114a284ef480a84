// The comics assets of the running game: the application's shared image cache, sound manager
// and default properties. Without an application, pictures, sounds and texts are all missing.
#pragma once

#include "game/comics/ComicsAssets.h"

namespace Plumo {

class ComicsGameAssets : public ComicsAssets {
 public:
  ComicsPicture GetImage(const std::wstring& path) override;
  std::int32_t GetFreeSampleId() override;
  bool LoadSample(std::int32_t id, const std::wstring& path, std::int32_t volume) override;
  void KeepSample(std::int32_t id) override;
  void ReleaseSample(std::int32_t id) override;
  std::wstring GetText(const std::wstring& key) override;
  std::int32_t GetScreenWidth() override;
  std::int32_t GetScreenHeight() override;
};

}  // namespace Plumo
