#include "engine/gl/KWindowGL.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/KMiscTools.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/GLWorldView.h"
#include "engine/gl/KGLState.h"
#include "engine/gl/KBatchGL.h"
#include "engine/gl/KGraphicGL.h"
#include "engine/graphics/KGraphic.h"
#include "engine/images/KImage.h"
#include "engine/text/SharedTextBatch.h"
#include "engine/window/KInput.h"
#include "engine/window/KInputMessages.h"
#include "engine/window/KKeyboardHook.h"
#include "engine/window/KLight.h"
#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindowHelpers.h"
#include "platform/crt/Crt.h"
#include "platform/win32/Kernel32.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/SingleInstance.h"

namespace {

constexpr wchar_t kProbeClass[] = L"__zembra_opengl_acceltest_class_";
constexpr wchar_t kDefaultClass[] = L"__zembra_default_wclass_";
constexpr char kProbeTitle[] = "_zembra_test_opengl_acceleration";
constexpr wchar_t kIconFile[] = L"data\\main.ico";
constexpr wchar_t kUnsupportedText[] =
    L"Display resolution is not supported and windowed mode is not available.";
constexpr char kLeftFrameFile[] = "data/images/frame/left.png";
constexpr char kRightFrameFile[] = "data/images/frame/right.png";

constexpr DWORD kWindowedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr WORD kFullScreenCommand = 1024;
constexpr WORD kVkReturn = 0x0D;
constexpr int kHighDpi = 130;
constexpr int kGraceFrames = 100;
constexpr UINT kRepositionFlags = SWP_SHOWWINDOW | SWP_FRAMECHANGED;
constexpr std::int32_t kDefaultMaxTexture = 1024;
constexpr std::int32_t kRenderTargetTestSize = 256;
constexpr float kNarrowMargin = 0.01f;
constexpr float kWidestRatio = 2.0f;
constexpr int kTitleUnits = 255;

// The engine changed the display mode itself; the WM_DISPLAYCHANGE that follows is its own.
bool gDisplayChangeByEngine = false;

void loadIdentity(float* m) {
  std::fill(m, m + 16, 0.0f);
  m[0] = m[5] = m[10] = m[15] = 1.0f;
}

bool contains(const char* text, const char* name) { return text && std::strstr(text, name); }

std::string lowered(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

template <class T>
bool find(T& pointer, const char* name) {
  pointer = reinterpret_cast<T>(wglGetProcAddress(name));
  return pointer != nullptr;
}

// Asks for a full-screen display mode; the layer shows it borderless on the desktop.
bool changeToFullScreenMode(std::int32_t width, std::int32_t height, std::int32_t depth) {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  mode.dmBitsPerPel = static_cast<DWORD>(depth);
  return ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

// KMatrix holds 16 floats row by row for row vectors: OpenGL's column-major order as it stands.
const float* elementsOf(const KMatrix* matrix) { return reinterpret_cast<const float*>(matrix); }

}  // namespace

KWindowGL::KWindowGL(bool wantsDepthBuffer) : mWantsDepthBuffer(wantsDepthBuffer) {
  loadIdentity(mProjectionFirst);
  loadIdentity(mProjectionSecond);
}

KWindowGL::~KWindowGL() {
  mEventCallback = nullptr;
  mMessageHook = nullptr;
  releasePictures();
  if (!mTestWindow) {
    ClipCursor(nullptr);
    deleteSharedTextBatch();
    releaseInput();
    if (mRenderingContext) {
      KBatchGL::freeAllBatches();
      KGraphicGL::freeAllPictures();
    }
    if (KMiscTools::currentWindow == this) KMiscTools::currentWindow = nullptr;
    if (GLStateCache::instance().mWindow == this) GLStateCache::instance().mWindow = nullptr;
  }
  cleanUp();
  if (!mTestWindow && KWindow::gameWindowHandle() &&
      KWindow::windowOfHandle(KWindow::gameWindowHandle()) == this)
    KWindow::attachGameWindow(nullptr, nullptr);
}

void KWindowGL::releasePictures() {
  delete mLeftFrame;
  delete mRightFrame;
  mLeftFrame = mRightFrame = nullptr;
  mFramesLoaded = false;
}

void KWindowGL::cleanUp() {
  ClipCursor(nullptr);
  if (mRenderingContext) {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(mRenderingContext);
    mRenderingContext = nullptr;
  }
  if (mDeviceContext) {
    ReleaseDC(mWindow, mDeviceContext);
    mDeviceContext = nullptr;
  }
  if (mFullScreen) {
    ChangeDisplaySettingsW(nullptr, 0);
    if (!mTestWindow) engineLog("OpenGL: switched back to windowed mode");
  }
  if (mAccelerators) {
    DestroyAcceleratorTable(mAccelerators);
    mAccelerators = nullptr;
  }
  if (mWindow) {
    // The procedure must not take the window's own destruction for a request to quit.
    if (!mTestWindow) SetWindowLongPtrW(mWindow, GWLP_USERDATA, 0);
    DestroyWindow(mWindow);
    mWindow = nullptr;
    if (!mTestWindow) engineLog("OpenGL: cleaned up");
  }
}

bool KWindowGL::fail(const char* text) {
  if (!mTestWindow && text) engineLog("%s", text);
  cleanUp();
  UnregisterClassW(mClassName, GetModuleHandleA(nullptr));
  return false;
}

void KWindowGL::computeAspectCorrection(std::int32_t desktopWidth, std::int32_t desktopHeight,
                                        std::int32_t& modeWidth, std::int32_t& modeHeight) {
  mScale = 1.0f;
  mWindowWidth = mGameWidth;
  mWindowHeight = mGameHeight;
  mOffsetX = mOffsetY = 0;
  mLetterboxed = false;
  mWideScreen = false;
  if (!mFullScreen) return;
  if (!mAspectCorrection) {
    engineLog("OpenGL: actual game window: %d x %d", mGameWidth, mGameHeight);
    return;
  }
  const float g = static_cast<float>(modeWidth) / static_cast<float>(modeHeight);
  const float d = static_cast<float>(desktopWidth) / static_cast<float>(desktopHeight);
  if (g <= d && d < kWidestRatio) {
    engineLog("OpenGL: desktop dimensions are %dx%d: widescreen", desktopWidth, desktopHeight);
    mWideScreen = mLetterboxed = true;
    mScale = static_cast<float>(desktopHeight) / static_cast<float>(modeHeight);
    mWindowWidth = static_cast<std::int32_t>(std::floor(mScale * modeWidth));
    mWindowHeight = static_cast<std::int32_t>(std::floor(mScale * modeHeight));
    mOffsetX = (desktopWidth - mWindowWidth) / 2;
  } else if (d < g - kNarrowMargin && d > 1.0f) {
    engineLog("OpenGL: desktop dimensions are %dx%d: narrow", desktopWidth, desktopHeight);
    mLetterboxed = true;
    mScale = static_cast<float>(desktopWidth) / static_cast<float>(modeWidth);
    mWindowWidth = static_cast<std::int32_t>(std::floor(mScale * modeWidth));
    mWindowHeight = static_cast<std::int32_t>(std::floor(mScale * modeHeight));
    mOffsetY = (desktopHeight - mWindowHeight) / 2;
  } else {
    engineLog("OpenGL: desktop dimensions are %dx%d: 4:3 screen", desktopWidth, desktopHeight);
    return;
  }
  modeWidth = desktopWidth;
  modeHeight = desktopHeight;
  engineLog("OpenGL: enabling 4:3 aspect correction, actual game window resized to %dx%d",
            mWindowWidth, mWindowHeight);
}

void KWindowGL::confineCursor(bool rememberScale) {
  if (mLetterboxed && (!KMiscTools::cursorHidden || mWindowHeight < mGameHeight)) {
    const RECT area{mOffsetX, mOffsetY, mOffsetX + mWindowWidth - 1, mOffsetY + mWindowHeight - 1};
    ClipCursor(&area);
    mWindowScaleWanted = rememberScale;
  } else {
    const RECT area{0, 0, mGameWidth - 1, mGameHeight - 1};
    ClipCursor(&area);
  }
}

bool KWindowGL::createGameWindow(std::int32_t width, std::int32_t height, std::int32_t depth,
                                 bool windowed, const char* title, std::int32_t) {
  // 1. The class name.
  const wchar_t* className = mTestWindow                      ? kProbeClass
                             : KMiscTools::instanceClassSet() ? KMiscTools::instanceClassName()
                                                              : kDefaultClass;
  std::wcsncpy(mClassName, className, MAX_PATH - 1);
  cleanUp();
  if (!mTestWindow)
    engineLog("OpenGL: creating %dx%d game window (%s mode)", width, height,
              windowed ? "windowed" : "fullscreen");

  // 2. The window class.
  HINSTANCE module = GetModuleHandleA(nullptr);
  WNDCLASSEXW existing{};
  if (GetClassInfoExW(module, mClassName, &existing)) UnregisterClassW(mClassName, module);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &KWindowGL::windowProc;
  wc.hInstance = module;
  wc.hIcon = ExtractIconW(module, kIconFile, 0);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = mClassName;
  if (!RegisterClassExW(&wc)) {
    if (!mTestWindow) engineLog("OpenGL: RegisterClassEx ERROR");
    return false;
  }
  // The first instance answers a second one's request to come to the front.
  if (!mTestWindow && KMiscTools::instanceClassSet()) platform::listenAsInstance(mClassName);

  // 3.
  mScale = 1.0f;
  mGameWidth = mWindowWidth = width;
  mGameHeight = mWindowHeight = height;
  mOffsetX = mOffsetY = 0;
  mLetterboxed = false;
  mFullScreen = !windowed;
  mReturnToFullScreen = false;
  mFocusLossGrace = false;

  // 4. The desktop.
  const std::int32_t desktopWidth = GetSystemMetrics(SM_CXSCREEN);
  const std::int32_t desktopHeight = GetSystemMetrics(SM_CYSCREEN);
  if (HMODULE user32 = LoadLibraryW(L"user32.dll")) {
    if (auto aware = reinterpret_cast<BOOL (*)()>(GetProcAddress(user32, "SetProcessDPIAware")))
      aware();
  }

  // 5. Windowed availability.
  if (!mTestWindow) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const bool small = dpi >= kHighDpi ? (desktopWidth <= 1350 || desktopHeight <= 899)
                                       : (desktopWidth <= 1024 || desktopHeight <= 768);
    if (small) {
      setWindowedUnavailable(true);
      mFullScreen = true;
    }
    if (mWindowedUnavailable) MessageBoxW(nullptr, kUnsupportedText, L"Warning", MB_OK);
  }

  // 6, 7. The mode and the current display settings.
  std::int32_t modeWidth = width;
  std::int32_t modeHeight = height;
  computeAspectCorrection(desktopWidth, desktopHeight, modeWidth, modeHeight);
  DEVMODEW current{};
  current.dmSize = sizeof(current);
  EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &current);
  if (depth == -1) depth = static_cast<std::int32_t>(current.dmBitsPerPel);
  mDepth = depth;
  mDisplayFrequency = static_cast<std::int32_t>(current.dmDisplayFrequency);
  mDisplayWidth = modeWidth;
  mDisplayHeight = modeHeight;

  // 8. Full screen.
  if (mFullScreen) {
    if (!changeToFullScreenMode(modeWidth, modeHeight, depth)) {
      engineLog("OpenGL: failed to switch to fullscreen, continuing in windowed mode");
      mScale = 1.0f;
      mFullScreen = mLetterboxed = false;
      mWindowWidth = mGameWidth;
      mWindowHeight = mGameHeight;
      mOffsetX = mOffsetY = 0;
      modeWidth = mDisplayWidth = mGameWidth;
      modeHeight = mDisplayHeight = mGameHeight;
    } else {
      engineLog("OpenGL: switched to fullscreen mode, %dx%dx%d", modeWidth, modeHeight, depth);
    }
  }

  // 9-11. Style, accelerators, title.
  const DWORD style = mFullScreen ? WS_POPUP : kWindowedStyle;
  RECT outer{0, 0, mFullScreen ? modeWidth : mWindowWidth,
             mFullScreen ? modeHeight : mWindowHeight};
  AdjustWindowRect(&outer, style, FALSE);
  const ACCEL fullScreenKey{FVIRTKEY | FALT, kVkReturn, kFullScreenCommand};
  mAccelerators = CreateAcceleratorTableW(&fullScreenKey, 1);
  std::int32_t units = 0;
  for (; title && title[units] && units < kTitleUnits; ++units)
    mTitle[units] = static_cast<wchar_t>(static_cast<unsigned char>(title[units]));
  mTitle[units] = 0;

  // 12. The window.
  const int outerWidth = outer.right - outer.left;
  const int outerHeight = outer.bottom - outer.top;
  mWindow = CreateWindowExW(0, mClassName, mTitle, style, (desktopWidth - outerWidth) / 2,
                            (desktopHeight - outerHeight) / 2, outerWidth, outerHeight, nullptr,
                            nullptr, module, nullptr);
  if (!mWindow) return fail("OpenGL: CreateWindowEx ERROR");
  if (!mTestWindow) {
    KWindow::attachGameWindow(mWindow, this);
    installKeyboardHook();
    SetWindowLongPtrW(mWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    platform::raiseOnInstanceRequest(mWindow);
  }

  // 13.
  if (mFullScreen)
    SetWindowPos(mWindow, HWND_TOP, 0, 0, modeWidth, modeHeight, SWP_NOZORDER | SWP_NOREDRAW);
  if (!mTestWindow) {
    ShowWindow(mWindow, SW_SHOWNORMAL);
    UpdateWindow(mWindow);
    SetFocus(mWindow);
  }

  // 14. Pixel format and context.
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof(pfd);
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = static_cast<BYTE>(depth);
  pfd.cDepthBits = mWantsDepthBuffer ? 16 : 0;
  mDeviceContext = GetDC(mWindow);
  const int format = ChoosePixelFormat(mDeviceContext, &pfd);
  if (!format) return fail("OpenGL: ChoosePixelFormat ERROR");
  if (!SetPixelFormat(mDeviceContext, format, &pfd)) return fail("OpenGL: SetPixelFormat ERROR");
  mRenderingContext = wglCreateContext(mDeviceContext);
  if (!mRenderingContext) return fail("OpenGL: wglCreateContext ERROR");
  if (!wglMakeCurrent(mDeviceContext, mRenderingContext))
    return fail("OpenGL: wglMakeCurrent ERROR");

  // 15. The game window's first state.
  if (!mTestWindow) {
    glShadeModel(GL_SMOOTH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, mGameWidth, mGameHeight, 0, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(mOffsetX, mOffsetY, mWindowWidth, mWindowHeight);
    for (int i = 0; i < 2; ++i) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    engineLog("OpenGL: game window successfully created, actual size is %dx%d", mWindowWidth,
              mWindowHeight);
  }

  // 16-19. Version, adapter, acceleration and capabilities.
  probeCapabilities();
  if (mTestWindow) return true;

  // 20, 21. Cursor confinement, the surface and input.
  ClipCursor(nullptr);
  mWindowScaleWanted = false;
  if (mFullScreen) confineCursor(true);
  mSurfaceWidth = mGameWidth;
  mSurfaceHeight = mGameHeight;
  mRenderingToTarget = false;
  initDrawState(this);
  initInput(this);
  if (mWindowScaleWanted)
    setWindowScale(static_cast<float>(mGameHeight) / static_cast<float>(mWindowHeight), mOffsetX,
                   mOffsetY);
  KMiscTools::currentWindow = this;

  // 22. Requirements.
  if (mMaxTextureSize > 0 && mMaxTextureSize < mMinTextureSize) {
    engineLog("OpenGL: minimum requirement of %dx%d textures not met, ERROR", mMinTextureSize,
              mMinTextureSize);
    return fail(nullptr);
  }
  if (mRequirementFlags & 1) {
    KGraphic* test = createKGraphic();
    const bool made = test && test->makeRenderTarget(kRenderTargetTestSize, kRenderTargetTestSize,
                                                     true, true, false);
    delete test;
    if (!made) {
      engineLog("OpenGL: render target test failed");
      engineLog("OpenGL: GL extensions: %s", glGetString(GL_EXTENSIONS));
      return fail("OpenGL: minimum requirement of render targets support not met, ERROR");
    }
  }

  // 23. Swap interval.
  if (mSwapControl) glExtensions().wglSwapIntervalEXT(mMaxFrameRate < 0 ? 0 : 1);

  // 24. Side frames.
  mFramesLoaded = false;
  for (auto [frame, file] :
       {std::pair{&mLeftFrame, kLeftFrameFile}, {&mRightFrame, kRightFrameFile}}) {
    delete *frame;
    *frame = nullptr;
    KGraphic* picture = createKGraphic();
    if (!picture) continue;
    *frame = loadFramePicture(picture, file);
  }
  mFramesLoaded = mLeftFrame && mRightFrame;

  // 25.
  flipBackBuffer(true);
  resetFrameTiming();
  processEvents();
  return true;
}

void KWindowGL::probeCapabilities() {
  const char* versionText = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const double version = versionText ? std::atof(versionText) : 1.0;
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
  std::snprintf(mAdapterName, kAdapterNameSize, "%s", renderer ? renderer : "");
  if (!mTestWindow) {
    engineLog("OpenGL: system supports version %g", version);
    engineLog("OpenGL: display adapter is '%s' '%s'", vendor ? vendor : "", mAdapterName);
  }
  mAccelerated = true;
  if (lowered(renderer).find("gdi generic") != std::string::npos ||
      lowered(vendor).find("microsoft corporation") != std::string::npos) {
    if (!mTestWindow) engineLog("OpenGL: driver seems to do software rendering");
    mAccelerated = false;
  }
  GLint maxTexture = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  mMaxTextureSize = maxTexture ? maxTexture : kDefaultMaxTexture;
  if (!mTestWindow)
    engineLog("OpenGL: display adapter supports %dx%d textures", mMaxTextureSize, mMaxTextureSize);

  const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  KGLExtensions& f = glExtensions();
  mNonPow2Textures =
      contains(ext, "GL_NV_texture_rectangle") || contains(ext, "GL_EXT_texture_rectangle");
  mSwapControl =
      contains(ext, "GL_EXT_swap_control") && find(f.wglSwapIntervalEXT, "wglSwapIntervalEXT");
  mMultitexture = contains(ext, "GL_ARB_multitexture") &&
                  find(f.glMultiTexCoord2fARB, "glMultiTexCoord2fARB") &&
                  find(f.glActiveTextureARB, "glActiveTextureARB") &&
                  find(f.glClientActiveTextureARB, "glClientActiveTextureARB");
  mClampMode =
      version >= 1.2 ? 2
      : (contains(ext, "GL_EXT_texture_edge_clamp") || contains(ext, "GL_SGIS_texture_edge_clamp"))
          ? 1
          : 0;
  mVertexBuffers =
      contains(ext, "GL_ARB_vertex_buffer_object") && find(f.glGenBuffersARB, "glGenBuffersARB") &&
      find(f.glBindBufferARB, "glBindBufferARB") && find(f.glBufferDataARB, "glBufferDataARB") &&
      find(f.glDeleteBuffersARB, "glDeleteBuffersARB");
  if (!mVertexBuffers) {
    f.glGenBuffersARB = nullptr;
    f.glBindBufferARB = nullptr;
    f.glBufferDataARB = nullptr;
    f.glDeleteBuffersARB = nullptr;
  }
  mPixelShaders = contains(ext, "GL_ARB_shading_language_100") &&
                  contains(ext, "GL_ARB_shader_objects") &&
                  find(f.glProgramStringARB, "glProgramStringARB") &&
                  find(f.glBindProgramARB, "glBindProgramARB") &&
                  find(f.glGenProgramsARB, "glGenProgramsARB") &&
                  find(f.glDeleteProgramsARB, "glDeleteProgramsARB") &&
                  find(f.glProgramLocalParameter4fARB, "glProgramLocalParameter4fARB");
  PFNWGLGETEXTENSIONSSTRINGARBPROC arbText = nullptr;
  PFNWGLGETEXTENSIONSSTRINGEXTPROC extText = nullptr;
  const char* wgl = find(arbText, "wglGetExtensionsStringARB")   ? arbText(mDeviceContext)
                    : find(extText, "wglGetExtensionsStringEXT") ? extText()
                                                                 : nullptr;
  mRenderTargets = contains(wgl, "WGL_ARB_pbuffer") && contains(wgl, "WGL_ARB_render_texture") &&
                   contains(wgl, "WGL_ARB_pixel_format") &&
                   find(f.wglChoosePixelFormatARB, "wglChoosePixelFormatARB") &&
                   find(f.wglCreatePbufferARB, "wglCreatePbufferARB") &&
                   find(f.wglGetPbufferDCARB, "wglGetPbufferDCARB") &&
                   find(f.wglReleasePbufferDCARB, "wglReleasePbufferDCARB") &&
                   find(f.wglDestroyPbufferARB, "wglDestroyPbufferARB") &&
                   find(f.wglBindTexImageARB, "wglBindTexImageARB") &&
                   find(f.wglReleaseTexImageARB, "wglReleaseTexImageARB") &&
                   find(f.wglQueryPbufferARB, "wglQueryPbufferARB");
  if (!mTestWindow) {
    auto said = [](bool b) { return b ? "supported" : "NOT supported"; };
    engineLog("OpenGL: non-square textures are %s", said(mNonPow2Textures));
    engineLog("OpenGL: wait for vertical blank is %s", said(mSwapControl));
    engineLog("OpenGL: multitexturing is %s", said(mMultitexture));
    engineLog("OpenGL: clamp to edge is %s", said(mClampMode != 0));
    engineLog("OpenGL: render targets are %s", said(mRenderTargets));
    engineLog("OpenGL: VBOs are %s", said(mVertexBuffers));
    engineLog("OpenGL: pixel shaders are %s", said(mPixelShaders));
  }
  if (mPixelShaders) glDisable(GL_FRAGMENT_PROGRAM_ARB);
}

void KWindowGL::gameViewport() { glViewport(mOffsetX, mOffsetY, mWindowWidth, mWindowHeight); }

bool KWindowGL::toggleFullScreen(bool fullScreen) {
  if (mWindowedUnavailable && mFullScreen) return false;
  if (fullScreen == mFullScreen) return true;
  bool result = true;
  const DWORD windowedStyle = WS_VISIBLE | kWindowedStyle;
  RECT outer{0, 0, mGameWidth, mGameHeight};
  AdjustWindowRect(&outer, windowedStyle, FALSE);
  const std::int32_t desktopWidth = GetSystemMetrics(SM_CXSCREEN);
  const std::int32_t desktopHeight = GetSystemMetrics(SM_CYSCREEN);
  mFullScreen = fullScreen;
  const std::int32_t pointerX = getMouseWindowX();
  const std::int32_t pointerY = getMouseWindowY();
  ClipCursor(nullptr);
  mWindowScaleWanted = false;
  DEVMODEW current{};
  current.dmSize = sizeof(current);
  if (fullScreen) {
    std::int32_t modeWidth = mGameWidth;
    std::int32_t modeHeight = mGameHeight;
    computeAspectCorrection(desktopWidth, desktopHeight, modeWidth, modeHeight);
    EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &current);
    mDepth = static_cast<std::int32_t>(current.dmBitsPerPel);
    mDisplayFrequency = static_cast<std::int32_t>(current.dmDisplayFrequency);
    mDisplayWidth = modeWidth;
    mDisplayHeight = modeHeight;
    engineLog("OpenGL: toggling display mode to fullscreen");
    gDisplayChangeByEngine = true;
    if (!changeToFullScreenMode(modeWidth, modeHeight, mDepth)) {
      engineLog("OpenGL: failed to switch to fullscreen, continuing in windowed mode");
      mFullScreen = false;
      mWindowWidth = mDisplayWidth = mGameWidth;
      mWindowHeight = mDisplayHeight = mGameHeight;
      mOffsetX = mOffsetY = 0;
      result = false;
    } else {
      engineLog("OpenGL: toggled to fullscreen mode, %dx%dx%d", modeWidth, modeHeight, mDepth);
      SetWindowLongW(mWindow, GWL_STYLE, static_cast<LONG>(WS_POPUP));
      SetWindowPos(mWindow, HWND_TOP, 0, 0, modeWidth, modeHeight, kRepositionFlags);
      gameViewport();
      confineCursor(true);
    }
  } else {
    engineLog("OpenGL: toggling to windowed mode");
    ChangeDisplaySettingsW(nullptr, 0);
    mWindowWidth = mDisplayWidth = mGameWidth;
    mWindowHeight = mDisplayHeight = mGameHeight;
    mOffsetX = mOffsetY = 0;
    mLetterboxed = false;
    EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &current);
    mDepth = static_cast<std::int32_t>(current.dmBitsPerPel);
    SetWindowLongW(mWindow, GWL_STYLE, static_cast<LONG>(windowedStyle));
    const int outerWidth = outer.right - outer.left;
    const int outerHeight = outer.bottom - outer.top;
    SetWindowPos(mWindow, HWND_NOTOPMOST, (desktopWidth - outerWidth) / 2,
                 (desktopHeight - outerHeight) / 2, outerWidth, outerHeight, kRepositionFlags);
    SetForegroundWindow(mWindow);
    ShowWindow(mWindow, SW_SHOWNORMAL);
    UpdateWindow(mWindow);
    SetFocus(mWindow);
    glViewport(0, 0, mGameWidth, mGameHeight);
  }
  mSurfaceWidth = mGameWidth;
  mSurfaceHeight = mGameHeight;
  mRenderingToTarget = false;
  initDrawState(this);
  initInput(this);
  if (mWindowScaleWanted)
    setWindowScale(static_cast<float>(mGameHeight) / static_cast<float>(mWindowHeight), mOffsetX,
                   mOffsetY);
  setMouseGamePosition(pointerX, pointerY);
  KMiscTools::currentWindow = this;
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  flipBackBuffer(true);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (mLetterboxed) {
    glScissor(mOffsetX, mOffsetY, mWindowWidth, mWindowHeight);
    glEnable(GL_SCISSOR_TEST);
  }
  if (mPointerOutside) {
    if (KMiscTools::cursorHidden)
      while (ShowCursor(FALSE) >= 0) {
      }
    mPointerOutside = false;
  }
  if (mSwapControl) glExtensions().wglSwapIntervalEXT(mMaxFrameRate < 0 ? 0 : 1);
  resetFrameTiming();
  processEvents();
  return result;
}

bool KWindowGL::isAccelerated() {
  if (!mAccelerationTested) {
    mAccelerationTested = true;
    {
      KWindowGL probe(false);
      probe.markAsProbe();
      mAccelerated =
          probe.createGameWindow(800, 600, -1, true, kProbeTitle, 0) && probe.mAccelerated;
    }
    // The probe's context was current; the game window's becomes current again.
    if (mRenderingContext) wglMakeCurrent(mDeviceContext, mRenderingContext);
  }
  return mAccelerated;
}

void KWindowGL::setTitle(const char* title) {
  std::int32_t units = 0;
  for (; title && title[units] && units < kTitleUnits; ++units)
    mTitle[units] = static_cast<wchar_t>(static_cast<unsigned char>(title[units]));
  mTitle[units] = 0;
  if (mWindow) SetWindowTextW(mWindow, mTitle);
}

HWND KWindowGL::getWindowHandle() { return mWindow; }
bool KWindowGL::isWideScreen() { return mWideScreen; }
std::int32_t KWindowGL::getVideoMemoryKB() { return -1; }
std::int32_t KWindowGL::getAvailableTextureMemoryKB() { return 0; }
bool KWindowGL::supportsNonPow2Textures() { return mNonPow2Textures; }

void KWindowGL::setMaxFrameRate(std::int32_t framesPerSecond) {
  KWindow::setMaxFrameRate(framesPerSecond);
  if (mSwapControl) glExtensions().wglSwapIntervalEXT(framesPerSecond < 0 ? 0 : 1);
}

GLWindowLink::Capabilities KWindowGL::glCapabilities() {
  return {mNonPow2Textures, mRenderTargets, mMultitexture, mVertexBuffers};
}

GLWindowLink::PicturePlace KWindowGL::glPicturePlace() {
  return {mOffsetX, mOffsetY, mWindowWidth, mWindowHeight, mLetterboxed};
}

void KWindowGL::glSetSurface(std::int32_t width, std::int32_t height, bool toTarget) {
  mSurfaceWidth = width;
  mSurfaceHeight = height;
  mRenderingToTarget = toTarget;
}

void KWindowGL::setClearColorDirect(const float* color) {
  std::copy(color, color + 4, mClearColor);
}

// Message pump and window procedure ------------------------------------------------------------

void KWindowGL::processEvents() {
  MSG msg;
  while (mWindow && IsWindow(mWindow) && PeekMessageW(&msg, mWindow, 0, 0, PM_REMOVE)) {
    if (TranslateAcceleratorW(mWindow, mAccelerators, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

LRESULT KWindowGL::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<KWindowGL*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);

  const bool makeEvent = !self->mMessageHook || self->mMessageHook(window, message, wParam, lParam);
  if (makeEvent) {
    KInputEvent event = makeInputEvent(message, wParam, lParam);
    KInputEvent character{};
    if (self->mEventCallback && makeCharacterEvent(message, wParam, character))
      self->mEventCallback(character);
    if (message == WM_ACTIVATE) {
      const WORD state = LOWORD(wParam);
      if (state == WA_ACTIVE || state == WA_CLICKACTIVE) {
        if (!isKeyboardHookInstalled()) installKeyboardHook();
        self->mInactive = self->mFocusLossGrace = self->mFocusLossHandled = false;
        if (!self->mFullScreen) {
          if (self->mHideCursorOnActivate && !KMiscTools::cursorHidden) {
            while (ShowCursor(FALSE) >= 0) {
            }
            hideSystemCursor();
          }
        } else {
          ShowWindow(window, SW_SHOWNORMAL);
          SetFocus(window);
        }
      } else if (state == WA_INACTIVE) {
        if (isKeyboardHookInstalled()) removeKeyboardHook();
        ClipCursor(nullptr);
        self->mInactive = true;
        self->mFocusLossGrace = true;
        self->mGraceCounter = 0;
      }
    }
    if (self->mEventCallback) {
      KEventCallback callback = self->mEventCallback;
      if (self->mTouchMode) {
        sendMouseEvent(event, callback);
      } else if (event.type == K_EVENT_DOUBLE_CLICK) {
        KInputEvent press = event;
        press.type = K_EVENT_MOUSE_DOWN;
        callback(press);
      }
      if (event.type != K_EVENT_NONE) {
        if (!callback(event)) return 0;
        if (self->mTouchMode) sendMouseUpEvent(event, callback);
      }
    }
  }

  switch (message) {
    case WM_CLOSE:
    case WM_DESTROY:
      self->mClosing = true;
      self->mQuitRequested = true;
      if (isKeyboardHookInstalled()) removeKeyboardHook();
      PostQuitMessage(0);
      return 1;
    case WM_NCMOUSEMOVE:
      if (!self->mFullScreen && !self->mPointerOutside) {
        if (KMiscTools::cursorHidden)
          while (ShowCursor(TRUE) < 0) {
          }
        self->mPointerOutside = true;
      }
      break;
    case WM_MOUSEMOVE:
      if (!self->mFullScreen && self->mPointerOutside && self->isForegroundWindow()) {
        if (KMiscTools::cursorHidden)
          while (ShowCursor(FALSE) >= 0) {
          }
        self->mPointerOutside = false;
      }
      break;
    case WM_SYSCOMMAND: {
      const WPARAM command = wParam & 0xFFF0;
      if (command == SC_KEYMENU || command == SC_SCREENSAVE || command == SC_MONITORPOWER) return 0;
      break;
    }
    case WM_DISPLAYCHANGE: {
      engineLog("DISPLAY_CHANGE");
      const std::int32_t width = GetSystemMetrics(SM_CXSCREEN);
      const std::int32_t height = GetSystemMetrics(SM_CYSCREEN);
      if (width > 1024 && height > 768) {
        self->setWindowedUnavailable(false);
        engineLog("Unblock fullscreen");
      } else if (!self->mFullScreen && !gDisplayChangeByEngine) {
        self->setWindowedUnavailable(true);
        engineLog("TOGGLEFULLSCREEN");
        gDisplayChangeByEngine = true;
        self->toggleFullScreen(true);
        engineLog("Change resolution and block fullscreen");
      } else {
        gDisplayChangeByEngine = false;
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Present ----------------------------------------------------------------------------------------

void KWindowGL::drawBlackRect(float x1, float y1, float x2, float y2, float alpha) {
  KGraphicGL::fillRectBlended(x1, y1, x2, y2, 0, 0, 0, alpha);
}

void KWindowGL::restoreGameView() {
  gameViewport();
  glEnable(GL_SCISSOR_TEST);
  glScissor(mOffsetX, mOffsetY, mWindowWidth, mWindowHeight);
  setWorldView(0, 0, 0, 1, false);
  GLStateCache::instance().mFlipHeight = static_cast<float>(mGameHeight);
}

void KWindowGL::flipBackBuffer(bool waitWhenInactive) {
  if (!mWindow) return;
  GLStateCache::instance().mFlipHeight = static_cast<float>(mGameHeight);
  // 1. Cursor confinement in full screen.
  if (mFullScreen && !mInactive) {
    float scale = 1.0f;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    RECT area{0, 0, mGameWidth - 1, mGameHeight - 1};
    if (mLetterboxed && (!KMiscTools::cursorHidden || mWindowHeight < mGameHeight)) {
      area = {mOffsetX, mOffsetY, mOffsetX + mWindowWidth - 1, mOffsetY + mWindowHeight - 1};
      scale = static_cast<float>(mGameHeight) / static_cast<float>(mWindowHeight);
      offsetX = mOffsetX;
      offsetY = mOffsetY;
    }
    const std::int32_t pointerX = getMouseWindowX();
    const std::int32_t pointerY = getMouseWindowY();
    const bool changed = setWindowScale(scale, offsetX, offsetY);
    ClipCursor(&area);
    if (changed) setMouseGamePosition(pointerX, pointerY);
  }
  // 2-4.
  if (mClipActive) setClipRect(false, 0, 0, 0, 0);
  if (mDrawBuiltInCursor && !mPointerOutside && isForegroundWindow()) drawBuiltInCursor();
  setWorldView(0, 0, 0, 1, false);

  // 5. Bars and side frames.
  if (mLetterboxed) {
    const float stretch = (static_cast<float>(mDisplayWidth) / mGameWidth) /
                          (static_cast<float>(mDisplayHeight) / mGameHeight);
    const float gw = static_cast<float>(mGameWidth);
    const float gh = static_cast<float>(mGameHeight);
    drawBlackRect(gw - 0.5f, -1, gw + 2, gh + 1, 1);
    drawBlackRect(-1, gh - 0.5f, gw + 1, gh + 2, 1);
    if (mOffsetX > 0 || mOffsetY > 0) {
      glViewport(0, 0, mDisplayWidth, mDisplayHeight);
      glDisable(GL_SCISSOR_TEST);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glOrtho(0, gw * stretch, 0, gh, -1, 1);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      GLStateCache::instance().mFlipHeight = gh;
      if (mOffsetX == 0) {
        const float oy = static_cast<float>(mOffsetY);
        drawBlackRect(-1, -1, static_cast<float>(mWindowWidth) + 1, oy, 1);
        drawBlackRect(-1, oy + mWindowHeight, static_cast<float>(mWindowWidth) + 1,
                      mWindowHeight + 1 + 2 * oy, 1);
      } else if (mFramesLoaded) {
        const float half = (stretch - 1.0f) * gw * 0.5f;
        drawSideFrames(mLeftFrame, static_cast<float>(static_cast<std::int32_t>(half - 300)));
        drawSideFrames(mRightFrame, static_cast<float>(static_cast<std::int32_t>(gw + half - 16)));
      }
      restoreGameView();
    }
  }
  // 6. Brightness.
  if (mBrightness < 1.0f)
    drawBlackRect(-1, -1, static_cast<float>(mGameWidth) + 1, static_cast<float>(mGameHeight) + 1,
                  1.0f - mBrightness);
  // 7. The cursor picture.
  if (mCursorIndex != K_CURSOR_NONE && mHideCursorOnActivate && isMouseInWindow()) {
    KGraphic* picture = getCursorPicture(mCursorIndex);
    if (picture) {
      glViewport(0, 0, mDisplayWidth, mDisplayHeight);
      glDisable(GL_SCISSOR_TEST);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      GLStateCache::instance().mFlipHeight = static_cast<float>(mGameHeight);
      const float w = picture->getWidth();
      const float h = picture->getHeight();
      const auto x = static_cast<std::int16_t>(getMouseGameX() - 1 - w / 2);
      const auto y = static_cast<std::int16_t>(getMouseGameY() - 1 - h / 2);
      picture->blitAlphaRect(0, 0, w, h, x, y, false, false);
      restoreGameView();
    }
  }
  // 8, 9.
  SwapBuffers(mDeviceContext);
  KGraphicGL::checkRenderTargetsClosed();
  processEvents();
  // 10. Focus loss: a grace of presents, then the game waits in the background.
  if (waitWhenInactive) {
    if (mFocusLossGrace) {
      ++mGraceCounter;
      if (mFocusLossHandled) mGraceCounter = kGraceFrames + 1;
      KMiscTools::cursorHidden = false;
      while (ShowCursor(TRUE) < 0) {
      }
      if (mGraceCounter > kGraceFrames) mFocusLossGrace = false;
    } else {
      // Closing the game from the desktop also ends the wait.
      MSG msg;
      while (mWindow && IsWindow(mWindow) && !isForegroundWindow() && !mQuitRequested) {
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
          mQuitRequested = true;
          break;
        }
        if (!TranslateAcceleratorW(mWindow, mAccelerators, &msg)) {
          TranslateMessage(&msg);
          DispatchMessageW(&msg);
        }
        resetFrameTiming();
      }
    }
  }
  // 11, 12.
  if (mTouchMode && mEventCallback) {
    const auto now = static_cast<std::int32_t>(KMiscTools::getMilliseconds());
    flushMouseEvents(mLastFrameTime == -1 ? 0 : now - mLastFrameTime, mEventCallback);
  }
  keepFrameTiming();
  // 13.
  if (mReturnToFullScreen) {
    toggleFullScreen(true);
    mReturnToFullScreen = false;
  }
}

// 2-D view, clipping, 3-D and shaders -----------------------------------------------------------

void KWindowGL::setWorldView(float x, float y, float angle, float scale, bool clear) {
  if (mClipActive) setClipRect(false, 0, 0, 0, 0);
  applyWorldView({mSurfaceWidth, mSurfaceHeight, mGameWidth, mGameHeight, mRenderingToTarget}, x,
                 y, angle, scale, clear, mClearColor);
}

void KWindowGL::setWorldMatrix(const KMatrix* matrix) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  if (mRenderingToTarget) glTranslatef(0, static_cast<float>(mSurfaceHeight), 0);
  const float flipHeight = GLStateCache::instance().mFlipHeight;
  glTranslatef(0, flipHeight, 0);
  if (matrix) glMultMatrixf(elementsOf(matrix));
  glTranslatef(0, -flipHeight, 0);
}

void KWindowGL::setClipRect(bool enable, float x1, float y1, float x2, float y2) {
  if (enable) {
    const float sw = static_cast<float>(mSurfaceWidth);
    const float sh = static_cast<float>(mSurfaceHeight);
    const auto cx1 = static_cast<std::int32_t>(std::clamp(x1, 0.0f, sw));
    const auto cx2 = static_cast<std::int32_t>(std::clamp(x2, 0.0f, sw));
    const auto cy1 = static_cast<std::int32_t>(std::clamp(y1, 0.0f, sh));
    const auto cy2 = static_cast<std::int32_t>(std::clamp(y2, 0.0f, sh));
    if (!mRenderingToTarget && mGameWidth > 0 && mGameHeight > 0) {
      const std::int32_t sx1 = mWindowWidth * cx1 / mGameWidth + mOffsetX;
      const std::int32_t sx2 = mWindowWidth * cx2 / mGameWidth + mOffsetX;
      const std::int32_t lower = mOffsetY + mWindowHeight - mWindowHeight * cy2 / mGameHeight;
      const std::int32_t upper = mOffsetY + mWindowHeight - mWindowHeight * cy1 / mGameHeight;
      glScissor(sx1, lower, sx2 - sx1, upper - lower);
    } else {
      glScissor(cx1, cy1, cx2 - cx1, cy2 - cy1);
    }
    glEnable(GL_SCISSOR_TEST);
    mClipActive = true;
  } else if (mClipActive) {
    if (mLetterboxed)
      glScissor(mOffsetX, mOffsetY, mWindowWidth, mWindowHeight);
    else
      glDisable(GL_SCISSOR_TEST);
    mClipActive = false;
  }
}

void KWindowGL::begin3D(bool depthWrite, std::int32_t cullMode, bool clearDepth) {
  glEnable(GL_DEPTH_TEST);
  glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
  if (cullMode == 0) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glFrontFace(cullMode == 1 ? GL_CW : GL_CCW);
  }
  glClearDepth(1.0);
  if (clearDepth) glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void KWindowGL::setMatrix(const KMatrix* matrix, std::int32_t which) {
  if (!matrix) return;
  const float* m = elementsOf(matrix);
  if (which == 0 || which == 1) {
    std::copy(m, m + 16, which == 0 ? mProjectionFirst : mProjectionSecond);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(mProjectionFirst);
    glMultMatrixf(mProjectionSecond);
  } else if (which == 2) {
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m);
  }
  glMatrixMode(GL_MODELVIEW);
}

void KWindowGL::setAmbientLight(float red, float green, float blue, float alpha) {
  const GLfloat ambient[4] = {red, green, blue, alpha};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
}

void KWindowGL::setLight(std::int32_t number, const KLight* light) {
  const GLenum id = GL_LIGHT0 + static_cast<GLenum>(number);
  if (!light) {
    glDisable(id);
    return;
  }
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  const GLfloat none[4] = {0, 0, 0, 0};
  const GLfloat white[4] = {1, 1, 1, 1};
  const GLfloat diffuse[4] = {light->red, light->green, light->blue, light->alpha};
  GLfloat where[4];
  if (light->type == K_LIGHT_DIRECTIONAL) {
    where[0] = light->directionX;
    where[1] = light->directionY;
    where[2] = light->directionZ;
    where[3] = 0;
  } else {
    where[0] = light->x;
    where[1] = light->y;
    where[2] = light->z;
    where[3] = 1;
  }
  glLightfv(id, GL_AMBIENT, none);
  glLightfv(id, GL_DIFFUSE, diffuse);
  glLightfv(id, GL_SPECULAR, white);
  glLightfv(id, GL_POSITION, where);
  glLightf(id, GL_CONSTANT_ATTENUATION, light->constantAttenuation);
  glLightf(id, GL_LINEAR_ATTENUATION, light->linearAttenuation);
  glLightf(id, GL_QUADRATIC_ATTENUATION, light->quadraticAttenuation);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
  glEnable(id);
  glEnable(GL_LIGHTING);
  glPopMatrix();
}

void KWindowGL::setMaterial(float red, float green, float blue, float alpha) {
  const GLfloat diffuse[4] = {red, green, blue, alpha};
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
}

void KWindowGL::end3D() {
  glDisable(GL_LIGHTING);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  setAmbientLight(0, 0, 0, 0);
}

void KWindowGL::setPixelShader(KPixelShader* shader) {
  // No pixel shader is made in this program; without one, fragment programs go off.
  mPixelShader = shader;
  if (!shader && mPixelShaders) glDisable(GL_FRAGMENT_PROGRAM_ARB);
}

void KWindowGL::setPixelShaderConstant(std::int32_t, std::int32_t) {}

bool KWindowGL::saveBackBuffer(const char* fileName, KImageKind imageKind, std::int32_t width,
                               std::int32_t height) {
  if (!fileName || mWindowWidth <= 0 || mWindowHeight <= 0) return false;
  if (width == 0) width = mGameWidth;
  if (height == 0) height = mGameHeight;
  const std::size_t count = static_cast<std::size_t>(mWindowWidth) * mWindowHeight;
  std::string rgb(count * 3, '\0');
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(mOffsetX, mOffsetY, mWindowWidth, mWindowHeight, GL_RGB, GL_UNSIGNED_BYTE,
               rgb.data());
  auto* pixels = static_cast<std::uint32_t*>(std::malloc(count * 4));
  if (!pixels) return false;
  auto* bytes = reinterpret_cast<unsigned char*>(pixels);
  for (std::int32_t y = 0; y < mWindowHeight; ++y) {
    const char* row =
        rgb.data() + static_cast<std::size_t>(mWindowHeight - 1 - y) * mWindowWidth * 3;
    unsigned char* out = bytes + static_cast<std::size_t>(y) * mWindowWidth * 4;
    for (std::int32_t x = 0; x < mWindowWidth; ++x) {
      out[x * 4 + 0] = static_cast<unsigned char>(row[x * 3 + 0]);
      out[x * 4 + 1] = static_cast<unsigned char>(row[x * 3 + 1]);
      out[x * 4 + 2] = static_cast<unsigned char>(row[x * 3 + 2]);
      out[x * 4 + 3] = 255;
    }
  }
  KImage image;
  image.setPixels(mWindowWidth, mWindowHeight, false, pixels);
  if (width != mWindowWidth || height != mWindowHeight) image.resample(width, height);
  unsigned char* encoded = nullptr;
  std::uint32_t size = 0;
  if (!image.encode(imageKind, &encoded, &size) || !encoded || size == 0) {
    std::free(encoded);
    engineLog("OpenGL: failed to encode image in format %d for saveBackBuffer", imageKind);
    return false;
  }
  // A file that cannot be written is a failure too.
  FILE* file = _fsopen(fileName, "wb", 0);
  bool written = false;
  if (file) {
    written = std::fwrite(encoded, 1, size, file) == size;
    written = std::fclose(file) == 0 && written;
  }
  std::free(encoded);
  return written;
}
