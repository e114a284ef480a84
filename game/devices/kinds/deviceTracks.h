// The running and walking tracks: the shared behaviour with the tutorial hooks of the first,
// second, third and fourth tutorials.
#pragma once

#include <cstdint>

#include "game/devices/kinds/deviceKinds.h"

namespace gameSystem {

// While a lesson asks the player to call the trainer, the client on the track stops half way, so
// the call the lesson asks for always finds the client there.
inline constexpr std::int32_t kLessonHeldPercent = 50;

class deviceRunningTrack : public deviceKindOf<9> {
 public:
  void Update() override;

 protected:
  // In the steps that wait for the first use: the next step, and the client gets its marker.
  void OnCycleEnded() override;
};

class deviceWalkingTrack : public deviceKindOf<10> {
 public:
  // Ticks between two blinks of the hover look.
  static constexpr std::int32_t kHintPeriod = 30;
  // Uses counted at once to break the track in the fourth tutorial.
  static constexpr std::int32_t kTutorialWear = 6;

  // Also holds the client half way while the second tutorial asks for the trainer and none is
  // called yet.
  void Update() override;

  // The tutorial blink's counter.
  std::int32_t hintTicks = 0;

 protected:
  // The fourth tutorial breaks the track after its first finished use.
  void OnCycleEnded() override;
};

}  // namespace gameSystem
