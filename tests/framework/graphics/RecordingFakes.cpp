/*
 * Writes engine calls into one static log shared by pictures, batches and windows, so a test can
 * check the order of calls across objects. Each entry holds the object's address, the call's name
 * and its arguments as floats. ScopedRecording installs factories that create these recorders, or
 * that create nothing, and empties the log when it starts and ends. The recorders render nothing;
 * they keep just enough state, such as a picture's size, to answer the caller's questions.
 */
#include "tests/framework/graphics/RecordingFakes.h"

#include "engine/window/KRendererFactory.h"

namespace graphicsfakes {

namespace {

// Flags and enum values are cast to float by the callers, so true is compared as 1.
void log(const void* object, const char* name, std::vector<float> args = {}) {
  calls().push_back({object, name, std::move(args)});
}

// No pointer to the new object is kept here, so releasing it is up to the factory's caller.
KGraphic* makeGraphic() { return new RecordingGraphic; }
KBatch* makeBatch() { return new RecordingBatch; }
// A factory that returns null differs from a null factory pointer: the latter brings back the
// renderer's own factory, so "no picture" needs a function.
KGraphic* makeNoGraphic() { return nullptr; }
KBatch* makeNoBatch() { return nullptr; }

}  // namespace

// The log is created on first use and handed out by reference, so callers can also clear it. It
// has no lock.
std::vector<Call>& calls() {
  static std::vector<Call> log;
  return log;
}

// Returns copies, which stay valid when the log grows or is cleared.
std::vector<Call> callsNamed(const std::string& name) {
  std::vector<Call> result;
  for (const Call& c : calls()) {
    if (c.name == name) result.push_back(c);
  }
  return result;
}

// Not logged, and the pixels are ignored. Only the size is kept, for getWidth and getHeight.
bool RecordingGraphic::makePictureFromPixels(const std::uint32_t*, std::int32_t w, std::int32_t h,
                                             bool, bool, std::int32_t, const spliceRecord*) {
  width = static_cast<float>(w);
  height = static_cast<float>(h);
  return true;
}

bool RecordingGraphic::makeRenderTarget(std::int32_t w, std::int32_t h, bool trueColor, bool alpha,
                                        bool depth) {
  log(this, "makeRenderTarget",
      {static_cast<float>(w), static_cast<float>(h), static_cast<float>(trueColor),
       static_cast<float>(alpha), static_cast<float>(depth)});
  width = static_cast<float>(w);
  height = static_cast<float>(h);
  // A new target is usable again, so a test can set lost and watch the context recover by calling
  // this.
  lost = false;
  return true;
}

void RecordingGraphic::setRenderTargetFlag() { log(this, "setRenderTargetFlag"); }
void RecordingGraphic::beginRenderToTarget() { log(this, "beginRenderToTarget"); }
void RecordingGraphic::endRenderToTarget() { log(this, "endRenderToTarget"); }

void RecordingGraphic::setTextureFiltering(bool smooth) {
  log(this, "setTextureFiltering", {static_cast<float>(smooth)});
}

void RecordingGraphic::setAlphaMode(KAlphaMode mode) {
  log(this, "setAlphaMode", {static_cast<float>(mode)});
}

void RecordingGraphic::setBlitColor(float r, float g, float b, float a) {
  log(this, "setBlitColor", {r, g, b, a});
}

void RecordingGraphic::drawLine(float x1, float y1, float x2, float y2, float r, float g, float b,
                                float a) {
  log(this, "drawLine", {x1, y1, x2, y2, r, g, b, a});
}

void RecordingGraphic::fillRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                                float a) {
  log(this, "fillRect", {x1, y1, x2, y2, r, g, b, a});
}

void RecordingGraphic::blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3,
                                float sx4, float sy4, float dx1, float dy1, float dx2, float dy2,
                                float dx3, float dy3, float dx4, float dy4) {
  log(this, "blitQuad",
      {sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4, dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4});
}

// Reports success without allocating, so callers go on to add triangles.
bool RecordingBatch::allocateBuffer(std::int32_t vertexCount, std::int32_t kind) {
  log(this, "allocateBuffer", {static_cast<float>(vertexCount), static_cast<float>(kind)});
  return true;
}

void RecordingBatch::freeBuffer() { log(this, "freeBuffer"); }
// Logged under the picture and not the batch, so the entry shows which picture the triangles that
// follow belong to.
void RecordingBatch::beginBatch(KGraphic* picture) { log(picture, "beginBatch"); }
void RecordingBatch::endBatch() { log(this, "endBatch"); }

void RecordingBatch::addTriangle3DColored(float su1, float sv1, float su2, float sv2, float su3,
                                          float sv3, float x1, float y1, float z1, float w1,
                                          float r1, float g1, float b1, float x2, float y2,
                                          float z2, float w2, float r2, float g2, float b2,
                                          float x3, float y3, float z3, float w3, float r3,
                                          float g3, float b3) {
  // 27 numbers: three texture pairs at indices 0 to 5, then seven per corner (x, y, z, w, r, g,
  // b). The second corner therefore starts at 6 + 7 = 13.
  log(this, "addTriangle3DColored", {su1, sv1, su2, sv2, su3, sv3, x1, y1, z1, w1, r1, g1, b1, x2,
                                     y2,  z2,  w2,  r2,  g2,  b2,  x3, y3, z3, w3, r3, g3, b3});
}

RecordingWindow::RecordingWindow(std::int32_t gameWidth, std::int32_t gameHeight)
    : KWindowD3D9(false) {
  mGameWidth = gameWidth;
  mGameHeight = gameHeight;
}

void RecordingWindow::setWorldMatrix(const KMatrix* matrix) {
  // The 16 values are copied, so an entry keeps its numbers if the caller changes the matrix
  // afterwards. The matrix must not be null.
  log(this, "setWorldMatrix", std::vector<float>(matrix->m, matrix->m + 16));
}

void RecordingWindow::setClipRect(bool enable, float x1, float y1, float x2, float y2) {
  log(this, "setClipRect", {static_cast<float>(enable), x1, y1, x2, y2});
}

// Either argument can be false on its own, for example to have pictures but no batches. Entries
// left from before the scope are dropped.
ScopedRecording::ScopedRecording(bool pictures, bool batches) {
  setRendererFactoryOverride(pictures ? &makeGraphic : &makeNoGraphic,
                             batches ? &makeBatch : &makeNoBatch);
  calls().clear();
}

// Goes back to the renderer's own factories, not to those of an enclosing scope, so scopes should
// not be nested. Clearing also drops addresses of objects that may be gone.
ScopedRecording::~ScopedRecording() {
  setRendererFactoryOverride(nullptr, nullptr);
  calls().clear();
}

}  // namespace graphicsfakes
