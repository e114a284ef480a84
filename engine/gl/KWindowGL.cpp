/*
 * Creates the game window with its OpenGL context, finds out what the driver can do, and takes it
 * all down again. createGameWindow registers a class, picks the screen mode, opens the window and
 * makes a context current; only then can probeCapabilities fill the capability flags and the
 * shared function pointers. startDrawing then makes this the engine's window, and the requirement
 * tests, side frames and first present follow. Steps that fail once the window is being made go
 * through fail, which undoes the work with cleanUp. isAccelerated runs the same creation on a
 * second, hidden object whose mTestWindow flag keeps it away from engine-wide state.
 */
#include "engine/gl/KWindowGL.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/KMiscTools.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/GLWorldView.h"
#include "engine/gl/KBatchGL.h"
#include "engine/gl/KGLState.h"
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

// The command id the Alt+Enter accelerator sends; it has to differ from any other command id the
// window procedure handles.
constexpr WORD kFullScreenCommand = 1024;
constexpr WORD kVkReturn = 0x0D;
// Lies between the 120 dpi of 125 % scaling and the 144 dpi of 150 %, so the larger desktop limits
// apply from 150 % on.
constexpr int kHighDpi = 130;
constexpr std::int32_t kDefaultMaxTexture = 1024;
constexpr std::int32_t kRenderTargetTestSize = 256;
constexpr int kTitleUnits = 255;

void loadIdentity(float* m) {
  std::fill(m, m + 16, 0.0f);
  m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// A null text counts as lacking the extension, so a driver that returns no extension string ends
// up with the dependent capabilities off.
bool contains(const char* text, const char* name) { return text && std::strstr(text, name); }

// Lowers only A to Z, whatever the locale, and turns a null into an empty string, so driver names
// can be searched without a check first.
std::string lowered(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// Looks up an extension function and stores it in pointer, writing null when there is none.
// wglGetProcAddress answers only while a context is current, so this must not run before
// wglMakeCurrent.
template <class T>
bool find(T& pointer, const char* name) {
  pointer = reinterpret_cast<T>(wglGetProcAddress(name));
  return pointer != nullptr;
}

}  // namespace

// The two projection arrays have no initial value in the class. Starting both as identity lets
// setMatrix multiply them even when only one has been given.
KWindowGL::KWindowGL(bool wantsDepthBuffer) : mWantsDepthBuffer(wantsDepthBuffer) {
  loadIdentity(mProjectionFirst);
  loadIdentity(mProjectionSecond);
}

// The order matters: callbacks go first so that messages sent during destruction cannot reach the
// game, and pictures and batches are freed while the context they belong to still exists. cleanUp
// deletes that context afterwards.
KWindowGL::~KWindowGL() {
  mEventCallback = nullptr;
  mMessageHook = nullptr;
  releasePictures();
  // The acceleration probe can live beside a real game window, so it must leave the shared text
  // batch, the input and the engine-wide window pointers alone.
  if (!mTestWindow) {
    ClipCursor(nullptr);
    deleteSharedTextBatch();
    releaseInput();
    if (mRenderingContext) {
      KBatchGL::freeAllBatches();
      KGraphicGL::freeAllPictures();
    }
    // Cleared only when it points here, so that destroying one window does not detach another that
    // has taken over.
    if (KMiscTools::currentWindow == this) KMiscTools::currentWindow = nullptr;
    if (GLStateCache::instance().mWindow == this) GLStateCache::instance().mWindow = nullptr;
  }
  cleanUp();
  if (!mTestWindow && KWindow::gameWindowHandle() &&
      KWindow::windowOfHandle(KWindow::gameWindowHandle()) == this)
    KWindow::attachGameWindow(nullptr, nullptr);
}

void KWindowGL::releasePictures() {
  mLeftFrame.reset();
  mRightFrame.reset();
}

// Can be called at any stage of creation and more than once: each handle is checked before use and
// nulled after. It runs before a new creation, after a failed one and from the destructor. Things
// go in reverse order of making: context, device context, then the window.
void KWindowGL::cleanUp() {
  ClipCursor(nullptr);
  if (mRenderingContext) {
    // Blits still queued go with the context.
    if (GLStateCache::instance().mWindow == this) GLStateCache::instance().dropBlits();
    // The context is released from the thread before it is deleted, and the drawing thread's mark
    // is cleared with it.
    wglMakeCurrent(nullptr, nullptr);
    KMiscTools::clearDrawingThread();
    wglDeleteContext(mRenderingContext);
    mRenderingContext = nullptr;
  }
  if (mDeviceContext) {
    // Needs mWindow, so it has to come before DestroyWindow.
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

// Undoes a partial creation and returns false, so that callers can write "return fail(...)". A
// null text means the reason has been logged already. The class is unregistered after cleanUp
// because Windows refuses to remove a class that still has a window.
bool KWindowGL::fail(const char* text) {
  if (!mTestWindow && text) engineLog("%s", text);
  cleanUp();
  UnregisterClassW(mClassName, GetModuleHandleA(nullptr));
  return false;
}

// Returns true with a current context and a presented first frame, or false with the window and
// context gone. A depth of -1 takes the desktop's colour depth. The probe object takes the same
// path but is never shown or attached, and leaves right after the capabilities are read.
bool KWindowGL::createGameWindow(std::int32_t width, std::int32_t height, std::int32_t depth,
                                 bool windowed, const char* title, std::int32_t) {
  // 1. The class name.
  const wchar_t* className = mTestWindow                      ? kProbeClass
                             : KMiscTools::instanceClassSet() ? KMiscTools::instanceClassName()
                                                              : kDefaultClass;
  // Copies at most MAX_PATH - 1 units; the array starts zeroed, so its last unit remains the
  // terminator.
  std::wcsncpy(mClassName, className, MAX_PATH - 1);
  // Runs before mFullScreen is overwritten below, so that a full-screen mode left from an earlier
  // creation is still recognised and undone.
  cleanUp();
  if (!mTestWindow)
    engineLog("OpenGL: creating %dx%d game window (%s mode)", width, height,
              windowed ? "windowed" : "fullscreen");

  // 2. The window class.
  HINSTANCE module = GetModuleHandleA(nullptr);
  WNDCLASSEXW existing{};
  // Registering a name that is already taken in this module fails, so a class left from an earlier
  // window is removed first.
  if (GetClassInfoExW(module, mClassName, &existing)) UnregisterClassW(mClassName, module);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  // Without this style Windows sends the window no double-click messages.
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
  // The window size starts equal to the game size; computeAspectCorrection may change it and the
  // offsets further down.
  mGameWidth = mWindowWidth = width;
  mGameHeight = mWindowHeight = height;
  mOffsetX = mOffsetY = 0;
  mLetterboxed = false;
  mFullScreen = !windowed;
  mReturnToFullScreen = false;
  mShowCursorWhileInactive = false;
  mBeenInFront = mBackgroundWaitLogged = false;

  // 4. The desktop.
  const std::int32_t desktopWidth = GetSystemMetrics(SM_CXSCREEN);
  const std::int32_t desktopHeight = GetSystemMetrics(SM_CYSCREEN);
  // Looked up by name at run time, so that the program still starts where user32 does not export
  // it.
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
    // At 96 dpi a 1024x768 desktop counts as small and 1280x1024 does not; at 144 dpi 1366x768
    // does, because its height is not above 899. A small desktop forces full screen whatever the
    // caller asked for.
    if (small) {
      setWindowedUnavailable(true);
      mFullScreen = true;
    }
    // Only a start that asked for a window is told it cannot have one.
    if (mWindowedUnavailable) warnWindowedUnavailable(windowed);
  }

  // 6, 7. The mode and the current display settings.
  std::int32_t modeWidth = width;
  std::int32_t modeHeight = height;
  // Takes the mode by reference: what comes back in modeWidth and modeHeight is the display mode
  // to ask for, which may differ from the game's size.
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
    if (!requestFullScreenMode(modeWidth, modeHeight, depth)) {
      engineLog("OpenGL: failed to switch to fullscreen, continuing in windowed mode");
      // Everything the aspect correction may have set is put back to the plain game size, since a
      // window shows the game unscaled and without bars.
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
  // The wanted client area. AdjustWindowRect grows it by the caption and borders of the style, so
  // that an 800x600 game gets 800x600 pixels inside the frame; a bare popup has nothing to add.
  RECT outer{0, 0, mFullScreen ? modeWidth : mWindowWidth,
             mFullScreen ? modeHeight : mWindowHeight};
  AdjustWindowRect(&outer, style, FALSE);
  const ACCEL fullScreenKey{FVIRTKEY | FALT, kVkReturn, kFullScreenCommand};
  mAccelerators = CreateAcceleratorTableW(&fullScreenKey, 1);
  copyTitle(title);

  // 12. The window.
  const int outerWidth = outer.right - outer.left;
  const int outerHeight = outer.bottom - outer.top;
  // Centres the outer rectangle: one 820 wide on a 1920 desktop starts at (1920 - 820) / 2 = 550.
  mWindow = CreateWindowExW(0, mClassName, mTitle, style, (desktopWidth - outerWidth) / 2,
                            (desktopHeight - outerHeight) / 2, outerWidth, outerHeight, nullptr,
                            nullptr, module, nullptr);
  if (!mWindow) return fail("OpenGL: CreateWindowEx ERROR");
  if (!mTestWindow) {
    KWindow::attachGameWindow(mWindow, this);
    installKeyboardHook();
    // From here on windowProc finds the object and passes messages to it. Those sent during
    // CreateWindowExW arrive before this and go to DefWindowProcW, as do all messages of the
    // probe, which never stores the pointer.
    SetWindowLongPtrW(mWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    platform::raiseOnInstanceRequest(mWindow);
  }

  // 13.
  const bool placed = !mFullScreen || SetWindowPos(mWindow, HWND_TOP, 0, 0, modeWidth, modeHeight,
                                                   SWP_NOZORDER | SWP_NOREDRAW);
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
  // Depth bits are asked for only when the constructor was told to; 2-D drawing runs with the
  // depth test off.
  pfd.cDepthBits = mWantsDepthBuffer ? 16 : 0;
  mDeviceContext = GetDC(mWindow);
  const int format = ChoosePixelFormat(mDeviceContext, &pfd);
  if (!format) return fail("OpenGL: ChoosePixelFormat ERROR");
  if (!SetPixelFormat(mDeviceContext, format, &pfd)) return fail("OpenGL: SetPixelFormat ERROR");
  mRenderingContext = wglCreateContext(mDeviceContext);
  if (!mRenderingContext) return fail("OpenGL: wglCreateContext ERROR");
  if (!wglMakeCurrent(mDeviceContext, mRenderingContext))
    return fail("OpenGL: wglMakeCurrent ERROR");
  // Paired with clearDrawingThread in cleanUp; this thread now owns the current context.
  KMiscTools::setDrawingThread();

  // 15. The game window's first state.
  if (!mTestWindow) {
    glShadeModel(GL_SMOOTH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Game coordinates with the origin at the top left and y growing downwards, one unit for each
    // game pixel.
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
  // The probe has its answer in mAccelerated now; its destructor removes the hidden window and
  // context.
  if (mTestWindow) return true;

  // 20, 21. Cursor confinement, the surface and input.
  ClipCursor(nullptr);
  // Reset before startDrawing, which reads it to decide whether to set the pointer scale, so that
  // no wish from an earlier mode is carried over.
  mWindowScaleWanted = false;
  if (mFullScreen) confineCursor(true);
  startDrawing();

  // 22. Requirements.
  if (mMaxTextureSize > 0 && mMaxTextureSize < mMinTextureSize) {
    engineLog("OpenGL: minimum requirement of %dx%d textures not met, ERROR", mMinTextureSize,
              mMinTextureSize);
    return fail(nullptr);
  }
  // Bit 0 of the requirement flags makes render targets compulsory. A real 256x256 target is made,
  // since the extension strings alone do not prove that one can be created.
  if (mRequirementFlags & 1) {
    KGraphic* test = createKGraphic();
    const bool made = test && test->makeRenderTarget(kRenderTargetTestSize, kRenderTargetTestSize,
                                                     true, true, false);
    // Deleted before the result is judged, because fail deletes the context the picture belongs
    // to.
    delete test;
    if (!made) {
      engineLog("OpenGL: render target test failed");
      engineLog("OpenGL: GL extensions: %s", glGetString(GL_EXTENSIONS));
      return fail("OpenGL: minimum requirement of render targets support not met, ERROR");
    }
  }

  // 23. Swap interval.
  applySwapInterval();

  // 24. Side frames.
  for (auto [frame, file] :
       {std::pair{&mLeftFrame, kLeftFrameFile}, {&mRightFrame, kRightFrameFile}}) {
    frame->reset(createKGraphic());
    loadFramePicture(frame->get(), file);
  }

  // A window the desktop would not show full screen goes back to being a window.
  if (!placed) {
    engineLog("OpenGL: failed to switch to fullscreen, continuing in windowed mode");
    // The result of SetWindowPos was kept until here, so that the context, input and side frames
    // are in place before the mode changes.
    toggleFullScreen(false);
  }

  // 25.
  flipBackBuffer(true);
  // Restarted after the first present, which can itself spend time waiting in the background.
  resetFrameTiming();
  processEvents();
  return true;
}

// Needs a current context. Each capability is true only if its extension is named and all its
// listed functions were found. The chains stop at the first miss and leave later pointers
// untouched, so other code must go by the flags.
void KWindowGL::probeCapabilities() {
  const char* versionText = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // atof reads just the leading number, so a version text starting "4.6.0" gives 4.6; a missing
  // text counts as 1.0.
  const double version = versionText ? std::atof(versionText) : 1.0;
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
  std::snprintf(mAdapterName, kAdapterNameSize, "%s", renderer ? renderer : "");
  if (!mTestWindow) {
    engineLog("OpenGL: system supports version %g", version);
    engineLog("OpenGL: display adapter is '%s' '%s'", vendor ? vendor : "", mAdapterName);
  }
  mAccelerated = true;
  // Windows' own software renderer names itself "GDI Generic" by "Microsoft Corporation"; either
  // name is enough to count as not accelerated.
  if (lowered(renderer).find("gdi generic") != std::string::npos ||
      lowered(vendor).find("microsoft corporation") != std::string::npos) {
    if (!mTestWindow) engineLog("OpenGL: driver seems to do software rendering");
    mAccelerated = false;
  }
  GLint maxTexture = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  // A driver that reports nothing leaves maxTexture at 0, which is replaced by 1024 so that the
  // size check after the probe has a usable number.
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
  // 2 means clamp to edge is part of the core, as it is from OpenGL 1.2 on, 1 that an extension
  // supplies it, and 0 that there is none.
  mClampMode =
      version >= 1.2 ? 2
      : (contains(ext, "GL_EXT_texture_edge_clamp") || contains(ext, "GL_SGIS_texture_edge_clamp"))
          ? 1
          : 0;
  mVertexBuffers =
      contains(ext, "GL_ARB_vertex_buffer_object") && find(f.glGenBuffersARB, "glGenBuffersARB") &&
      find(f.glBindBufferARB, "glBindBufferARB") && find(f.glBufferDataARB, "glBufferDataARB") &&
      find(f.glDeleteBuffersARB, "glDeleteBuffersARB");
  // All or nothing: if one of the four functions is missing, those already found are dropped too.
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
  // WGL extensions have a list of their own. The ARB query needs the device context; the older EXT
  // one takes no argument and is tried only when the first is absent.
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

// Answers from a throwaway window on the first call and from the stored result later. The probe
// asks for 800x600 windowed at the desktop's depth; failing to create it counts as not
// accelerated. The inner block destroys the probe before the game's context is made current again.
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

// Widens each byte to one UTF-16 unit, so 0xE9 becomes U+00E9; without the unsigned cast a signed
// char would extend to 0xFFE9. Stops after 255 units and always terminates, so mTitle must hold
// 256. A null title gives an empty one.
void KWindowGL::copyTitle(const char* title) {
  std::int32_t units = 0;
  for (; title && title[units] && units < kTitleUnits; ++units)
    mTitle[units] = static_cast<wchar_t>(static_cast<unsigned char>(title[units]));
  mTitle[units] = 0;
}

void KWindowGL::setTitle(const char* title) {
  copyTitle(title);
  if (mWindow) SetWindowTextW(mWindow, mTitle);
}

void KWindowGL::startDrawing() {
  mSurfaceWidth = mGameWidth;
  mSurfaceHeight = mGameHeight;
  mRenderingToTarget = false;
  initDrawState(this);
  initInput(this);
  // The scale is game units per window pixel: a game 600 high shown 900 pixels high gives about
  // 0.667.
  if (mWindowScaleWanted)
    setWindowScale(static_cast<float>(mGameHeight) / static_cast<float>(mWindowHeight), mOffsetX,
                   mOffsetY);
  KMiscTools::currentWindow = this;
}

// A negative frame rate limit turns waiting for the vertical blank off; zero or more turns it on.
// Without the extension the driver's setting stays.
void KWindowGL::applySwapInterval() {
  if (mSwapControl) glExtensions().wglSwapIntervalEXT(mMaxFrameRate < 0 ? 0 : 1);
}
