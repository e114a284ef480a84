// A picture that draws nothing: it records every call with its arguments (see CallLog) and keeps
// what it was given (pixels, size, colour, blending), so tests can check drawing without a device.
// Its public state may be set by a test to shape what it reports.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/KGraphic.h"
#include "tests/support/CallLog.h"

namespace testsupport {

class RecordingGraphic : public KGraphic {
 public:
  RecordingGraphic();
  ~RecordingGraphic() override;
  RecordingGraphic(const RecordingGraphic&) = delete;
  RecordingGraphic& operator=(const RecordingGraphic&) = delete;

  // Every recording picture alive, oldest first, and how many were ever made in this process.
  static const std::vector<RecordingGraphic*>& live();
  static int made();

  CallLog calls;

  // What loads, makes, reloads, grabs and saves return.
  bool succeed = true;
  // The size getWidth/getHeight and the texture size report; set by makePictureFromPixels,
  // makeRenderTarget and a PNG loaded from memory.
  std::int32_t width = 0;
  std::int32_t height = 0;
  // The latest makePictureFromPixels: a copy of the pixels, the caller's pointer and its alpha.
  std::vector<std::uint32_t> pixels;
  const std::uint32_t* keptPixels = nullptr;
  bool alpha = false;
  // The latest load from a file or memory: its name and bytes (empty for a file).
  std::string loadedName;
  std::string loadedBytes;
  // The latest settings.
  std::array<float, 4> color = {1, 1, 1, 1};
  KAlphaMode alphaMode = -1;
  KBlendFactor sourceBlend = -1;
  KBlendFactor destinationBlend = -1;
  KTextureWrap wrap = -1;
  bool smooth = false;
  bool spliced = false;
  // What isRenderTargetLost reports; makeRenderTarget clears it.
  bool renderTargetLost = false;

  // One pixel of the latest makePictureFromPixels (0xAABBGGRR as the engine stores it).
  std::uint32_t pixel(std::int32_t x, std::int32_t y) const;

  void setColorKey(bool on, std::uint8_t first, std::uint8_t second, std::uint8_t third) override;
  void setOneBitAlpha(bool oneBitAlpha) override;
  void setMipmapping(bool mipmapping) override;
  bool loadPicture(const char* fileName, bool trueColor, bool alpha, std::int32_t spliceAllowed,
                   std::int32_t step, const spliceRecord* layout) override;
  // Sets width and height from a PNG's header; other bytes leave them.
  void sizeFromPngHeader(const unsigned char* bytes, std::int32_t byteCount);
  bool loadPictureFromMemory(const char* name, const unsigned char* bytes, std::int32_t byteCount,
                             bool trueColor, bool alpha, std::int32_t spliceAllowed,
                             std::int32_t step, const spliceRecord* layout) override;
  bool loadPictureWithMask(const char* fileName, const char* maskFileName, bool trueColor,
                           std::int32_t spliceAllowed, std::int32_t step,
                           const spliceRecord* layout) override;
  bool loadPictureWithMaskFromMemory(const char* name, const unsigned char* bytes,
                                     std::int32_t byteCount, const char* maskName,
                                     const unsigned char* maskBytes, std::int32_t maskByteCount,
                                     bool trueColor, std::int32_t spliceAllowed, std::int32_t step,
                                     const spliceRecord* layout) override;
  bool makePictureFromPixels(const std::uint32_t* source, std::int32_t width, std::int32_t height,
                             bool trueColor, bool alpha, std::int32_t spliceAllowed,
                             const spliceRecord* layout) override;
  bool reloadPicture() override;
  void freePicture() override;
  bool makeRenderTarget(std::int32_t width, std::int32_t height, bool trueColor, bool alpha,
                        bool depthBuffer) override;
  void setRenderTargetFlag() override;
  void beginRenderToTarget() override;
  void endRenderToTarget() override;
  bool isRenderTargetLost() override;
  bool grabBackBuffer(KPixelFilter filter, std::int32_t spliceAllowed,
                      const spliceRecord* layout) override;
  float getWidth() override { return static_cast<float>(width); }
  float getHeight() override { return static_cast<float>(height); }
  float getTextureWidth() override { return static_cast<float>(width); }
  float getTextureHeight() override { return static_cast<float>(height); }
  void setTextureFiltering(bool smooth) override;
  void setAlphaMode(KAlphaMode mode) override;
  void setBlendFactors(KBlendFactor source, KBlendFactor destination) override;
  void setTextureWrap(KTextureWrap wrap) override;
  void setBlitColor(float red, float green, float blue, float alpha) override;
  void drawPixel(float x, float y, float red, float green, float blue, float alpha) override;
  void drawLine(float x1, float y1, float x2, float y2, float red, float green, float blue,
                float alpha) override;
  void fillRect(float x1, float y1, float x2, float y2, float red, float green, float blue,
                float alpha) override;
  void fillQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                float red, float green, float blue, float alpha) override;
  void blitRect(float x1, float y1, float x2, float y2, std::int32_t destX, std::int32_t destY,
                bool flipX, bool flipY) override;
  void blitRectFx(float x1, float y1, float x2, float y2, std::int32_t destX, std::int32_t destY,
                  float angle, float zoom, bool flipX, bool flipY, float pivotX,
                  float pivotY) override;
  void blitAlphaRect(float x1, float y1, float x2, float y2, std::int32_t destX, std::int32_t destY,
                     bool flipX, bool flipY) override;
  void blitAlphaRectFx(float x1, float y1, float x2, float y2, std::int32_t destX,
                       std::int32_t destY, float angle, float zoom, float alpha, bool flipX,
                       bool flipY, float pivotX, float pivotY) override;
  void blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                float dx4, float dy4) override;
  void blitStretched(float x1, float y1, float x2, float y2, float destX1, float destY1,
                     float destX2, float destY2, float alpha, float angle, bool flipX, bool flipY,
                     float pivotX, float pivotY) override;
  void blitRectF(float x1, float y1, float x2, float y2, float destX, float destY, bool flipX,
                 bool flipY) override;
  void blitRectFxF(float x1, float y1, float x2, float y2, float destX, float destY, float angle,
                   float zoom, bool flipX, bool flipY, float pivotX, float pivotY) override;
  void blitAlphaRectF(float x1, float y1, float x2, float y2, float destX, float destY, bool flipX,
                      bool flipY) override;
  void blitAlphaRectFxF(float x1, float y1, float x2, float y2, float destX, float destY,
                        float angle, float zoom, float alpha, bool flipX, bool flipY, float pivotX,
                        float pivotY) override;
  void blitWithSecondPicture(float x1, float y1, float x2, float y2, KGraphic* second,
                             float secondX1, float secondY1, float secondX2, float secondY2,
                             float destX1, float destY1, float destX2, float destY2, bool flipX,
                             bool flipY) override;
  bool savePicture(const char* fileName, KImageKind imageKind) override;
  float getTexCoordScaleU() override { return 1.0f; }
  float getTexCoordScaleV() override { return 1.0f; }
  bool isSpliced() override { return spliced; }
  void blitSplitPicture(float x1, float y1, float x2, float y2, float destX, float destY,
                        float angle, float zoom, bool flipX, bool flipY, float pivotX,
                        float pivotY) override;
  void blitAlphaSplitPicture(float x1, float y1, float x2, float y2, float destX, float destY,
                             float angle, float zoom, float alpha, bool flipX, bool flipY,
                             float pivotX, float pivotY) override;
};

}  // namespace testsupport
