// Stand-in for the registry of looping device work sounds: counts what the level asks of it.
#pragma once

#include <cstdint>

class DeviceSoundRegistry {
 public:
  static DeviceSoundRegistry& Instance() {
    static DeviceSoundRegistry registry;
    return registry;
  }

  void MuteAll() { ++mutes; }
  void RestoreVolume() { ++restores; }
  void StopAll() { ++stops; }
  void Clear() { ++clears; }

  std::int32_t mutes = 0;
  std::int32_t restores = 0;
  std::int32_t stops = 0;
  std::int32_t clears = 0;
};
