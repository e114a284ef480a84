/*
 * Simulates the particles of one emitter in fixed steps and draws them as textured quads. Place
 * first brings the clock mTime up to the given time through Advance, then moves the source; each
 * step ages and moves the particles, drops the dead and then emits new ones at the last placed
 * point. Emission lasts only while real places keep coming, since emitting compares mTime with the
 * last one. Draw leaves the particles unchanged and rebuilds their vertices each time.
 */
#include "platform/particles/PyroEmitterInstance.h"

#include <algorithm>
#include <cmath>

#include "platform/particles/PyroFile.h"

namespace PyroParticles {
namespace {

constexpr float kDefaultStep = 0.01f;
constexpr float kSmallestStep = 0.001f;
constexpr double kLongestCatchUp = 1.0;  // a longer jump simulates only its last second
constexpr double kPauseAfter = 0.25;     // emission pauses this long after the last real place
constexpr float kParkingCoordinate = -1000.0f;
constexpr float kDegrees = 3.14159265f / 180.0f;

float lerp(float a, float b, float f) { return a + (b - a) * f; }

// Blends each of the four bytes by itself: halfway from 0xFFFFFFFF to 0x00FFFFFF the alpha is
// 127.5, rounded to 128, which gives 0x80FFFFFF.
std::uint32_t lerpColor(std::uint32_t a, std::uint32_t b, float f) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float ca = static_cast<float>(a >> shift & 0xFF);
    const float cb = static_cast<float>(b >> shift & 0xFF);
    const auto c =
        static_cast<std::uint32_t>(std::lround(std::clamp(lerp(ca, cb, f), 0.0f, 255.f)));
    out |= c << shift;
  }
  return out;
}

}  // namespace

PyroEmitterInstance::PyroEmitterInstance(const PyroFile& file, const PyroEmitterDef& def,
                                         std::uint64_t seed)
    : mFile(file), mDef(def), mRandom(seed) {
  mParticles.reserve(static_cast<std::size_t>(mDef.maxParticles));
}

PyroEmitterInstance::~PyroEmitterInstance() = default;

void PyroEmitterInstance::Advance(float time, float step) {
  // Written as a negation so that a NaN step also gets the default.
  if (!(step > 0.0f)) step = kDefaultStep;
  step = std::max(step, kSmallestStep);
  if (!std::isfinite(time) || !(time > mTime)) return;
  if (time - mTime > kLongestCatchUp) mTime = time - kLongestCatchUp;
  // The small addition lets 2.99995 steps count as 3 despite rounding. A remainder below one step
  // is not lost: mTime moves by whole steps only, so the next call sees it.
  const auto steps = static_cast<std::int64_t>(std::floor((time - mTime) / step + 1e-4));
  for (std::int64_t i = 0; i < steps; ++i) {
    stepOnce(step);
    mTime += step;
  }
}

void PyroEmitterInstance::Place(float time, float step, float x, float y, float, std::int32_t) {
  // Runs before the new position is stored, so the time up to now is simulated at the old one; the
  // first call therefore emits nothing.
  Advance(time, step);
  if (x <= kParkingCoordinate && y <= kParkingCoordinate) return;
  mX = x;
  mY = y;
  if (!mPlaced) {
    mPlaced = true;
    mFirstPlaced = mTime;
  }
  mLastPlaced = mTime;
}

bool PyroEmitterInstance::emitting() const {
  if (!mPlaced || mTime - mLastPlaced >= kPauseAfter) return false;
  return mDef.duration < 0.0f || mTime - mFirstPlaced < mDef.duration;
}

std::int32_t PyroEmitterInstance::IsActive() const {
  // Also 1 before the first real place, so a new instance does not look finished.
  return !mPlaced || emitting() || !mParticles.empty() ? 1 : 0;
}

void PyroEmitterInstance::stepOnce(float dt) {
  for (Particle& p : mParticles) {
    p.age += dt;
    p.vy += mDef.gravity * dt;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    p.angle += p.spin * dt;
  }
  mParticles.erase(std::remove_if(mParticles.begin(), mParticles.end(),
                                  [](const Particle& p) { return p.age >= p.life; }),
                   mParticles.end());
  if (!emitting()) return;
  if (!mBurstDone) {
    mBurstDone = true;
    for (std::int32_t i = 0; i < mDef.burst; ++i) emitOne();
  }
  // Fractions carry over: at 30 per second and steps of 0.01 each step adds 0.3, so the fourth
  // reaches 1.2, emits one and keeps 0.2. Credit is spent even when emitOne finds the instance
  // full, so no backlog builds up.
  mEmitCredit += mDef.rate * dt;
  while (mEmitCredit >= 1.0f) {
    mEmitCredit -= 1.0f;
    emitOne();
  }
}

void PyroEmitterInstance::emitOne() {
  if (mParticles.size() >= static_cast<std::size_t>(mDef.maxParticles)) return;
  Particle p{};
  // The square root spreads births evenly over the disc: half the radius holds a quarter of the
  // area, and a draw of 0.25 gives half the spread.
  const float radius = mDef.spread * std::sqrt(mRandom.range(0.0f, 1.0f));
  const float around = mRandom.range(0.0f, 360.0f) * kDegrees;
  p.x = mX + radius * std::cos(around);
  p.y = mY + radius * std::sin(around);
  const float direction = (mDef.angle + mRandom.range(-0.5f, 0.5f) * mDef.arc) * kDegrees;
  const float speed = mRandom.range(mDef.speedMin, mDef.speedMax);
  p.vx = std::cos(direction) * speed;
  p.vy = std::sin(direction) * speed;
  p.life = mRandom.range(mDef.lifeMin, mDef.lifeMax);
  // Sparks point the way they fly; other sprites start at any turn.
  const float turn = mRandom.range(0.0f, 360.0f);
  p.angle = mDef.sprite == PyroSprite::Spark ? direction / kDegrees : turn;
  p.spin = mRandom.range(mDef.spinMin, mDef.spinMax);
  mParticles.push_back(p);
}

// Four vertices per particle, corners clockwise from the top left as blitQuad takes them.
void PyroEmitterInstance::fillVertices() {
  mVertices.clear();
  static constexpr float kCornerX[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
  static constexpr float kCornerY[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
  for (const Particle& p : mParticles) {
    const float f = std::clamp(p.age / p.life, 0.0f, 1.0f);
    const float half = lerp(mDef.sizeStart, mDef.sizeEnd, f) * 0.5f;
    const std::uint32_t color = lerpColor(mDef.colorBirth, mDef.colorDeath, f);
    const float c = std::cos(p.angle * kDegrees) * half;
    const float s = std::sin(p.angle * kDegrees) * half;
    for (int k = 0; k < 4; ++k) {
      const float cx = kCornerX[k];
      const float cy = kCornerY[k];
      mVertices.push_back({p.x + cx * c - cy * s, p.y + cx * s + cy * c, 0.0f, 1.0f, color,
                           (cx + 1.0f) * 0.5f, (cy + 1.0f) * 0.5f});
    }
  }
}

void PyroEmitterInstance::Draw() {
  if (mParticles.empty()) return;
  PyroGraphics::IDevice* device = mFile.device();
  PyroGraphics::ITexture* texture = mFile.texture(mDef.sprite);
  if (!device || !texture) return;
  if (!mBufferTried) {
    // One attempt per instance: if the device refuses, later calls draw nothing instead of asking
    // again. Four vertices for each of maxParticles suffice because emitOne stops at that number.
    mBufferTried = true;
    PyroGraphics::IVertexBuffer2* buffer = nullptr;
    if (device->CreateVertexBuffer2(&buffer, mDef.maxParticles * 4, PyroGraphics::kQuadVertexSize,
                                    PyroGraphics::kQuadVertexFormat, 0) == 0)
      mBuffer.reset(buffer);
  }
  if (!mBuffer) return;
  fillVertices();
  const auto bytes = static_cast<std::int32_t>(mVertices.size() * sizeof(PyroGraphics::QuadVertex));
  if (mBuffer->Write(mVertices.data(), 0, bytes, 0) != 0) return;
  device->SetTexture(0, texture);
  const std::int32_t* blend =
      mDef.additive ? PyroGraphics::kBlendAdditive : PyroGraphics::kBlendAlpha;
  device->SetBlendState(blend[0], blend[1]);
  device->DrawQuads2(mBuffer.get(), 0, static_cast<std::int32_t>(mParticles.size()), 0);
}

// The instance must come from new, as in PyroFile::CreateInstance, and must not be touched
// afterwards.
void PyroEmitterInstance::Destroy(std::int32_t) { delete this; }

}  // namespace PyroParticles
