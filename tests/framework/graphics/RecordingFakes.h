// Recording stand-ins for the engine's picture, batch and window, so that the drawing context's
// calls can be checked exactly: every call of interest lands in one shared log, in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/d3d9/KDirect3DPlaceholder.h"
#include "engine/d3d9/KWindowD3D9.h"
#include "engine/graphics/KMatrix.h"

namespace graphicsfakes {

struct Call {
  const void* object = nullptr;  // the picture, batch or window called
  std::string name;
  std::vector<float> args;
};

std::vector<Call>& calls();
// The logged calls of that name, oldest first.
std::vector<Call> callsNamed(const std::string& name);

class RecordingGraphic : public KDirect3DGraphicPlaceholder {
 public:
  float width = 0;
  float height = 0;
  bool lost = false;
  bool spliced = false;

  bool makePictureFromPixels(const std::uint32_t*, std::int32_t w, std::int32_t h, bool, bool,
                             std::int32_t, const spliceRecord*) override;
  bool makeRenderTarget(std::int32_t w, std::int32_t h, bool trueColor, bool alpha,
                        bool depth) override;
  void setRenderTargetFlag() override;
  void beginRenderToTarget() override;
  void endRenderToTarget() override;
  bool isRenderTargetLost() override { return lost; }
  float getWidth() override { return width; }
  float getHeight() override { return height; }
  void setTextureFiltering(bool smooth) override;
  void setAlphaMode(KAlphaMode mode) override;
  void setBlitColor(float r, float g, float b, float a) override;
  void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b,
                float a) override;
  void fillRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                float a) override;
  void blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                float dx4, float dy4) override;
  bool isSpliced() override { return spliced; }
};

class RecordingBatch : public KDirect3DBatchPlaceholder {
 public:
  bool allocateBuffer(std::int32_t vertexCount, std::int32_t kind) override;
  void freeBuffer() override;
  void beginBatch(KGraphic* picture) override;
  void endBatch() override;
  void addTriangle3DColored(float su1, float sv1, float su2, float sv2, float su3, float sv3,
                            float x1, float y1, float z1, float w1, float r1, float g1, float b1,
                            float x2, float y2, float z2, float w2, float r2, float g2, float b2,
                            float x3, float y3, float z3, float w3, float r3, float g3,
                            float b3) override;
};

class RecordingWindow : public KWindowD3D9 {
 public:
  RecordingWindow(std::int32_t gameWidth, std::int32_t gameHeight);
  void setWorldMatrix(const KMatrix* matrix) override;
  void setClipRect(bool enable, float x1, float y1, float x2, float y2) override;
};

// Routes the picture and batch factories to the recorders (or to none, as before the first
// window) and empties the log; the destructor restores the renderer's own factories.
class ScopedRecording {
 public:
  explicit ScopedRecording(bool pictures = true, bool batches = true);
  ~ScopedRecording();
  ScopedRecording(const ScopedRecording&) = delete;
  ScopedRecording& operator=(const ScopedRecording&) = delete;
};

}  // namespace graphicsfakes
