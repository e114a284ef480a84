// Small helpers that the OpenGL picture and batch sources share.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "engine/gl/GLStateCache.h"

namespace gldraw {

inline GLStateCache& cache() { return GLStateCache::instance(); }

// The smallest power of two at least s, searched downward from 2^30; above 2^30 it is 2^31.
inline std::int64_t nextPowerOfTwo(std::int64_t s) {
  if (s > (std::int64_t{1} << 30)) return std::int64_t{1} << 31;
  std::int32_t k = 30;
  while (k > 0 && (std::int64_t{1} << (k - 1)) >= s) --k;
  return std::int64_t{1} << k;
}

// The magnification filter that goes with a minification filter: linear or nearest.
inline GLint magnificationFilter(GLint filter) {
  return (filter == GL_LINEAR || filter == GL_LINEAR_MIPMAP_LINEAR) ? GL_LINEAR : GL_NEAREST;
}

}  // namespace gldraw
