// The looping work sounds of the placed devices: one sample of the application's sound manager
// per device, loaded by the factory, started and stopped by the device around each use, and
// stopped, muted, restored or released all at once by the level.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Plumo {
class TDevice;
}

class DeviceSoundRegistry {
 public:
  // Created on first use; lives until exit.
  static DeviceSoundRegistry& Instance();

  // Loads path (then path + ".ogg", then ".wav") into the highest free sample slot, marks it as a
  // kept sample and records it for the device; a device registered before gets its old sample
  // released first. False, and nothing recorded, when no slot is free or the load fails.
  bool Register(const Plumo::TDevice* device, const std::string& path);
  // Loops the device's sample at the local-sound volume; a running loop plays on unchanged.
  void Start(const Plumo::TDevice* device);
  void Stop(const Plumo::TDevice* device);
  void StopAll();
  // Releases every sample and forgets every device.
  void Clear();
  // Volume 0 for every sample; loops keep running.
  void MuteAll();
  // The application's local-sound volume for every sample.
  void RestoreVolume();

  // The device's sample slot, -1 without one.
  std::int32_t SampleOf(const Plumo::TDevice* device) const;
  std::size_t Count() const { return samples.size(); }

  // Calls of the level-wide operations, counted.
  std::int32_t mutes = 0;
  std::int32_t restores = 0;
  std::int32_t stops = 0;
  std::int32_t clears = 0;

 private:
  DeviceSoundRegistry() = default;
  // Stops and releases one slot.
  static void Release(std::int32_t id);

  std::map<const Plumo::TDevice*, std::int32_t> samples;
};
