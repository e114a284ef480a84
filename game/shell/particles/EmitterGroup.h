// The library's emitter instances of one effect, each with its place and the times it started
// and was last active. The group owns its instances.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/particles/PyroParticles.h"

class EmitterGroup {
 public:
  struct Entry {
    float x, y, z;
    float lastActive;
    float start;
    PyroParticles::IPyroEmitterInstance* instance;
  };

  EmitterGroup();
  ~EmitterGroup();
  EmitterGroup(const EmitterGroup&) = delete;
  EmitterGroup& operator=(const EmitterGroup&) = delete;

  // An instance of the file made from source, at (x, y, z), started at time; nothing when the
  // file makes none.
  void AddInstance(PyroParticles::IPyroFile& file, std::int32_t source, float x, float y, float z,
                   float time);
  // Each instance to clock minus its start.
  void Advance(float clock);
  // Each instance at its entry's place; an active one has its last active time set to clock.
  void Place(float clock);
  // Destroys the instances inactive for 2 seconds or more.
  void CullIdle(float clock);
  void Draw();

  bool HasInstance() const { return !mEntries.empty(); }
  // The first instance at (x, y, z) at clock, the entry keeping its own place.
  void PlaceFirst(float x, float y, float z, float clock);
  const std::vector<Entry>& GetEntries() const { return mEntries; }

 private:
  std::vector<Entry> mEntries;
};
