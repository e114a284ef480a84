// The Direct3D windows, pictures and batches until the Direct3D renderers are built: they
// construct with their defaults and join their lists, but have no device. createGameWindow fails
// the way it does on a machine without the runtime, so the application goes on to OpenGL.
// Direct3D 9 and Direct3D 8 are twins; Api names the runtime and the log prefix.
#pragma once

#include <cstdint>

#include "engine/core/KMiscTools.h"
#include "engine/graphics/KBatch.h"
#include "engine/graphics/KGraphic.h"
#include "engine/window/KWindow.h"
#include "platform/win32/Kernel32.h"

// Api is a type with four static strings: kLogPrefix, kRuntime and kInterface are narrow, for the
// log's %s, and kRuntimeWide is wide, for LoadLibraryW. The formats add the colon after the prefix
// themselves, so kLogPrefix must come without one. Direct3D9Traits uses other member names and
// cannot stand in for Api.
template <class Api>
class KDirect3DWindowPlaceholder : public KWindow {
 public:
  // The flag is only stored for wantsDepthBuffer; no library is touched until createGameWindow.
  explicit KDirect3DWindowPlaceholder(bool wantsDepthBuffer)
      : mWantsDepthBuffer(wantsDepthBuffer) {}

  // Both paths return false, so the result alone does not say whether the runtime was there; only
  // the last log line does. The unnamed parameters are ignored. No window or other resource is
  // left behind, so a caller has nothing to undo.
  bool createGameWindow(std::int32_t width, std::int32_t height, std::int32_t, bool windowed,
                        const char*, std::int32_t) override {
    // Logged before anything can fail, so the request is on record either way: 800, 600 and true
    // give "creating 800x600 game window (windowed mode)".
    engineLog("%s: creating %dx%d game window (%s mode)", Api::kLogPrefix, width, height,
              windowed ? "windowed" : "fullscreen");
    // A successful load adds a reference to the module, which the FreeLibrary below gives back.
    // The early return needs no release because no handle was obtained.
    HMODULE runtime = LoadLibraryW(Api::kRuntimeWide);
    if (!runtime) {
      engineLog("%s: couldn't open %s, ERROR", Api::kLogPrefix, Api::kRuntime);
      return false;
    }
    // A runtime found by name still has no device behind it in this build.
    FreeLibrary(runtime);
    // Reached only when the library loaded. The interface itself is never asked for; the different
    // text lets a log reader tell a present runtime from an absent one.
    engineLog("%s: failed to initialize %s interface, ERROR", Api::kLogPrefix, Api::kInterface);
    return false;
  }
  // The requested mode is ignored and false reports that nothing was switched.
  bool toggleFullScreen(bool) override { return false; }
  void setTitle(const char*) override {}
  // Null because no window is ever created here. Check it before handing it to Win32, where a null
  // window can carry a meaning of its own: GetDC, for example, then returns the whole screen's
  // context.
  HWND getWindowHandle() override { return nullptr; }
  // True even though there is no device, so this is no sign of a usable window; go by the result
  // of createGameWindow.
  bool isAccelerated() override { return true; }
  bool isWideScreen() override { return false; }
  std::int32_t getVideoMemoryKB() override { return 0; }
  std::int32_t getAvailableTextureMemoryKB() override { return 0; }
  // The cautious answer: a caller that goes by it keeps to power-of-two texture sizes.
  bool supportsNonPow2Textures() override { return false; }
  // The view, matrix, light and material calls from here on keep none of their arguments, so the
  // pointers passed in need not outlive the call.
  void setWorldView(float, float, float, float, bool) override {}
  void setWorldMatrix(const KMatrix*) override {}
  void setClipRect(bool, float, float, float, float) override {}
  void begin3D(bool, std::int32_t, bool) override {}
  void setMatrix(const KMatrix*, std::int32_t) override {}
  void setAmbientLight(float, float, float, float) override {}
  void setLight(std::int32_t, const KLight*) override {}
  void setMaterial(float, float, float, float) override {}
  void end3D() override {}
  void processEvents() override {}
  // Nothing is presented, yet keepFrameTiming still runs on each flip, whatever the argument.
  // Emptying this body to match its neighbours would drop that call.
  void flipBackBuffer(bool) override { keepFrameTiming(); }
  bool saveBackBuffer(const char*, KImageKind, std::int32_t, std::int32_t) override {
    return false;
  }
  // The shader pointer is not kept, so the caller may destroy the shader at any time without
  // unbinding it here.
  void setPixelShader(KPixelShader*) override {}
  void setPixelShaderConstant(std::int32_t, const float*) override {}

  bool wantsDepthBuffer() const { return mWantsDepthBuffer; }

 private:
  // Set once by the constructor and not changed afterwards.
  bool mWantsDepthBuffer;
};

// An empty picture: without a device nothing loads and nothing is drawn.
class KDirect3DGraphicPlaceholder : public KGraphic {
 public:
  // Settings are dropped, not remembered for a later load.
  void setColorKey(bool, std::uint8_t, std::uint8_t, std::uint8_t) override {}
  void setOneBitAlpha(bool) override {}
  void setMipmapping(bool) override {}
  // This and the other loaders below fail before reading a name, a buffer or a splice record, so
  // null arguments do no harm and the caller keeps ownership of whatever it passed.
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
  bool makePictureFromPixels(const std::uint32_t*, std::int32_t, std::int32_t, bool, bool,
                             std::int32_t, const spliceRecord*) override {
    return false;
  }
  bool reloadPicture() override { return false; }
  // No texture is ever held, so this may be called repeatedly, or after a failed load.
  void freePicture() override {}
  // Since no target is made, the begin and end calls below redirect nothing; a caller that ignores
  // this false gets no drawing and no further error.
  bool makeRenderTarget(std::int32_t, std::int32_t, bool, bool, bool) override { return false; }
  void setRenderTargetFlag() override {}
  void beginRenderToTarget() override {}
  void endRenderToTarget() override {}
  // A target that was never made does not count as lost, so a caller polling this is not sent to
  // rebuild it over and over.
  bool isRenderTargetLost() override { return false; }
  bool grabBackBuffer(KPixelFilter, std::int32_t, const spliceRecord*) override { return false; }
  // All four sizes are zero, so guard any division by them: scaling to 64 pixels with 64 /
  // getWidth() gives infinity.
  float getWidth() override { return 0.0f; }
  float getHeight() override { return 0.0f; }
  float getTextureWidth() override { return 0.0f; }
  float getTextureHeight() override { return 0.0f; }
  void setTextureFiltering(bool) override {}
  void setAlphaMode(KAlphaMode) override {}
  void setBlendFactors(KBlendFactor, KBlendFactor) override {}
  void setTextureWrap(KTextureWrap) override {}
  void setBlitColor(float, float, float, float) override {}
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
  // The second picture is not dereferenced, so it may be null or of another class.
  void blitWithSecondPicture(float, float, float, float, KGraphic*, float, float, float, float,
                             float, float, float, float, bool, bool) override {}
  bool savePicture(const char*, KImageKind) override { return false; }
  // One, not zero like the sizes, because a scale is multiplied in: a coordinate of 0.5 stays 0.5
  // instead of collapsing to 0.
  float getTexCoordScaleU() override { return 1.0f; }
  float getTexCoordScaleV() override { return 1.0f; }
  // False even after a load that was given a splice record, since the record is discarded.
  bool isSpliced() override { return false; }
  void blitSplitPicture(float, float, float, float, float, float, float, float, bool, bool, float,
                        float) override {}
  void blitAlphaSplitPicture(float, float, float, float, float, float, float, float, float, bool,
                             bool, float, float) override {}
};

// An empty batch: without a device it holds no buffer.
class KDirect3DBatchPlaceholder : public KBatch {
 public:
  // Fails for every size, zero included. The editing and drawing calls below may still be made
  // after this; they simply do nothing.
  bool allocateBuffer(std::int32_t, std::int32_t) override { return false; }
  void freeBuffer() override {}
  void beginBatch(KGraphic*) override {}
  void endBatch() override {}
  // Shapes are neither stored nor counted, so no number of them between beginBatch and endBatch
  // can overflow anything.
  void addTriangle(float, float, float, float, float, float, float, float, float, float) override {}
  void addFilledRect(float, float, float, float, float, float, float, float) override {}
  void addRectFlags(float, float, float, float, float, float, bool, bool) override {}
  void addRectFx(float, float, float, float, float, float, float, float, float, bool, bool, float,
                 float) override {}
  void addRectFx2(float, float, float, float, float, float, float, float, float, float) override {}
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
  // The index is not range-checked because nothing is written through it.
  void setVertex(std::int32_t, float, float, float, float, float, float, float, float) override {}
  void endEdit() override {}
  void drawBuffer(std::int32_t, std::int32_t, KGraphic*) override {}
  // Never lost, since there was no buffer to lose; the failure has already been reported by
  // allocateBuffer.
  bool isBufferLost() override { return false; }
};
