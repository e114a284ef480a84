/*
 * Fills the table of entry points through SDL, which needs a current OpenGL context when load()
 * runs.
 */
#include "platform/d3d/gl/GlFunctions.h"

#include <SDL.h>

namespace platform::d3d {
namespace {

template <class T>
void lookUpGl(T& pointer, const char* name) {
  pointer = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
}

}  // namespace

bool GlFunctions::load() {
  lookUpGl(activeTexture, "glActiveTexture");
  lookUpGl(clientActiveTexture, "glClientActiveTexture");
  lookUpGl(multiTexCoord2f, "glMultiTexCoord2f");
  lookUpGl(drawRangeElements, "glDrawRangeElements");
  lookUpGl(fenceSync, "glFenceSync");
  lookUpGl(clientWaitSync, "glClientWaitSync");
  lookUpGl(deleteSync, "glDeleteSync");
  // Missing fence functions do not fail the load; hasFences() has to be asked before they are
  // used.
  return activeTexture && clientActiveTexture && multiTexCoord2f && drawRangeElements;
}

}  // namespace platform::d3d
