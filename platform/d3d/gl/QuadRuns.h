// Rectangles drawn as triangles, told apart so that they go to OpenGL as four vertices each
// rather than six: a strip of four vertices, or a list whose triangles come in pairs sharing
// an edge with the second repeating two of the first's vertices byte for byte (corners 1, 2, 4
// then 2, 3, 4). Stored in quad order q0..q3 from one end of the shared edge, the pair is
// (q0, q1, q2) and (q0, q2, q3), which is how llvmpipe splits a quad, so the free quadrilaterals
// keep their diagonal and either form lights the same pixels.
#pragma once

#include <GL/gl.h>

#include "platform/d3d/D3DCommon.h"

namespace platform::d3d {

// The quads the run is made of, or 0 when it is not made of quads.
int quadsInRun(D3DPRIMITIVETYPE type, int vertices, const unsigned char* bytes, int stride);

// Copies the run's quads in quad order, four vertices each.
void copyQuads(D3DPRIMITIVETYPE type, int quads, const unsigned char* from, unsigned char* to,
               int stride);

// Six indices per quad, the quads' vertices starting at first.
void indexQuads(GLushort* out, int quads, int first);

}  // namespace platform::d3d
