/*
 * Switches the window between windowed and full-screen display and keeps the placement of the
 * game's picture on the screen. toggleFullScreen drives the work: computeAspectCorrection fills
 * the scale, size and offset fields, the display mode and window style follow, and then the
 * viewport, cursor limits and scissor box are set from those same fields. A failed switch to full
 * screen falls into the windowed path, so both outcomes leave through the same clearing and timing
 * steps. The small functions at the end pass window state to the drawing code.
 */
#include <GL/gl.h>

#include <cmath>

#include "engine/core/KMiscTools.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/KGLState.h"
#include "engine/gl/KGraphicGL.h"
#include "engine/gl/KWindowGL.h"
#include "engine/window/KInput.h"

namespace {

// With an 800x600 game the ratio is 1.333, so a desktop counts as narrow only below about 1.323.
constexpr float kNarrowMargin = 0.01f;
// Desktops of this ratio or wider get no correction: 2560x1080 is 2.37 and keeps the plain game
// mode.
constexpr float kWidestRatio = 2.0f;
// A style set with SetWindowLongW takes effect on the frame only after SetWindowPos with
// SWP_FRAMECHANGED.
constexpr UINT kRepositionFlags = SWP_SHOWWINDOW | SWP_FRAMECHANGED;

}  // namespace

// Only the fields named in dmFields count, so the refresh rate is left open. CDS_FULLSCREEN makes
// the change temporary, and any result other than plain success, including one that asks for a
// restart, returns false.
bool KWindowGL::requestFullScreenMode(std::int32_t width, std::int32_t height, std::int32_t depth) {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  mode.dmBitsPerPel = static_cast<DWORD>(depth);
  return ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

// modeWidth and modeHeight carry the game's size in and the display mode to request out. They
// become the desktop's size only when the picture is letterboxed; on the early returns they stay
// as they came.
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
  // Bars go left and right. An 800x600 game on 1920x1080 gets scale 1.8, a 1440x1080 picture and
  // an x offset of 240. An equal ratio also lands here, with an offset of 0.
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

// Needs the placement fields already set. Without a letterbox rememberScale has no effect.
void KWindowGL::confineCursor(bool rememberScale) {
  // The pointer is read through the letterbox whether the system's pointer shows or the game
  // draws its own: the game's pointer stays where the player points on the screen.
  const RECT area = picturePixels(picturePlacement());
  ClipCursor(&area);
  if (mLetterboxed) mWindowScaleWanted = rememberScale;
}

// The values are matched to members by position, and the letterbox flag comes first here but last
// in glPicturePlace.
KPicturePlacement KWindowGL::picturePlacement() const {
  return {mLetterboxed, mOffsetX, mOffsetY, mWindowWidth, mWindowHeight, mGameWidth, mGameHeight};
}

void KWindowGL::gameViewport() { glViewport(mOffsetX, mOffsetY, mWindowWidth, mWindowHeight); }

bool KWindowGL::toggleFullScreen(bool fullScreen) {
  // This test comes first, so while windowed mode is unavailable even a request for the current
  // full-screen state returns false.
  if (mWindowedUnavailable && mFullScreen) return false;
  if (fullScreen == mFullScreen) return true;
  GLStateCache::instance().flushBlits();
  // A switch asked for mid-frame: the window's own context draws again before its surface
  // changes, and is the one the drawing state is set up for.
  KGraphicGL::endOpenRenderTargets();
  if (mRenderingContext) wglMakeCurrent(mDeviceContext, mRenderingContext);
  bool result = true;
  const DWORD windowedStyle = WS_VISIBLE | kWindowedStyle;
  // Starts as the client area and grows by the frame, so left and top can turn negative; sizes are
  // therefore taken later as differences of its edges.
  RECT outer{0, 0, mGameWidth, mGameHeight};
  AdjustWindowRect(&outer, windowedStyle, FALSE);
  // Must be set before computeAspectCorrection, which returns without any correction while this is
  // false.
  mFullScreen = fullScreen;
  // Read before the placement fields change, and given back through setMouseGamePosition once the
  // new placement stands.
  const std::int32_t pointerX = getMouseWindowX();
  const std::int32_t pointerY = getMouseWindowY();
  ClipCursor(nullptr);
  mWindowScaleWanted = false;
  DEVMODEW current{};
  current.dmSize = sizeof(current);
  if (fullScreen) {
    std::int32_t modeWidth = mGameWidth;
    std::int32_t modeHeight = mGameHeight;
    // The screen metrics are read before the mode changes, while they still give the desktop's
    // size.
    computeAspectCorrection(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), modeWidth,
                            modeHeight);
    EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &current);
    mDepth = static_cast<std::int32_t>(current.dmBitsPerPel);
    mDisplayFrequency = static_cast<std::int32_t>(current.dmDisplayFrequency);
    mDisplayWidth = modeWidth;
    mDisplayHeight = modeHeight;
    engineLog("OpenGL: toggling display mode to fullscreen");
    mDisplayChangeByEngine = true;
    bool placed = false;
    if (requestFullScreenMode(modeWidth, modeHeight, mDepth)) {
      SetWindowLongW(mWindow, GWL_STYLE, static_cast<LONG>(WS_POPUP));
      placed = SetWindowPos(mWindow, HWND_TOP, 0, 0, modeWidth, modeHeight, kRepositionFlags);
    }
    if (placed) {
      engineLog("OpenGL: toggled to fullscreen mode, %dx%dx%d", modeWidth, modeHeight, mDepth);
      gameViewport();
      confineCursor(true);
    } else {
      // The window goes back to what it was, on the desktop's own mode.
      engineLog("OpenGL: failed to switch to fullscreen, continuing in windowed mode");
      // Clearing the flag leads into the windowed block below, which undoes the mode, style and
      // placement.
      mFullScreen = false;
      result = false;
    }
  } else {
    engineLog("OpenGL: toggling to windowed mode");
  }
  if (!mFullScreen) {
    // A null mode restores the one stored in the registry. It has to come before the depth and the
    // screen metrics are read again.
    ChangeDisplaySettingsW(nullptr, 0);
    mWindowWidth = mDisplayWidth = mGameWidth;
    mWindowHeight = mDisplayHeight = mGameHeight;
    mOffsetX = mOffsetY = 0;
    mLetterboxed = false;
    EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &current);
    mDepth = static_cast<std::int32_t>(current.dmBitsPerPel);
    SetWindowLongW(mWindow, GWL_STYLE, static_cast<LONG>(windowedStyle));
    // Centred on the desktop's own mode, now that no mode of the game's is set.
    const int outerWidth = outer.right - outer.left;
    const int outerHeight = outer.bottom - outer.top;
    SetWindowPos(mWindow, HWND_NOTOPMOST, (GetSystemMetrics(SM_CXSCREEN) - outerWidth) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - outerHeight) / 2, outerWidth, outerHeight,
                 kRepositionFlags);
    SetForegroundWindow(mWindow);
    ShowWindow(mWindow, SW_SHOWNORMAL);
    UpdateWindow(mWindow);
    SetFocus(mWindow);
    glViewport(0, 0, mGameWidth, mGameHeight);
  }
  startDrawing();
  setMouseGamePosition(pointerX, pointerY);
  // glClear obeys the scissor box, so the test must be off for the bars to be cleared too.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  flipBackBuffer(true);
  // After the swap the back buffer may be another, or one made anew at the new size: the bars
  // are cleared as well, since nothing draws them again when no side frames fill them.
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // From here on drawing is held to the picture and cannot spill into the bars.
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
  applySwapInterval();
  resetFrameTiming();
  processEvents();
  return result;
}

HWND KWindowGL::getWindowHandle() { return mWindow; }
bool KWindowGL::isWideScreen() { return mWideScreen; }
// This and the next query answer with constants and do not ask the driver.
std::int32_t KWindowGL::getVideoMemoryKB() { return -1; }
std::int32_t KWindowGL::getAvailableTextureMemoryKB() { return 0; }
bool KWindowGL::supportsNonPow2Textures() { return mNonPow2Textures; }

void KWindowGL::setMaxFrameRate(std::int32_t framesPerSecond) {
  KWindow::setMaxFrameRate(framesPerSecond);
  applySwapInterval();
}

GLWindowLink::Capabilities KWindowGL::glCapabilities() {
  return {mNonPow2Textures, mRenderTargets, mMultitexture, mVertexBuffers};
}

GLWindowLink::PicturePlace KWindowGL::glPicturePlace() {
  return {mOffsetX, mOffsetY, mWindowWidth, mWindowHeight, mLetterboxed};
}

// Only records the surface; no OpenGL state changes here.
void KWindowGL::glSetSurface(std::int32_t width, std::int32_t height, bool toTarget) {
  mSurfaceWidth = width;
  mSurfaceHeight = height;
  mRenderingToTarget = toTarget;
}
