// One playing copy of an emitter: its particles, simulated in fixed steps in screen space, and
// the vertex buffer it draws them from.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/particles/PyroEmitterDef.h"
#include "platform/particles/PyroGraphics.h"
#include "platform/particles/PyroParticles.h"
#include "platform/particles/PyroRandom.h"

namespace PyroParticles {

class PyroFile;

class PyroEmitterInstance final : public IPyroEmitterInstance {
 public:
  // The file must outlive the instance.
  PyroEmitterInstance(const PyroFile& file, const PyroEmitterDef& def, std::uint64_t seed);
  ~PyroEmitterInstance();
  PyroEmitterInstance(const PyroEmitterInstance&) = delete;
  PyroEmitterInstance& operator=(const PyroEmitterInstance&) = delete;

  void Advance(float time, float step) override;
  void Place(float time, float step, float x, float y, float z, std::int32_t flags) override;
  std::int32_t IsActive() const override;
  void Draw() override;
  void Destroy(std::int32_t freeMemory) override;

  std::size_t particleCount() const { return mParticles.size(); }

 private:
  struct Particle {
    float x, y, vx, vy;
    float age, life;
    float angle, spin;  // degrees, degrees per second
  };

  bool emitting() const;
  void stepOnce(float dt);
  void emitOne();
  void fillVertices();

  const PyroFile& mFile;
  PyroEmitterDef mDef;
  PyroRandom mRandom;
  std::vector<Particle> mParticles;
  double mTime = 0.0;
  float mX = 0.0f;
  float mY = 0.0f;
  bool mPlaced = false;
  double mFirstPlaced = 0.0;
  double mLastPlaced = 0.0;
  float mEmitCredit = 0.0f;
  bool mBurstDone = false;
  std::unique_ptr<PyroGraphics::IVertexBuffer2> mBuffer;
  bool mBufferTried = false;
  std::vector<PyroGraphics::QuadVertex> mVertices;
};

}  // namespace PyroParticles
