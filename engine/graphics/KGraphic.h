// A picture on the graphics device with its own drawing settings. The renderer kind chooses the
// implementation (createKGraphic); everything after construction goes through this interface.
#pragma once

#include <cstdint>

#include "engine/core/KList.h"
#include "engine/core/KObjectBase.h"

// A forward declaration is enough because the interface only passes pointers to spliceRecord; code
// that builds or reads a layout needs engine/graphics/KSplice.h.
struct spliceRecord;
// The fixed underlying type lets the enum be passed by value without its enumerators being known
// here. The full definition must name the same underlying type, or the two declarations conflict.
enum KImageKind : std::int32_t;

// Blending and wrapping settings; values outside the known ones are passed through and ignored.
using KAlphaMode = std::int32_t;
using KBlendFactor = std::int32_t;
using KTextureWrap = std::int32_t;

// Called for each pixel read from the back buffer with its position and colour channels.
using KPixelFilter = void (*)(std::int32_t x, std::int32_t y, std::int32_t& red,
                              std::int32_t& green, std::int32_t& blue);

// Nearly everything is pure virtual, so a renderer's class can be created only once it implements
// all of those methods, and adding one here means adding it to each renderer. The exceptions are
// blitRectFxSplit and blitAlphaRectFxSplit, whose shared bodies end in the renderer's own
// blitSplitPicture and blitAlphaSplitPicture.
class KGraphic : public KObjectListable, public KObjectBase {
 public:
  // Frees the picture; each implementation also leaves its own list.
  ~KGraphic() override = default;

  // The channels come as separate bytes. A renderer that hands the key to texelWithAlpha must pack
  // it the way that function compares it: red in the lowest byte, then green, then blue, with the
  // top byte 0, because the pixel's alpha is masked off before the comparison.
  virtual void setColorKey(bool on, std::uint8_t first, std::uint8_t second,
                           std::uint8_t third) = 0;
  virtual void setOneBitAlpha(bool oneBitAlpha) = 0;
  virtual void setMipmapping(bool mipmapping) = 0;
  // The layout comes without a count. By the rule of spliceRecord, a list shorter than
  // kMaxSpliceRecords must end with a record whose x2 is not greater than its x1, for example an
  // all-zero one, or the reader runs on past the last piece.
  virtual bool loadPicture(const char* fileName, bool trueColor, bool alpha,
                           std::int32_t spliceAllowed, std::int32_t step,
                           const spliceRecord* layout) = 0;
  virtual bool loadPictureFromMemory(const char* name, const unsigned char* bytes,
                                     std::int32_t byteCount, bool trueColor, bool alpha,
                                     std::int32_t spliceAllowed, std::int32_t step,
                                     const spliceRecord* layout) = 0;
  // There is no alpha switch as in loadPicture, since the mask supplies the alpha. texelWithAlpha
  // takes it from the mask's green channel: green 0 makes a pixel transparent, 255 opaque.
  virtual bool loadPictureWithMask(const char* fileName, const char* maskFileName, bool trueColor,
                                   std::int32_t spliceAllowed, std::int32_t step,
                                   const spliceRecord* layout) = 0;
  // Each buffer has its own byte count. texelWithAlpha finds the mask pixel with the picture's
  // width and height, so the decoded mask must have the same dimensions as the picture.
  virtual bool loadPictureWithMaskFromMemory(const char* name, const unsigned char* bytes,
                                             std::int32_t byteCount, const char* maskName,
                                             const unsigned char* maskBytes,
                                             std::int32_t maskByteCount, bool trueColor,
                                             std::int32_t spliceAllowed, std::int32_t step,
                                             const spliceRecord* layout) = 0;
  // The caller keeps the pixels alive and owns them; reloadPicture uploads them again.
  virtual bool makePictureFromPixels(const std::uint32_t* pixels, std::int32_t width,
                                     std::int32_t height, bool trueColor, bool alpha,
                                     std::int32_t spliceAllowed, const spliceRecord* layout) = 0;
  virtual bool reloadPicture() = 0;
  virtual void freePicture() = 0;
  virtual bool makeRenderTarget(std::int32_t width, std::int32_t height, bool trueColor, bool alpha,
                                bool depthBuffer) = 0;
  virtual void setRenderTargetFlag() = 0;
  virtual void beginRenderToTarget() = 0;
  virtual void endRenderToTarget() = 0;
  virtual bool isRenderTargetLost() = 0;
  // The filter receives the colour channels by reference, so what it writes to them reaches the
  // caller. It is a plain function pointer: a lambda can be passed only if it captures nothing.
  virtual bool grabBackBuffer(KPixelFilter filter, std::int32_t spliceAllowed,
                              const spliceRecord* layout) = 0;
  virtual float getWidth() = 0;
  virtual float getHeight() = 0;
  virtual float getTextureWidth() = 0;
  virtual float getTextureHeight() = 0;
  virtual void setTextureFiltering(bool smooth) = 0;
  virtual void setAlphaMode(KAlphaMode mode) = 0;
  // KBlendFactor, KAlphaMode and KTextureWrap are all names for std::int32_t, so the compiler does
  // not notice a value of one kind passed for another, nor a swapped source and destination.
  virtual void setBlendFactors(KBlendFactor source, KBlendFactor destination) = 0;
  virtual void setTextureWrap(KTextureWrap wrap) = 0;
  virtual void setBlitColor(float red, float green, float blue, float alpha) = 0;
  virtual void drawPixel(float x, float y, float red, float green, float blue, float alpha) = 0;
  virtual void drawLine(float x1, float y1, float x2, float y2, float red, float green, float blue,
                        float alpha) = 0;
  virtual void fillRect(float x1, float y1, float x2, float y2, float red, float green, float blue,
                        float alpha) = 0;
  virtual void fillQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                        float y4, float red, float green, float blue, float alpha) = 0;
  // The destination is an integer that counts as a 16-bit value (see integerDestination).
  // blitRectF takes floats, for positions with a fraction or outside -32768 to 32767.
  virtual void blitRect(float x1, float y1, float x2, float y2, std::int32_t destX,
                        std::int32_t destY, bool flipX, bool flipY) = 0;
  virtual void blitRectFx(float x1, float y1, float x2, float y2, std::int32_t destX,
                          std::int32_t destY, float angle, float zoom, bool flipX, bool flipY,
                          float pivotX, float pivotY) = 0;
  virtual void blitAlphaRect(float x1, float y1, float x2, float y2, std::int32_t destX,
                             std::int32_t destY, bool flipX, bool flipY) = 0;
  virtual void blitAlphaRectFx(float x1, float y1, float x2, float y2, std::int32_t destX,
                               std::int32_t destY, float angle, float zoom, float alpha, bool flipX,
                               bool flipY, float pivotX, float pivotY) = 0;
  virtual void blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                        float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                        float dx4, float dy4) = 0;
  virtual void blitStretched(float x1, float y1, float x2, float y2, float destX1, float destY1,
                             float destX2, float destY2, float alpha, float angle, bool flipX,
                             bool flipY, float pivotX, float pivotY) = 0;
  virtual void blitRectF(float x1, float y1, float x2, float y2, float destX, float destY,
                         bool flipX, bool flipY) = 0;
  virtual void blitRectFxF(float x1, float y1, float x2, float y2, float destX, float destY,
                           float angle, float zoom, bool flipX, bool flipY, float pivotX,
                           float pivotY) = 0;
  virtual void blitAlphaRectF(float x1, float y1, float x2, float y2, float destX, float destY,
                              bool flipX, bool flipY) = 0;
  virtual void blitAlphaRectFxF(float x1, float y1, float x2, float y2, float destX, float destY,
                                float angle, float zoom, float alpha, bool flipX, bool flipY,
                                float pivotX, float pivotY) = 0;
  virtual void blitWithSecondPicture(float x1, float y1, float x2, float y2, KGraphic* second,
                                     float secondX1, float secondY1, float secondX2, float secondY2,
                                     float destX1, float destY1, float destX2, float destY2,
                                     bool flipX, bool flipY) = 0;
  virtual bool savePicture(const char* fileName, KImageKind imageKind) = 0;
  virtual float getTexCoordScaleU() = 0;
  virtual float getTexCoordScaleV() = 0;
  virtual bool isSpliced() = 0;
  // The split forms draw piece by piece; one body serves every renderer.
  virtual void blitRectFxSplit(float x1, float y1, float x2, float y2, std::int32_t destX,
                               std::int32_t destY, float angle, float zoom, bool flipX, bool flipY,
                               float pivotX, float pivotY);
  // An override replaces the shared body together with its narrowing, so it would have to call
  // integerDestination itself to keep large positions wrapping as they do in the other blits.
  virtual void blitAlphaRectFxSplit(float x1, float y1, float x2, float y2, std::int32_t destX,
                                    std::int32_t destY, float angle, float zoom, float alpha,
                                    bool flipX, bool flipY, float pivotX, float pivotY);
  // Reached from blitRectFxSplit with whole, already narrowed positions, but also callable
  // directly with any float position, so an implementation cannot count on whole numbers or on the
  // 16-bit range.
  virtual void blitSplitPicture(float x1, float y1, float x2, float y2, float destX, float destY,
                                float angle, float zoom, bool flipX, bool flipY, float pivotX,
                                float pivotY) = 0;
  // The counterpart for blitAlphaRectFxSplit, with the same two ways in; alpha is handed over as
  // the caller gave it, with no clamping on the way.
  virtual void blitAlphaSplitPicture(float x1, float y1, float x2, float y2, float destX,
                                     float destY, float angle, float zoom, float alpha, bool flipX,
                                     bool flipY, float pivotX, float pivotY) = 0;

 protected:
  // The integer destinations of the blits are 16-bit values, on every renderer.
  static float integerDestination(std::int32_t value) {
    // The inner cast keeps the low 16 bits as a signed number, so positions outside -32768 to
    // 32767 wrap: 40000 becomes 40000 - 65536 = -25536, while -5 stays -5. A float holds every
    // 16-bit integer exactly, so the outer cast loses nothing.
    return static_cast<float>(static_cast<std::int16_t>(value));
  }
};
