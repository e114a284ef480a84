// The sound manager. Placeholder: only what the application object and the resource manager
// call, until the real manager replaces this file.
#pragma once

#include <cstdint>
#include <string>

namespace Plumo {

class SoundManager {
 public:
  // One fixed update step.
  void Update() {}
  void ReleaseAllSamples() {}
  // The slot the sample went into, or -1; the placeholder loads nothing.
  std::int32_t LoadSample(const std::wstring& path, std::int32_t volume) {
    (void)path;
    (void)volume;
    return -1;
  }
  void ReleaseSample(std::int32_t id) { (void)id; }
};

}  // namespace Plumo
