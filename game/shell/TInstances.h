// The registry of the game's main objects and game-wide values. Only the fields callers use so far.
#pragma once

#include <cstdint>

namespace Plumo {

class TXML_params;

class TInstances {
 public:
  // The one registry, made on first use.
  static TInstances& Instance();
  virtual ~TInstances() = default;

  // Frames (60 a second) to updates (100 a second).
  float FrameFactor = 1.6666666f;
  // The settings tables; they store themselves here before loading anything.
  TXML_params* Params = nullptr;
  // The first level the play position raised to, -1 until then.
  std::int32_t FirstRaisedLevel = -1;

 private:
  TInstances() = default;
};

}  // namespace Plumo
