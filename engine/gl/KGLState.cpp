/*
 * Hands out one shared table of entry points, made at the first call.
 */
#include "engine/gl/KGLState.h"

KGLExtensions& glExtensions() {
  static KGLExtensions extensions;
  return extensions;
}
