// Draws waiting to go to OpenGL as one call, as a driver batches them: consecutive runs of one
// state version and vertex format are copied behind each other and indexed as one list of
// triangles (or lines, or points). Strips and fans become lists through the indices. Rectangles
// (QuadRuns.h) are kept as four vertices in quad order. The buffers are made once and reused.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "platform/d3d/D3DCommon.h"
#include "platform/d3d/gl/VertexLayout.h"

namespace platform::d3d {

class DrawQueue {
 public:
  // Vertices the queue holds, so that 16-bit indices reach them all.
  static constexpr int kVertices = 16384;
  static constexpr int kIndices = 3 * kVertices;
  // Wider vertices are drawn on their own.
  static constexpr int kMaxStride = 64;

  bool empty() const { return mIndexCount == 0; }
  // Whether a run can join what is queued.
  bool holds(std::uint64_t version, DWORD fvf, int stride, GLenum mode) const {
    return mIndexCount > 0 && version == mVersion && fvf == mFvf && stride == mStride &&
           mode == mMode;
  }
  bool fits(const PrimitiveRun& run) const {
    return mVertexCount + run.vertices <= kVertices && mIndexCount + run.indices <= kIndices;
  }

  // Starts a queue for runs of this kind; the queue must be empty.
  void open(std::uint64_t version, DWORD fvf, int stride, GLenum mode, const VertexLayout& layout);
  // Copies the run's vertices (pre-transformed ones with w = 1 / rhw) and indexes them.
  void add(D3DPRIMITIVETYPE type, const PrimitiveRun& run, const unsigned char* vertices);
  void clear() { mVertexCount = mIndexCount = 0; }

  const unsigned char* vertices() const { return mVertexBytes.data(); }
  // Indices are written once something other than quads joins (quadsOnly()).
  const GLushort* indices() const { return mIndexData.data(); }
  int vertexCount() const { return mVertexCount; }
  int indexCount() const { return mIndexCount; }
  int stride() const { return mStride; }
  GLenum mode() const { return mMode; }
  // The colour every queued vertex has, null when they differ or have none.
  const D3DCOLOR* uniformColor() const { return mUniform ? &mColor : nullptr; }
  // Whether everything queued is quads, four vertices each in quad order.
  bool quadsOnly() const { return mQuadsOnly; }

 private:
  void index(D3DPRIMITIVETYPE type, const PrimitiveRun& run, int first);
  // Keeps whether every queued vertex has one colour.
  void trackColor(const unsigned char* colors, int count, bool firstRun);

  std::vector<unsigned char> mVertexBytes;
  std::vector<GLushort> mIndexData;
  int mVertexCount = 0;
  int mIndexCount = 0;
  std::uint64_t mVersion = 0;
  DWORD mFvf = 0;
  int mStride = 0;
  GLenum mMode = GL_TRIANGLES;
  VertexLayout mLayout;
  D3DCOLOR mColor = 0;
  bool mUniform = false;
  bool mQuadsOnly = false;
};

// Pre-transformed vertices in place: (x, y, z, rhw) becomes (x w, y w, z w, w) with w = 1 / rhw,
// which OpenGL divides back while keeping w for perspective. Vertices with rhw 1 stay as they are.
void convertScreenVertices(unsigned char* vertices, int count, int stride);

}  // namespace platform::d3d
