// The resource manifest over arbitrary bytes: a fresh manager per input reads them, counts every
// group, and reads every picture's scale texts.
#include <cstddef>
#include <cstdint>

#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceValues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Plumo::ResourceManager manager;
  manager.ParseResourcesData(data, size, L"fuzz.xml");
  manager.GetNumResources(L"");
  for (const auto& [name, records] : manager.GetGroupMap()) manager.GetNumResources(name);
  for (const auto& [id, record] : manager.GetImageMap()) {
    const auto* image = static_cast<const Plumo::ResourceManager::ImageRes*>(record.get());
    double factor = 0;
    for (const std::int32_t side : {0, 1, 64, 16384}) {
      Plumo::ReadScaleFactor(image->mScaleX, side, factor);
      Plumo::ReadScaleFactor(image->mScaleY, side, factor);
    }
  }
  manager.GetErrorText();
  return 0;
}
