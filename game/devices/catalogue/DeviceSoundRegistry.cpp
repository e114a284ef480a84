/*
 * Keeps one sound sample per device in a map from device pointer to slot number, and passes every
 * start, stop and volume change on to the application's sound manager. Register is what fills the
 * map, and it records only slots that passed IsSlot; Start and Stop look the slot up through
 * SampleOf and do nothing for an unknown device. The level-wide calls walk the same map. Without
 * an application or sound manager nothing is loaded or played, and no call fails for it.
 */
#include "game/devices/catalogue/DeviceSoundRegistry.h"

#include <cassert>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/sound/SoundManager.h"

namespace {

constexpr std::int32_t kLoadVolume = 100;

Plumo::SoundManager* Sounds() { return Plumo::gApp ? Plumo::gApp->GetSoundManager() : nullptr; }

// The sign is tested before the cast, so the -1 that SampleOf gives for an unknown device is
// turned away, as is any number from kSampleCount upwards.
bool IsSlot(std::int32_t id) {
  return id >= 0 && static_cast<std::uint32_t>(id) < Plumo::SoundManager::kSampleCount;
}

// Each char becomes one wide character with no decoding, so sound paths must stay plain ASCII.
std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

DeviceSoundRegistry& DeviceSoundRegistry::Instance() {
  static DeviceSoundRegistry registry;
  return registry;
}

void DeviceSoundRegistry::Release(std::int32_t id) {
  Plumo::SoundManager* sounds = Sounds();
  if (sounds == nullptr || !IsSlot(id)) return;
  sounds->StopLoopingSample(static_cast<std::uint32_t>(id));
  sounds->ReleaseSample(static_cast<std::uint32_t>(id));
}

bool DeviceSoundRegistry::Register(const Plumo::TDevice* device, const std::string& path) {
  // Finding a free slot and loading into it are two separately locked calls. Levels are built on
  // the main thread once the level-loading screen has closed, so no other thread takes the slot
  // in between.
  assert(KMiscTools::isDrawingThread());
  if (device == nullptr) return false;
  // The pointer serves only as a map key and is not dereferenced here. The old sample goes before
  // the new one is sought, so a failed load leaves the device with no sound rather than with its
  // former one.
  const auto old = samples.find(device);
  if (old != samples.end()) {
    Release(old->second);
    samples.erase(old);
  }
  Plumo::SoundManager* sounds = Sounds();
  if (sounds == nullptr) return false;
  const std::int32_t id = sounds->GetFreeSampleId();
  if (!IsSlot(id)) return false;
  const auto slot = static_cast<std::uint32_t>(id);
  if (!sounds->LoadSample(slot, Widen(path), kLoadVolume)) return false;
  sounds->KeepSample(slot);
  // Recorded last, after the load has succeeded, so a device in the map has a loaded sample.
  samples[device] = id;
  return true;
}

std::int32_t DeviceSoundRegistry::SampleOf(const Plumo::TDevice* device) const {
  const auto found = samples.find(device);
  return found == samples.end() ? -1 : found->second;
}

void DeviceSoundRegistry::Start(const Plumo::TDevice* device) {
  const std::int32_t id = SampleOf(device);
  Plumo::SoundManager* sounds = Sounds();
  if (sounds == nullptr || !IsSlot(id)) return;
  sounds->LoopSample(static_cast<std::uint32_t>(id), 0.0f);
}

void DeviceSoundRegistry::Stop(const Plumo::TDevice* device) {
  const std::int32_t id = SampleOf(device);
  Plumo::SoundManager* sounds = Sounds();
  if (sounds == nullptr || !IsSlot(id)) return;
  sounds->StopLoopingSample(static_cast<std::uint32_t>(id));
}

void DeviceSoundRegistry::StopAll() {
  // Counted before anything else, so the counter tells how often the level asked, even when there
  // is no sound manager. The map stays filled, and Start can loop the samples again.
  ++stops;
  for (const auto& [device, id] : samples) Stop(device);
}

void DeviceSoundRegistry::Clear() {
  ++clears;
  Plumo::SoundManager* sounds = Sounds();
  if (sounds != nullptr) {
    for (const auto& [device, id] : samples) {
      if (IsSlot(id)) sounds->ReleaseSample(static_cast<std::uint32_t>(id));
    }
  }
  samples.clear();
}

void DeviceSoundRegistry::MuteAll() {
  ++mutes;
  Plumo::SoundManager* sounds = Sounds();
  if (sounds == nullptr) return;
  // No IsSlot test is needed here, because Register stores checked slots only.
  for (const auto& [device, id] : samples)
    sounds->SetSampleVolume(static_cast<std::uint32_t>(id), 0);
}

void DeviceSoundRegistry::RestoreVolume() {
  ++restores;
  Plumo::SoundManager* sounds = Sounds();
  if (sounds == nullptr) return;
  // Sounds() gives a manager only when gApp is set, so gApp needs no test of its own here.
  const std::int32_t volume = Plumo::gApp->GetLocalSoundVolume();
  for (const auto& [device, id] : samples)
    sounds->SetSampleVolume(static_cast<std::uint32_t>(id), volume);
}
