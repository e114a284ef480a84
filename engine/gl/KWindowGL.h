// The OpenGL game window: creation with its capability probe, screen modes with aspect
// correction, the message pump and window procedure, and the present with its frame limiter,
// focus-loss grace, bars, side frames, brightness and cursor picture.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/gl/GLWindowLink.h"
#include "engine/graphics/KGraphic.h"
#include "engine/window/KWindow.h"
#include "engine/window/KWindowHelpers.h"
#include "platform/wgl/Wgl.h"
#include "platform/win32/Window.h"

class KWindowGL : public KWindow, public GLWindowLink {
 public:
  // Files of the data tree beside the program that the window reads.
  static constexpr const wchar_t* kIconFile = L"data\\main.ico";
  static constexpr const char* kLeftFrameFile = "data/images/frame/left.png";
  static constexpr const char* kRightFrameFile = "data/images/frame/right.png";

  explicit KWindowGL(bool wantsDepthBuffer);
  ~KWindowGL() override;

  bool createGameWindow(std::int32_t width, std::int32_t height, std::int32_t depth, bool windowed,
                        const char* title, std::int32_t unused) override;
  bool toggleFullScreen(bool fullScreen) override;
  void setTitle(const char* title) override;
  HWND getWindowHandle() override;
  bool isAccelerated() override;
  bool isWideScreen() override;
  std::int32_t getVideoMemoryKB() override;
  std::int32_t getAvailableTextureMemoryKB() override;
  bool supportsNonPow2Textures() override;
  void setMaxFrameRate(std::int32_t framesPerSecond) override;
  void setWorldView(float x, float y, float angle, float scale, bool clear) override;
  void setWorldMatrix(const KMatrix* matrix) override;
  void setClipRect(bool enable, float x1, float y1, float x2, float y2) override;
  void begin3D(bool depthWrite, std::int32_t cullMode, bool clearDepth) override;
  void setMatrix(const KMatrix* matrix, std::int32_t which) override;
  void setAmbientLight(float red, float green, float blue, float alpha) override;
  void setLight(std::int32_t number, const KLight* light) override;
  void setMaterial(float red, float green, float blue, float alpha) override;
  void end3D() override;
  void processEvents() override;
  void flipBackBuffer(bool waitWhenInactive) override;
  bool saveBackBuffer(const char* fileName, KImageKind imageKind, std::int32_t width,
                      std::int32_t height) override;
  void setPixelShader(KPixelShader* shader) override;
  void setPixelShaderConstant(std::int32_t firstRegister, const float* values) override;

  // What the picture code needs of the window.
  Capabilities glCapabilities() override;
  KWindow* glWindow() override { return this; }
  PicturePlace glPicturePlace() override;
  void glSetSurface(std::int32_t width, std::int32_t height, bool toTarget) override;

 protected:
  // Fits the mode into the desktop keeping the game's shape when aspect correction is on; sets
  // the scale, the picture's size and offsets, and the mode to ask for.
  void computeAspectCorrection(std::int32_t desktopWidth, std::int32_t desktopHeight,
                               std::int32_t& modeWidth, std::int32_t& modeHeight);

 private:
  static constexpr DWORD kWindowedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

  static LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Asks for a full-screen display mode; the layer shows it borderless on the desktop.
  static bool requestFullScreenMode(std::int32_t width, std::int32_t height, std::int32_t depth);

  // The hidden acceleration probe: made, probed, destroyed.
  void markAsProbe() { mTestWindow = true; }
  void cleanUp();
  bool fail(const char* text);
  void probeCapabilities();
  void copyTitle(const char* title);
  // Once the context is current or the screen mode changed: the game is the surface again, the
  // draw state and input start afresh, and this is the engine's window.
  void startDrawing();
  void applySwapInterval();
  void confineCursor(bool rememberScale);
  // The game picture on the surface, for the pointer mapping.
  KPicturePlacement picturePlacement() const;
  void drawBlackRect(float x1, float y1, float x2, float y2, float alpha);
  void gameViewport();
  void restoreGameView();
  void releasePictures();

  bool mWantsDepthBuffer;
  bool mTestWindow = false;
  HWND mWindow = nullptr;
  HDC mDeviceContext = nullptr;
  HGLRC mRenderingContext = nullptr;
  HACCEL mAccelerators = nullptr;
  // The surface drawn to: the game, or a render target's texture.
  std::int32_t mSurfaceWidth = 0;
  std::int32_t mSurfaceHeight = 0;
  bool mRenderingToTarget = false;
  bool mLetterboxed = false;
  bool mWideScreen = false;
  float mScale = 1.0f;
  bool mClipActive = false;
  bool mAccelerationTested = false;
  bool mAccelerated = false;
  bool mWindowScaleWanted = false;
  // The engine changed the display mode itself; the WM_DISPLAYCHANGE that follows is its own.
  bool mDisplayChangeByEngine = false;
  // Capabilities found by the probe.
  std::int32_t mClampMode = 0;
  bool mNonPow2Textures = false;
  bool mSwapControl = false;
  bool mMultitexture = false;
  bool mRenderTargets = false;
  bool mVertexBuffers = false;
  bool mPixelShaders = false;
  KPixelShader* mPixelShader = nullptr;
  std::unique_ptr<KGraphic> mLeftFrame;
  std::unique_ptr<KGraphic> mRightFrame;
  float mProjectionFirst[16];
  float mProjectionSecond[16];
  wchar_t mClassName[MAX_PATH] = {};
};
