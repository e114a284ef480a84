// One owner's particle effects over the particle library: effects that sit at a point for a
// lifetime, fly to a target, or follow a position the owner keeps updating. An ended effect's
// particles are still advanced and drawn for 5 seconds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/shell/particles/EmitterGroup.h"

namespace Plumo {
class Graphics;
}
namespace PyroParticles {
class CGraphics_Dalo;
class IPyroFile;
class IPyroParticleLibrary;
}  // namespace PyroParticles

class ParticleSystem {
 public:
  struct EffectRecord {
    std::int32_t id = 0;
    bool flying = false;
    float x = 0.0f, y = 0.0f;
    float targetX = 0.0f, targetY = 0.0f;
    float topSpeed = 0.0f;
    bool visible = true;
    std::int32_t arrivalCounter = 0;
    std::int32_t lifetime = 0;  // frames after arrival, before the frame factor
    bool picture = false;
    Plumo::SharedItemRef<Plumo::PlumoImage> pictureRef;
    std::int32_t frame = 0, frameTick = 0, framePeriod = 0;
    bool following = false;
    bool stopRequested = false;
    float* ownerX = nullptr;
    float* ownerY = nullptr;
  };

  static constexpr const char* kEffectsFile = "data/particles/1.pyro";

  ParticleSystem();
  ~ParticleSystem();
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  void Init();
  // mode 'f' flies from (x, y) to the target at up to topSpeed pixels a frame; 'e' stays at
  // (x, y). Either ends lifetime frames (times the frame factor) after arrival. Returns the id.
  std::int32_t Spawn(std::int32_t emitterIndex, float x, float y, float targetX, float targetY,
                     std::int32_t lifetime, float topSpeed, char mode);
  std::int32_t SpawnScaled(std::int32_t emitterIndex, float x, float y, float targetX,
                           float targetY, float topSpeed, char mode);
  std::int32_t SpawnAt(std::int32_t emitterIndex, float x, float y, std::int32_t lifetime);
  // Follows *ownerX, *ownerY until RemoveEffect; with picture, shows the system's image.
  std::int32_t SpawnEmitter(std::int32_t emitterIndex, float* ownerX, float* ownerY, bool picture);
  void Kill(std::int32_t id);
  void SetEffectTickCounter(std::int32_t id, std::int32_t value);
  void SetEffectVisible(std::int32_t id, bool visible);
  void RemoveEffect(std::int32_t id);
  bool IsEffectAlive(std::int32_t id) const;
  std::int32_t NewId() const;
  // Once per 10 ms update.
  void Update();
  // Once per frame.
  void Tick(float dt);
  void Render(Plumo::Graphics* g);
  void Shutdown();

  // The picture that effects spawned with the picture flag show, and its pacing: it advances
  // every framePeriod + 1 frames.
  void SetImage(const Plumo::SharedItemRef<Plumo::PlumoImage>& image) { mImage = image; }
  void SetFramePeriod(std::int32_t framePeriod) { mFramePeriod = framePeriod; }

  // For tests and tools.
  const std::vector<EffectRecord>& GetEffects() const { return mEffects; }
  std::size_t GetRetiredCount() const { return mRetiredGroups.size(); }
  const EmitterGroup* GetEffectGroup(std::size_t i) const { return mEffectGroups[i].get(); }
  PyroParticles::CGraphics_Dalo* GetDevice() const { return mDevice.get(); }

 private:
  struct LibraryDeleter {
    void operator()(PyroParticles::IPyroParticleLibrary* library) const;
  };
  struct FileDeleter {
    void operator()(PyroParticles::IPyroFile* file) const;
  };

  // The common start of every spawn: the group parked at (park, park), clock 0, and the record.
  EffectRecord& StartEffect(std::int32_t emitterIndex, float park);
  void Retire(std::size_t i);

  std::unique_ptr<PyroParticles::IPyroParticleLibrary, LibraryDeleter> mLibrary;
  std::vector<std::unique_ptr<EmitterGroup>> mRetiredGroups;
  std::vector<std::unique_ptr<EmitterGroup>> mEffectGroups;
  std::vector<float> mEffectClocks;
  std::vector<float> mRetiredClocks;
  std::vector<float> mRetiredAges;
  std::unique_ptr<PyroParticles::IPyroFile, FileDeleter> mFile;
  std::unique_ptr<PyroParticles::CGraphics_Dalo> mDevice;
  float mApproachDistance = 0.0f;
  float mArrivalDistance = 0.0f;
  std::vector<EffectRecord> mEffects;
  bool mInitialised = false;
  Plumo::SharedItemRef<Plumo::PlumoImage> mImage;
  std::int32_t mFramePeriod = 0;
};
