// A light of the window's 3-D drawing (setLight).
#pragma once

#include <cstdint>

constexpr std::int32_t K_LIGHT_DIRECTIONAL = 1;

struct KLight {
  std::int32_t type;  // K_LIGHT_DIRECTIONAL, or a point light
  float red, green, blue, alpha;
  float x, y, z;  // position
  float directionX, directionY, directionZ;
  float constantAttenuation;
  float linearAttenuation;
  float quadraticAttenuation;
};
