// The Direct3D batch, written once for both runtimes over a traits type (see
// engine/d3d9/Direct3D9Traits.h). Triangles and rectangles of one picture are built in a system
// copy and moved to a dynamic vertex buffer with one block copy and drawn with one call at
// endBatch; consecutive batches of a frame follow each other in the buffer, which restarts at
// vertex 0 with a discarding lock. A buffer of the mesh kind is a static buffer of 3-D vertices,
// written through beginEdit / setVertex / endEdit. Every batch sits in its runtime's list
// (KList<Traits::Batch>), which the window's device walks go over oldest first. The definitions
// are in KBatchD3DBuffers.inl (buffers and drawing) and KBatchD3DGeometry.inl (adding geometry).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/d3d/D3DModule.h"
#include "engine/graphics/KBatch.h"
#include "platform/d3d/D3DCommon.h"

template <class Traits>
class KGraphicD3DBase;

template <class Traits>
class KBatchD3DBase : public KBatch {
 public:
  using Module = D3DModule<Traits>;
  using Device = typename Traits::Device;
  using VertexBuffer = typename Traits::VertexBuffer;
  using Picture = KGraphicD3DBase<Traits>;

  // Buffer kinds: vertices already in back-buffer pixels, vertices through the device's
  // transforms, and the static mesh (no system copy).
  static constexpr std::int32_t kNoBuffer = -1;
  static constexpr std::int32_t kScreenKind = 0;
  static constexpr std::int32_t kWorldKind = 1;
  static constexpr std::int32_t kMeshKind = 2;

  struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
  };
  struct WorldVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
  };
  struct MeshVertex {
    float x, y, z, normalX, normalY, normalZ, u, v;
  };
  static_assert(sizeof(ScreenVertex) == 28 && sizeof(WorldVertex) == 24 &&
                sizeof(MeshVertex) == 32);

  KBatchD3DBase() = default;
  ~KBatchD3DBase() override;
  KBatchD3DBase(const KBatchD3DBase&) = delete;
  KBatchD3DBase& operator=(const KBatchD3DBase&) = delete;

  // Buffers and drawing (KBatchD3DBuffers.inl).
  bool allocateBuffer(std::int32_t vertexCount, std::int32_t kind) override;
  void freeBuffer() override;
  void beginBatch(KGraphic* picture) override;
  void endBatch() override;
  void beginEdit() override;
  void setVertex(std::int32_t index, float x, float y, float z, float normalX, float normalY,
                 float normalZ, float u, float v) override;
  void endEdit() override;
  void drawBuffer(std::int32_t firstVertex, std::int32_t vertexCount, KGraphic* picture) override;
  bool isBufferLost() override;

  // Geometry (KBatchD3DGeometry.inl).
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

  // The window's side: before a device reset the vertex buffers go (each batch then reports
  // isBufferLost once), after it they are made again, oldest first; every frame each batch's
  // ring starts at vertex 0 again and a batch left open is dropped.
  static void releaseBuffers();
  static void restoreBuffers();
  static void restartRings();

 protected:
  // KBatchD3DBuffers.inl.
  // (Re)makes the vertex buffer for the kind and capacity; failures are logged.
  bool createVertexBuffer();
  void releaseVertexBuffer();

  // KBatchD3DGeometry.inl.
  // Makes room for count more vertices, drawing the open batch and restarting the ring when the
  // buffer is full; false when no batch is open.
  bool makeRoom(std::int32_t count);
  // Adds one vertex at the end of the open batch: (x, y) already moved by half a pixel, then the
  // screen transform (screen kind) or y upward (world kind).
  void putVertex(float x, float y, float z, float rhw, D3DCOLOR colour, float sourceX,
                 float sourceY);
  // The six vertices of a rectangle (or free quadrilateral) from its four corners, 1, 2, 4 and
  // 2, 3, 4; texels (sourceX, sourceY) per corner.
  void putQuad(const float (&x)[4], const float (&y)[4], D3DCOLOR colour, const float (&sourceX)[4],
               const float (&sourceY)[4]);
  // A triangle with depth and perspective (screen kind only): positions x, y, z, w and colour
  // per vertex.
  void putTriangle3D(const float (&source)[6], const float (&positions)[12],
                     const D3DCOLOR (&colours)[3]);
  // The picture's blit colour with its alpha times alphaFactor, and its channels times the given
  // ones.
  D3DCOLOR blitColour(float alphaFactor = 1.0f, float red = 1.0f, float green = 1.0f,
                      float blue = 1.0f) const;

  std::int32_t mVertexCapacity = 0;
  std::int32_t mBufferKind = kNoBuffer;
  VertexBuffer* mVertexBuffer = nullptr;
  std::vector<ScreenVertex> mScreenVertices;
  std::vector<WorldVertex> mWorldVertices;
  // The locked mesh buffer while it is being edited.
  MeshVertex* mEditVertices = nullptr;
  bool mInBatch = false;
  Picture* mCurrentPicture = nullptr;
  float mTextureWidth = 0.0f;
  float mTextureHeight = 0.0f;
  // The open batch's first vertex, in the system copy and in the vertex buffer alike.
  std::int32_t mRingStart = 0;
  std::int32_t mBatchVertexCount = 0;
  bool mBufferLost = false;
};
