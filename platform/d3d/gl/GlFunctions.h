// The OpenGL entry points past 1.1 that the executor calls, looked up from the current context.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

namespace platform::d3d {

struct GlFunctions {
  PFNGLACTIVETEXTUREPROC activeTexture = nullptr;
  PFNGLCLIENTACTIVETEXTUREARBPROC clientActiveTexture = nullptr;
  PFNGLMULTITEXCOORD2FARBPROC multiTexCoord2f = nullptr;
  PFNGLDRAWRANGEELEMENTSPROC drawRangeElements = nullptr;
  PFNGLFENCESYNCPROC fenceSync = nullptr;
  PFNGLCLIENTWAITSYNCPROC clientWaitSync = nullptr;
  PFNGLDELETESYNCPROC deleteSync = nullptr;

  // Looks everything up; false when a function the executor cannot do without is missing.
  bool load();
  bool hasFences() const { return fenceSync && clientWaitSync && deleteSync; }
};

}  // namespace platform::d3d
