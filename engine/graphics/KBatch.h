// A batch of textured quads and triangles on one picture, drawn with few calls; it can also hold
// a static buffer of 3-D vertices. The renderer kind chooses the implementation (createKBatch).
#pragma once

#include <cstdint>

#include "engine/core/KList.h"
#include "engine/core/KObjectBase.h"

// A forward declaration is enough, as the interface handles pictures only through pointers.
class KGraphic;

// Everything but allocateQuads is left to the implementations. allocateQuads itself ends in their
// allocateBuffer, and returns false without calling it for a negative count or one above
// 357913941, where six vertices per quad would overflow 32 bits.
class KBatch : public KObjectListable, public KObjectBase {
 public:
  // Frees the buffers; each implementation also leaves its own list.
  ~KBatch() override = default;

  // Room for quadCount quads as triangles (6 vertices each, buffer kind 1); one body serves every
  // renderer.
  virtual bool allocateQuads(std::int32_t quadCount);
  // Kinds: 0 quads, 1 triangles, 2 3-D vertices.
  virtual bool allocateBuffer(std::int32_t vertexCount, std::int32_t kind) = 0;
  virtual void freeBuffer() = 0;
  virtual void beginBatch(KGraphic* picture) = 0;
  virtual void endBatch() = 0;
  // Takes one colour for the whole triangle and no picture coordinates.
  virtual void addTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float red,
                           float green, float blue, float alpha) = 0;
  virtual void addFilledRect(float x1, float y1, float x2, float y2, float red, float green,
                             float blue, float alpha) = 0;
  // The destination is a single point with no size of its own, unlike addQuad, which names all
  // four target corners.
  virtual void addRectFlags(float x1, float y1, float x2, float y2, float destX, float destY,
                            bool flipX, bool flipY) = 0;
  virtual void addRectFx(float x1, float y1, float x2, float y2, float destX, float destY,
                         float angle, float zoom, float alpha, bool flipX, bool flipY, float pivotX,
                         float pivotY) = 0;
  virtual void addRectFx2(float x1, float y1, float x2, float y2, float destX, float destY,
                          float zoom, float alpha, float pivotX, float pivotY) = 0;
  // Corners pair up by number: (su1, sv1) belongs to (dx1, dy1), and so on. The four targets are
  // independent, so the shape need not be a rectangle.
  virtual void addQuad(float su1, float sv1, float su2, float sv2, float su3, float sv3, float su4,
                       float sv4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                       float dx4, float dy4) = 0;
  // Source coordinates for all three corners come first, then x, y, z and w corner by corner.
  virtual void addTriangle3D(float su1, float sv1, float su2, float sv2, float su3, float sv3,
                             float x1, float y1, float z1, float w1, float x2, float y2, float z2,
                             float w2, float x3, float y3, float z3, float w3) = 0;
  // Each corner's light value follows directly after its w, so the arguments cannot be passed in
  // the order of addTriangle3D.
  virtual void addTriangle3DLit(float su1, float sv1, float su2, float sv2, float su3, float sv3,
                                float x1, float y1, float z1, float w1, float light1, float x2,
                                float y2, float z2, float w2, float light2, float x3, float y3,
                                float z3, float w3, float light3) = 0;
  // Each corner carries red, green and blue after its w; there is no alpha parameter.
  virtual void addTriangle3DColored(float su1, float sv1, float su2, float sv2, float su3,
                                    float sv3, float x1, float y1, float z1, float w1, float red1,
                                    float green1, float blue1, float x2, float y2, float z2,
                                    float w2, float red2, float green2, float blue2, float x3,
                                    float y3, float z3, float w3, float red3, float green3,
                                    float blue3) = 0;
  virtual void beginEdit() = 0;
  virtual void setVertex(std::int32_t index, float x, float y, float z, float normalX,
                         float normalY, float normalZ, float u, float v) = 0;
  virtual void endEdit() = 0;
  // The range counts vertices, not quads or triangles. In a buffer sized by allocateQuads, quad 2
  // would take up vertices 12 to 17.
  virtual void drawBuffer(std::int32_t firstVertex, std::int32_t vertexCount,
                          KGraphic* picture) = 0;
  virtual bool isBufferLost() = 0;
};
