// Recording stand-ins for the picture and batch interfaces, so that text drawing can be checked
// exactly without a device: pictures keep their pixels and settings, the batch keeps its quads.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/KBatch.h"
#include "engine/graphics/KGraphic.h"

namespace textfakes {

class FakeGraphic : public KGraphic {
 public:
  FakeGraphic();
  ~FakeGraphic() override;

  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> pixels;  // copied at makePictureFromPixels
  const std::uint32_t* keptPixels = nullptr;
  float color[4] = {1, 1, 1, 1};
  KAlphaMode alphaMode = -1;
  bool smooth = false;

  std::uint32_t pixel(std::int32_t x, std::int32_t y) const {
    return pixels[static_cast<std::size_t>(y) * width + x];
  }

  void setColorKey(bool, std::uint8_t, std::uint8_t, std::uint8_t) override {}
  void setOneBitAlpha(bool) override {}
  void setMipmapping(bool) override {}
  bool loadPicture(const char*, bool, bool, std::int32_t, std::int32_t,
                   const spliceRecord*) override {
    return false;
  }
  bool loadPictureFromMemory(const char*, const unsigned char*, std::int32_t, bool, bool,
                             std::int32_t, std::int32_t, const spliceRecord*) override {
    return false;
  }
  bool loadPictureWithMask(const char*, const char*, bool, std::int32_t, std::int32_t,
                           const spliceRecord*) override {
    return false;
  }
  bool loadPictureWithMaskFromMemory(const char*, const unsigned char*, std::int32_t, const char*,
                                     const unsigned char*, std::int32_t, bool, std::int32_t,
                                     std::int32_t, const spliceRecord*) override {
    return false;
  }
  bool makePictureFromPixels(const std::uint32_t* source, std::int32_t w, std::int32_t h, bool,
                             bool, std::int32_t, const spliceRecord*) override {
    width = w;
    height = h;
    pixels.assign(source, source + static_cast<std::size_t>(w) * h);
    keptPixels = source;
    return true;
  }
  bool reloadPicture() override { return keptPixels != nullptr; }
  void freePicture() override {}
  bool makeRenderTarget(std::int32_t, std::int32_t, bool, bool, bool) override { return false; }
  void setRenderTargetFlag() override {}
  void beginRenderToTarget() override {}
  void endRenderToTarget() override {}
  bool isRenderTargetLost() override { return false; }
  bool grabBackBuffer(KPixelFilter, std::int32_t, const spliceRecord*) override { return false; }
  float getWidth() override { return static_cast<float>(width); }
  float getHeight() override { return static_cast<float>(height); }
  float getTextureWidth() override { return static_cast<float>(width); }
  float getTextureHeight() override { return static_cast<float>(height); }
  void setTextureFiltering(bool on) override { smooth = on; }
  void setAlphaMode(KAlphaMode mode) override { alphaMode = mode; }
  void setBlendFactors(KBlendFactor, KBlendFactor) override {}
  void setTextureWrap(KTextureWrap) override {}
  void setBlitColor(float r, float g, float b, float a) override {
    color[0] = r;
    color[1] = g;
    color[2] = b;
    color[3] = a;
  }
  void drawPixel(float, float, float, float, float, float) override {}
  void drawLine(float, float, float, float, float, float, float, float) override {}
  void fillRect(float, float, float, float, float, float, float, float) override {}
  void fillQuad(float, float, float, float, float, float, float, float, float, float, float,
                float) override {}
  void blitRect(float, float, float, float, std::int32_t, std::int32_t, bool, bool) override {}
  void blitRectFx(float, float, float, float, std::int32_t, std::int32_t, float, float, bool, bool,
                  float, float) override {}
  void blitAlphaRect(float, float, float, float, std::int32_t, std::int32_t, bool, bool) override {}
  void blitAlphaRectFx(float, float, float, float, std::int32_t, std::int32_t, float, float, float,
                       bool, bool, float, float) override {}
  void blitQuad(float, float, float, float, float, float, float, float, float, float, float, float,
                float, float, float, float) override {}
  void blitStretched(float, float, float, float, float, float, float, float, float, float, bool,
                     bool, float, float) override {}
  void blitRectF(float, float, float, float, float, float, bool, bool) override {}
  void blitRectFxF(float, float, float, float, float, float, float, float, bool, bool, float,
                   float) override {}
  void blitAlphaRectF(float, float, float, float, float, float, bool, bool) override {}
  void blitAlphaRectFxF(float, float, float, float, float, float, float, float, float, bool, bool,
                        float, float) override {}
  void blitWithSecondPicture(float, float, float, float, KGraphic*, float, float, float, float,
                             float, float, float, float, bool, bool) override {}
  bool savePicture(const char*, KImageKind) override { return false; }
  float getTexCoordScaleU() override { return 1.0f; }
  float getTexCoordScaleV() override { return 1.0f; }
  bool isSpliced() override { return false; }
  void blitSplitPicture(float, float, float, float, float, float, float, float, bool, bool, float,
                        float) override {}
  void blitAlphaSplitPicture(float, float, float, float, float, float, float, float, float, bool,
                             bool, float, float) override {}
};

// What the batch was asked to do, in order.
struct BatchEvent {
  enum Kind { Begin, Quad, End } kind;
  KGraphic* picture = nullptr;  // Begin
  float sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0, x = 0, y = 0, zoom = 0, alpha = 0, pivotX = 0,
        pivotY = 0;
};

class FakeBatch : public KBatch {
 public:
  std::vector<BatchEvent> events;
  std::int32_t allocatedVertices = 0;
  KGraphic* open = nullptr;

  // The quads only, with the picture each was drawn from.
  std::vector<BatchEvent> quads() const;
  void clear() { events.clear(); }

  bool allocateBuffer(std::int32_t vertexCount, std::int32_t) override {
    allocatedVertices = vertexCount;
    return true;
  }
  void freeBuffer() override {}
  void beginBatch(KGraphic* picture) override {
    open = picture;
    events.push_back({BatchEvent::Begin, picture});
  }
  void endBatch() override { events.push_back({BatchEvent::End}); }
  void addTriangle(float, float, float, float, float, float, float, float, float, float) override {}
  void addFilledRect(float, float, float, float, float, float, float, float) override {}
  void addRectFlags(float, float, float, float, float, float, bool, bool) override {}
  void addRectFx(float, float, float, float, float, float, float, float, float, bool, bool, float,
                 float) override {}
  void addRectFx2(float sx1, float sy1, float sx2, float sy2, float x, float y, float zoom,
                  float alpha, float pivotX, float pivotY) override {
    events.push_back(
        {BatchEvent::Quad, open, sx1, sy1, sx2, sy2, x, y, zoom, alpha, pivotX, pivotY});
  }
  void addQuad(float, float, float, float, float, float, float, float, float, float, float, float,
               float, float, float, float) override {}
  void addTriangle3D(float, float, float, float, float, float, float, float, float, float, float,
                     float, float, float, float, float, float, float) override {}
  void addTriangle3DLit(float, float, float, float, float, float, float, float, float, float, float,
                        float, float, float, float, float, float, float, float, float,
                        float) override {}
  void addTriangle3DColored(float, float, float, float, float, float, float, float, float, float,
                            float, float, float, float, float, float, float, float, float, float,
                            float, float, float, float, float, float, float) override {}
  void beginEdit() override {}
  void setVertex(std::int32_t, float, float, float, float, float, float, float, float) override {}
  void endEdit() override {}
  void drawBuffer(std::int32_t, std::int32_t, KGraphic*) override {}
  bool isBufferLost() override { return false; }
};

// Routes the renderer factories to the fakes (once per process) and gives the shared text batch.
FakeBatch& installFakes();
// Every fake picture made and not yet destroyed, oldest first.
const std::vector<FakeGraphic*>& livePictures();
// How many fake pictures were ever made.
int picturesMade();

}  // namespace textfakes
