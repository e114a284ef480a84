/*
 * Collects quads and triangles of one picture in client arrays and draws them together, or keeps
 * 3-D vertices and draws ranges of them; allocateBuffer decides which. In the first form
 * beginBatch fixes the picture and its texture scale, the add methods compute corners and store
 * them through putQuad or putTriangle once there is room, and endBatch sends the arrays to OpenGL.
 * In the second, beginEdit, setVertex and endEdit fill the vertices before drawBuffer uses them.
 * Both forms enter themselves as mArrayOwner in the shared state cache, which tells whose arrays
 * the client pointers refer to.
 */
#include "engine/gl/KBatchGL.h"

#include <GL/glext.h>

#include <cmath>
#include <limits>

#include "engine/gl/GLDrawSupport.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/GLWindowLink.h"
#include "engine/gl/KGraphicGL.h"

namespace {

constexpr std::int32_t kQuadKind = 0;
constexpr std::int32_t kVertexKind = 2;
// Fewer vertices than one quad would overrun the arrays after a flush.
constexpr std::int32_t kMinVertices = 4;
constexpr std::int32_t kFloats3D = 8;
constexpr double kPi = 3.1415927410125732;

using gldraw::cache;

// The destination box of a source rectangle zoomed about its centre moved by the pivot.
struct ZoomedBox {
  float left, top, right, bottom;
};

ZoomedBox zoomedBox(float x1, float y1, float x2, float y2, float destX, float destY, float zoom,
                    float pivotX, float pivotY) {
  const float w = x2 - x1;
  const float h = y2 - y1;
  const float cx = w / 2.0f + pivotX;
  const float cy = h / 2.0f + pivotY;
  // The point (destX + cx, destY + cy) stays put under the zoom. A source from 0 to 32 at destX
  // 100 with zoom 2 and no pivot has cx 16, so left is 100 + 16 - 32 = 84 and right is 84 + 64 =
  // 148; the middle is 116 as before.
  const float left = destX + cx - cx * zoom;
  const float top = destY + cy - cy * zoom;
  return {left, top, left + w * zoom, top + h * zoom};
}

}  // namespace

KBatchGL::KBatchGL() { KList<KBatchGL>::instance().append(this); }

// Frees the buffers first, so that the state cache lets go of this batch, then leaves the list,
// because freeAllBatches must not meet a destroyed batch.
KBatchGL::~KBatchGL() {
  freeBuffer();
  KList<KBatchGL>::instance().remove(this);
}

void KBatchGL::freeAllBatches() {
  // The batches stay listed and can get new buffers from allocateBuffer; until then beginBatch and
  // drawBuffer do nothing with them.
  KList<KBatchGL>::instance().forEach([](KBatchGL* batch) { batch->freeBuffer(); });
}

bool KBatchGL::allocateBuffer(std::int32_t vertexCount, std::int32_t kind) {
  if (kind < kQuadKind || kind > kVertexKind) return false;
  if (vertexCount < (kind == kVertexKind ? 0 : kMinVertices)) return false;
  freeBuffer();
  mCapacity = vertexCount;
  mQuadVertices = 0;
  mTriangleVertices = 0;
  const std::size_t count = static_cast<std::size_t>(vertexCount);
  if (kind != kVertexKind) {
    // Four floats a vertex are what triangles need; quads use two and leave the rest of the array
    // unused.
    mPositions.assign(count * 4, 0.0f);
    mTexCoords.assign(count * 2, 0.0f);
    mColors.assign(count * 4, 0.0f);
  } else {
    mVertices3D.assign(count * kFloats3D, 0.0f);
    GLWindowLink* window = cache().mWindow;
    if (window && window->glCapabilities().vertexBuffers) {
      // Only the name is made here; endEdit gives the buffer its contents. Without a window or the
      // capability, mBufferObject stays -1 and drawBuffer reads mVertices3D directly.
      GLuint name = 0;
      glGenBuffers(1, &name);
      mBufferObject = static_cast<GLint>(name);
    }
  }
  return true;
}

void KBatchGL::freeBuffer() {
  // Arrays about to go must not stay behind the client-array pointers.
  if (cache().mArrayOwner == this) cache().useImmediateArrays();
  if (mBufferObject != -1) {
    const GLuint name = static_cast<GLuint>(mBufferObject);
    glDeleteBuffers(1, &name);
    mBufferObject = -1;
  }
  mVertices3D = {};
  mColors = {};
  mTexCoords = {};
  mPositions = {};
  mCapacity = 0;
  mQuadVertices = 0;
  mTriangleVertices = 0;
  mOpen = false;
  mEditing = false;
}

void KBatchGL::beginBatch(KGraphic* picture) {
  if (!picture || mPositions.empty()) return;
  mPicture = picture;
  mGLPicture = dynamic_cast<KGraphicGL*>(picture);
  // Divisors are powers of two or 1, so multiplying by the reciprocal is exact.
  const float divisorU = picture->getTexCoordScaleU();
  const float divisorV = picture->getTexCoordScaleV();
  // Texel positions are multiplied by these: with a divisor of 256, texel 64 becomes 0.25, and
  // with a divisor of 1 it stays 64.
  mScaleU = divisorU != 0.0f ? 1.0f / divisorU : 0.0f;
  mScaleV = divisorV != 0.0f ? 1.0f / divisorV : 0.0f;
  mQuadVertices = 0;
  mTriangleVertices = 0;
  mMixedColors = false;
  mOpen = true;
}

void KBatchGL::endBatch() {
  if (!mOpen) return;
  if (mQuadVertices == 0 && mTriangleVertices == 0) return;
  GLStateCache& c = cache();
  // Blits queued before this batch have to be drawn before it, or the drawing order would change.
  c.flushBlits();
  // The texture pointer is set again only when something else has taken over the client arrays.
  // The vertex pointer below is set for each draw, because quads have two floats a vertex and
  // triangles four.
  if (c.mArrayOwner != this) {
    c.mArrayOwner = this;
    glTexCoordPointer(2, GL_FLOAT, 0, mTexCoords.data());
  }
  if (mGLPicture) mGLPicture->bindTextureBlended(0, 1.0f);
  if (mMixedColors) {
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, mColors.data());
  } else {
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4f(mBatchColor[0], mBatchColor[1], mBatchColor[2], mBatchColor[3]);
  }
  // The current colour can no longer be taken for white: glColor4f has changed it, or drawing with
  // a colour array has left it undefined.
  c.mColorNotWhite = true;
  if (mQuadVertices > 0) {
    glVertexPointer(2, GL_FLOAT, 0, mPositions.data());
    glDrawArrays(GL_QUADS, 0, mQuadVertices);
    mQuadVertices = 0;
  }
  if (mTriangleVertices > 0) {
    glVertexPointer(4, GL_FLOAT, 0, mPositions.data());
    glDrawArrays(GL_TRIANGLES, 0, mTriangleVertices);
    mTriangleVertices = 0;
  }
  mMixedColors = false;
  mOpen = false;
}

bool KBatchGL::roomForQuad() {
  if (!mOpen) return false;
  // Quads and triangles fill the same arrays from the start with different strides, so they cannot
  // be pending together. With a capacity of 10 and 8 quad vertices pending, 8 + 4 is too many:
  // endBatch draws the 8, and beginBatch reopens the batch for the same picture with a count of 0.
  if (mTriangleVertices != 0 || mQuadVertices + 4 > mCapacity) {
    endBatch();
    beginBatch(mPicture);
  }
  return mOpen && mQuadVertices + 4 <= mCapacity;
}

bool KBatchGL::roomForTriangle() {
  if (!mOpen) return false;
  // Drawing the pending quads first also keeps the order in which shapes were added; the price is
  // a draw call at each change of kind.
  if (mQuadVertices != 0 || mTriangleVertices + 3 > mCapacity) {
    endBatch();
    beginBatch(mPicture);
  }
  return mOpen && mTriangleVertices + 3 <= mCapacity;
}

// Read at every add: a caller may change the blit colour between the quads of one batch.
void KBatchGL::pictureColor(float (&color)[4]) const {
  if (mGLPicture && mGLPicture->isTinted()) {
    for (int i = 0; i < 4; ++i) color[i] = mGLPicture->getBlitColor()[i];
  } else {
    for (float& c : color) c = 1.0f;
  }
}

void KBatchGL::storeColor(std::size_t index, const float (&color)[4]) {
  if (!mMixedColors) {
    if (index == 0) {
      for (int k = 0; k < 4; ++k) mBatchColor[k] = color[k];
      return;
    }
    if (color[0] == mBatchColor[0] && color[1] == mBatchColor[1] && color[2] == mBatchColor[2] &&
        color[3] == mBatchColor[3])
      return;
    // The first vertex of another colour: the ones before it all had the batch colour.
    for (std::size_t i = 0; i < index; ++i)
      for (int k = 0; k < 4; ++k) mColors[i * 4 + k] = mBatchColor[k];
    // With vertices 0 to 3 red and vertex 4 blue, entries 0 to 3 have just been filled with red,
    // entry 4 gets blue below, and later vertices write their own entries until the batch is
    // drawn.
    mMixedColors = true;
  }
  for (int k = 0; k < 4; ++k) mColors[index * 4 + k] = color[k];
}

// Corners in game coordinates (y down) and texels; stored flipped and divided.
void KBatchGL::putQuad(const Vertex (&corners)[4], const float (&color)[4]) {
  // Turns y over: with a flip height of 480, a corner at y 100 is stored as 380.
  const float h = cache().mFlipHeight;
  const std::size_t first = static_cast<std::size_t>(mQuadVertices);
  float* position = mPositions.data() + first * 2;
  float* texCoord = mTexCoords.data() + first * 2;
  for (const Vertex& corner : corners) {
    *position++ = corner.x;
    *position++ = h - corner.y;
    *texCoord++ = corner.u * mScaleU;
    *texCoord++ = corner.v * mScaleV;
  }
  if (first == 0 || mMixedColors || color[0] != mBatchColor[0] || color[1] != mBatchColor[1] ||
      color[2] != mBatchColor[2] || color[3] != mBatchColor[3])
    for (std::size_t i = 0; i < 4; ++i) storeColor(first + i, color);
  mQuadVertices += 4;
}

// Position already flipped; texture position in texels.
void KBatchGL::putTriangle(float x, float y, float z, float w, float u, float v,
                           const float (&color)[4]) {
  const std::size_t i = static_cast<std::size_t>(mTriangleVertices);
  mPositions[i * 4] = x;
  mPositions[i * 4 + 1] = y;
  mPositions[i * 4 + 2] = z;
  mPositions[i * 4 + 3] = w;
  mTexCoords[i * 2] = u * mScaleU;
  mTexCoords[i * 2 + 1] = v * mScaleV;
  storeColor(i, color);
  ++mTriangleVertices;
}

void KBatchGL::addTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float red,
                           float green, float blue, float alpha) {
  if (!roomForTriangle()) return;
  const float color[4] = {red, green, blue, alpha};
  const float h = cache().mFlipHeight;
  // The colour is used as given, without the picture's blit colour. A w of 1 means the perspective
  // division does not move the point.
  putTriangle(x1, h - y1, 0, 1, 0, 0, color);
  putTriangle(x2, h - y2, 0, 1, 0, 0, color);
  putTriangle(x3, h - y3, 0, 1, 0, 0, color);
}

void KBatchGL::addFilledRect(float x1, float y1, float x2, float y2, float red, float green,
                             float blue, float alpha) {
  if (!roomForQuad()) return;
  const float color[4] = {red, green, blue, alpha};
  putQuad({{x1, y1, 0, 0}, {x2, y1, 0, 0}, {x2, y2, 0, 0}, {x1, y2, 0, 0}}, color);
}

void KBatchGL::addRectFlags(float x1, float y1, float x2, float y2, float destX, float destY,
                            bool flipX, bool flipY) {
  if (!roomForQuad()) return;
  float color[4];
  pictureColor(color);
  const float w = x2 - x1;
  const float h = y2 - y1;
  // A flip swaps the texture edges and leaves the box alone: a source from 0 to 32 with flipX has
  // texel 32 on the left and 0 on the right.
  const float u1 = flipX ? x2 : x1, u2 = flipX ? x1 : x2;
  const float v1 = flipY ? y2 : y1, v2 = flipY ? y1 : y2;
  putQuad({{destX, destY, u1, v1},
           {destX + w, destY, u2, v1},
           {destX + w, destY + h, u2, v2},
           {destX, destY + h, u1, v2}},
          color);
}

void KBatchGL::addRectFx(float x1, float y1, float x2, float y2, float destX, float destY,
                         float angle, float zoom, float alpha, bool flipX, bool flipY, float pivotX,
                         float pivotY) {
  // Written as !(value > 0) so that NaN is refused too. The room check comes last because it may
  // draw the pending vertices, which an invisible picture need not cause.
  if (!(alpha > 0.0f) || !(zoom > 0.0f) || !roomForQuad()) return;
  float color[4];
  pictureColor(color);
  color[3] *= alpha;
  const auto [left, top, right, bottom] =
      zoomedBox(x1, y1, x2, y2, destX, destY, zoom, pivotX, pivotY);
  const float u1 = flipX ? x2 : x1, u2 = flipX ? x1 : x2;
  const float v1 = flipY ? y2 : y1, v2 = flipY ? y1 : y2;
  Vertex corners[4] = {
      {left, top, u1, v1}, {right, top, u2, v1}, {right, bottom, u2, v2}, {left, bottom, u1, v2}};
  if (angle != 0.0f) {
    // Counter-clockwise on the screen: turned in the flipped (y up) coordinates.
    const float radians = static_cast<float>(angle * kPi / 180.0);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float flip = cache().mFlipHeight;
    // The turn is about the middle of the zoomed box, also when the pivot has moved that box.
    const float mx = (left + right) / 2.0f;
    const float my = flip - (top + bottom) / 2.0f;
    for (Vertex& corner : corners) {
      const float x = corner.x - mx;
      const float y = (flip - corner.y) - my;
      // At 90 degrees c is about 0 and s is 1, so a point 10 to the right of the middle lands 10
      // above it.
      corner.x = x * c - y * s + mx;
      // Goes back to y down, because putQuad flips the corner itself.
      corner.y = flip - (x * s + y * c + my);
    }
  }
  putQuad(corners, color);
}

void KBatchGL::addRectFx2(float x1, float y1, float x2, float y2, float destX, float destY,
                          float zoom, float alpha, float pivotX, float pivotY) {
  if (!(alpha > 0.0f) || !(zoom > 0.0f) || !roomForQuad()) return;
  float color[4];
  pictureColor(color);
  color[3] *= alpha;
  const auto [left, top, right, bottom] =
      zoomedBox(x1, y1, x2, y2, destX, destY, zoom, pivotX, pivotY);
  putQuad(
      {{left, top, x1, y1}, {right, top, x2, y1}, {right, bottom, x2, y2}, {left, bottom, x1, y2}},
      color);
}

void KBatchGL::addQuad(float su1, float sv1, float su2, float sv2, float su3, float sv3, float su4,
                       float sv4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                       float dx4, float dy4) {
  if (!roomForQuad()) return;
  float color[4];
  pictureColor(color);
  putQuad({{dx1, dy1, su1, sv1}, {dx2, dy2, su2, sv2}, {dx3, dy3, su3, sv3}, {dx4, dy4, su4, sv4}},
          color);
}

// Homogeneous positions: after the division by w the vertex lands at (x, y) with depth 1 - z,
// and the texture is interpolated with perspective.
void KBatchGL::addTriangle3DWith(const float* source, const float* p, const float (*colors)[4]) {
  if (!roomForTriangle()) return;
  const float h = cache().mFlipHeight;
  for (int i = 0; i < 3; ++i) {
    const float* v = p + i * 4;
    // The position (100, 50, 0.25) with w 0.5 and a flip height of 480 is stored as (50, 215,
    // 0.375, 0.5); dividing by 0.5 gives x 100, y 430 and depth 0.75. The absolute value keeps the
    // stored w from being negative.
    const float a = std::fabs(v[3]);
    putTriangle(v[0] * a, (h - v[1]) * a, (1.0f - v[2]) * a, a, source[i * 2], source[i * 2 + 1],
                colors[i]);
  }
}

void KBatchGL::addTriangle3D(float su1, float sv1, float su2, float sv2, float su3, float sv3,
                             float x1, float y1, float z1, float w1, float x2, float y2, float z2,
                             float w2, float x3, float y3, float z3, float w3) {
  const float source[6] = {su1, sv1, su2, sv2, su3, sv3};
  const float positions[12] = {x1, y1, z1, w1, x2, y2, z2, w2, x3, y3, z3, w3};
  float color[4];
  pictureColor(color);
  const float colors[3][4] = {{color[0], color[1], color[2], color[3]},
                              {color[0], color[1], color[2], color[3]},
                              {color[0], color[1], color[2], color[3]}};
  addTriangle3DWith(source, positions, colors);
}

void KBatchGL::addTriangle3DLit(float su1, float sv1, float su2, float sv2, float su3, float sv3,
                                float x1, float y1, float z1, float w1, float light1, float x2,
                                float y2, float z2, float w2, float light2, float x3, float y3,
                                float z3, float w3, float light3) {
  const float source[6] = {su1, sv1, su2, sv2, su3, sv3};
  const float positions[12] = {x1, y1, z1, w1, x2, y2, z2, w2, x3, y3, z3, w3};
  float c[4];
  pictureColor(c);
  // Light scales red, green and blue but not alpha, so a dark vertex is as opaque as a bright one.
  const float colors[3][4] = {{light1 * c[0], light1 * c[1], light1 * c[2], c[3]},
                              {light2 * c[0], light2 * c[1], light2 * c[2], c[3]},
                              {light3 * c[0], light3 * c[1], light3 * c[2], c[3]}};
  addTriangle3DWith(source, positions, colors);
}

void KBatchGL::addTriangle3DColored(float su1, float sv1, float su2, float sv2, float su3,
                                    float sv3, float x1, float y1, float z1, float w1, float red1,
                                    float green1, float blue1, float x2, float y2, float z2,
                                    float w2, float red2, float green2, float blue2, float x3,
                                    float y3, float z3, float w3, float red3, float green3,
                                    float blue3) {
  const float source[6] = {su1, sv1, su2, sv2, su3, sv3};
  const float positions[12] = {x1, y1, z1, w1, x2, y2, z2, w2, x3, y3, z3, w3};
  float c[4];
  pictureColor(c);
  // Vertex and blit colours multiply channel by channel: red 0.5 with a blit red of 0.5 gives
  // 0.25. Alpha comes from the blit colour alone.
  const float colors[3][4] = {{red1 * c[0], green1 * c[1], blue1 * c[2], c[3]},
                              {red2 * c[0], green2 * c[1], blue2 * c[2], c[3]},
                              {red3 * c[0], green3 * c[1], blue3 * c[2], c[3]}};
  addTriangle3DWith(source, positions, colors);
}

void KBatchGL::beginEdit() { mEditing = !mVertices3D.empty(); }

void KBatchGL::setVertex(std::int32_t index, float x, float y, float z, float normalX,
                         float normalY, float normalZ, float u, float v) {
  if (!mEditing || index < 0 || index >= mCapacity) return;
  float* out = mVertices3D.data() + static_cast<std::size_t>(index) * kFloats3D;
  const float values[kFloats3D] = {x, y, z, normalX, normalY, normalZ, u, v};
  for (int i = 0; i < kFloats3D; ++i) out[i] = values[i];
}

void KBatchGL::endEdit() {
  if (mEditing && mBufferObject != -1) {
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(mBufferObject));
    // setVertex changes only mVertices3D, so the whole copy is sent here, even after a single
    // change.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices3D.size() * sizeof(float)),
                 mVertices3D.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }
  mEditing = false;
}

void KBatchGL::drawBuffer(std::int32_t firstVertex, std::int32_t vertexCount, KGraphic* picture) {
  // The range test below subtracts instead of adding, so a huge count cannot overflow: with a
  // capacity of 36 and firstVertex 30, a count of 6 passes and 7 does not.
  if (mVertices3D.empty()) return;
  // Vertices outside the buffer are never read.
  if (firstVertex < 0 || vertexCount <= 0 || firstVertex > mCapacity ||
      vertexCount > mCapacity - firstVertex)
    return;
  GLStateCache& c = cache();
  // The pointers set below replace those of the previous owner, which has to notice this and set
  // its own again.
  c.mArrayOwner = this;
  const char* base = nullptr;
  // While a buffer object is bound, the pointers are byte offsets from its start, so base stays
  // null; otherwise they are real addresses.
  if (mBufferObject != -1)
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(mBufferObject));
  else
    base = reinterpret_cast<const char*>(mVertices3D.data());
  // 32 bytes a vertex, in the order setVertex writes: position at byte 0, normal at 12, texture
  // position at 24.
  constexpr GLsizei stride = kFloats3D * sizeof(float);
  glVertexPointer(3, GL_FLOAT, stride, base);
  glEnableClientState(GL_NORMAL_ARRAY);
  glNormalPointer(GL_FLOAT, stride, base + 3 * sizeof(float));
  glTexCoordPointer(2, GL_FLOAT, stride, base + 6 * sizeof(float));
  glDisableClientState(GL_COLOR_ARRAY);
  if (auto* gl = dynamic_cast<KGraphicGL*>(picture)) gl->bindTextureBlended(0, 1.0f);
  glDrawArrays(GL_TRIANGLES, firstVertex, vertexCount);
  glDisableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  if (mBufferObject != -1) glBindBuffer(GL_ARRAY_BUFFER, 0);
}

bool KBatchGL::isBufferLost() { return false; }
