// What the sound and music managers ask of the application, through gApp. Without an
// application, sound is on, the window is in front, nothing is muted and the loop still runs.
#pragma once

#include <cstdint>

namespace Plumo::AppLink {

bool IsSoundDisabled();
bool IsForeground();
bool IsMuted();
bool HasRunLoopEnded();
void SetNoSoundDevice(bool noSound);
void StoreMusicVolume(std::int32_t volume);

}  // namespace Plumo::AppLink
