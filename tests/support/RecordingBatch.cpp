/*
 * Stands in for a KBatch by writing each call into calls, under the method's name and with its
 * numbers in parameter order; nothing is drawn and no range is checked. KGraphic pointers go into
 * the record's pictures instead. Beside the log, allocatedVertices and bufferKind follow
 * allocateBuffer and freeBuffer, and open follows beginBatch and endBatch.
 */
#include "tests/support/RecordingBatch.h"

namespace testsupport {

// The call is logged even when it is set to fail. A failure leaves the earlier buffer's values:
// after 300 vertices were granted, a refused request for 600 still shows allocatedVertices as 300.
bool RecordingBatch::allocateBuffer(std::int32_t vertexCount, std::int32_t kind) {
  calls.add(makeCall("allocateBuffer", vertexCount, kind));
  if (succeed) {
    allocatedVertices = vertexCount;
    bufferKind = kind;
  }
  return succeed;
}

// Puts both fields back to their starting values, 0 and -1, so a freed batch reads like one that
// never had a buffer.
void RecordingBatch::freeBuffer() {
  calls.add(makeCall("freeBuffer"));
  allocatedVertices = 0;
  bufferKind = -1;
}

// A null picture is recorded too, as one null entry. A second beginBatch without an endBatch
// simply replaces open, so unpaired calls show in the log and not in this field.
void RecordingBatch::beginBatch(KGraphic* picture) {
  RecordedCall call = makeCall("beginBatch");
  call.pictures = {picture};
  calls.add(std::move(call));
  open = picture;
}

void RecordingBatch::endBatch() {
  calls.add(makeCall("endBatch"));
  open = nullptr;
}

void RecordingBatch::addTriangle(float x1, float y1, float x2, float y2, float x3, float y3,
                                 float red, float green, float blue, float alpha) {
  calls.add(makeCall("addTriangle", x1, y1, x2, y2, x3, y3, red, green, blue, alpha));
}

void RecordingBatch::addFilledRect(float x1, float y1, float x2, float y2, float red, float green,
                                   float blue, float alpha) {
  calls.add(makeCall("addFilledRect", x1, y1, x2, y2, red, green, blue, alpha));
}

void RecordingBatch::addRectFlags(float x1, float y1, float x2, float y2, float destX, float destY,
                                  bool flipX, bool flipY) {
  calls.add(makeCall("addRectFlags", x1, y1, x2, y2, destX, destY, flipX, flipY));
}

void RecordingBatch::addRectFx(float x1, float y1, float x2, float y2, float destX, float destY,
                               float angle, float zoom, float alpha, bool flipX, bool flipY,
                               float pivotX, float pivotY) {
  calls.add(makeCall("addRectFx", x1, y1, x2, y2, destX, destY, angle, zoom, alpha, flipX, flipY,
                     pivotX, pivotY));
}

void RecordingBatch::addRectFx2(float x1, float y1, float x2, float y2, float destX, float destY,
                                float zoom, float alpha, float pivotX, float pivotY) {
  calls.add(makeCall("addRectFx2", x1, y1, x2, y2, destX, destY, zoom, alpha, pivotX, pivotY));
}

// The four su/sv pairs come first and the four dx/dy pairs after them, so dx1 is the ninth
// argument.
void RecordingBatch::addQuad(float su1, float sv1, float su2, float sv2, float su3, float sv3,
                             float su4, float sv4, float dx1, float dy1, float dx2, float dy2,
                             float dx3, float dy3, float dx4, float dy4) {
  calls.add(makeCall("addQuad", su1, sv1, su2, sv2, su3, sv3, su4, sv4, dx1, dy1, dx2, dy2, dx3,
                     dy3, dx4, dy4));
}

// Six su/sv values, then x, y, z and w for each corner: 18 arguments, with x2 as the eleventh.
void RecordingBatch::addTriangle3D(float su1, float sv1, float su2, float sv2, float su3, float sv3,
                                   float x1, float y1, float z1, float w1, float x2, float y2,
                                   float z2, float w2, float x3, float y3, float z3, float w3) {
  calls.add(makeCall("addTriangle3D", su1, sv1, su2, sv2, su3, sv3, x1, y1, z1, w1, x2, y2, z2, w2,
                     x3, y3, z3, w3));
}

// Each corner has its light after w, five values instead of four, so x2 is the twelfth of 21
// arguments.
void RecordingBatch::addTriangle3DLit(float su1, float sv1, float su2, float sv2, float su3,
                                      float sv3, float x1, float y1, float z1, float w1,
                                      float light1, float x2, float y2, float z2, float w2,
                                      float light2, float x3, float y3, float z3, float w3,
                                      float light3) {
  calls.add(makeCall("addTriangle3DLit", su1, sv1, su2, sv2, su3, sv3, x1, y1, z1, w1, light1, x2,
                     y2, z2, w2, light2, x3, y3, z3, w3, light3));
}

// Red, green and blue follow each corner's w, so a corner takes seven values and x2 is the
// fourteenth of 27 arguments.
void RecordingBatch::addTriangle3DColored(float su1, float sv1, float su2, float sv2, float su3,
                                          float sv3, float x1, float y1, float z1, float w1,
                                          float red1, float green1, float blue1, float x2, float y2,
                                          float z2, float w2, float red2, float green2, float blue2,
                                          float x3, float y3, float z3, float w3, float red3,
                                          float green3, float blue3) {
  calls.add(makeCall("addTriangle3DColored", su1, sv1, su2, sv2, su3, sv3, x1, y1, z1, w1, red1,
                     green1, blue1, x2, y2, z2, w2, red2, green2, blue2, x3, y3, z3, w3, red3,
                     green3, blue3));
}

void RecordingBatch::beginEdit() { calls.add(makeCall("beginEdit")); }

void RecordingBatch::setVertex(std::int32_t index, float x, float y, float z, float normalX,
                               float normalY, float normalZ, float u, float v) {
  calls.add(makeCall("setVertex", index, x, y, z, normalX, normalY, normalZ, u, v));
}

void RecordingBatch::endEdit() { calls.add(makeCall("endEdit")); }

void RecordingBatch::drawBuffer(std::int32_t firstVertex, std::int32_t vertexCount,
                                KGraphic* picture) {
  RecordedCall call = makeCall("drawBuffer", firstVertex, vertexCount);
  call.pictures = {picture};
  calls.add(std::move(call));
}

// Asking is logged too, so polling shows among the calls. The answer is false whatever happened
// before, even with no buffer allocated.
bool RecordingBatch::isBufferLost() {
  calls.add(makeCall("isBufferLost"));
  return false;
}

}  // namespace testsupport
