// A batch that draws nothing: it records every call with its arguments (see CallLog), so tests
// can check what was batched on which picture without a device.
#pragma once

#include <cstdint>

#include "engine/graphics/KBatch.h"
#include "tests/support/CallLog.h"

namespace testsupport {

// Keeps its results in plain public fields: a test sets succeed beforehand and reads the others
// after the code it checks has run. The picture in open is a bare pointer, neither owned nor kept
// alive, so look through it only while that picture lives.
class RecordingBatch : public KBatch {
 public:
  // One list for all methods, so the order between beginBatch, addQuad and endBatch, say, can be
  // checked as well as the arguments.
  CallLog calls;

  // What allocateBuffer returns.
  bool succeed = true;
  // The latest allocateBuffer's vertex count and kind.
  std::int32_t allocatedVertices = 0;
  // -1 means no buffer: none granted yet, or the last one freed.
  std::int32_t bufferKind = -1;
  // The picture of the batch begun last; none once it ends.
  KGraphic* open = nullptr;

  // Set succeed to false to drive a caller down its path for a refused buffer.
  bool allocateBuffer(std::int32_t vertexCount, std::int32_t kind) override;
  void freeBuffer() override;
  // Sets open to the picture until endBatch clears it; the add calls are recorded whether or not a
  // batch is open.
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
  // Unlike addRectFx it takes no angle and no flips, so its record is shorter and zoom follows
  // destY directly.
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
  // Records the vertex range as given, without holding it against allocatedVertices, and leaves
  // open alone, since the picture comes with the call.
  void drawBuffer(std::int32_t firstVertex, std::int32_t vertexCount, KGraphic* picture) override;
  bool isBufferLost() override;
};

}  // namespace testsupport
