// WGL over SDL on Mesa: a window's context draws into its back buffer, pbuffers are framebuffer
// objects whose picture a texture takes, and a display mode scales the back buffer. Needs a
// display (Xvfb in the test script).
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/wgl/Wgl.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowHooks.h"

namespace {

LRESULT plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

constexpr wchar_t kClass[] = L"WglTestClass";
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Gives each test a visible popup window with a double-buffered RGBA format and a current context.
// The order is fixed: the pixel format must be set on the DC before wglCreateContext can work from
// it.
class GlWindow : public testing::Test {
 protected:
  void SetUp() override {
    // The skip leaves SetUp before anything is made, yet TearDown still runs, which is why the
    // handles start null and are checked there.
    if (!platform::displayAvailable()) GTEST_SKIP() << "no display";
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &plainProc;
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClassExW(&wc), 0);
    window = CreateWindowExW(0, kClass, L"gl", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    dc = GetDC(window);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    const int format = ChoosePixelFormat(dc, &pfd);
    ASSERT_NE(format, 0);
    ASSERT_TRUE(SetPixelFormat(dc, format, &pfd));
    context = wglCreateContext(dc);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);  // made, not current
    ASSERT_TRUE(wglMakeCurrent(dc, context));
  }

  void TearDown() override {
    // Goes back to the desktop mode first, in case a test that changed it stopped at a failed
    // assertion.
    ChangeDisplaySettingsW(nullptr, 0);
    if (context) {
      // The context is made non-current before it is deleted, and the DC is released while its
      // window still exists.
      wglMakeCurrent(nullptr, nullptr);
      wglDeleteContext(context);
    }
    if (dc) ReleaseDC(window, dc);
    if (window) DestroyWindow(window);
    UnregisterClassW(kClass, nullptr);
  }

  // Reads from the current context's read framebuffer, with y counted from the bottom row. The
  // array starts zeroed, so a failed read shows up as zeros, not as stale colour.
  static std::array<unsigned char, 4> pixelAt(int x, int y) {
    std::array<unsigned char, 4> rgba{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }

  HWND window = nullptr;
  HDC dc = nullptr;
  HGLRC context = nullptr;
};

TEST_F(GlWindow, CompatibilityContextClearsAndPresents) {
  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  EXPECT_FALSE(version.empty());
  // Fixed-function drawing needs the compatibility profile.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A core profile would have left GL_INVALID_OPERATION from the matrix calls.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Read before SwapBuffers, because the back buffer's contents are undefined after a swap.
  const auto rgba = pixelAt(kWidth / 2, kHeight / 2);
  EXPECT_EQ(rgba[0], 255);
  EXPECT_EQ(rgba[1], 0);
  EXPECT_TRUE(SwapBuffers(dc));
  EXPECT_EQ(wglGetCurrentDC(), dc);
}

TEST_F(GlWindow, ExtensionEntryPointsAreFoundByName) {
  auto extensions = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(
      wglGetProcAddress("wglGetExtensionsStringARB"));
  ASSERT_NE(extensions, nullptr);
  const std::string text = extensions(dc);
  EXPECT_NE(text.find("WGL_EXT_swap_control"), std::string::npos);
  EXPECT_NE(wglGetProcAddress("wglSwapIntervalEXT"), nullptr);
  EXPECT_NE(wglGetProcAddress("glActiveTextureARB"), nullptr);
  // An unknown name has to give null, since callers probe for optional functions this way.
  EXPECT_EQ(wglGetProcAddress("wglNoSuchFunction"), nullptr);
  // Mesa has framebuffer objects, so pbuffers are offered.
  for (const char* name : {"WGL_ARB_pbuffer", "WGL_ARB_render_texture", "WGL_ARB_pixel_format"})
    EXPECT_NE(text.find(name), std::string::npos) << name;
  for (const char* name : {"wglChoosePixelFormatARB", "wglCreatePbufferARB", "wglGetPbufferDCARB",
                           "wglReleasePbufferDCARB", "wglDestroyPbufferARB", "wglBindTexImageARB",
                           "wglReleaseTexImageARB", "wglQueryPbufferARB"})
    EXPECT_NE(wglGetProcAddress(name), nullptr) << name;
}

TEST_F(GlWindow, PbufferPictureGoesIntoTheBoundTexture) {
  auto choose = reinterpret_cast<PFNWGLCHOOSEPIXELFORMATARBPROC>(
      wglGetProcAddress("wglChoosePixelFormatARB"));
  auto create =
      reinterpret_cast<PFNWGLCREATEPBUFFERARBPROC>(wglGetProcAddress("wglCreatePbufferARB"));
  auto getDc = reinterpret_cast<PFNWGLGETPBUFFERDCARBPROC>(wglGetProcAddress("wglGetPbufferDCARB"));
  auto query = reinterpret_cast<PFNWGLQUERYPBUFFERARBPROC>(wglGetProcAddress("wglQueryPbufferARB"));
  auto bind = reinterpret_cast<PFNWGLBINDTEXIMAGEARBPROC>(wglGetProcAddress("wglBindTexImageARB"));
  auto release =
      reinterpret_cast<PFNWGLRELEASETEXIMAGEARBPROC>(wglGetProcAddress("wglReleaseTexImageARB"));
  auto destroy =
      reinterpret_cast<PFNWGLDESTROYPBUFFERARBPROC>(wglGetProcAddress("wglDestroyPbufferARB"));
  // Checked together before the first call, as calling through a null entry point would crash the
  // test run.
  ASSERT_TRUE(choose && create && getDc && query && bind && release && destroy);

  // Name and value pairs closed by a single 0. The second-last 0 is the value for
  // WGL_DEPTH_BITS_ARB; only the last one ends the list.
  const int attributes[] = {WGL_SUPPORT_OPENGL_ARB,
                            1,
                            WGL_DRAW_TO_PBUFFER_ARB,
                            1,
                            WGL_BIND_TO_TEXTURE_RGBA_ARB,
                            1,
                            WGL_DOUBLE_BUFFER_ARB,
                            0,
                            WGL_PIXEL_TYPE_ARB,
                            WGL_TYPE_RGBA_ARB,
                            WGL_RED_BITS_ARB,
                            8,
                            WGL_GREEN_BITS_ARB,
                            8,
                            WGL_BLUE_BITS_ARB,
                            8,
                            WGL_ALPHA_BITS_ARB,
                            8,
                            WGL_DEPTH_BITS_ARB,
                            0,
                            0};
  int formats[2] = {};
  UINT count = 0;
  // There is room for two formats, so a count of 1 shows that exactly one matches and formats[0]
  // is the one to use.
  ASSERT_TRUE(choose(dc, attributes, nullptr, 2, formats, &count));
  ASSERT_EQ(count, 1u);

  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Null data allocates the 64 by 64 level without filling it, so any colour read back later must
  // have come from the pbuffer.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_FLOAT, nullptr);
  const int pbufferAttributes[] = {WGL_TEXTURE_FORMAT_ARB,
                                   WGL_TEXTURE_RGBA_ARB,
                                   WGL_TEXTURE_TARGET_ARB,
                                   WGL_TEXTURE_2D_ARB,
                                   WGL_MIPMAP_TEXTURE_ARB,
                                   0,
                                   0};
  HPBUFFERARB pbuffer = create(dc, formats[0], 64, 64, pbufferAttributes);
  ASSERT_NE(pbuffer, nullptr);
  int width = 0;
  // Starts at 1 so that the 0 expected below can only come from the query.
  int lost = 1;
  EXPECT_TRUE(query(pbuffer, WGL_PBUFFER_WIDTH_ARB, &width));
  EXPECT_TRUE(query(pbuffer, WGL_PBUFFER_LOST_ARB, &lost));
  EXPECT_EQ(width, 64);
  EXPECT_EQ(lost, 0);
  HDC pbufferDc = getDc(pbuffer);
  HGLRC pbufferContext = wglCreateContext(pbufferDc);
  ASSERT_NE(pbufferContext, nullptr);
  // Shares objects before the pbuffer's context is first made current, while it has none of its
  // own.
  EXPECT_TRUE(wglShareLists(context, pbufferContext));

  // The window keeps its own picture while the pbuffer is drawn.
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Releasing before anything was bound must succeed too.
  EXPECT_TRUE(release(pbuffer, WGL_FRONT_LEFT_ARB));
  ASSERT_TRUE(wglMakeCurrent(pbufferDc, pbufferContext));
  // Green here against blue in the window: the colour read back tells which of the two surfaces
  // was drawn or read.
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(pixelAt(10, 10)[1], 255);
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  EXPECT_EQ(pixelAt(10, 10)[2], 255);
  // The bind call has no texture argument and acts on whatever is bound to GL_TEXTURE_2D, so this
  // must come first.
  glBindTexture(GL_TEXTURE_2D, texture);
  ASSERT_TRUE(bind(pbuffer, WGL_FRONT_LEFT_ARB));
  std::vector<unsigned char> pixels(64 * 64 * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  EXPECT_EQ(pixels[0], 0);
  EXPECT_EQ(pixels[1], 255);
  // The array has 16,384 bytes, so this is index 16,381, the green byte of the last pixel.
  // Together with the first pixel it shows that the whole picture arrived.
  EXPECT_EQ(pixels[pixels.size() - 3], 255);

  // Bound once, the texture is what the pbuffer draws into: no copy is needed to see more.
  EXPECT_TRUE(release(pbuffer, WGL_FRONT_LEFT_ARB));
  ASSERT_TRUE(wglMakeCurrent(pbufferDc, pbufferContext));
  // Red replaces green after the release and without another bind call, so red in the texture
  // below proves shared storage.
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  EXPECT_EQ(pixels[0], 255);
  EXPECT_EQ(pixels[1], 0);
  // The window is still blue, so the second pbuffer drawing did not reach it either.
  EXPECT_EQ(pixelAt(10, 10)[2], 255);
  // Bound again on purpose: the pbuffer is destroyed below while the texture still has its
  // picture.
  ASSERT_TRUE(bind(pbuffer, WGL_FRONT_LEFT_ARB));

  wglDeleteContext(pbufferContext);
  EXPECT_TRUE(destroy(pbuffer));
  // A handle that has already been destroyed must be recognised and refused.
  EXPECT_FALSE(destroy(pbuffer));
  glDeleteTextures(1, &texture);
}

TEST_F(GlWindow, ADisplayModeDrawsAtTheModeSizeAndScalesAtTheSwap) {
  DEVMODEW mode{};
  // Only the size is marked as given, so colour depth and frequency are left to the
  // implementation.
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  mode.dmPelsWidth = 100;
  mode.dmPelsHeight = 50;
  ASSERT_EQ(ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  ASSERT_TRUE(SetWindowPos(window, HWND_TOP, 0, 0, 100, 50, SWP_SHOWWINDOW | SWP_FRAMECHANGED));
  // The back buffer is the mode's size: the engine's viewport and read-back use mode pixels.
  GLint binding = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &binding);
  // A non-zero binding means drawing goes to a framebuffer object of the mode's size, not straight
  // to the window.
  EXPECT_NE(binding, 0);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The far corner of a 100 by 50 buffer, since coordinates start at 0; a smaller buffer would not
  // reach it.
  EXPECT_EQ(pixelAt(99, 49)[1], 255);
  EXPECT_TRUE(SwapBuffers(dc));
  // Scaling into the window needs other bindings for a moment, so the swap must put the off-screen
  // framebuffer back for the next frame.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &binding);
  EXPECT_NE(binding, 0);
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_EQ(clear[1], 1.0f);  // the swap leaves the engine's state as it was

  ASSERT_EQ(ChangeDisplaySettingsW(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  // Leaving the mode takes effect at once, with no swap or wglMakeCurrent in between: drawing goes
  // to the window's own framebuffer again.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &binding);
  EXPECT_EQ(binding, 0);
}

TEST(Wgl, ContextsNeedAWindowWithAFormat) {
  if (!platform::displayAvailable()) GTEST_SKIP() << "no display";
  EXPECT_EQ(wglCreateContext(nullptr), nullptr);
  // GetDC(nullptr) is the screen's DC, which belongs to no window with a pixel format.
  EXPECT_EQ(wglCreateContext(GetDC(nullptr)), nullptr);
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.dwFlags = PFD_DRAW_TO_WINDOW;  // no OpenGL
  EXPECT_EQ(ChoosePixelFormat(GetDC(nullptr), &pfd), 0);
  // The address of a local stands in for a handle that is not null but was never a context, so it
  // must be refused by lookup.
  EXPECT_FALSE(wglMakeCurrent(nullptr, reinterpret_cast<HGLRC>(&pfd)));
}

}  // namespace
