// The registry of the game's main objects and game-wide values. Only the fields callers use so far.
#pragma once

namespace Plumo {

class TInstances {
 public:
  // The one registry, made on first use.
  static TInstances& Instance();
  virtual ~TInstances() = default;

  // Frames (60 a second) to updates (100 a second).
  float FrameFactor = 1.6666666f;

 private:
  TInstances() = default;
};

}  // namespace Plumo
