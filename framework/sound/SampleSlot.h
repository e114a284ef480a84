// One id of the sound or music manager: the engine sound it owns (none: the slot is free) and the
// volumes the manager keeps for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/sound/KSound.h"

namespace Plumo {

struct SampleSlot {
  std::unique_ptr<KSound> sound;
  std::wstring path;
  std::int32_t initialVolume = 0;
  float fadeLevel = 0.0f;  // a loop's or stream's volume while it fades
  std::int32_t currentVolume = 0;
  bool voice = false;        // played as a voice
  bool fixedVolume = false;  // played with an explicit volume
  bool paused = false;
  bool keep = false;  // never freed by the release list
};

}  // namespace Plumo
