// KWindowD3DBase: construction, createGameWindow, clean-up and the destructor.
#pragma once

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <utility>

#include "engine/core/KMiscTools.h"
#include "engine/d3d/D3DDeviceObjects.h"
#include "engine/d3d/KWindowD3DBase.h"
#include "engine/text/SharedTextBatch.h"
#include "engine/window/KInput.h"
#include "engine/window/KKeyboardHook.h"
#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindowHelpers.h"
#include "platform/win32/Kernel32.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/SingleInstance.h"

namespace d3dcreate {

inline constexpr wchar_t kDefaultClass[] = L"__zembra_default_wclass_";
inline constexpr DWORD kWindowedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// Alt+Return sends this command.
inline constexpr WORD kFullScreenCommand = 1024;
inline constexpr WORD kVkReturn = 0x0D;
inline constexpr int kHighDpi = 130;
inline constexpr std::int32_t kTitleUnits = 255;
inline constexpr std::int32_t kRenderTargetTestSize = 256;
inline constexpr std::uint32_t kRenderTargetsRequired = 1;
inline constexpr float kNarrowMargin = 0.01f;
inline constexpr float kWidestRatio = 2.0f;
// Adapters whose hardware vertex processing is not to be trusted.
inline constexpr char kSoftwareVertexAdapter[] = "Mobile Intel(R) 965";

inline bool failed(HRESULT result) { return result < 0; }

// In 32-bit arithmetic, as the log reports it.
inline std::uint32_t megabytesRoundedUp(std::uint32_t bytes) { return (bytes + 1048575u) >> 20; }

inline const char* supportText(bool supported) { return supported ? "supported" : "NOT supported"; }

}  // namespace d3dcreate

template <class Traits>
KWindowD3DBase<Traits>::KWindowD3DBase(bool useDepthBuffer) : mUseDepthBuffer(useDepthBuffer) {
  Module::displayChangeBlock = false;
}

template <class Traits>
KWindowD3DBase<Traits>::~KWindowD3DBase() {
  mEventCallback = nullptr;
  mMessageHook = nullptr;
  cleanUp();
}

template <class Traits>
bool KWindowD3DBase<Traits>::createGameWindow(std::int32_t width, std::int32_t height,
                                              std::int32_t depth, bool windowed, const char* title,
                                              std::int32_t) {
  std::wcsncpy(
      mClassName,
      KMiscTools::instanceClassSet() ? KMiscTools::instanceClassName() : d3dcreate::kDefaultClass,
      MAX_PATH - 1);
  HINSTANCE module = GetModuleHandleA(nullptr);
  const std::uint32_t videoMemory = getVideoMemorySize();
  cleanUp();
  engineLog("%screating %dx%d game window (%s mode)", Traits::kPrefix, width, height,
            windowed ? "windowed" : "fullscreen");
  if (width <= 0 || height <= 0)
    return fail("%sgame window size %dx%d is not valid, ERROR", Traits::kPrefix, width, height);
  if (!loadRuntime() || !registerWindowClass(module)) return false;

  mAspectScale = 1.0f;
  mOffsetX = mOffsetY = 0;
  mAspectCorrected = mReturnToFullScreen = mShowCursorWhileInactive = false;
  mBeenInFront = mBackgroundWaitLogged = false;
  mFullScreen = !windowed;
  mGameWidth = mWindowWidth = width;
  mGameHeight = mWindowHeight = height;
  mRequestedDepth = mDepth = depth;
  std::int32_t modeWidth = width;
  std::int32_t modeHeight = height;

  if (HMODULE user32 = LoadLibraryW(L"user32.dll")) {
    if (auto aware = reinterpret_cast<BOOL (*)()>(GetProcAddress(user32, "SetProcessDPIAware")))
      aware();
    FreeLibrary(user32);
  }
  const std::int32_t screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const std::int32_t screenHeight = GetSystemMetrics(SM_CYSCREEN);
  decideWindowedAvailability(screenWidth, screenHeight);
  applyAspectCorrection(screenWidth, screenHeight, modeWidth, modeHeight);
  DEVMODEW current{};
  current.dmSize = sizeof(current);
  if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &current))
    mDisplayFrequency = static_cast<std::int32_t>(current.dmDisplayFrequency);

  const ACCEL fullScreenKey{FVIRTKEY | FNOINVERT | FALT, d3dcreate::kVkReturn,
                            d3dcreate::kFullScreenCommand};
  mAccelerators = CreateAcceleratorTableW(&fullScreenKey, 1);
  copyTitle(title);
  if (!createWindow(screenWidth, screenHeight)) return false;

  D3DDISPLAYMODE desktopMode{};
  Module::desktopFormat =
      d3dcreate::failed(mDirect3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktopMode))
          ? D3DFMT_X8R8G8B8
          : desktopMode.Format;
  Module::presentParameters =
      Traits::makePresentParameters(static_cast<UINT>(modeWidth), static_cast<UINT>(modeHeight),
                                    Module::desktopFormat, !mFullScreen, mMaxFrameRate);
  readAdapterIdentity();
  if (mFullScreen) chooseBackBufferFormat();
  std::int32_t depthBits = 0;
  if (mUseDepthBuffer && (depthBits = chooseDepthStencilFormat()) == 0)
    return fail("%scouldn't find suitable depth buffer format for backbuffer format 0x%X, ERROR",
                Traits::kPrefix, static_cast<unsigned>(Module::presentParameters.BackBufferFormat));
  if (!createDevice()) return false;

  mDepth = backBufferDepth();
  if (mFullScreen)
    engineLog("%sswitched to fullscreen mode, %dx%dx%d", Traits::kPrefix, modeWidth, modeHeight,
              mDepth);
  if (mUseDepthBuffer) engineLog("%screated %d bits depth buffer", Traits::kPrefix, depthBits);
  D3DDEVICE_CREATION_PARAMETERS creation{};
  if (!d3dcreate::failed(mDevice->GetCreationParameters(&creation))) {
    if (creation.BehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING)
      engineLog("%sdisplay adapter uses hardware vertex processing", Traits::kPrefix);
    if (creation.BehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING)
      engineLog("%sdisplay adapter uses software vertex processing", Traits::kPrefix);
  }
  if (!readDeviceCaps(videoMemory)) return false;
  checkFormatSupport();

  if (mFullScreen)
    SetWindowPos(mWindowHandle, nullptr, 0, 0, modeWidth, modeHeight, SWP_NOZORDER | SWP_NOREDRAW);
  ShowWindow(mWindowHandle, SW_SHOWNORMAL);
  UpdateWindow(mWindowHandle);
  SetFocus(mWindowHandle);
  applyDefaultRenderStates();
  mTargetWidth = mTargetTextureWidth = mGameWidth;
  mTargetHeight = mTargetTextureHeight = mGameHeight;
  mRenderingToTarget = false;
  // Both buffers start black.
  clearBothBuffers(0);
  const typename Traits::Viewport viewport{static_cast<DWORD>(mOffsetX),
                                           static_cast<DWORD>(mOffsetY),
                                           static_cast<DWORD>(mWindowWidth),
                                           static_cast<DWORD>(mWindowHeight),
                                           0.0f,
                                           1.0f};
  if (const HRESULT result = mDevice->SetViewport(&viewport); d3dcreate::failed(result))
    return fail("%sSetViewport returned 0x%X, ERROR", Traits::kPrefix,
                static_cast<unsigned>(result));
  setWorldView(0.0f, 0.0f, 0.0f, 1.0f, false);
  bindDeviceUsers(confineCursorAtStart());
  loadSideFrames();
  if (!checkRequirements(videoMemory ? videoMemory : mTextureMemory)) return false;

  engineLog("%sgame window successfully created, actual size is %dx%d", Traits::kPrefix,
            mWindowWidth, mWindowHeight);
  resetFrameTiming();
  processEvents();
  noteInFront();
  mSceneOpen = true;
  mDevice->BeginScene();
  return true;
}

template <class Traits>
bool KWindowD3DBase<Traits>::loadRuntime() {
  mD3DLibrary = LoadLibraryW(Traits::kLibrary);
  if (!mD3DLibrary) {
    engineLog("%scouldn't open %s, ERROR", Traits::kPrefix, Traits::kLibraryName);
    return false;
  }
  auto create = reinterpret_cast<typename Traits::CreateFunction>(
      GetProcAddress(mD3DLibrary, Traits::kCreateName));
  if (!create) return fail("%scouldn't map %s, ERROR", Traits::kPrefix, Traits::kCreateName);
  mDirect3D = Traits::create(create);
  if (!mDirect3D)
    return fail("%sfailed to initialize %s interface, ERROR", Traits::kPrefix,
                Traits::kInterfaceName);
  return true;
}

template <class Traits>
bool KWindowD3DBase<Traits>::registerWindowClass(HINSTANCE module) {
  WNDCLASSEXW existing{};
  if (GetClassInfoExW(module, mClassName, &existing)) UnregisterClassW(mClassName, module);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = &KWindowD3DBase::windowProc;
  windowClass.hInstance = module;
  windowClass.hIcon = ExtractIconW(module, kIconFile, 0);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = mClassName;
  if (!RegisterClassExW(&windowClass)) return fail("%sRegisterClassEx ERROR", Traits::kPrefix);
  // The first instance answers a second one's request to come to the front.
  if (KMiscTools::instanceClassSet()) platform::listenAsInstance(mClassName);
  return true;
}

template <class Traits>
void KWindowD3DBase<Traits>::decideWindowedAvailability(std::int32_t screenWidth,
                                                        std::int32_t screenHeight) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  const bool windowedAsked = !mFullScreen;
  const bool tooSmall = dpi >= d3dcreate::kHighDpi
                            ? screenWidth <= 1350 || screenHeight <= 899
                            : getDesktopWidth() <= 1024 || getDesktopHeight() <= 768;
  if (tooSmall) {
    setWindowedUnavailable(true);
    mFullScreen = true;
  }
  if (mWindowedUnavailable) warnWindowedUnavailable(windowedAsked);
}

template <class Traits>
void KWindowD3DBase<Traits>::applyAspectCorrection(std::int32_t desktopWidth,
                                                   std::int32_t desktopHeight,
                                                   std::int32_t& modeWidth,
                                                   std::int32_t& modeHeight) {
  mAspectScale = 1.0f;
  mWindowWidth = mGameWidth;
  mWindowHeight = mGameHeight;
  mOffsetX = mOffsetY = 0;
  mWidescreenDisplay = mAspectCorrected = false;
  if (!mFullScreen) return;
  // A desktop without a size (headless) has no shape to correct for.
  if (!mAspectCorrection || desktopWidth <= 0 || desktopHeight <= 0) {
    engineLog("%sactual game window: %d x %d", Traits::kPrefix, mGameWidth, mGameHeight);
    return;
  }
  const float game = static_cast<float>(modeWidth) / static_cast<float>(modeHeight);
  const float desktop = static_cast<float>(desktopWidth) / static_cast<float>(desktopHeight);
  if (game <= desktop && desktop < d3dcreate::kWidestRatio) {
    engineLog("%sdesktop dimensions are %dx%d: widescreen", Traits::kPrefix, desktopWidth,
              desktopHeight);
    mAspectScale = static_cast<float>(desktopHeight) / static_cast<float>(mGameHeight);
    mWidescreenDisplay = true;
  } else if (game - d3dcreate::kNarrowMargin > desktop && desktop > 1.0f) {
    engineLog("%sdesktop dimensions are %dx%d: narrow", Traits::kPrefix, desktopWidth,
              desktopHeight);
    mAspectScale = static_cast<float>(desktopWidth) / static_cast<float>(mGameWidth);
  } else {
    engineLog("%sdesktop dimensions are %dx%d: 4:3 screen", Traits::kPrefix, desktopWidth,
              desktopHeight);
    return;
  }
  mAspectCorrected = true;
  mWindowWidth = static_cast<std::int32_t>(std::floor(mAspectScale * mGameWidth));
  mWindowHeight = static_cast<std::int32_t>(std::floor(mAspectScale * mGameHeight));
  if (mWidescreenDisplay)
    mOffsetX = (desktopWidth - mWindowWidth) / 2;
  else
    mOffsetY = (desktopHeight - mWindowHeight) / 2;
  modeWidth = desktopWidth;
  modeHeight = desktopHeight;
  engineLog("%senabling 4:3 aspect correction, actual game window resized to %dx%d",
            Traits::kPrefix, mWindowWidth, mWindowHeight);
}

template <class Traits>
void KWindowD3DBase<Traits>::copyTitle(const char* title) {
  std::int32_t units = 0;
  for (; title && title[units] && units < d3dcreate::kTitleUnits; ++units)
    mTitle[units] = static_cast<wchar_t>(static_cast<unsigned char>(title[units]));
  mTitle[units] = 0;
}

template <class Traits>
bool KWindowD3DBase<Traits>::createWindow(std::int32_t screenWidth, std::int32_t screenHeight) {
  const DWORD style = mFullScreen ? WS_POPUP : d3dcreate::kWindowedStyle;
  RECT outer{0, 0, mWindowWidth, mWindowHeight};
  AdjustWindowRect(&outer, style, FALSE);
  const int outerWidth = outer.right - outer.left;
  const int outerHeight = outer.bottom - outer.top;
  mWindowHandle = CreateWindowExW(0, mClassName, mTitle, style, (screenWidth - outerWidth) / 2,
                                  (screenHeight - outerHeight) / 2, outerWidth, outerHeight,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!mWindowHandle) return fail("%sCreateWindowEx ERROR", Traits::kPrefix);
  KWindow::attachGameWindow(mWindowHandle, this);
  installKeyboardHook();
  SetWindowLongPtrW(mWindowHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  if (KMiscTools::instanceClassSet()) platform::raiseOnInstanceRequest(mWindowHandle);
  return true;
}

template <class Traits>
void KWindowD3DBase<Traits>::readAdapterIdentity() {
  mAdapterName[0] = 0;
  typename Traits::AdapterIdentifier identifier{};
  if (d3dcreate::failed(mDirect3D->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &identifier)))
    return;
  engineLog("%sdisplay adapter is '%s': vendor 0x%04X, device 0x%04X, subsystem 0x%08X",
            Traits::kPrefix, identifier.Description, static_cast<unsigned>(identifier.VendorId),
            static_cast<unsigned>(identifier.DeviceId), static_cast<unsigned>(identifier.SubSysId));
  std::snprintf(mAdapterName, kAdapterNameSize, "%.*s", kAdapterNameSize - 1,
                identifier.Description);
  engineLog("%sdisplay driver is '%s'", Traits::kPrefix, identifier.Driver);
}

template <class Traits>
bool KWindowD3DBase<Traits>::createDevice() {
  typename Traits::Caps caps{};
  if (const HRESULT result = mDirect3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps);
      d3dcreate::failed(result))
    return fail("%sGetDeviceCaps returned 0x%X, ERROR", Traits::kPrefix,
                static_cast<unsigned>(result));
  DWORD behaviour = caps.VertexProcessingCaps != 0 ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                                   : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  if (std::strstr(mAdapterName, d3dcreate::kSoftwareVertexAdapter))
    behaviour = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  mDevice = nullptr;
  HRESULT result = mDirect3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mWindowHandle,
                                           behaviour, &Module::presentParameters, &mDevice);
  if (d3dcreate::failed(result) && behaviour == D3DCREATE_HARDWARE_VERTEXPROCESSING)
    result = mDirect3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mWindowHandle,
                                     D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                     &Module::presentParameters, &mDevice);
  if (d3dcreate::failed(result) || !mDevice) {
    if constexpr (Traits::kCreateDeviceFailureNamesFormat)
      return fail("%sCreateDevice returned 0x%08X for pixel format %d, ERROR", Traits::kPrefix,
                  static_cast<unsigned>(result),
                  static_cast<int>(Module::presentParameters.BackBufferFormat));
    return fail("%sCreateDevice returned 0x%08X, ERROR", Traits::kPrefix,
                static_cast<unsigned>(result));
  }
  KMiscTools::setDrawingThread();
  engineLog("%sdevice created successfully", Traits::kPrefix);
  return true;
}

template <class Traits>
bool KWindowD3DBase<Traits>::readDeviceCaps(std::uint32_t videoMemory) {
  typename Traits::Caps caps{};
  if (const HRESULT result = mDevice->GetDeviceCaps(&caps); d3dcreate::failed(result))
    return fail("%sGetDeviceCaps returned 0x%X, ERROR", Traits::kPrefix,
                static_cast<unsigned>(result));
  mNonSquareTextures = !(caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY);
  mMaxTextureWidth = static_cast<std::int32_t>(caps.MaxTextureWidth);
  mMaxTextureHeight = static_cast<std::int32_t>(caps.MaxTextureHeight);
  engineLog("%snon-square textures are %s", Traits::kPrefix,
            d3dcreate::supportText(mNonSquareTextures));
  engineLog("%sdisplay adapter supports %dx%d textures", Traits::kPrefix, mMaxTextureWidth,
            mMaxTextureHeight);
  mTextureMemory = mDevice->GetAvailableTextureMem();
  const std::uint32_t figure = videoMemory ? videoMemory : mTextureMemory;
  engineLog("%s%u bytes (%u MB) of VRAM available", Traits::kPrefix, figure,
            d3dcreate::megabytesRoundedUp(figure));
  return true;
}

template <class Traits>
void KWindowD3DBase<Traits>::checkFormatSupport() {
  const D3DFORMAT adapterFormat = Module::presentParameters.BackBufferFormat;
  const auto check = [&](DWORD usage, bool* supported, const char* kind) {
    for (std::int32_t i = 0; i < kD3DFormatCount; ++i) {
      supported[i] =
          mDirect3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, adapterFormat, usage,
                                       D3DRTYPE_TEXTURE, kD3DFormatTable[i]) == S_OK;
      engineLog("%s%s %s are %s", Traits::kPrefix, kD3DFormatNames[i], kind,
                d3dcreate::supportText(supported[i]));
    }
  };
  check(0, mTextureFormatSupported, "textures");
  check(D3DUSAGE_RENDERTARGET, mRenderTargetFormatSupported, "render targets");
}

template <class Traits>
bool KWindowD3DBase<Traits>::confineCursorAtStart() {
  ClipCursor(nullptr);
  if (!mFullScreen) return false;
  const RECT area = picturePixels(picturePlacement());
  ClipCursor(&area);
  return mAspectCorrected;
}

// The pictures, batches, pixel shaders and input work with this window's device from now on.
template <class Traits>
void KWindowD3DBase<Traits>::bindDeviceUsers(bool scaleInput) {
  mSideFramesReady = false;
  D3DDeviceObjects<Traits>::bindDeviceState(this);
  D3DDeviceObjects<Traits>::bindBatchDeviceState(this);
  Module::currentWindow = this;
  initInput(this);
  if (scaleInput)
    setWindowScale(static_cast<float>(mGameHeight) / static_cast<float>(mWindowHeight), mOffsetX,
                   mOffsetY);
  KMiscTools::currentWindow = this;
  mSideFramesReady = true;
}

template <class Traits>
void KWindowD3DBase<Traits>::loadSideFrames() {
  for (auto [frame, file] :
       {std::pair{&mLeftFrame, kLeftFrameFile}, {&mRightFrame, kRightFrameFile}}) {
    frame->reset(createKGraphic());
    loadFramePicture(frame->get(), file);
  }
}

template <class Traits>
bool KWindowD3DBase<Traits>::checkRequirements(std::uint32_t videoMemory) {
  if (mMaxTextureWidth > 0 && mMaxTextureHeight > 0 &&
      (mMaxTextureWidth < mMinTextureSize || mMaxTextureHeight < mMinTextureSize))
    return fail("%sminimum requirement of %dx%d textures not met, ERROR", Traits::kPrefix,
                mMinTextureSize, mMinTextureSize);
  const auto minimumMemory = static_cast<std::uint32_t>(mMinVideoMemory);
  if (videoMemory != 0 && videoMemory < minimumMemory)
    return fail("%sminimum requirement of %u MB of VRAM not met, ERROR", Traits::kPrefix,
                d3dcreate::megabytesRoundedUp(minimumMemory));
  if (static_cast<std::uint32_t>(mRequirementFlags) & d3dcreate::kRenderTargetsRequired) {
    std::unique_ptr<KGraphic> test(createKGraphic());
    const bool made =
        test && test->makeRenderTarget(d3dcreate::kRenderTargetTestSize,
                                       d3dcreate::kRenderTargetTestSize, true, true, false);
    test.reset();
    engineLog("%srender targets are %s", Traits::kPrefix, d3dcreate::supportText(made));
    if (!made)
      return fail("%sminimum requirement of render targets support not met, ERROR",
                  Traits::kPrefix);
  }
  return true;
}

template <class Traits>
bool KWindowD3DBase<Traits>::fail(const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  engineLog("%s", text);
  cleanUp();
  UnregisterClassW(mClassName, GetModuleHandleA(nullptr));
  return false;
}

template <class Traits>
void KWindowD3DBase<Traits>::cleanUp() {
  ClipCursor(nullptr);
  // The side frames' textures belong to the device.
  mSideFramesReady = false;
  mLeftFrame.reset();
  mRightFrame.reset();
  deleteSharedTextBatch();
  releaseInput();
  releasePixelShaders();
  D3DDeviceObjects<Traits>::releaseBatchBuffers();
  D3DDeviceObjects<Traits>::releaseDeviceObjects(true);
  mSceneOpen = false;
  if (mDevice) {
    mDevice->Release();
    mDevice = nullptr;
    KMiscTools::clearDrawingThread();
  }
  if (mDirect3D) {
    mDirect3D->Release();
    mDirect3D = nullptr;
  }
  if (mD3DLibrary) {
    FreeLibrary(mD3DLibrary);
    mD3DLibrary = nullptr;
  }
  // Nothing may reach the released device through the process-wide state.
  Module::forgetWindow(this);
  if (KMiscTools::currentWindow == this) KMiscTools::currentWindow = nullptr;
  if (mAccelerators) {
    DestroyAcceleratorTable(mAccelerators);
    mAccelerators = nullptr;
  }
  if (mWindowHandle && IsWindow(mWindowHandle)) {
    // The procedure must not take the window's own destruction for the player closing it.
    SetWindowLongPtrW(mWindowHandle, GWLP_USERDATA, 0);
    removeKeyboardHook();
    DestroyWindow(mWindowHandle);
    engineLog("%scleaned up", Traits::kPrefix);
  }
  mWindowHandle = nullptr;
  if (KWindow::gameWindowHandle() && KWindow::windowOfHandle(KWindow::gameWindowHandle()) == this)
    KWindow::attachGameWindow(nullptr, nullptr);
}
