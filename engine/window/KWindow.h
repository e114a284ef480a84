// The game window with its rendering device: events, presentation and frame timing. One
// implementation per renderer; createKWindow chooses it. This class keeps the state every
// implementation shares and the operations that have one body for all of them.
#pragma once

#include <cstdint>

#include "engine/core/KObjectBase.h"
#include "engine/window/KInputEvent.h"
#include "platform/win32/Win32Types.h"

class KGraphic;
enum KImageKind : std::int32_t;
class KMatrix;
class KPixelShader;
struct KLight;

struct KDisplayMode {
  std::int32_t width;
  std::int32_t height;
  std::int32_t bitsPerPixel;
  std::int32_t frequency;
};

// Receives each display mode; false ends the walk.
using KDisplayModeCallback = bool (*)(KDisplayMode& mode);

constexpr std::int32_t K_CURSOR_COUNT = 13;
// The cursor index that draws no cursor picture.
constexpr std::int32_t K_CURSOR_NONE = 11;

class KWindow : public KObjectBase {
 public:
  KWindow();
  // Closes the game window and releases everything.
  ~KWindow() override;

  virtual void setAspectCorrection(bool correct);
  virtual void setFocusLossHandled(bool handled);
  virtual bool getAspectCorrection();
  virtual void setMinimumRequirements(std::int32_t minTextureSize, std::int32_t minVideoMemory,
                                      std::int32_t flags);
  virtual std::int32_t getDesktopWidth();
  virtual bool isFullScreen();
  virtual std::int32_t getDesktopHeight();
  virtual std::int32_t getDisplayFrequency();
  virtual bool canFitWindow(std::int32_t width, std::int32_t height);
  virtual bool createGameWindow(std::int32_t width, std::int32_t height, std::int32_t depth,
                                bool windowed, const char* title, std::int32_t unused) = 0;
  virtual bool toggleFullScreen(bool fullScreen) = 0;
  virtual void setWindowedUnavailable(bool unavailable);
  virtual bool isWindowedUnavailable();
  virtual void setTitle(const char* title) = 0;
  virtual void setBrightness(float brightness);
  virtual void reserved1(std::int32_t value);
  virtual void reserved2(std::int32_t value);
  virtual bool isQuitRequested();
  virtual void setQuitRequested(bool requested);
  virtual void requestQuit();
  virtual bool isForegroundWindow();
  virtual HWND getWindowHandle() = 0;
  virtual bool isAccelerated() = 0;
  virtual bool isWideScreen() = 0;
  virtual void minimize();
  virtual void show();
  virtual std::int32_t getGameWidth();
  virtual std::int32_t getGameHeight();
  virtual std::int32_t getWindowWidth();
  virtual std::int32_t getWindowHeight();
  virtual std::int32_t getDepth();
  virtual std::int32_t getVideoMemoryKB() = 0;
  virtual std::int32_t getAvailableTextureMemoryKB() = 0;
  virtual void getAdapterName(char* buffer, std::int32_t size);
  virtual bool getMaxTextureSize(std::int32_t& width, std::int32_t& height);
  virtual bool supportsNonPow2Textures() = 0;
  virtual void reserved3(std::int32_t value);
  virtual void setMaxFrameRate(std::int32_t framesPerSecond);
  virtual void resetFrameTiming();
  virtual double getAverageFrameTime();
  virtual void setClearColor(float red, float green, float blue, float alpha);
  virtual void setWorldView(float x, float y, float angle, float scale, bool clear) = 0;
  virtual void resetWorldView();
  virtual void setWorldMatrix(const KMatrix* matrix) = 0;
  virtual void setClipRect(bool enable, float x1, float y1, float x2, float y2) = 0;
  virtual void begin3D(bool depthWrite, std::int32_t cullMode, bool clearDepth) = 0;
  virtual void setMatrix(const KMatrix* matrix, std::int32_t which) = 0;
  virtual void setAmbientLight(float red, float green, float blue, float alpha) = 0;
  virtual void setLight(std::int32_t number, const KLight* light) = 0;
  virtual void setMaterial(float red, float green, float blue, float alpha) = 0;
  virtual void end3D() = 0;
  virtual void processEvents() = 0;
  virtual void flipBackBuffer(bool waitWhenInactive) = 0;
  virtual void setMessageHook(KMessageHook hook);
  virtual void setEventCallback(KEventCallback callback);
  virtual void setDrawBuiltInCursor(bool draw);
  virtual bool isMouseInWindow();
  // Width and height 0 mean the game size.
  virtual bool saveBackBuffer(const char* fileName, KImageKind imageKind, std::int32_t width,
                              std::int32_t height) = 0;
  virtual void setPixelShader(KPixelShader* shader) = 0;
  // One register of four values.
  virtual void setPixelShaderConstant(std::int32_t firstRegister, const float* values) = 0;
  virtual void enumerateDisplayModes(KDisplayModeCallback callback);
  virtual bool isStoredMouseMode();
  virtual void setStoredMouseMode(bool touchMode);
  virtual void leaveFullScreen();
  virtual double getPixelAspect();
  // Indexes outside 0..12 are ignored (getCursorPicture gives none for them).
  virtual void setCursorPicture(std::int32_t index, KGraphic* picture);
  virtual KGraphic* getCursorPicture(std::int32_t index);
  virtual void setCursorIndex(std::int32_t index);
  virtual void setHideCursorOnActivate(bool hide);
  virtual bool getHideCursorOnActivate();

  // The engine's game window: its handle and the window object attached to it.
  static void attachGameWindow(HWND handle, KWindow* window);
  static HWND gameWindowHandle();
  static KWindow* windowOfHandle(HWND handle);

 protected:
  // The window procedure every window runs reads and writes the shared state.
  friend class KWindowProcedure;

  // The frame limiter and the frame-time bookkeeping of every present; the cap is mMaxFrameRate
  // unless one is given (no cap at 0 or below).
  void keepFrameTiming() { keepFrameTiming(mMaxFrameRate); }
  void keepFrameTiming(std::int32_t maxFrameRate);

  static constexpr std::int32_t kFrameRingSize = 8;
  static constexpr std::int32_t kTitleSize = 256;
  static constexpr std::int32_t kAdapterNameSize = 256;

  bool mWindowedUnavailable = false;
  KGraphic* mCursorPictures[K_CURSOR_COUNT] = {};
  std::int32_t mCursorIndex = K_CURSOR_NONE;
  bool mHideCursorOnActivate = true;
  bool mAspectCorrection = false;
  std::int32_t mGameWidth = 0;
  std::int32_t mGameHeight = 0;
  std::int32_t mWindowWidth = 0;
  std::int32_t mWindowHeight = 0;
  std::int32_t mOffsetX = 0;
  std::int32_t mOffsetY = 0;
  std::int32_t mDisplayWidth = 0;
  std::int32_t mDisplayHeight = 0;
  std::int32_t mDepth = -1;
  std::int32_t mDisplayFrequency = 60;
  std::int32_t mMaxFrameRate = 0;
  std::int32_t mLastFrameTime = -1;
  float mCarriedFraction = 0.0f;
  double mFrameTimes[kFrameRingSize] = {};
  std::int32_t mFrameCount = 0;
  double mAverageFrameTime = 0.0;
  float mBrightness = 1.0f;
  float mClearColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  bool mQuitRequested = false;
  KMessageHook mMessageHook = nullptr;
  KEventCallback mEventCallback = nullptr;
  std::int32_t mMinTextureSize = 512;
  std::int32_t mMinVideoMemory = 0x400000;
  std::int32_t mRequirementFlags = 0;
  wchar_t mTitle[kTitleSize] = {};
  char mAdapterName[kAdapterNameSize] = {};
  std::int32_t mMaxTextureSize = 0;

  // State every implementation keeps beside the shared table.
  bool mFullScreen = false;
  bool mReturnToFullScreen = false;
  bool mFocusLossHandled = false;
  bool mPointerOutside = false;
  bool mDrawBuiltInCursor = false;
  bool mTouchMode = false;
  // Focus loss: the window is in the background; the system cursor stays shown for a number of
  // presents before the game waits for the window to come back.
  bool mInactive = false;
  bool mShowCursorWhileInactive = false;
  std::int32_t mInactiveFrameCount = 0;
  // Whether the window has been in front since it was made: only such a window is waited for in
  // the background; and whether the present's wait was logged since it was last in front.
  bool mBeenInFront = false;
  bool mBackgroundWaitLogged = false;

  // Remembers that the window is in front, when it is.
  void noteInFront();
  // Whether the window has left the front it had since it was made; a window not in front yet
  // has not.
  bool leftTheFront();
  // Whether the present holds the game until the window is in front again: never for a window
  // that is gone, closing, or has not come to the front since it was made. Logs the first wait.
  bool holdInBackground();
};
