// Drawing, clearing and the queue of the OpenGL executor.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/d3d/gl/GlExecutor.h"
#include "platform/d3d/gl/OpenGlExecutor.h"
#include "platform/d3d/gl/QuadRuns.h"

namespace platform::d3d {
namespace {

// Runs up to this many vertices join the queue; longer ones are drawn from the caller's memory.
constexpr int kQueuedRunVertices = 4096;
// Vertex-buffer runs from this many vertices are drawn from the buffer rather than queued.
constexpr int kInPlaceRunVertices = 256;
// Beyond these a draw is not one the runtimes hand on; the counts stay inside int arithmetic.
constexpr UINT kMostPrimitives = 1u << 24;
// Counts fit an int but bytes need size_t: 2^24 triangles have 3 * 2^24 = 50,331,648 vertices, and
// at this stride far more bytes than an int holds.
constexpr UINT kWidestVertex = 4096;
// Whole triangles that 16-bit indices reach.
constexpr int kListChunk = 65535;

// Compares the float at byte 12, behind x, y and z, with exactly 1. When all match, drawDirect
// leaves the vertices in the caller's memory; a single other value sends the whole run through the
// converting copy.
bool unitRhw(const unsigned char* vertices, int count, int stride) {
  for (int i = 0; i < count; ++i, vertices += stride) {
    float rhw;
    std::memcpy(&rhw, vertices + 12, sizeof rhw);
    if (rhw != 1.0f) return false;
  }
  return true;
}

// Whether every vertex has the first one's colour, which then goes without a colour array.
bool oneColor(const unsigned char* colors, int count, int stride, D3DCOLOR* color) {
  std::memcpy(color, colors, sizeof *color);
  for (int i = 1; i < count; ++i)
    if (std::memcmp(colors + static_cast<std::size_t>(i) * stride, color, sizeof *color) != 0)
      return false;
  return true;
}

}  // namespace

// Keeps one decoded layout. The reference is to the same object each time, so a call with another
// fvf overwrites what an earlier caller still holds.
const VertexLayout& OpenGlExecutor::layoutFor(DWORD fvf) {
  if (fvf != mLayoutFvf) {
    mLayout = vertexLayout(fvf);
    mLayoutFvf = fvf;
  }
  return mLayout;
}

void OpenGlExecutor::applyState(const DrawState& state, const VertexLayout& layout) {
  // Equal version and fvf mean the binder already holds this state; bindTarget, clear and
  // destroyTexture reset mStateApplied because they change what it sent.
  if (mStateApplied && state.version == mAppliedVersion && state.fvf == mAppliedFvf) return;
  mBinder.apply(state, layout);
  mStateApplied = true;
  mAppliedVersion = state.version;
  mAppliedFvf = state.fvf;
}

void OpenGlExecutor::draw(const DrawState& state, D3DPRIMITIVETYPE type, UINT primitiveCount,
                          const void* vertices, UINT stride) {
  // One more than the queue limit, as `alone` is the first count drawn at once: 4096 vertices may
  // still queue, 4097 do not. For drawInPlace the same step lies between 255 and 256.
  drawRun(state, type, primitiveCount, vertices, stride, kQueuedRunVertices + 1);
}

void OpenGlExecutor::drawInPlace(const DrawState& state, D3DPRIMITIVETYPE type, UINT primitiveCount,
                                 const void* vertices, UINT stride) {
  drawRun(state, type, primitiveCount, vertices, stride, kInPlaceRunVertices);
}

void OpenGlExecutor::drawRun(const DrawState& state, D3DPRIMITIVETYPE type, UINT primitiveCount,
                             const void* vertices, UINT stride, int alone) {
  if (!vertices || primitiveCount == 0 || primitiveCount > kMostPrimitives ||
      stride > kWidestVertex)
    return;
  const PrimitiveRun run = primitiveRun(type, primitiveCount);
  const int size = static_cast<int>(stride);
  const auto* bytes = static_cast<const unsigned char*>(vertices);
  // A run joining the open queue needs no OpenGL until the queue is drawn.
  if (run.vertices > 0 && run.vertices < alone &&
      mQueue.holds(state.version, state.fvf, size, run.mode) && mQueue.fits(run)) {
    // The stride was checked against the layout when the queue was opened with this same fvf and
    // size, so this path can skip the check below.
    mQueue.add(type, run, bytes);
    return;
  }
  if (!current()) return;
  const VertexLayout& layout = layoutFor(state.fvf);
  if (run.vertices <= 0 || size < layout.size) return;
  if (!glDrawQueueEnabled() || size > DrawQueue::kMaxStride || run.vertices >= alone) {
    flush();
    applyState(state, layout);
    drawDirect(type, run, bytes, size, layout);
    return;
  }
  // The queue is drawn with whatever state the binder holds, so it must go out before applyState
  // changes it. State is applied on opening, and flush sends only the arrays.
  if (!mQueue.holds(state.version, state.fvf, size, run.mode) || !mQueue.fits(run)) flush();
  if (mQueue.empty()) {
    applyState(state, layout);
    mQueue.open(state.version, state.fvf, size, run.mode, layout);
  }
  mQueue.add(type, run, bytes);
}

void OpenGlExecutor::drawDirect(D3DPRIMITIVETYPE type, const PrimitiveRun& run,
                                const unsigned char* vertices, int stride,
                                const VertexLayout& layout) {
  const int quads =
      type == D3DPT_TRIANGLELIST ? quadsInRun(type, run.vertices, vertices, stride) : 0;
  if (quads > 0) {
    drawQuads(type, quads, vertices, stride, layout);
    return;
  }
  if (layout.pretransformed && !unitRhw(vertices, run.vertices, stride)) {
    // The conversion writes in place, so it works on a copy and the caller's vertices stay as they
    // were. The scratch only grows, and later calls reuse it.
    const std::size_t bytes = static_cast<std::size_t>(run.vertices) * stride;
    if (mScratch.size() < bytes) mScratch.resize(bytes);
    std::memcpy(mScratch.data(), vertices, bytes);
    convertScreenVertices(mScratch.data(), run.vertices, stride);
    vertices = mScratch.data();
  }
  D3DCOLOR color = 0;
  const bool uniform = layout.diffuseOffset >= 0 &&
                       oneColor(vertices + layout.diffuseOffset, run.vertices, stride, &color);
  mWorkSinceFence = true;
  if (type == D3DPT_TRIANGLELIST) {
    drawListIndexed(vertices, run.vertices, stride, uniform ? &color : nullptr);
    return;
  }
  mBinder.pointArrays(vertices, stride, uniform ? &color : nullptr);
  glDrawArrays(nativeMode(type), 0, run.vertices);
  countGlDrawCall();
}

void OpenGlExecutor::drawListIndexed(const unsigned char* vertices, int count, int stride,
                                     const D3DCOLOR* color) {
  // Filled once with 0, 1, 2 and so on up to 65534; later lists reuse it.
  if (mListIndices.empty()) {
    mListIndices.resize(kListChunk);
    std::iota(mListIndices.begin(), mListIndices.end(), GLushort{0});
  }
  // 65535 is 3 * 21845, so no triangle is split between chunks: 90,000 vertices go as 65,535 and
  // 24,465. The array pointer moves to each chunk's first vertex, which lets the indices start at
  // 0 again.
  for (int first = 0; first < count; first += kListChunk) {
    const int chunk = std::min(kListChunk, count - first);
    mBinder.pointArrays(vertices + static_cast<std::size_t>(first) * stride, stride, color);
    mGl.drawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(chunk - 1), chunk, GL_UNSIGNED_SHORT,
                          mListIndices.data());
    countGlDrawCall();
  }
}

void OpenGlExecutor::drawQuads(D3DPRIMITIVETYPE type, int quads, const unsigned char* vertices,
                               int stride, const VertexLayout& layout) {
  const int count = 4 * quads;
  const std::size_t bytes = static_cast<std::size_t>(count) * stride;
  if (mScratch.size() < bytes) mScratch.resize(bytes);
  copyQuads(type, quads, vertices, mScratch.data(), stride);
  // The copy exists already, so the rhw test of drawDirect is left out and the conversion runs for
  // each pretransformed layout.
  if (layout.pretransformed) convertScreenVertices(mScratch.data(), count, stride);
  D3DCOLOR color = 0;
  const bool uniform = layout.diffuseOffset >= 0 &&
                       oneColor(mScratch.data() + layout.diffuseOffset, count, stride, &color);
  mWorkSinceFence = true;
  mBinder.pointArrays(mScratch.data(), stride, uniform ? &color : nullptr);
  glDrawArrays(GL_QUADS, 0, count);
  countGlDrawCall();
}

void OpenGlExecutor::flush() {
  if (mQueue.empty()) return;
  if (!current()) {
    mQueue.clear();
    return;
  }
  // No state is applied here: the binder must still hold what drawRun applied at opening, which is
  // why code that changes state or target flushes first.
  mBinder.pointArrays(mQueue.vertices(), mQueue.stride(), mQueue.uniformColor());
  if (mQueue.quadsOnly()) {
    glDrawArrays(GL_QUADS, 0, mQueue.vertexCount());
    countGlDrawCall();
    // Cleared only after the draw call, since the arrays point into the queue's own memory until
    // OpenGL has read it.
    mQueue.clear();
    mWorkSinceFence = true;
    return;
  }
  mGl.drawRangeElements(mQueue.mode(), 0, static_cast<GLuint>(mQueue.vertexCount() - 1),
                        mQueue.indexCount(), GL_UNSIGNED_SHORT, mQueue.indices());
  countGlDrawCall();
  mQueue.clear();
  mWorkSinceFence = true;
}

void OpenGlExecutor::clear(const D3DRECT* rects, int count, DWORD flags, D3DCOLOR color, float z,
                           DWORD stencil) {
  if (!rects || count <= 0 || !current()) return;
  flush();
  const TargetShape& target = mBinder.target();
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) {
    mask |= GL_COLOR_BUFFER_BIT;
    // D3DCOLOR has alpha in the top byte, then red, green and blue: 0xFF336699 clears to 0.2, 0.4,
    // 0.6 with alpha 1.
    glClearColor(static_cast<GLfloat>((color >> 16) & 0xFF) / 255.0f,
                 static_cast<GLfloat>((color >> 8) & 0xFF) / 255.0f,
                 static_cast<GLfloat>(color & 0xFF) / 255.0f,
                 static_cast<GLfloat>(color >> 24) / 255.0f);
  }
  if ((flags & D3DCLEAR_ZBUFFER) && target.hasDepth) {
    mask |= GL_DEPTH_BUFFER_BIT;
    // glClear obeys the depth mask, so after a draw with depth writes off the old depth would
    // otherwise stay.
    glDepthMask(GL_TRUE);
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
  }
  if ((flags & D3DCLEAR_STENCIL) && target.hasDepth) {
    mask |= GL_STENCIL_BUFFER_BIT;
    glStencilMask(~0u);
    glClearStencil(static_cast<GLint>(stencil));
  }
  if (mask == 0) return;
  for (int i = 0; i < count; ++i) {
    const LONG left = std::clamp<LONG>(rects[i].x1, 0, target.width);
    const LONG top = std::clamp<LONG>(rects[i].y1, 0, target.height);
    // The lower bound is left, not 0, so a reversed rectangle becomes empty and is skipped: on a
    // 640 wide target x1 = 50 and x2 = 20 give left = right = 50.
    const LONG right = std::clamp<LONG>(rects[i].x2, left, target.width);
    const LONG bottom = std::clamp<LONG>(rects[i].y2, top, target.height);
    if (right == left || bottom == top) continue;
    const GlRect r = glRectOf(left, top, right - left, bottom - top, target.height, target.flipped);
    glScissor(r.x, r.y, r.width, r.height);
    glClear(mask);
  }
  // The binder's record of the scissor and depth mask no longer matches OpenGL; without this the
  // next apply could leave them unsent.
  mBinder.clearTouchedState();
  mStateApplied = false;
  mWorkSinceFence = true;
}

}  // namespace platform::d3d
