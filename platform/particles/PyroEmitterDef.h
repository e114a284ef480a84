// What one emitter of an effects file makes: its sprite, blending, emission and particle ranges.
#pragma once

#include <cstdint>

namespace PyroParticles {

enum class PyroSprite : std::int32_t { Disc, Glow, Star, Spark, Ring, Puff, Flake, Count };

struct PyroEmitterDef {
  std::int32_t index = -1;
  PyroSprite sprite = PyroSprite::Glow;
  bool additive = true;
  float rate = 0.0f;       // particles per second
  std::int32_t burst = 0;  // particles at the start of emission
  float duration = -1.0f;  // seconds of emission; below 0 loops
  float lifeMin = 1.0f, lifeMax = 1.0f;
  float speedMin = 0.0f, speedMax = 0.0f;  // pixels per second
  float angle = -90.0f;  // degrees clockwise from the right, screen y down (-90 is up)
  float arc = 360.0f;    // the directions spread over this many degrees around angle
  float gravity = 0.0f;  // pixels per second squared, down
  float sizeStart = 8.0f, sizeEnd = 8.0f;  // pixels across
  float spinMin = 0.0f, spinMax = 0.0f;    // degrees per second
  std::uint32_t colorBirth = 0xFFFFFFFFu;  // 0xAARRGGBB
  std::uint32_t colorDeath = 0x00FFFFFFu;
  float spread = 0.0f;  // birth places within this radius
  std::int32_t maxParticles = 64;
};

constexpr std::int32_t kMaxEmitterIndex = 255;
constexpr std::int32_t kMaxParticles = 256;

}  // namespace PyroParticles
