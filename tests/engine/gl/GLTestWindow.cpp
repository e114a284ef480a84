/*
 * Opens a real OpenGL window, resets it between tests and reads back what was drawn. The window is
 * created once, on the first call of get, and then shared, so a test starts with begin to drop the
 * state left by the one before. The surface size and target flag kept by glSetSurface feed each
 * later setWorldView. Both readers flush the queued blits first and turn OpenGL's bottom-up rows
 * into the game's top-down ones.
 */
#include "tests/engine/gl/GLTestWindow.h"

#include <GL/gl.h>

#include <algorithm>

#include "engine/gl/GLStateCache.h"
#include "engine/gl/GLWorldView.h"
#include "platform/wgl/Wgl.h"
#include "platform/win32/WindowHooks.h"

namespace {
constexpr int kGameWidth = 1024;
constexpr int kGameHeight = 768;
}  // namespace

GLWindowLink::Capabilities allCapabilities() {
  GLWindowLink::Capabilities caps;
  caps.nonSquareTextures = true;
  caps.renderTargets = true;
  caps.multitexture = true;
  caps.vertexBuffers = true;
  return caps;
}

GLTestWindow* GLTestWindow::get() {
  // Runs once. If the constructor gave up, the null result is kept too, so later calls return it
  // without trying again.
  static GLTestWindow* window = [] {
    auto* w = new GLTestWindow;
    if (w->mContext) return w;
    delete w;
    return static_cast<GLTestWindow*>(nullptr);
  }();
  return window;
}

static LRESULT plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

GLTestWindow::GLTestWindow() {
  if (!platform::displayAvailable()) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &plainProc;
  wc.lpszClassName = L"GLPictureTests";
  if (!RegisterClassExW(&wc)) return;
  HWND handle = CreateWindowExW(0, wc.lpszClassName, L"gl", WS_POPUP | WS_VISIBLE, 0, 0, kGameWidth,
                                kGameHeight, nullptr, nullptr, nullptr, nullptr);
  if (!handle) return;
  HDC dc = GetDC(handle);
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof(pfd);
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  const int format = ChoosePixelFormat(dc, &pfd);
  if (!format || !SetPixelFormat(dc, format, &pfd)) return;
  HGLRC context = wglCreateContext(dc);
  if (!context || !wglMakeCurrent(dc, context)) return;
  // The members are filled in only after every step has succeeded. An early return above leaves
  // mContext null, which is how get recognises a failure.
  mHandle = handle;
  mDC = dc;
  mContext = context;
  mGameWidth = mWindowWidth = kGameWidth;
  mGameHeight = mWindowHeight = kGameHeight;
  mSurfaceWidth = kGameWidth;
  mSurfaceHeight = kGameHeight;
}

void GLTestWindow::glSetSurface(std::int32_t width, std::int32_t height, bool toTarget) {
  mSurfaceWidth = width;
  mSurfaceHeight = height;
  mToTarget = toTarget;
}

void GLTestWindow::setWorldView(float x, float y, float angle, float scale, bool clear) {
  applyWorldView({mSurfaceWidth, mSurfaceHeight, mGameWidth, mGameHeight, mToTarget}, x, y, angle,
                 scale, clear, mClearColor);
}

void GLTestWindow::begin(const Capabilities& caps) {
  // Other tests in the program make and end windows of their own.
  wglMakeCurrent(static_cast<HDC>(mDC), static_cast<HGLRC>(mContext));
  mCaps = caps;
  // A test may have ended with a render target's surface still set; the view below is computed
  // from these values.
  mToTarget = false;
  mSurfaceWidth = mGameWidth;
  mSurfaceHeight = mGameHeight;
  glViewport(0, 0, mGameWidth, mGameHeight);
  glDisable(GL_SCISSOR_TEST);
  initDrawState(this);
  // Must come before setWorldView, which clears with this colour.
  setClearColor(0, 0, 0, 1);
  setWorldView(0, 0, 0, 1, true);
}

std::vector<std::uint32_t> GLTestWindow::readGame() {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(mGameWidth) * mGameHeight);
  // Blits still waiting in the queue would be missing from the pixels read below.
  GLStateCache::instance().flushBlits();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, mGameWidth, mGameHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Top row first, as the game sees it.
  std::vector<std::uint32_t> flipped(pixels.size());
  for (int y = 0; y < mGameHeight; ++y)
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(mGameHeight - 1 - y) * mGameWidth,
                mGameWidth, flipped.begin() + static_cast<std::ptrdiff_t>(y) * mGameWidth);
  return flipped;
}

std::uint32_t GLTestWindow::pixelAt(std::int32_t x, std::int32_t y) {
  std::uint32_t pixel = 0;
  GLStateCache::instance().flushBlits();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // OpenGL counts rows from the bottom, so game row 0 is read at 767.
  glReadPixels(x, mGameHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
  return pixel;
}
