/*
 * Keeps library emitter instances together with a place and two times, and destroys them itself
 * because the entries hold raw pointers. One round advances, places and culls against the same
 * clock, and Place must run before CullIdle since it refreshes the times the cull reads.
 */
#include "game/shell/particles/EmitterGroup.h"

#include <algorithm>

#include "game/shell/particles/ParticleShared.h"

namespace {
constexpr std::size_t kFirstRoom = 4;
constexpr float kIdleLimit = 2.0f;
constexpr std::int32_t kPlaceFlags = 1;
}  // namespace

EmitterGroup::EmitterGroup() { mEntries.reserve(kFirstRoom); }

EmitterGroup::~EmitterGroup() {
  for (Entry& e : mEntries) e.instance->Destroy(particleshared::kFreeMemory);
}

void EmitterGroup::AddInstance(PyroParticles::IPyroFile& file, std::int32_t source, float x,
                               float y, float z, float time) {
  PyroParticles::IPyroEmitterInstance* instance = file.CreateInstance(source);
  if (!instance) return;
  // The last active time begins at the start time, so a fresh instance gets the full idle limit
  // before it can be culled.
  mEntries.push_back({x, y, z, time, time, instance});
}

void EmitterGroup::Advance(float clock) {
  for (Entry& e : mEntries) e.instance->Advance(clock - e.start, particleshared::kStep);
}

void EmitterGroup::Place(float clock) {
  for (Entry& e : mEntries) {
    e.instance->Place(clock - e.start, particleshared::kStep, e.x, e.y, e.z, kPlaceFlags);
    if (e.instance->IsActive() != 0) e.lastActive = clock;
  }
}

void EmitterGroup::CullIdle(float clock) {
  const auto idle = [clock](const Entry& e) { return clock - e.lastActive >= kIdleLimit; };
  // The instances are destroyed before the erase, which would only drop their pointers; the test
  // reads the entry alone, so both passes choose the same ones.
  for (Entry& e : mEntries) {
    if (idle(e)) e.instance->Destroy(particleshared::kFreeMemory);
  }
  mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(), idle), mEntries.end());
}

void EmitterGroup::Draw() {
  for (Entry& e : mEntries) e.instance->Draw();
}

void EmitterGroup::PlaceFirst(float x, float y, float z, float clock) {
  if (mEntries.empty()) return;
  Entry& e = mEntries.front();
  e.instance->Place(clock - e.start, particleshared::kStep, x, y, z, kPlaceFlags);
}
