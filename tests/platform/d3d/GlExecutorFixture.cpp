/*
 * Gives the pixel tests a window with an executor on it, and helpers that draw shapes and read
 * pixels back. SetUp makes the window, then the executor, then the back buffer, whose setup also
 * resets the draw state. Tests change the shared state between draws; the strip helpers pass it to
 * the executor with their vertices, and the readers return the result as a Frame.
 */
#include "tests/platform/d3d/GlExecutorFixture.h"

#include "platform/win32/WindowHooks.h"

namespace d3dtest {
namespace {

constexpr wchar_t kClass[] = L"GlExecutorTestClass";

// The pictures' orthographic projection: 2 / w, 2 / h, depth 0..1.
D3DMATRIX ortho(float width, float height) {
  // Elements not set stay zero, so there is no offset here: the origin lands in the middle of the
  // target, and the view matrix has to move it to the corner.
  D3DMATRIX m{};
  m._11 = 2.0f / width;
  m._22 = 2.0f / height;
  m._33 = 1.0f;
  m._44 = 1.0f;
  return m;
}

D3DMATRIX translation(float x, float y) {
  D3DMATRIX m = platform::d3d::identityMatrix();
  m._41 = x;
  m._42 = y;
  return m;
}

}  // namespace

D3DCOLOR fixtureTexel(int x, int y) {
  // The index runs from 0 to 15, so red rises from 8 to 248, green falls from 244 to 4 and no
  // channel overflows its byte. Texel (1, 2) has index 9 and gives 0xFF986455.
  const auto i = static_cast<std::uint32_t>(y * kFixtureSide + x);
  return 0xFF000000u | (i * 16 + 8) << 16 | ((15 - i) * 16 + 4) << 8 | (i * 5 + 40);
}

void GlExecutorTest::SetUp() {
  if (!platform::displayAvailable()) GTEST_SKIP() << "no display";
  popup = std::make_unique<PopupWindow>(kClass, kWidth, kHeight);
  window = popup->handle();
  ASSERT_NE(window, nullptr);
  executor = platform::d3d::makeGlExecutor(window);
  ASSERT_NE(executor, nullptr);
  ASSERT_TRUE(setUpBackBuffer(kWidth, kHeight, true, D3DFMT_UNKNOWN));
}

void GlExecutorTest::TearDown() {
  // The executor works on the popup's window, so it goes first. After a skipped SetUp both
  // pointers are empty and the resets do nothing.
  executor.reset();
  popup.reset();
}

bool GlExecutorTest::setUpBackBuffer(int width, int height, bool windowed, D3DFORMAT depth) {
  platform::d3d::BackBufferSetup setup;
  setup.window = window;
  setup.width = width;
  setup.height = height;
  setup.windowed = windowed;
  setup.interval = 0;
  setup.depthFormat = depth;
  // A failure leaves the recorded size and the draw state as they were; backBuffer() sizes its
  // frame from that record.
  if (!executor->setUpBackBuffer(setup)) return false;
  backBufferWidth = width;
  backBufferHeight = height;
  resetState(width, height);
  return true;
}

void GlExecutorTest::resetState(int targetWidth, int targetHeight) {
  // Carried over the reset, since a fresh DrawState would restart the count and could repeat a
  // number already used for other contents.
  const std::uint64_t version = state.version;
  state = platform::d3d::DrawState{};
  state.version = version + 1;
  state.render.lighting = FALSE;
  state.render.cullMode = D3DCULL_NONE;
  state.render.zWriteEnable = FALSE;
  state.stages[0].alphaOp = D3DTOP_MODULATE;
  state.fvf = kLitFvf;
  state.viewport = {0, 0, static_cast<DWORD>(targetWidth), static_cast<DWORD>(targetHeight), 0, 1};
  state.projection = ortho(static_cast<float>(targetWidth), static_cast<float>(targetHeight));
  // At 400 x 300, drawing point (0, 0) moves to (-200, 150), which the projection scales to (-1,
  // 1), the top left corner.
  state.view =
      translation(static_cast<float>(-(targetWidth / 2)), static_cast<float>(targetHeight / 2));
}

platform::d3d::GlTexture* GlExecutorTest::fixtureTexture(D3DFORMAT format) {
  platform::d3d::GlTexture* texture =
      executor->createTexture(format, kFixtureSide, kFixtureSide, 1, false);
  if (!texture) return nullptr;
  std::array<D3DCOLOR, kFixtureSide * kFixtureSide> texels{};
  for (int y = 0; y < kFixtureSide; ++y)
    for (int x = 0; x < kFixtureSide; ++x) texels[y * kFixtureSide + x] = fixtureTexel(x, y);
  executor->uploadTexture(texture, 0, {0, 0, kFixtureSide, kFixtureSide}, texels.data(),
                          kFixtureSide * 4);
  return texture;
}

platform::d3d::GlTexture* GlExecutorTest::renderTarget(D3DFORMAT format, int width, int height) {
  return executor->createTexture(format, width, height, 1, true);
}

void GlExecutorTest::clear(const D3DRECT& rect, D3DCOLOR color, DWORD flags, float z) {
  executor->clear(&rect, 1, flags, color, z, 0);
}

void GlExecutorTest::strip(float x1, float y1, float x2, float y2, D3DCOLOR color, float z) {
  // Corners go top left, top right, bottom left, bottom right, so the strip's two triangles share
  // the diagonal from top right to bottom left.
  const LitVertex v[4] = {{x1, -y1, z, color, 0, 0},
                          {x2, -y1, z, color, 1, 0},
                          {x1, -y2, z, color, 0, 1},
                          {x2, -y2, z, color, 1, 1}};
  state.fvf = kLitFvf;
  executor->draw(state, D3DPT_TRIANGLESTRIP, 2, v, sizeof(LitVertex));
}

void GlExecutorTest::screenStrip(float x1, float y1, float x2, float y2, D3DCOLOR color,
                                 float rhw) {
  const ScreenVertex v[4] = {{x1, y1, 0, rhw, color, 0, 0},
                             {x2, y1, 0, rhw, color, 1, 0},
                             {x1, y2, 0, rhw, color, 0, 1},
                             {x2, y2, 0, rhw, color, 1, 1}};
  state.fvf = kScreenFvf;
  executor->draw(state, D3DPT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex));
}

Frame GlExecutorTest::backBuffer() {
  Frame frame{backBufferWidth, backBufferHeight, {}};
  frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
  // A failed read marks the test as failed but still returns the frame, filled with zeros.
  EXPECT_TRUE(executor->readBackBuffer({0, 0, frame.width, frame.height}, frame.pixels.data(),
                                       frame.width * 4, D3DFMT_X8R8G8B8));
  return frame;
}

Frame GlExecutorTest::targetPixels(platform::d3d::GlTexture* target, int width, int height) {
  Frame frame{width, height, {}};
  frame.pixels.resize(static_cast<std::size_t>(width) * height);
  EXPECT_TRUE(executor->readTexture(target, frame.pixels.data(), width * 4));
  return frame;
}

}  // namespace d3dtest
