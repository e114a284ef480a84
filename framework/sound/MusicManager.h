// The music manager. Placeholder: only what the application object calls, until the real manager
// replaces this file.
#pragma once

namespace Plumo {

class MusicManager {
 public:
  // One fixed update step.
  void Update() {}
  // Stops and deletes every stream; called before the manager is deleted.
  void ReleaseAllStreams() {}
};

}  // namespace Plumo
