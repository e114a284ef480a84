// The music manager. Placeholder: only what the application object and the resource manager
// call, until the real manager replaces this file.
#pragma once

#include <cstdint>
#include <string>

namespace Plumo {

class MusicManager {
 public:
  // One fixed update step.
  void Update() {}
  // Stops and deletes every stream; called before the manager is deleted.
  void ReleaseAllStreams() {}
  // The stream's id, or -1; the placeholder loads nothing.
  std::int32_t AutoLoadStream(const std::wstring& path, bool forceLoad) {
    (void)path;
    (void)forceLoad;
    return -1;
  }
  void SetStreamVolume(std::int32_t id, std::int32_t volume) {
    (void)id;
    (void)volume;
  }
  void ReleaseStream(std::int32_t id) { (void)id; }
};

}  // namespace Plumo
