/*
 * Runs particle effects as parallel lists: the record, group and clock of one effect share an
 * index, and a spawn or a retirement must change the three together. Update moves the library's
 * time on in fixed steps and puts groups at their entries' own places; Tick then moves live
 * effects along their paths and puts them where they belong, so it has to follow Update before
 * Render draws. An effect that ends loses its record, while its group and clock pass to the
 * retired lists and are dropped by age. Before Init and after Shutdown the spawns and the
 * per-frame calls do nothing.
 */
#include "game/shell/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "game/shell/NormalizeVector2.h"
#include "game/shell/TInstances.h"
#include "game/shell/particles/CGraphics_Dalo.h"
#include "game/shell/particles/ParticleShared.h"
#include "platform/particles/PyroParticles.h"

namespace {

constexpr float kApproachDistance = 50.0f;
constexpr float kArrivalDistance = 0.8f;
constexpr float kRetiredLife = 5.0f;
// New groups wait far off the screen until the first Tick places them at the effect's position.
constexpr float kParkSpawn = -1000.0f;
constexpr float kParkFollow = -2000.0f;
constexpr std::int32_t kKillCounter = 999999999;
constexpr std::int32_t kDeviceBlendMode = 0;

}  // namespace

// unique_ptr calls its deleter only for a non-null pointer, so neither deleter here tests for
// null.
void ParticleSystem::LibraryDeleter::operator()(
    PyroParticles::IPyroParticleLibrary* library) const {
  library->Shutdown();
  PyroParticles::DestroyParticleLibrary(library);
}

void ParticleSystem::FileDeleter::operator()(PyroParticles::IPyroFile* file) const {
  file->ReleaseResources();
  file->Destroy(particleshared::kFreeMemory);
}

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() { Shutdown(); }

void ParticleSystem::Init() {
  if (mInitialised) return;
  mApproachDistance = kApproachDistance;
  mArrivalDistance = kArrivalDistance;
  // Set before the library exists: if the library or its file fails to load, spawns still work,
  // with empty groups that draw nothing but run through the same life.
  mInitialised = true;
  KWindow* window = Plumo::gApp ? Plumo::gApp->GetWindow() : nullptr;
  mDevice = std::make_unique<PyroParticles::CGraphics_Dalo>(window, nullptr, kDeviceBlendMode);
  mLibrary.reset(PyroParticles::CreateParticleLibrary(PyroParticles::kPyroVersion, 0));
  if (!mLibrary) return;
  mLibrary->AttachDevice(mDevice.get());
  mFile.reset(mLibrary->LoadEffects(kEffectsFile));
  if (mFile) mFile->CreateResources();
}

// Appends one element to each of the three live lists. The returned reference points into mEffects
// and is valid only until that list next grows or shrinks.
ParticleSystem::EffectRecord& ParticleSystem::StartEffect(std::int32_t emitterIndex, float park) {
  // An index the file lacks still gives an effect: one whose group is empty and draws nothing.
  PyroParticles::IPyroEmitter* emitter = mFile ? mFile->GetEmitter(emitterIndex) : nullptr;
  mEffectClocks.push_back(0.0f);
  auto group = std::make_unique<EmitterGroup>();
  if (emitter) group->AddInstance(*mFile, emitter->GetInstanceSource(), park, park, 0.0f, 0.0f);
  mEffectGroups.push_back(std::move(group));
  EffectRecord record;
  record.id = NewId();
  mEffects.push_back(std::move(record));
  return mEffects.back();
}

std::int32_t ParticleSystem::Spawn(std::int32_t emitterIndex, float x, float y, float targetX,
                                   float targetY, std::int32_t lifetime, float topSpeed,
                                   char mode) {
  if (!mInitialised) return 0;
  EffectRecord& r = StartEffect(emitterIndex, kParkSpawn);
  r.flying = true;
  r.x = x;
  r.y = y;
  r.lifetime = lifetime;
  // For a mode other than 'f' the target is the effect's own position, so the distance is 0 and
  // the first Tick already counts as arrival.
  if (mode == 'f') {
    r.targetX = targetX;
    r.targetY = targetY;
    r.topSpeed = topSpeed;
  } else {
    r.targetX = x;
    r.targetY = y;
  }
  return r.id;
}

std::int32_t ParticleSystem::SpawnScaled(std::int32_t emitterIndex, float x, float y, float targetX,
                                         float targetY, float topSpeed, char mode) {
  // With a lifetime of 0 the effect retires on the first tick that finds it within the arrival
  // distance.
  return Spawn(emitterIndex, x, y, targetX, targetY, 0, topSpeed, mode);
}

std::int32_t ParticleSystem::SpawnAt(std::int32_t emitterIndex, float x, float y,
                                     std::int32_t lifetime) {
  // The target of -1 is not used, because mode 'e' puts the effect's own position in its place.
  return Spawn(emitterIndex, x, y, -1.0f, -1.0f, lifetime, 0.0f, 'e');
}

// The two floats are read in each Tick, so they must stay valid until RemoveEffect clears the
// pointers.
std::int32_t ParticleSystem::SpawnEmitter(std::int32_t emitterIndex, float* ownerX, float* ownerY,
                                          bool picture) {
  if (!mInitialised) return 0;
  EffectRecord& r = StartEffect(emitterIndex, kParkFollow);
  r.following = true;
  r.ownerX = ownerX;
  r.ownerY = ownerY;
  r.picture = picture;
  if (picture) {
    // The image and period are taken at the spawn; a later SetImage or SetFramePeriod changes
    // later spawns, not this effect.
    r.pictureRef = mImage;
    r.framePeriod = mFramePeriod;
  }
  return r.id;
}

// Tick compares the counter only once the effect has arrived, so one still in flight ends when it
// reaches its target. The increment there gives 1000000000, which still fits 32 bits.
void ParticleSystem::Kill(std::int32_t id) { SetEffectTickCounter(id, kKillCounter); }

void ParticleSystem::SetEffectTickCounter(std::int32_t id, std::int32_t value) {
  for (EffectRecord& r : mEffects) {
    if (r.id == id) {
      r.arrivalCounter = value;
      return;
    }
  }
}

void ParticleSystem::SetEffectVisible(std::int32_t id, bool visible) {
  for (EffectRecord& r : mEffects) {
    if (r.id == id) {
      r.visible = visible;
      return;
    }
  }
}

void ParticleSystem::RemoveEffect(std::int32_t id) {
  for (EffectRecord& r : mEffects) {
    if (r.id == id) {
      r.stopRequested = true;
      // The owner may be gone before the next tick: the effect ends where it last was.
      r.ownerX = nullptr;
      r.ownerY = nullptr;
      return;
    }
  }
}

bool ParticleSystem::IsEffectAlive(std::int32_t id) const {
  if (!mInitialised) return false;
  for (const EffectRecord& r : mEffects) {
    if (r.id == id) return !r.following || r.stopRequested;
  }
  return false;
}

// One above the largest live id: with 0 and 2 alive the next is 3. With no live effect the
// numbering restarts at 0, so an id may be used again after its effect has ended, and holders
// should not keep it longer.
std::int32_t ParticleSystem::NewId() const {
  if (mEffects.empty()) return 0;
  std::int32_t largest = mEffects.front().id;
  for (const EffectRecord& r : mEffects) largest = std::max(largest, r.id);
  return largest + 1;
}

// Moves the group and clock over and erases index i from the three live lists, so references to
// that effect are dead afterwards. From then on Update alone places the group, at the spot it was
// parked at when spawned.
void ParticleSystem::Retire(std::size_t i) {
  mRetiredGroups.push_back(std::move(mEffectGroups[i]));
  mRetiredClocks.push_back(mEffectClocks[i]);
  mRetiredAges.push_back(0.0f);
  mEffectGroups.erase(mEffectGroups.begin() + static_cast<std::ptrdiff_t>(i));
  mEffectClocks.erase(mEffectClocks.begin() + static_cast<std::ptrdiff_t>(i));
  mEffects.erase(mEffects.begin() + static_cast<std::ptrdiff_t>(i));
}

void ParticleSystem::Tick(float dt) {
  if (!mInitialised) return;
  const float frameFactor = Plumo::TInstances::Instance().FrameFactor;
  std::size_t i = 0;
  while (i < mEffects.size()) {
    EffectRecord& r = mEffects[i];
    const float t = mEffectClocks[i];
    EmitterGroup& group = *mEffectGroups[i];
    if (r.flying) {
      const Vector2f d{r.targetX - r.x, r.targetY - r.y};
      const Vector2f direction = NormalizeVector2(d);
      // The distance is capped at 50, so the speed falls in a straight line over the last 50
      // pixels. With a top speed of 10 it is 10 at 50 pixels or more, 25 * 9.2 / 50 + 0.8 = 5.4 at
      // 25, and close to 0.8 at the target, so the flight never stalls short of it.
      const float dist = std::min(std::sqrt(d.x * d.x + d.y * d.y), mApproachDistance);
      const float speed =
          dist * (r.topSpeed - mArrivalDistance) / mApproachDistance + mArrivalDistance;
      r.x += direction.x * speed * dt;
      r.y += direction.y * speed * dt;
      group.PlaceFirst(r.x, r.y, 0.0f, t);
      if (dist <= mArrivalDistance) {
        ++r.arrivalCounter;
        // A lifetime of 60 with a frame factor of 2 retires the effect on its 120th arrived tick.
        if (frameFactor * static_cast<float>(r.lifetime) <= static_cast<float>(r.arrivalCounter)) {
          r.arrivalCounter = 0;
          r.flying = false;
          Retire(i);
          // The next effect has moved into index i, so i stays as it is; r and group must not be
          // touched after Retire.
          continue;
        }
      }
    }
    if (r.following) {
      // Owners' positions are read here only, never when the system shuts down.
      if (r.ownerX && r.ownerY) {
        r.x = *r.ownerX;
        r.y = *r.ownerY;
      }
      group.PlaceFirst(r.x, r.y, 0.0f, t);
    }
    // A removed effect stops emitting here, whether it follows an owner or stands where it was
    // spawned; its particles already out fade as a retired group.
    if (r.stopRequested) {
      r.stopRequested = false;
      r.following = false;
      Retire(i);
      continue;
    }
    if (r.picture) {
      ++r.frameTick;
      if (r.framePeriod < r.frameTick) {
        r.frameTick = 0;
        ++r.frame;
        Plumo::PlumoImage* image = r.pictureRef.Get();
        // An image of 4 columns and 2 rows runs through cels 0 to 7 and returns to 0. Without an
        // image the count is 1, which keeps the frame at 0.
        const std::int32_t cels = image ? image->GetNumCols() * image->GetNumRows() : 1;
        if (r.frame >= cels) r.frame = 0;
      }
    }
    ++i;
  }
}

void ParticleSystem::Update() {
  if (!mInitialised) return;
  for (std::size_t i = 0; i < mEffectGroups.size(); ++i)
    mEffectGroups[i]->Advance(mEffectClocks[i]);
  for (std::size_t i = 0; i < mRetiredGroups.size(); ++i)
    mRetiredGroups[i]->Advance(mRetiredClocks[i]);
  for (std::size_t i = 0; i < mEffectGroups.size(); ++i) mEffectGroups[i]->Place(mEffectClocks[i]);
  for (std::size_t i = 0; i < mRetiredGroups.size(); ++i)
    mRetiredGroups[i]->Place(mRetiredClocks[i]);
  // A culled group stays in the list empty, so the indices still match the records. Retired groups
  // are left out here because their age ends them.
  for (std::size_t i = 0; i < mEffectGroups.size(); ++i)
    mEffectGroups[i]->CullIdle(mEffectClocks[i]);
  if (mEffectGroups.empty() && mRetiredGroups.empty()) return;
  // The clocks move only after the three passes, so these work on one and the same time.
  for (float& clock : mEffectClocks) clock += particleshared::kStep;
  for (float& clock : mRetiredClocks) clock += particleshared::kStep;
  std::size_t i = 0;
  while (i < mRetiredGroups.size()) {
    mRetiredAges[i] += particleshared::kStep;
    // Ages grow by 0.01 an update, so a retired group is dropped after about 500 updates; its
    // destructor destroys the instances left in it.
    if (mRetiredAges[i] >= kRetiredLife) {
      mRetiredGroups.erase(mRetiredGroups.begin() + static_cast<std::ptrdiff_t>(i));
      mRetiredClocks.erase(mRetiredClocks.begin() + static_cast<std::ptrdiff_t>(i));
      mRetiredAges.erase(mRetiredAges.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
}

void ParticleSystem::Render(Plumo::Graphics* g) {
  if (!mInitialised) return;
  if (g) g->PushState();
  for (std::size_t i = 0; i < mEffects.size(); ++i) {
    if (mEffects[i].visible) mEffectGroups[i]->Draw();
  }
  // The visible flag went with the record, so retired groups are drawn whatever it was.
  for (auto& group : mRetiredGroups) group->Draw();
  // Without a Graphics the particles above are still drawn; only the pictures need it.
  if (g) {
    g->SetDrawMode(0);
    for (EffectRecord& r : mEffects) {
      Plumo::PlumoImage* image = r.pictureRef.Get();
      if (!r.picture || !r.visible || !image) continue;
      // The floor of 1 keeps the divisions below valid. An image 128 wide with 4 columns has cels
      // 32 wide and is shifted left by 128 / 8 = 16.
      const std::int32_t columns = std::max(1, image->GetNumCols());
      const std::int32_t rows = std::max(1, image->GetNumRows());
      // The cel is centred on the effect's position.
      g->DrawImageCel(image, static_cast<std::int32_t>(r.x - image->GetWidth() / (2 * columns)),
                      static_cast<std::int32_t>(r.y - image->GetHeight() / (2 * rows)), r.frame);
    }
    g->PopState();
  }
}

// Instances go before the file that made them, and the file before its library. May be called
// again, as the destructor does, and Init can start the system anew afterwards.
void ParticleSystem::Shutdown() {
  if (mInitialised) {
    mEffectGroups.clear();
    mRetiredGroups.clear();
    mFile.reset();
    mDevice.reset();
    mLibrary.reset();
  }
  mEffectClocks.clear();
  mRetiredClocks.clear();
  mRetiredAges.clear();
  mImage = Plumo::SharedItemRef<Plumo::PlumoImage>();
  mEffects.clear();
  mInitialised = false;
}
