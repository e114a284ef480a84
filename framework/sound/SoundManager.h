// The sound manager. Placeholder: only what the application object calls, until the real manager
// replaces this file.
#pragma once

namespace Plumo {

class SoundManager {
 public:
  // One fixed update step.
  void Update() {}
  void ReleaseAllSamples() {}
};

}  // namespace Plumo
