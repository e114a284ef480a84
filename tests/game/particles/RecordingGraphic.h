// A picture that records what the particle device asks of it: its pixels, alpha mode, and each
// quad blit with the colour it was drawn in. Installed as the renderer's picture factory.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/graphics/KGraphic.h"

namespace particletest {

// One blitQuad call. Source and dest each hold four corners as x, y pairs in argument order, so
// dest[2] and dest[3] are the second corner. Colour and alpha mode are copies, so later setter
// calls leave earlier entries as they were.
struct Blit {
  std::array<float, 8> source;
  std::array<float, 8> dest;
  std::array<float, 4> color;
  KAlphaMode alphaMode;
};

// The setters only store their value, which holds until the next call; blitQuad joins the current
// values with its corners. Pixels come in through makePictureFromPixels alone, and the loaders
// report failure.
class RecordingGraphic : public KGraphic {
 public:
  RecordingGraphic();
  ~RecordingGraphic() override;

  // Both sizes stay 0 until an upload is accepted, and a refused one leaves them alone.
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Borrowed, not copied: the caller's buffer must outlive every reloadPicture call.
  const std::uint32_t* keptPixels = nullptr;
  std::vector<std::uint32_t> uploaded;  // what the last upload read
  std::array<float, 4> color = {1, 1, 1, 1};
  // Still -1 in a recorded blit when no mode was set before it.
  KAlphaMode alphaMode = -1;
  // In call order and never cleared here, so a test that looks at one frame has to clear it or
  // remember the earlier size.
  std::vector<Blit> blits;
  // Read by makePictureFromPixels only, and not reset there. A picture that refused from the start
  // has no kept pixels, so its reloadPicture fails too.
  bool refuseUpload = false;

  // Returns false and changes nothing when refusing, on null pixels or on a size of zero or less.
  // The unnamed arguments are ignored.
  bool makePictureFromPixels(const std::uint32_t* pixels, std::int32_t w, std::int32_t h, bool,
                             bool, std::int32_t, const spliceRecord*) override;
  // Reads the kept buffer again at the stored size, so edits the caller made in place reach
  // `uploaded` only after this call. False before the first accepted upload.
  bool reloadPicture() override;
  float getWidth() override { return static_cast<float>(width); }
  float getHeight() override { return static_cast<float>(height); }
  void setAlphaMode(KAlphaMode mode) override { alphaMode = mode; }
  void setBlitColor(float r, float g, float b, float a) override { color = {r, g, b, a}; }
  void blitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                float dx4, float dy4) override {
    blits.push_back({{sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4},
                     {dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4},
                     color,
                     alphaMode});
  }

  // The rest draws nothing.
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
  // Leaves the size, pixels and blits in place, so they can still be read and a reload still
  // works.
  void freePicture() override {}
  bool makeRenderTarget(std::int32_t, std::int32_t, bool, bool, bool) override { return false; }
  void setRenderTargetFlag() override {}
  void beginRenderToTarget() override {}
  void endRenderToTarget() override {}
  bool isRenderTargetLost() override { return false; }
  bool grabBackBuffer(KPixelFilter, std::int32_t, const spliceRecord*) override { return false; }
  // The texture is exactly as large as the picture, with no padding, which agrees with the
  // coordinate scales of 1 below.
  float getTextureWidth() override { return getWidth(); }
  float getTextureHeight() override { return getHeight(); }
  void setTextureFiltering(bool) override {}
  void setBlendFactors(KBlendFactor, KBlendFactor) override {}
  void setTextureWrap(KTextureWrap) override {}
  void drawPixel(float, float, float, float, float, float) override {}
  void drawLine(float, float, float, float, float, float, float, float) override {}
  void fillRect(float, float, float, float, float, float, float, float) override {}
  void fillQuad(float, float, float, float, float, float, float, float, float, float, float,
                float) override {}
  // This and the other empty draw calls leave no entry in `blits`; a count there covers blitQuad
  // alone.
  void blitRect(float, float, float, float, std::int32_t, std::int32_t, bool, bool) override {}
  void blitRectFx(float, float, float, float, std::int32_t, std::int32_t, float, float, bool, bool,
                  float, float) override {}
  void blitAlphaRect(float, float, float, float, std::int32_t, std::int32_t, bool, bool) override {}
  void blitAlphaRectFx(float, float, float, float, std::int32_t, std::int32_t, float, float, float,
                       bool, bool, float, float) override {}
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

// Routes createKGraphic to RecordingGraphic (and makes no batches) while it lives.
class RecordingPictures {
 public:
  // Keep one at a time: the destructor sets both makers to null and does not put back an earlier
  // override.
  RecordingPictures();
  ~RecordingPictures();
  // A copy's destructor would withdraw the makers while the original still lived.
  RecordingPictures(const RecordingPictures&) = delete;
  RecordingPictures& operator=(const RecordingPictures&) = delete;

  // Every recording picture alive, oldest first.
  static const std::vector<RecordingGraphic*>& live();
  // The next picture made refuses its pixels.
  static void refuseNextUpload();
};

}  // namespace particletest
