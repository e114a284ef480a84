#include "tests/engine/gl/GLTestWindow.h"

#include <GL/gl.h>

#include <algorithm>

#include "engine/gl/GLStateCache.h"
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

GLTestWindow::GLTestWindow() : KWindowD3D9(false) {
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

// The window's 2-D view: y upwards on the screen; into a render target, the first texture row
// holds the top of the drawing.
void GLTestWindow::setWorldView(float x, float y, float angle, float scale, bool clear) {
  const float w = static_cast<float>(mSurfaceWidth);
  const float h = static_cast<float>(mSurfaceHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (!mToTarget)
    glOrtho(0, w, 0, h, -100, 100);
  else
    glOrtho(0, w, h, 0, -100, 100);
  if (clear) {
    glClearColor(mClearColor[0], mClearColor[1], mClearColor[2], mClearColor[3]);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  if (!mToTarget) {
    const float hw = static_cast<float>(mSurfaceWidth / 2);
    const float hh = static_cast<float>(mSurfaceHeight / 2);
    glTranslatef(hw + x, hh + y, 0);
    glRotatef(angle, 0, 0, 1);
    glScalef(scale, scale, 1);
    glTranslatef(-hw, -hh, 0);
  } else {
    const float gw = static_cast<float>(mGameWidth);
    const float gh = static_cast<float>(mGameHeight);
    glTranslatef(0, h - gh, 0);
    glTranslatef(x, y, 0);
    glTranslatef(gw / 2, gh / 2, 0);
    glRotatef(angle, 0, 0, 1);
    glScalef(scale, scale, 1);
    glTranslatef(-gw / 2, -gh / 2, 0);
    glTranslatef(0, gh, 0);
  }
}

void GLTestWindow::begin(const Capabilities& caps) {
  // Other tests in the program make and end windows of their own.
  wglMakeCurrent(static_cast<HDC>(mDC), static_cast<HGLRC>(mContext));
  mCaps = caps;
  mToTarget = false;
  mSurfaceWidth = mGameWidth;
  mSurfaceHeight = mGameHeight;
  glViewport(0, 0, mGameWidth, mGameHeight);
  glDisable(GL_SCISSOR_TEST);
  initDrawState(this);
  setClearColor(0, 0, 0, 1);
  setWorldView(0, 0, 0, 1, true);
}

std::vector<std::uint32_t> GLTestWindow::readGame() {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(mGameWidth) * mGameHeight);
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
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, mGameHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
  return pixel;
}
