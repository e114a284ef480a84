/*
 * Paints each particle sprite as a white square picture whose alpha alone carries the shape.
 * makeSpritePixels maps the centre of every pixel to coordinates around the middle of the picture,
 * coverage turns that place into an alpha by a formula for the sprite, and the result is rounded
 * into a byte. Nothing is kept between calls and the noise is fixed, so a sprite comes out the
 * same every time.
 */
#include "platform/particles/PyroSprites.h"

#include <algorithm>
#include <cmath>

namespace PyroParticles {
namespace {

constexpr float kPi = 3.14159265f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Distance from (x, y) to the segment from the centre along angle, of the given length.
float rayDistance(float x, float y, float angle, float length) {
  const float dx = std::cos(angle);
  const float dy = std::sin(angle);
  // Holding this at 0 or above makes a ray and not a line: for angle 0 the point (-1, 0) projects
  // to -1, is moved to the centre, and lies 1 away.
  const float along = std::clamp(x * dx + y * dy, 0.0f, length);
  return std::hypot(x - dx * along, y - dy * along);
}

// A small fixed noise for the puff's cloudy edge.
float noise(int x, int y) {
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFF) / 255.0f;
}

// Alpha 0..1 at (x, y) measured from the centre in units of the sprite's radius.
float coverage(PyroSprite sprite, float x, float y, int px, int py) {
  const float r = std::hypot(x, y);
  switch (sprite) {
    case PyroSprite::Disc:
      // Solid up to r = 0.775, then falling evenly to nothing at r = 0.9.
      return clamp01((0.9f - r) * 8.0f);
    case PyroSprite::Glow: {
      const float v = clamp01(1.0f - r);
      return v * v;
    }
    case PyroSprite::Star: {
      // Four soft rays over a bright core and a faint halo.
      float rays = 0.0f;
      for (int i = 0; i < 4; ++i) {
        const float d = rayDistance(x, y, static_cast<float>(i) * kPi / 2.0f, 1.0f);
        rays = std::max(rays, clamp01(1.0f - d * 7.0f) * clamp01(1.0f - r * 0.9f));
      }
      const float core = clamp01(1.0f - r * 2.5f);
      const float halo = clamp01(1.0f - r) * clamp01(1.0f - r) * 0.45f;
      return std::max({rays, core, halo});
    }
    case PyroSprite::Spark: {
      const float across = clamp01(1.0f - std::abs(y) * 3.5f);
      const float along = clamp01(1.0f - std::abs(x));
      return across * std::sqrt(along);
    }
    case PyroSprite::Ring:
      return clamp01(1.0f - std::abs(r - 0.7f) * 8.0f);
    case PyroSprite::Puff: {
      // Pixels share their noise in 3 x 3 blocks, so the radius varies in clumps between 0.75 and
      // 1; it never reaches 0, which keeps the division valid.
      const float n = 0.75f + 0.25f * noise(px / 3, py / 3);
      const float v = clamp01(1.0f - r / n);
      return std::sqrt(v) * 0.8f;
    }
    case PyroSprite::Flake: {
      float arms = 0.0f;
      for (int i = 0; i < 6; ++i) {
        const float d = rayDistance(x, y, static_cast<float>(i) * kPi / 3.0f, 0.9f);
        arms = std::max(arms, clamp01(1.0f - d * 10.0f));
      }
      return std::max(arms, clamp01(1.0f - r * 5.0f));
    }
    case PyroSprite::Count:
      break;
  }
  return 0.0f;
}

}  // namespace

std::vector<std::uint8_t> makeSpritePixels(PyroSprite sprite) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSpriteSize) * kSpriteSize * 4);
  constexpr float kHalf = kSpriteSize / 2.0f;
  for (int py = 0; py < kSpriteSize; ++py) {
    for (int px = 0; px < kSpriteSize; ++px) {
      // The half moves to the pixel's centre: column 0 gives (0.5 - 16) / 16 = -0.96875 and column
      // 31 gives 0.96875.
      const float x = (static_cast<float>(px) + 0.5f - kHalf) / kHalf;
      const float y = (static_cast<float>(py) + 0.5f - kHalf) / kHalf;
      const float alpha = coverage(sprite, x, y, px, py);
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(py) * kSpriteSize + px) * 4];
      p[0] = p[1] = p[2] = 0xFF;
      p[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
    }
  }
  return pixels;
}

}  // namespace PyroParticles
