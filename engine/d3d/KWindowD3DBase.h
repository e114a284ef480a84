// The Direct3D game window, written once for both runtimes over a traits type (see
// engine/d3d9/Direct3D9Traits.h): creation with its formats and requirements, the screen modes,
// the present with device loss and frame timing, the window procedure, the world view and clip,
// 3-D mode and pixel shaders. The definitions are in the KWindowD3D*.inl files beside this one;
// each runtime's window source includes them and instantiates the class for its traits.
//
// Fields shared with the other windows live in KWindow: the game size (mGameWidth/Height), the
// game picture on the back buffer (mWindowWidth/Height at mOffsetX/Y), custom cursors
// (mHideCursorOnActivate), the pending return to full screen (mReturnToFullScreen), the system
// cursor over the frame (mPointerOutside) and stored-mouse mode (mTouchMode).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/d3d/D3DModule.h"
#include "engine/graphics/KGraphic.h"
#include "engine/window/KWindow.h"
#include "engine/window/KWindowHelpers.h"
#include "platform/d3d/D3DCommon.h"
#include "platform/win32/Window.h"

class KMatrix;
struct KLight;

// The texture formats the window checks and the pictures choose from, in this order.
inline constexpr std::int32_t kD3DFormatCount = 7;
inline constexpr D3DFORMAT kD3DFormatTable[kD3DFormatCount] = {
    D3DFMT_X1R5G5B5, D3DFMT_R5G6B5,   D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4,
    D3DFMT_R8G8B8,   D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8};
inline constexpr const char* kD3DFormatNames[kD3DFormatCount] = {
    "X1R5G5B5", "R5G6B5", "A1R5G5B5", "A4R4G4B4", "R8G8B8", "X8R8G8B8", "A8R8G8B8"};

template <class Traits>
class KWindowD3DBase : public KWindow {
 public:
  using Module = D3DModule<Traits>;
  using Direct3D = typename Traits::Direct3D;
  using Device = typename Traits::Device;
  using PresentParameters = typename Traits::PresentParameters;
  using PixelShaderHandle = typename Traits::PixelShaderHandle;
  using PixelShaderRecord = typename Traits::PixelShaderRecord;

  // The device waits of a switch of screen mode try this many times at most, pausing between
  // tries; a switch that gives up stays in the mode it had.
  static constexpr std::int32_t kSwitchWaitTries = 700;

  // Files of the data tree beside the program that the window reads.
  static constexpr const wchar_t* kIconFile = L"data\\main.ico";
  static constexpr const char* kLeftFrameFile = "data/images/frame/left.png";
  static constexpr const char* kRightFrameFile = "data/images/frame/right.png";

  explicit KWindowD3DBase(bool useDepthBuffer);
  ~KWindowD3DBase() override;

  // Creation and clean-up (KWindowD3DCreate.inl).
  bool createGameWindow(std::int32_t width, std::int32_t height, std::int32_t depth, bool windowed,
                        const char* title, std::int32_t unused) override;

  // Screen modes and state operations (KWindowD3DScreen.inl).
  bool toggleFullScreen(bool fullScreen) override;
  void setTitle(const char* title) override;
  HWND getWindowHandle() override;
  bool isAccelerated() override;
  bool isWideScreen() override;
  std::int32_t getVideoMemoryKB() override;
  std::int32_t getAvailableTextureMemoryKB() override;
  bool getMaxTextureSize(std::int32_t& width, std::int32_t& height) override;
  bool supportsNonPow2Textures() override;
  void setClearColor(float red, float green, float blue, float alpha) override;

  // Present, device reset and frame timing (KWindowD3DPresent.inl).
  void setMaxFrameRate(std::int32_t framesPerSecond) override;
  void processEvents() override;
  void flipBackBuffer(bool waitWhenInactive) override;
  // Reads the game picture off the back buffer; with the pictures.
  bool saveBackBuffer(const char* fileName, KImageKind imageKind, std::int32_t width,
                      std::int32_t height) override;

  // World view, clip, 3-D mode (KWindowD3DView.inl).
  void setWorldView(float x, float y, float angle, float scale, bool clear) override;
  void setWorldMatrix(const KMatrix* matrix) override;
  void setClipRect(bool enable, float x1, float y1, float x2, float y2) override;
  void begin3D(bool depthWrite, std::int32_t cullMode, bool clearDepth) override;
  void setMatrix(const KMatrix* matrix, std::int32_t which) override;
  void setAmbientLight(float red, float green, float blue, float alpha) override;
  void setLight(std::int32_t number, const KLight* light) override;
  void setMaterial(float red, float green, float blue, float alpha) override;
  void end3D() override;

  // Pixel shaders (KWindowD3DShaders.inl).
  void setPixelShader(KPixelShader* shader) override;
  void setPixelShaderConstant(std::int32_t firstRegister, const float* values) override;
  // Around every device reset and when the device goes: the records of the renderer's list.
  static void releasePixelShaders();
  static void restorePixelShaders();

  // What the pictures and batches read.
  Device* device() const { return mDevice; }
  bool isDeviceLost() const { return mDeviceLost; }
  void markDeviceLost() { mDeviceLost = true; }

 protected:
  // KWindowD3DCreate.inl.
  void cleanUp();
  // Logs the text, cleans up and unregisters the class; false.
  bool fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void applyAspectCorrection(std::int32_t desktopWidth, std::int32_t desktopHeight,
                             std::int32_t& modeWidth, std::int32_t& modeHeight);
  void copyTitle(const char* title);
  void loadSideFrames();
  // The creation steps; those returning bool have failed the creation when they return false.
  bool loadRuntime();
  bool registerWindowClass(HINSTANCE module);
  void decideWindowedAvailability(std::int32_t screenWidth, std::int32_t screenHeight);
  bool createWindow(std::int32_t screenWidth, std::int32_t screenHeight);
  void readAdapterIdentity();
  bool createDevice();
  bool readDeviceCaps(std::uint32_t videoMemory);
  void checkFormatSupport();
  // Confines the pointer to the game picture; true when input is read through its letterbox.
  bool confineCursorAtStart();
  void bindDeviceUsers(bool scaleInput);
  bool checkRequirements(std::uint32_t videoMemory);

  // KWindowD3DFormats.inl: the states every frame starts from (and, where the runtime caps a
  // window at the desktop's rate, that rate read again) and the full-screen formats.
  void applyDefaultRenderStates();
  void chooseBackBufferFormat();
  // The depth bits of the format chosen into the present parameters; 0 when none.
  std::int32_t chooseDepthStencilFormat();

  // KWindowD3DPresent.inl.
  // With the device objects released: resets the device, clears the back buffer twice and
  // restores them. A failed Reset is logged with the caller's name and leaves the device lost;
  // true when the Reset succeeded.
  bool resetDevice(const char* caller, D3DCOLOR clearColour);
  void setGameViewport();
  void setBackBufferViewport();
  // The game picture on the back buffer, for the pointer mapping.
  KPicturePlacement picturePlacement() const;
  void drawFrameExtras();
  void drawBars();
  void drawCursorPicture();
  void waitWhileInBackground();
  // Where the runtime asks for it, a full-screen window behind another gives up its device
  // objects and minimises; the device then stays lost until the flip that sees it not reset.
  void yieldDeviceInBackground();
  // The frame limiter's cap: mMaxFrameRate, or the desktop's rate for a windowed window without
  // a cap where the runtime asks for that.
  std::int32_t frameRateCap() const;

  // KWindowD3DScreen.inl.
  // Repeats a device call until it succeeds, pumping messages between tries; false when the
  // device or the window goes, or the program is ending, meanwhile, or after kSwitchWaitTries.
  template <class Call>
  bool waitForDeviceCall(const char* callName, Call call);
  // What a switch of screen mode changes before its reset.
  struct ScreenMode {
    bool fullScreen;
    PresentParameters parameters;
    std::int32_t displayFrequency;
    std::int32_t depth;
    std::int32_t viewWidth;
    std::int32_t viewHeight;
    std::int32_t viewX;
    std::int32_t viewY;
    float aspectScale;
    bool aspectCorrected;
    bool widescreenDisplay;
    bool displayChangeBlock;
  };
  ScreenMode screenMode() const;
  // Puts back the mode a switch left without its reset; the device stays lost, and the flip
  // resets it in that mode.
  void restoreScreenMode(const ScreenMode& mode);
  // The bits of the chosen back-buffer format as the window reports them: 32 or 16.
  static std::int32_t backBufferDepth();
  void setDeviceViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  // Both buffers of the swap chain cleared to the colour, a present each.
  void clearBothBuffers(D3DCOLOR color);

  // KWindowD3DShaders.inl: the device of the renderer's current window; none without one.
  static Device* pixelShaderDevice();

  // KWindowD3DEvents.inl.
  static LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // KWindowD3DView.inl.
  // The viewport of the drawing target: the game view, or the whole target inside one.
  void restoreViewport();
  // The projection and view of the current drawing target with the world view.
  void setNormalViewAndProjection();

  bool mUseDepthBuffer;
  HMODULE mD3DLibrary = nullptr;
  Direct3D* mDirect3D = nullptr;
  Device* mDevice = nullptr;
  bool mDeviceLost = false;
  bool mSceneOpen = false;
  HWND mWindowHandle = nullptr;
  HACCEL mAccelerators = nullptr;
  wchar_t mClassName[MAX_PATH] = {};
  // The current drawing target: the game, or a render target while one is open.
  std::int32_t mTargetWidth = 0;
  std::int32_t mTargetHeight = 0;
  std::int32_t mTargetTextureWidth = 0;
  std::int32_t mTargetTextureHeight = 0;
  bool mRenderingToTarget = false;
  std::int32_t mRequestedDepth = 0;
  // The desktop's refresh rate in Hz, 0 until read (kCapsWindowedAtDesktopRate only).
  std::int32_t mDesktopFrequency = 0;
  bool mWidescreenDisplay = false;
  bool mAspectCorrected = false;
  bool mSideFramesReady = false;
  float mAspectScale = 1.0f;
  bool mClosing = false;
  bool mClipEnabled = false;
  float mClipRect[4] = {};
  D3DCOLOR mClearColorValue = 0;
  std::int32_t mMaxTextureWidth = 0;
  std::int32_t mMaxTextureHeight = 0;
  std::uint32_t mTextureMemory = 0;
  bool mNonSquareTextures = false;
  bool mTextureFormatSupported[kD3DFormatCount] = {};
  bool mRenderTargetFormatSupported[kD3DFormatCount] = {};
  KPixelShader* mCurrentPixelShader = nullptr;
  std::unique_ptr<KGraphic> mLeftFrame;
  std::unique_ptr<KGraphic> mRightFrame;

  template <class>
  friend struct D3DDeviceObjects;
  template <class>
  friend class KGraphicD3DBase;
  template <class>
  friend struct D3DBackBufferCapture;
};
