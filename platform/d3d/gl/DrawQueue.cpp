/*
 * Gathers runs into one vertex and index buffer. open() fixes the stride, mode and layout that
 * each add() relies on; add() copies the vertices, then indexes, converts and compares the copies,
 * so the caller's vertices stay untouched. It does not check for room: holds() and fits() have to
 * be asked first.
 */
#include "platform/d3d/gl/DrawQueue.h"

#include <cstring>

#include "platform/d3d/gl/QuadRuns.h"

namespace platform::d3d {

void DrawQueue::open(std::uint64_t version, DWORD fvf, int stride, GLenum mode,
                     const VertexLayout& layout) {
  if (mVertexBytes.empty()) {
    mVertexBytes.resize(static_cast<std::size_t>(kVertices) * kMaxStride);
    mIndexData.resize(kIndices);
  }
  mVersion = version;
  mFvf = fvf;
  mStride = stride;
  mMode = mode;
  mLayout = layout;
  mVertexCount = mIndexCount = 0;
  mUniform = false;
  // Only a triangle queue can start out as quads; other modes need indices from the first run.
  mQuadsOnly = mode == GL_TRIANGLES;
}

void DrawQueue::add(D3DPRIMITIVETYPE type, const PrimitiveRun& run, const unsigned char* vertices) {
  const int first = mVertexCount;
  unsigned char* to = mVertexBytes.data() + static_cast<std::size_t>(first) * mStride;
  const int quads = mMode == GL_TRIANGLES ? quadsInRun(type, run.vertices, vertices, mStride) : 0;
  int stored = run.vertices;
  if (quads > 0) {
    stored = 4 * quads;
    copyQuads(type, quads, vertices, to, mStride);
    // While the queue holds only quads it is drawn as quads, without indices.
    if (!mQuadsOnly) indexQuads(mIndexData.data() + mIndexCount, quads, first);
    // Counted even when no indices were written, so that empty(), fits() and a later switch to
    // indices see the right number.
    mIndexCount += 6 * quads;
  } else {
    // The first run that is not quads makes the queue write the indices it put off. Eight queued
    // vertices are 2 quads, whose 12 indices end just where mIndexCount already stands.
    if (mQuadsOnly) {
      indexQuads(mIndexData.data(), first / 4, 0);
      mQuadsOnly = false;
    }
    std::memcpy(to, vertices, static_cast<std::size_t>(run.vertices) * mStride);
    index(type, run, first);
  }
  if (mLayout.pretransformed) convertScreenVertices(to, stored, mStride);
  if (mLayout.diffuseOffset >= 0) trackColor(to + mLayout.diffuseOffset, stored, first == 0);
  mVertexCount += stored;
}

void DrawQueue::trackColor(const unsigned char* colors, int count, bool firstRun) {
  if (firstRun) {
    std::memcpy(&mColor, colors, sizeof mColor);
    mUniform = true;
  }
  // One differing colour ends the comparison for good: mUniform stays false until a queue starts
  // again at vertex 0.
  for (int i = 0; i < count && mUniform; ++i, colors += mStride) {
    D3DCOLOR color;
    std::memcpy(&color, colors, sizeof color);
    mUniform = color == mColor;
  }
}

void DrawQueue::index(D3DPRIMITIVETYPE type, const PrimitiveRun& run, int first) {
  GLushort* out = mIndexData.data() + mIndexCount;
  const auto at = [first](int i) { return static_cast<GLushort>(first + i); };
  switch (type) {
    case D3DPT_TRIANGLESTRIP:
      // Every other triangle of a strip turns the other way; swapping its first two vertices
      // keeps the winding of the strip.
      for (int k = 0; k + 2 < run.vertices; k += 2) {
        out[0] = at(k);
        out[1] = at(k + 1);
        out[2] = at(k + 2);
        out += 3;
        // An odd vertex count ends on an unpaired triangle: 5 vertices give (0,1,2), (2,1,3) and
        // (2,3,4).
        if (k + 3 == run.vertices) break;
        out[0] = at(k + 2);
        out[1] = at(k + 1);
        out[2] = at(k + 3);
        out += 3;
      }
      break;
    case D3DPT_TRIANGLEFAN:
      for (int k = 1; k + 1 < run.vertices; ++k) {
        *out++ = at(0);
        *out++ = at(k);
        *out++ = at(k + 1);
      }
      break;
    case D3DPT_LINESTRIP:
      for (int k = 0; k + 1 < run.vertices; ++k) {
        *out++ = at(k);
        *out++ = at(k + 1);
      }
      break;
    default:
      for (int k = 0; k < run.vertices; ++k) *out++ = at(k);
      break;
  }
  mIndexCount += run.indices;
}

void convertScreenVertices(unsigned char* vertices, int count, int stride) {
  for (int i = 0; i < count; ++i, vertices += stride) {
    float p[4];
    std::memcpy(p, vertices, sizeof p);
    if (p[3] == 1.0f) continue;
    // With x = 100 and rhw = 0.5, w is 2 and x becomes 200, which the division by w brings back to
    // 100.
    const float w = 1.0f / p[3];
    p[0] *= w;
    p[1] *= w;
    p[2] *= w;
    p[3] = w;
    std::memcpy(vertices, p, sizeof p);
  }
}

}  // namespace platform::d3d
