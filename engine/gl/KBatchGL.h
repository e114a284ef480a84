// A quad batch on OpenGL: quads and triangles of one picture collected in client arrays and drawn
// with one call per primitive kind, or a static buffer of 3-D vertices. While every vertex of a
// batch has one colour, no colour array is filled: one glColor4f stands for it. Every OpenGL batch
// sits in KList<KBatchGL>, which the window walks to free the buffers before its context goes.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "engine/graphics/KBatch.h"

class KGraphicGL;

class KBatchGL : public KBatch {
 public:
  KBatchGL();
  ~KBatchGL() override;
  KBatchGL(const KBatchGL&) = delete;
  KBatchGL& operator=(const KBatchGL&) = delete;

  bool allocateBuffer(std::int32_t vertexCount, std::int32_t kind) override;
  void freeBuffer() override;
  void beginBatch(KGraphic* picture) override;
  void endBatch() override;
  void addTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float red,
                   float green, float blue, float alpha) override;
  void addFilledRect(float x1, float y1, float x2, float y2, float red, float green, float blue,
                     float alpha) override;
  void addRectFlags(float x1, float y1, float x2, float y2, float destX, float destY, bool flipX,
                    bool flipY) override;
  void addRectFx(float x1, float y1, float x2, float y2, float destX, float destY, float angle,
                 float zoom, float alpha, bool flipX, bool flipY, float pivotX,
                 float pivotY) override;
  void addRectFx2(float x1, float y1, float x2, float y2, float destX, float destY, float zoom,
                  float alpha, float pivotX, float pivotY) override;
  void addQuad(float su1, float sv1, float su2, float sv2, float su3, float sv3, float su4,
               float sv4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
               float dx4, float dy4) override;
  void addTriangle3D(float su1, float sv1, float su2, float sv2, float su3, float sv3, float x1,
                     float y1, float z1, float w1, float x2, float y2, float z2, float w2, float x3,
                     float y3, float z3, float w3) override;
  void addTriangle3DLit(float su1, float sv1, float su2, float sv2, float su3, float sv3, float x1,
                        float y1, float z1, float w1, float light1, float x2, float y2, float z2,
                        float w2, float light2, float x3, float y3, float z3, float w3,
                        float light3) override;
  void addTriangle3DColored(float su1, float sv1, float su2, float sv2, float su3, float sv3,
                            float x1, float y1, float z1, float w1, float red1, float green1,
                            float blue1, float x2, float y2, float z2, float w2, float red2,
                            float green2, float blue2, float x3, float y3, float z3, float w3,
                            float red3, float green3, float blue3) override;
  void beginEdit() override;
  void setVertex(std::int32_t index, float x, float y, float z, float normalX, float normalY,
                 float normalZ, float u, float v) override;
  void endEdit() override;
  void drawBuffer(std::int32_t firstVertex, std::int32_t vertexCount, KGraphic* picture) override;
  bool isBufferLost() override;

  // Every OpenGL batch frees its buffers (the window does this before its context goes).
  static void freeAllBatches();

  // For tests: what is pending and the capacity.
  std::int32_t getCapacity() const { return mCapacity; }
  std::int32_t getPendingQuadVertices() const { return mQuadVertices; }
  std::int32_t getPendingTriangleVertices() const { return mTriangleVertices; }
  bool isOpen() const { return mOpen; }
  const float* getPositions() const { return mPositions.data(); }
  const float* getTexCoords() const { return mTexCoords.data(); }
  // Whether the pending vertices need the colour array (they do not all share one colour).
  bool hasMixedColors() const { return mMixedColors; }

 private:
  struct Vertex {
    float x, y, u, v;
  };
  // Makes room for one more quad or triangle, drawing what is pending when needed; false when
  // the batch is not open.
  bool roomForQuad();
  bool roomForTriangle();
  void putQuad(const Vertex (&corners)[4], const float (&color)[4]);
  void putTriangle(float x, float y, float z, float w, float u, float v, const float (&color)[4]);
  // Keeps the colour of the vertex about to be stored at index; the colour array is filled only
  // once a vertex differs from the first one.
  void storeColor(std::size_t index, const float (&color)[4]);
  void pictureColor(float (&color)[4]) const;
  void addTriangle3DWith(const float* source, const float* positions, const float (*colors)[4]);

  std::int32_t mCapacity = 0;
  std::vector<float> mPositions;
  std::vector<float> mTexCoords;
  std::vector<float> mColors;
  std::vector<float> mVertices3D;
  bool mOpen = false;
  bool mEditing = false;
  GLint mBufferObject = -1;
  KGraphic* mPicture = nullptr;
  // Resolved once per batch: the OpenGL picture and the reciprocal divisors.
  KGraphicGL* mGLPicture = nullptr;
  float mScaleU = 0.0f;
  float mScaleV = 0.0f;
  float mBatchColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  bool mMixedColors = false;
  std::int32_t mQuadVertices = 0;
  std::int32_t mTriangleVertices = 0;
};
