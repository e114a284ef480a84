// Drawing of OpenGL pictures: the binding routines over the state cache, coloured primitives and
// the blit family. Game coordinates have y downwards; vertices go out with y = flipHeight - y.
// Blits of one texture go through the cache's queue, their transforms done here, so that a run of
// them with the same state is one draw.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>

#include "engine/gl/GLDrawSupport.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/GLWindowLink.h"
#include "engine/gl/KGraphicGL.h"
#include "engine/graphics/KClip.h"

namespace {

using gldraw::cache;
using gldraw::magnificationFilter;

// Marks the colour as changed so that the next untinted bind knows it must put white back. Without
// the mark, that picture would be drawn in this colour.
void sendColor(float red, float green, float blue, float alpha) {
  glColor4f(red, green, blue, alpha);
  cache().mColorNotWhite = true;
}

// Draws the first count entries of the cache's arrays, so setVertex, and setTexCoord for textured
// drawing, must have filled them beforehand.
void drawImmediate(GLenum mode, GLsizei count) {
  cache().useImmediateArrays();
  glDrawArrays(mode, 0, count);
}

void setVertex(int i, float x, float y) {
  cache().mVertices[i * 2] = x;
  cache().mVertices[i * 2 + 1] = y;
}

// The divisors belong to the texture bound last, so the bind must come before this. With a width
// of 256, u 64 is stored as 0.25; for a rectangle texture the divisor is 1 and 64 stays 64.
void setTexCoord(int i, float u, float v) {
  cache().mTexCoords[i * 2] = u / cache().mDivisorU;
  cache().mTexCoords[i * 2 + 1] = v / cache().mDivisorV;
}

// Translation, then rotation by degrees about z, then zoom, composed as glTranslatef, glRotatef
// and glScalef would: x' = a x + b y + tx, y' = c x + d y + ty.
struct Turn {
  float a, b, c, d, tx, ty;

  // With y upwards a positive angle turns counterclockwise on the screen. Angle 90 and zoom 2 give
  // a = 0, b = -2, c = 2, d = 0, so the point 1,0 lands 2 above tx, ty.
  Turn(float x, float y, float angle, float zoom) : tx(x), ty(y) {
    const double radians = angle * 3.14159265358979323846 / 180.0;
    const float s = static_cast<float>(std::sin(radians));
    const float co = static_cast<float>(std::cos(radians));
    a = co * zoom;
    b = -s * zoom;
    c = s * zoom;
    d = co * zoom;
  }

  // The rectangle between two corners (left, top and right, bottom; y up) as a queue quad.
  void corners(float left, float top, float right, float bottom, float (&out)[8]) const {
    // The corners go around the rectangle, as the queue expects, and not in the zigzag order of
    // the triangle strips drawn elsewhere here. A mirrored blit passes left and right, or top and
    // bottom, already swapped.
    const float points[8] = {left, top, right, top, right, bottom, left, bottom};
    for (int i = 0; i < 8; i += 2) {
      out[i] = a * points[i] + b * points[i + 1] + tx;
      out[i + 1] = c * points[i] + d * points[i + 1] + ty;
    }
  }
};

}  // namespace

// Binding ----------------------------------------------------------------------------------------

void KGraphicGL::bindTexture(std::int32_t index) {
  // Callers learn the outcome from the cache: if mBoundTexture is -1 afterwards, there is nothing
  // to draw with.
  GLStateCache& c = cache();
  Texture& t = mTextures[index];
  if (t.name != c.mBoundTexture) {
    if (t.name == -1) {
      c.forgetBoundTexture();
    } else {
      // Untextured drawing runs without the coordinate array, so the first textured bind after it
      // has to turn the array on.
      if (c.mBoundTexture == -1) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      c.mBoundTexture = t.name;
      // When both targets are enabled on a unit, the rectangle target wins over GL_TEXTURE_2D.
      // Both are therefore turned off before the one in use is turned on.
      if (static_cast<GLint>(t.target) != c.mBoundTarget) {
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_RECTANGLE_ARB);
        glEnable(t.target);
        c.mBoundTarget = static_cast<GLint>(t.target);
      }
      glBindTexture(t.target, static_cast<GLuint>(t.name));
      const bool square = t.target == GL_TEXTURE_2D;
      c.mDivisorU = square ? t.width : 1.0f;
      c.mDivisorV = square ? t.height : 1.0f;
    }
  }
  // Needed apart from the branch above, which is skipped when the cache already has no texture
  // bound. glTexParameteri would otherwise change whatever object is bound to the target.
  if (t.name == -1) return;
  // Tested even when the texture was already bound, so that a setting changed between two blits of
  // the same picture takes effect. It must follow glBindTexture, since the call works on the bound
  // texture.
  if (t.filterDirty) {
    t.filterDirty = false;
    glTexParameteri(t.target, GL_TEXTURE_MIN_FILTER, mFilter);
    glTexParameteri(t.target, GL_TEXTURE_MAG_FILTER, magnificationFilter(mFilter));
  }
  if (t.wrapDirty) {
    t.wrapDirty = false;
    glTexParameteri(t.target, GL_TEXTURE_WRAP_S, mWrap);
    glTexParameteri(t.target, GL_TEXTURE_WRAP_T, mWrap);
  }
}

void KGraphicGL::bindUntextured(float red, float green, float blue, float alpha) {
  // The queue goes out first because its quads still need the texture, blending and colour that
  // the next lines replace.
  cache().flushBlits();
  if (cache().mBoundTexture != -1) cache().forgetBoundTexture();
  glEnable(GL_BLEND);
  // Primitives use this picture's own blend factors, so the same rectangle can look different when
  // drawn through another picture. fillRectBlended fixes the factors instead.
  cache().setBlendFactors(mBlendSource, mBlendDestination);
  sendColor(red, green, blue, alpha);
}

void KGraphicGL::bindTextureOpaque(std::int32_t index) {
  cache().flushBlits();
  bindTexture(index);
  glDisable(GL_BLEND);
  // Colour is handled last and in two ways: a tint is sent at each bind, while white is sent only
  // if another colour was sent since. A run of untinted pictures thus needs no colour calls.
  if (mTinted) {
    sendColor(mBlitColor[0], mBlitColor[1], mBlitColor[2], mBlitColor[3]);
  } else if (cache().mColorNotWhite) {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    cache().mColorNotWhite = false;
  }
}

void KGraphicGL::bindTextureBlended(std::int32_t index, float alphaFactor) {
  cache().flushBlits();
  bindTexture(index);
  glEnable(GL_BLEND);
  cache().setBlendFactors(mBlendSource, mBlendDestination);
  if (mTinted) {
    sendColor(mBlitColor[0], mBlitColor[1], mBlitColor[2], mBlitColor[3] * alphaFactor);
  } else if (alphaFactor < 1.0f) {
    // The fade has to travel in the vertex colour, since the texture's own alpha cannot change per
    // blit. The next untinted bind at full alpha resets it to white.
    sendColor(1.0f, 1.0f, 1.0f, alphaFactor);
  } else if (cache().mColorNotWhite) {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    cache().mColorNotWhite = false;
  }
}

// Textured rectangles --------------------------------------------------------------------------

void KGraphicGL::queueBlit(bool blended, float alphaFactor, const float (&corners)[8], float x1,
                           float y1, float x2, float y2) {
  // A quad whose texture, blending and colour equal those of the open queue is just appended.
  // Otherwise the bind flushes the old queue and a new one is opened. Ten blits at alpha 1 join
  // one batch; an eleventh at alpha 0.5 starts the next.
  GLStateCache& c = cache();
  const Texture& t = mTextures[0];
  // The colour the binding routines send.
  float color[4] = {1.0f, 1.0f, 1.0f, blended && alphaFactor < 1.0f ? alphaFactor : 1.0f};
  // This must give the same colour as bindTextureOpaque and bindTextureBlended, or the queue would
  // be labelled with a colour other than the one sent. Tint alpha 0.8 with factor 0.5 gives 0.4 in
  // both places.
  if (mTinted) {
    for (int i = 0; i < 4; ++i) color[i] = mBlitColor[i];
    if (blended) color[3] *= alphaFactor;
  }
  // The dirty flags are tested separately because the queue's key holds neither filter nor wrap.
  // Without them a quad would join a queue that still draws with the old setting.
  if (t.filterDirty || t.wrapDirty ||
      !c.queueHolds(t.name, blended, mBlendSource, mBlendDestination, color)) {
    if (blended)
      bindTextureBlended(0, alphaFactor);
    else
      bindTextureOpaque(0);
    // No queue may be opened for a picture without a texture, as its quads would come out as plain
    // coloured rectangles.
    if (c.mBoundTexture == -1) return;
    c.openQueue(t.name, blended, mBlendSource, mBlendDestination, color);
  }
  c.queueQuad(corners, x1, y1, x2, y2);
}

void KGraphicGL::blitPlain(float x1, float y1, float x2, float y2, float destX, float destY,
                           bool flipX, bool flipY, bool blended) {
  // A spliced picture has no single texture to queue, so it takes the piecewise path with angle 0,
  // zoom 1 and no pivot.
  if (mSpliceCount != 0) {
    drawSplitPicture(x1, y1, x2, y2, destX, destY, 0.0f, 1.0f, blended, 1.0f, flipX, flipY, 0.0f,
                     0.0f);
    return;
  }
  // With a flip height of 480 and destY 100 the upper edge is at 380, and a source 32 high puts
  // the lower edge at 348.
  const float top = cache().mFlipHeight - destY;
  float left = destX, right = destX + (x2 - x1), upper = top, lower = top - (y2 - y1);
  // Swapping the destination edges while the source corners stay put mirrors the picture in place.
  if (flipX) std::swap(left, right);
  if (flipY) std::swap(upper, lower);
  const float corners[8] = {left, upper, right, upper, right, lower, left, lower};
  queueBlit(blended, 1.0f, corners, x1, y1, x2, y2);
}

void KGraphicGL::drawTexturedRect(float x1, float y1, float x2, float y2, float destX,
                                  float flippedY, bool flipX, bool flipY) {
  if (cache().mBoundTexture == -1) return;
  drawTexturedCorners(x1, y1, x2, y2, destX, flippedY, destX + (x2 - x1), flippedY - (y2 - y1),
                      flipX, flipY);
}

void KGraphicGL::drawTexturedCorners(float x1, float y1, float x2, float y2, float destX1,
                                     float destY1, float destX2, float destY2, bool flipX,
                                     bool flipY) {
  if (flipX) std::swap(destX1, destX2);
  if (flipY) std::swap(destY1, destY2);
  // Strip order: upper left, upper right, lower left, lower right. The texture coordinates below
  // must follow the same order.
  setVertex(0, destX1, destY1);
  setVertex(1, destX2, destY1);
  setVertex(2, destX1, destY2);
  setVertex(3, destX2, destY2);
  setTexCoord(0, x1, y1);
  setTexCoord(1, x2, y1);
  setTexCoord(2, x1, y2);
  setTexCoord(3, x2, y2);
  drawImmediate(GL_TRIANGLE_STRIP, 4);
}

void KGraphicGL::fillRectBlended(float x1, float y1, float x2, float y2, float red, float green,
                                 float blue, float alpha) {
  // Written as a negated comparison so that a NaN alpha is turned away along with zero and
  // negative values. The other alpha and zoom tests in this file work the same way.
  if (!(alpha > 0.0f)) return;
  GLStateCache& c = cache();
  c.flushBlits();
  if (c.mBoundTexture != -1) c.forgetBoundTexture();
  glEnable(GL_BLEND);
  c.setBlendFactors(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  sendColor(red, green, blue, alpha);
  const float h = c.mFlipHeight;
  setVertex(0, x1, h - y1);
  setVertex(1, x2, h - y1);
  setVertex(2, x1, h - y2);
  setVertex(3, x2, h - y2);
  drawImmediate(GL_TRIANGLE_STRIP, 4);
}

// Coloured primitives ----------------------------------------------------------------------------

void KGraphicGL::drawPixel(float x, float y, float red, float green, float blue, float alpha) {
  // The test comes before the bind, so an invisible primitive neither flushes the queue nor
  // disturbs the cached texture.
  if (!(alpha > 0.0f)) return;
  bindUntextured(red, green, blue, alpha);
  setVertex(0, x, cache().mFlipHeight - y);
  drawImmediate(GL_POINTS, 1);
}

void KGraphicGL::drawLine(float x1, float y1, float x2, float y2, float red, float green,
                          float blue, float alpha) {
  if (!(alpha > 0.0f)) return;
  bindUntextured(red, green, blue, alpha);
  const float h = cache().mFlipHeight;
  setVertex(0, x1, h - y1);
  setVertex(1, x2, h - y2);
  drawImmediate(GL_LINES, 2);
}

void KGraphicGL::fillRect(float x1, float y1, float x2, float y2, float red, float green,
                          float blue, float alpha) {
  if (!(alpha > 0.0f)) return;
  bindUntextured(red, green, blue, alpha);
  const float h = cache().mFlipHeight;
  setVertex(0, x1, h - y1);
  setVertex(1, x2, h - y1);
  setVertex(2, x1, h - y2);
  setVertex(3, x2, h - y2);
  drawImmediate(GL_TRIANGLE_STRIP, 4);
}

void KGraphicGL::fillQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                          float y4, float red, float green, float blue, float alpha) {
  if (!(alpha > 0.0f)) return;
  bindUntextured(red, green, blue, alpha);
  const float h = cache().mFlipHeight;
  setVertex(0, x1, h - y1);
  setVertex(1, x2, h - y2);
  // The corners come in order around the quad, but a strip needs them in zigzag, so the fourth
  // goes before the third. In the given order the two triangles would cross and leave part of the
  // quad open.
  setVertex(2, x4, h - y4);
  setVertex(3, x3, h - y3);
  drawImmediate(GL_TRIANGLE_STRIP, 4);
}

// Plain blits -------------------------------------------------------------------------------------

void KGraphicGL::blitRect(float x1, float y1, float x2, float y2, std::int32_t destX,
                          std::int32_t destY, bool flipX, bool flipY) {
  // The integer blits differ from their F counterparts just in passing the destination through
  // integerDestination first.
  blitPlain(x1, y1, x2, y2, integerDestination(destX), integerDestination(destY), flipX, flipY,
            false);
}

void KGraphicGL::blitAlphaRect(float x1, float y1, float x2, float y2, std::int32_t destX,
                               std::int32_t destY, bool flipX, bool flipY) {
  blitPlain(x1, y1, x2, y2, integerDestination(destX), integerDestination(destY), flipX, flipY,
            true);
}

void KGraphicGL::blitRectF(float x1, float y1, float x2, float y2, float destX, float destY,
                           bool flipX, bool flipY) {
  blitPlain(x1, y1, x2, y2, destX, destY, flipX, flipY, false);
}

void KGraphicGL::blitAlphaRectF(float x1, float y1, float x2, float y2, float destX, float destY,
                                bool flipX, bool flipY) {
  blitPlain(x1, y1, x2, y2, destX, destY, flipX, flipY, true);
}

// Transformed blits ------------------------------------------------------------------------------

void KGraphicGL::blitRectFx(float x1, float y1, float x2, float y2, std::int32_t destX,
                            std::int32_t destY, float angle, float zoom, bool flipX, bool flipY,
                            float pivotX, float pivotY) {
  blitTransformed(x1, y1, x2, y2, integerDestination(destX), integerDestination(destY), angle, zoom,
                  false, 1.0f, flipX, flipY, pivotX, pivotY);
}

void KGraphicGL::blitAlphaRectFx(float x1, float y1, float x2, float y2, std::int32_t destX,
                                 std::int32_t destY, float angle, float zoom, float alpha,
                                 bool flipX, bool flipY, float pivotX, float pivotY) {
  blitTransformed(x1, y1, x2, y2, integerDestination(destX), integerDestination(destY), angle, zoom,
                  true, alpha, flipX, flipY, pivotX, pivotY);
}

void KGraphicGL::blitRectFxF(float x1, float y1, float x2, float y2, float destX, float destY,
                             float angle, float zoom, bool flipX, bool flipY, float pivotX,
                             float pivotY) {
  blitTransformed(x1, y1, x2, y2, destX, destY, angle, zoom, false, 1.0f, flipX, flipY, pivotX,
                  pivotY);
}

void KGraphicGL::blitAlphaRectFxF(float x1, float y1, float x2, float y2, float destX, float destY,
                                  float angle, float zoom, float alpha, bool flipX, bool flipY,
                                  float pivotX, float pivotY) {
  blitTransformed(x1, y1, x2, y2, destX, destY, angle, zoom, true, alpha, flipX, flipY, pivotX,
                  pivotY);
}

void KGraphicGL::blitTransformed(float x1, float y1, float x2, float y2, float destX, float destY,
                                 float angle, float zoom, bool blended, float alpha, bool flipX,
                                 bool flipY, float pivotX, float pivotY) {
  // Alpha is tested for blended drawing alone, since an opaque blit ignores it.
  if (!(zoom > 0.0f) || (blended && !(alpha > 0.0f))) return;
  if (isSpliced()) {
    if (blended)
      blitAlphaSplitPicture(x1, y1, x2, y2, destX, destY, angle, zoom, alpha, flipX, flipY, pivotX,
                            pivotY);
    else
      blitSplitPicture(x1, y1, x2, y2, destX, destY, angle, zoom, flipX, flipY, pivotX, pivotY);
    return;
  }
  // The pivot shifts the centre of rotation and zoom, not the unturned picture. Source 64 by 32 at
  // 100,50 with no pivot and flip height 480 gives cx 32, cy 16 and the origin 132,414; the upper
  // left corner, -32,16 from there, lands at 100,430, which is 480 - 50.
  const float cx = (x2 - x1) / 2.0f + pivotX;
  const float cy = (y2 - y1) / 2.0f + pivotY;
  float left = -cx, right = -cx + (x2 - x1), upper = cy, lower = cy - (y2 - y1);
  // The swap mirrors about the middle of the rectangle, not about the pivot, so a flipped picture
  // covers the same area.
  if (flipX) std::swap(left, right);
  if (flipY) std::swap(upper, lower);
  float corners[8];
  Turn(destX + cx, cache().mFlipHeight - destY - cy, angle, zoom)
      .corners(left, upper, right, lower, corners);
  queueBlit(blended, alpha, corners, x1, y1, x2, y2);
}

void KGraphicGL::blitStretched(float x1, float y1, float x2, float y2, float destX1, float destY1,
                               float destX2, float destY2, float alpha, float angle, bool flipX,
                               bool flipY, float pivotX, float pivotY) {
  if (!(alpha > 0.0f)) return;
  // Sizes come from the destination here, so the stretch is already in the corners and the turn
  // below uses zoom 1.
  const float dw = destX2 - destX1;
  const float dh = destY2 - destY1;
  const float cx = dw / 2.0f + pivotX;
  const float cy = dh / 2.0f + pivotY;
  float left = -cx, right = dw - cx, upper = cy, lower = cy - dh;
  if (flipX) std::swap(left, right);
  if (flipY) std::swap(upper, lower);
  float corners[8];
  Turn(destX1 + cx, cache().mFlipHeight - destY1 - cy, angle, 1.0f)
      .corners(left, upper, right, lower, corners);
  // Always texture 0, also for a spliced picture.
  queueBlit(true, alpha, corners, x1, y1, x2, y2);
}

// Quadrilaterals
// -----------------------------------------------------------------------------------

void KGraphicGL::blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3,
                          float sx4, float sy4, float dx1, float dy1, float dx2, float dy2,
                          float dx3, float dy3, float dx4, float dy4) {
  const float source[8] = {sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4};
  const float dest[8] = {dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4};
  if (isSpliced()) {
    blitSplicedQuad(source, dest);
    return;
  }
  // Drawn at once instead of queued: the queue takes a source rectangle per quad, while the four
  // source corners here may lie anywhere.
  bindTextureBlended(0, 1.0f);
  // A picture without a texture draws nothing rather than a white quad.
  if (cache().mBoundTexture == -1) return;
  const float h = cache().mFlipHeight;
  // Turns the order around the quad into strip order: the third vertex is corner 3 and the fourth
  // is corner 2, counted from 0. Source and destination use the same mapping, so each corner keeps
  // its texture point.
  const int order[4] = {0, 1, 3, 2};
  for (int i = 0; i < 4; ++i) {
    setVertex(i, dest[order[i] * 2], h - dest[order[i] * 2 + 1]);
    setTexCoord(i, source[order[i] * 2], source[order[i] * 2 + 1]);
  }
  drawImmediate(GL_TRIANGLE_STRIP, 4);
}

// Each source triangle is cut at every tile's rectangle; the cut corners find their place on the
// screen by their barycentric position in the source triangle.
void KGraphicGL::blitSplicedQuad(const float* s, const float* d) {
  spliceRecord tiles[kMaxSpliceRecords];
  const std::int32_t tileCount =
      makeSpliceTiles(mSplices, mSpliceCount, static_cast<std::int32_t>(mWidth),
                      static_cast<std::int32_t>(mHeight), tiles);
  // The quad is split along the diagonal from corner 0 to corner 2. Both triangles include these
  // two corners, so they meet along it on the screen as well.
  const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
  const float h = cache().mFlipHeight;
  for (std::int32_t t = 0; t < tileCount; ++t) {
    const spliceRecord& tile = tiles[t];
    if (tile.x2 - tile.x1 < 1.0f || tile.y2 - tile.y1 < 1.0f) continue;
    float clipped[2][kMaxClippedTriangles * 6];
    std::int32_t counts[2];
    for (int k = 0; k < 2; ++k) {
      const int* c = triangles[k];
      counts[k] =
          clipPolygon(s[c[0] * 2], s[c[0] * 2 + 1], s[c[1] * 2], s[c[1] * 2 + 1], s[c[2] * 2],
                      s[c[2] * 2 + 1], tile.x1, tile.y1, tile.x2, tile.y2, clipped[k]);
    }
    // Tiles the source does not touch are passed over before the bind, which spares a texture
    // change.
    if (counts[0] == 0 && counts[1] == 0) continue;
    bindTextureBlended(tile.texture, 1.0f);
    // Goes on with the next tile, since one piece without a texture says nothing about the others.
    if (cache().mBoundTexture == -1) continue;
    for (int k = 0; k < 2; ++k) {
      const int* c = triangles[k];
      const float ax = s[c[0] * 2], ay = s[c[0] * 2 + 1];
      const float bx = s[c[1] * 2], by = s[c[1] * 2 + 1];
      const float cx = s[c[2] * 2], cy = s[c[2] * 2 + 1];
      // Taken from the whole source triangle, not the cut piece, because the weights of the cut
      // corners refer to the whole triangle. One value therefore serves all its pieces.
      const float area = doubleSignedArea(ax, ay, bx, by, cx, cy);
      for (std::int32_t n = 0; n < counts[k]; ++n) {
        for (int v = 0; v < 3; ++v) {
          const float px = clipped[k][n * 6 + v * 2];
          const float py = clipped[k][n * 6 + v * 2 + 1];
          float x, y;
          interpolateBarycentric(area, px, py, ax, ay, bx, by, cx, cy, d[c[0] * 2], d[c[0] * 2 + 1],
                                 d[c[1] * 2], d[c[1] * 2 + 1], d[c[2] * 2], d[c[2] * 2 + 1], &x,
                                 &y);
          setVertex(v, x, h - y);
          // Moves a picture position into the tile's texture: with tile.x1 256 and tile.tx 0,
          // picture column 300 reads texture column 44.
          setTexCoord(v, px - tile.x1 + tile.tx, py - tile.y1 + tile.ty);
        }
        drawImmediate(GL_TRIANGLES, 3);
      }
    }
  }
}

// Spliced pictures -------------------------------------------------------------------------------

void KGraphicGL::blitSplitPicture(float x1, float y1, float x2, float y2, float destX, float destY,
                                  float angle, float zoom, bool flipX, bool flipY, float pivotX,
                                  float pivotY) {
  drawSplitPicture(x1, y1, x2, y2, destX, destY, angle, zoom, false, 1.0f, flipX, flipY, pivotX,
                   pivotY);
}

void KGraphicGL::blitAlphaSplitPicture(float x1, float y1, float x2, float y2, float destX,
                                       float destY, float angle, float zoom, float alpha,
                                       bool flipX, bool flipY, float pivotX, float pivotY) {
  drawSplitPicture(x1, y1, x2, y2, destX, destY, angle, zoom, true, alpha, flipX, flipY, pivotX,
                   pivotY);
}

void KGraphicGL::drawSplitPicture(float x1, float y1, float x2, float y2, float destX, float destY,
                                  float angle, float zoom, bool blended, float alpha, bool flipX,
                                  bool flipY, float pivotX, float pivotY) {
  if (!isSpliced() || !(zoom > 0.0f)) return;
  // Queued blits are drawn before the matrix changes.
  cache().flushBlits();
  // The same centre as in blitTransformed, but the turn is left to the matrix, which then applies
  // to each piece drawn below. The pieces can be placed as if the picture were upright.
  const float cx = (x2 - x1) / 2.0f + pivotX;
  const float cy = (y2 - y1) / 2.0f + pivotY;
  glPushMatrix();
  glTranslatef(destX + cx, cache().mFlipHeight - destY - cy, 0.0f);
  glRotatef(angle, 0.0f, 0.0f, 1.0f);
  glScalef(zoom, zoom, 1.0f);
  // Adding cx back in the draw call leaves ox - cx, the offset of a piece from the centre. With cx
  // 32 the first piece starts at -64 + 0 + 32 = -32.
  float bx = -2.0f * cx;
  float by = -2.0f * cy;
  // A source starting left of the picture is cut to column 0. For an unmirrored blit with x1 -10,
  // bx grows by 10, so the visible part stays where it would have been with the cut columns. The
  // centre was computed before this and still uses the full size.
  if (x1 < 0) {
    bx -= x1;
    x1 = 0;
  }
  if (y1 < 0) {
    by -= y1;
    y1 = 0;
  }
  walkSplicePieces(
      mSplices, mSpliceCount, x1, y1, x2, y2,
      [&](std::int32_t i, float x, float y, float u, float v, float w, float h, float skip) {
        float ox = x - x1;
        float oy = y - y1;
        // Mirrored, the pieces also change places. In a source 300 wide, a piece at 0 with width
        // 256 moves to 44, and the piece at 256 with width 44 moves to 0.
        if (flipX) ox = (x2 - x1) - ox - w;
        // Mirrored, the skipped top rows are the piece's bottom: its top stays.
        float top = oy + skip;
        if (flipY) top = (y2 - y1) - oy - h;
        if (blended)
          bindTextureBlended(mSplices[i].texture, alpha);
        else
          bindTextureOpaque(mSplices[i].texture);
        // Starts skip rows down in the texture, so the drawn height is h - skip. The y offset is
        // negated because the matrix works with y upwards. The flips are passed on, since each
        // piece must be mirrored in itself as well as moved.
        drawTexturedRect(u, v + skip, u + w, v + h, bx + ox + cx, -(top + by + cy), flipX, flipY);
      });
  // Queued quads are already transformed when they are stored, so a matrix left in place would
  // transform later ones a second time.
  glPopMatrix();
}

// Two pictures
// -------------------------------------------------------------------------------------

void KGraphicGL::blitWithSecondPicture(float x1, float y1, float x2, float y2, KGraphic* second,
                                       float secondX1, float secondY1, float secondX2,
                                       float secondY2, float destX1, float destY1, float destX2,
                                       float destY2, bool flipX, bool flipY) {
  // The cast gives null both for a null pointer and for a picture of another kind, so one test
  // covers both.
  auto* other = dynamic_cast<KGraphicGL*>(second);
  GLWindowLink* window = cache().mWindow;
  if (!other || !window || !window->glCapabilities().multitexture) return;
  // The code below changes OpenGL directly instead of through the binding routines, so it has to
  // flush the queue itself.
  cache().flushBlits();
  const Texture& t0 = mTextures[0];
  const Texture& t1 = other->mTextures[0];
  if (t0.name == -1 || t1.name == -1) return;

  // The cache keeps one pair of divisors, but two textures are in use and may differ in size and
  // target. Both sets of coordinates are therefore scaled here instead of by setTexCoord.
  const float u0 = t0.target == GL_TEXTURE_2D ? t0.width : 1.0f;
  const float v0 = t0.target == GL_TEXTURE_2D ? t0.height : 1.0f;
  const float u1 = t1.target == GL_TEXTURE_2D ? t1.width : 1.0f;
  const float v1 = t1.target == GL_TEXTURE_2D ? t1.height : 1.0f;
  const float coords0[8] = {x1 / u0, y1 / v0, x2 / u0, y1 / v0, x1 / u0, y2 / v0, x2 / u0, y2 / v0};
  const float coords1[8] = {secondX1 / u1, secondY1 / v1, secondX2 / u1, secondY1 / v1,
                            secondX1 / u1, secondY2 / v1, secondX2 / u1, secondY2 / v1};
  GLStateCache& c = cache();
  const float h = c.mFlipHeight;
  float left = destX1, right = destX2, top = h - destY1, bottom = h - destY2;
  if (flipX) std::swap(left, right);
  if (flipY) std::swap(top, bottom);
  setVertex(0, left, top);
  setVertex(1, right, top);
  setVertex(2, left, bottom);
  setVertex(3, right, bottom);

  // The cache is brought in line by hand with what the calls below leave on the first unit.
  // Otherwise the next bind would compare against stale values and could skip a change that is
  // needed.
  c.mBoundTexture = t0.name;
  c.mBoundTarget = static_cast<GLint>(t0.target);
  c.mDivisorU = u0;
  c.mDivisorV = v0;
  c.mBlendSource = mBlendSource;
  c.mBlendDestination = mBlendDestination;
  c.mColorNotWhite = false;
  c.mArrayOwner = nullptr;

  const auto sendParameters = [](const Texture& t, GLint filter, GLint wrap) {
    glTexParameteri(t.target, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(t.target, GL_TEXTURE_MAG_FILTER, magnificationFilter(filter));
    glTexParameteri(t.target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(t.target, GL_TEXTURE_WRAP_T, wrap);
  };

  // Two selectors are needed: glActiveTexture chooses the unit for enabling, binding and
  // environment calls, glClientActiveTexture the one for coordinate arrays.
  glActiveTexture(GL_TEXTURE0_ARB);
  glClientActiveTexture(GL_TEXTURE0_ARB);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_RECTANGLE_ARB);
  glEnable(t0.target);
  glBindTexture(t0.target, static_cast<GLuint>(t0.name));
  sendParameters(t0, mFilter, mWrap);
  glEnable(GL_BLEND);
  glBlendFunc(static_cast<GLenum>(mBlendSource), static_cast<GLenum>(mBlendDestination));
  glColor4f(mBlitColor[0], mBlitColor[1], mBlitColor[2], mBlitColor[3]);
  glDisableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  // OpenGL keeps a pointer to this local array. That holds because glDrawArrays reads it before
  // returning, and the array is replaced or disabled before the method ends.
  glTexCoordPointer(2, GL_FLOAT, 0, coords0);

  glActiveTexture(GL_TEXTURE1_ARB);
  glClientActiveTexture(GL_TEXTURE1_ARB);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_RECTANGLE_ARB);
  glEnable(t1.target);
  glBindTexture(t1.target, static_cast<GLuint>(t1.name));
  sendParameters(t1, other->mFilter, other->mWrap);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(2, GL_FLOAT, 0, coords1);
  // The second unit passes the colour of the first through unchanged and uses its own texture for
  // alpha alone. The other alpha factor is OpenGL's default, the previous unit's result, so 0.5
  // from the first and 0.5 from the second give 0.25.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_REPLACE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_MODULATE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_TEXTURE);

  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, c.mVertices);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

  // The second unit goes quiet again; the first takes the immediate arrays back.
  glDisable(t1.target);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  // The first unit must be selected again before the arrays are rebound, because the other drawing
  // code makes its texture calls without choosing a unit.
  glActiveTexture(GL_TEXTURE0_ARB);
  glClientActiveTexture(GL_TEXTURE0_ARB);
  c.bindImmediateArrays();
  // Makes the cache's mColorNotWhite, set to false above, true to the actual state, so the next
  // untinted blit can skip its colour call.
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
