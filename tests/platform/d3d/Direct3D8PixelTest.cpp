// The Direct3D 8 runtime drawing with OpenGL: the renderer's fill and half-pixel quad land where
// the Direct3D 9 ones do, read back through the lockable back buffer; a render target comes back
// upright through CopyRects; a full-screen device sent behind is lost, then waits for a Reset.
// Needs a display (Xvfb).
#include <SDL.h>

#include <cstring>

#include "platform/win32/WindowHooks.h"
#include "platform/win32/WindowRecords.h"
#include "tests/platform/d3d/Direct3D8Fixture.h"
#include "tests/platform/d3d/GlExecutorFixture.h"

namespace d3dtest {
namespace {

// The red, green and blue of this are 0, which is why the picture check below can expect plain 0
// around the quad.
constexpr D3DCOLOR kCleared = 0xFF000000u;
constexpr D3DCOLOR kFill = 0xFF20C040u;

class Direct3D8Pixels : public Direct3D8Device {
 protected:
  // Does not call the base SetUp, which would open a second device without an executor; `open`
  // does all that is needed. After a skip TearDown still runs and finds null pointers.
  void SetUp() override {
    if (!platform::displayAvailable()) GTEST_SKIP() << "no display";
    open(platform::d3d::ExecutorChoice::OpenGl, kWidth, kHeight);
  }

  // The pictures' drawing set-up: drawing coordinate (x, y) lands on pixel (x, y) through the
  // projection and view the renderer sets, vertices sent at -y, point filtering as stage states.
  void pictureState() {
    D3DMATRIX projection{};
    // Together with the view, x becomes (x - kWidth / 2) * 2 / kWidth, so 0 gives -1 and kWidth
    // gives 1. A vertex at -y becomes (kHeight / 2 - y) * 2 / kHeight, so y = 0 gives 1, the top,
    // and kHeight gives -1, the bottom.
    projection._11 = 2.0f / kWidth;
    projection._22 = 2.0f / kHeight;
    projection._33 = 1.0f;
    projection._44 = 1.0f;
    D3DMATRIX view = platform::d3d::identityMatrix();
    // Direct3D multiplies row vectors, so the translation is in the fourth row.
    view._41 = -kWidth / 2.0f;
    view._42 = kHeight / 2.0f;
    ASSERT_EQ(device->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
    ASSERT_EQ(device->SetTransform(D3DTS_VIEW, &view), D3D_OK);
    // Lighting is on by default and would replace the colours stored in the vertices, which the
    // fills are compared with.
    ASSERT_EQ(device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    // In Direct3D 8 a vertex format code goes to SetVertexShader, which then selects the
    // fixed-function pipeline.
    ASSERT_EQ(device->SetVertexShader(kLitFvf), D3D_OK);
    // Point filtering gives each pixel one whole texel, so the result can be compared exactly.
    for (const D3DTEXTURESTAGESTATETYPE filter : {D3DTSS_MAGFILTER, D3DTSS_MINFILTER})
      ASSERT_EQ(device->SetTextureStageState(0, filter, D3DTEXF_POINT), D3D_OK);
  }

  void strip(float x1, float y1, float x2, float y2, D3DCOLOR color) {
    // The order is top left, top right, bottom left, bottom right, which a strip turns into two
    // triangles. y is negated to suit the view in pictureState, and the texture coordinates span
    // the whole picture.
    const LitVertex v[4] = {{x1, -y1, 0, color, 0, 0},
                            {x2, -y1, 0, color, 1, 0},
                            {x1, -y2, 0, color, 0, 1},
                            {x2, -y2, 0, color, 1, 1}};
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(LitVertex)), D3D_OK);
  }

  IDirect3DTexture8* fixturePicture() {
    IDirect3DTexture8* texture =
        makeTexture(kFixtureSide, kFixtureSide, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    if (!texture) return nullptr;
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < kFixtureSide; ++y)
      for (int x = 0; x < kFixtureSide; ++x) {
        const D3DCOLOR texel = fixtureTexel(x, y);
        // Rows are Pitch bytes apart, which may be more than the width times 4, so each address is
        // worked out from the pitch. The caller releases the texture.
        std::memcpy(static_cast<char*>(locked.pBits) + y * locked.Pitch + x * 4, &texel, 4);
      }
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    return texture;
  }

  // The back buffer through a read lock of the whole or of a rectangle, top row first.
  Frame lockedBackBuffer(const RECT* rect = nullptr) {
    IDirect3DSurface8* backBuffer = heldBackBuffer();
    if (!backBuffer) return {};
    // Serves only to size the frame; the lock is given `rect` itself, so null still reaches it as
    // null.
    const RECT whole{0, 0, kWidth, kHeight};
    const RECT& area = rect ? *rect : whole;
    Frame frame{
        static_cast<int>(area.right - area.left), static_cast<int>(area.bottom - area.top), {}};
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(backBuffer->LockRect(&locked, rect, kReadBackBuffer), D3D_OK);
    // If the lock fails, pBits is null and no rows are copied.
    for (int y = 0; y < frame.height && locked.pBits; ++y) {
      // Pitch counts bytes and the pointer moves by 4-byte pixels: with a pitch of 1600, row 2
      // starts at 2 * 1600 / 4 = 800 pixels.
      const auto* row = static_cast<const std::uint32_t*>(locked.pBits) + y * locked.Pitch / 4;
      frame.pixels.insert(frame.pixels.end(), row, row + frame.width);
    }
    EXPECT_EQ(backBuffer->UnlockRect(), D3D_OK);
    backBuffer->Release();
    return frame;
  }

  // The window coming to the front or going behind, as the desktop tells it.
  void focus(bool gained) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    // The event has to carry the SDL id of this very window to be matched to it.
    event.window.windowID = SDL_GetWindowID(platform::windowRecord(window)->sdl);
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    // Pushing only queues the event; the loop below empties the message queue, so the change of
    // focus has been handled when this returns.
    SDL_PushEvent(&event);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
};

// Checks the filled area and a border one pixel wide around it, cut off at the frame's edges, so a
// fill that is too large fails as well as one too small. The right and bottom edges are exclusive:
// for 10, 20, 30, 40 it looks at x from 9 to 30 and expects the colour from 10 to 29.
void expectFilled(const Frame& frame, int x1, int y1, int x2, int y2, D3DCOLOR inside) {
  for (int y = std::max(0, y1 - 1); y < std::min(frame.height, y2 + 1); ++y)
    for (int x = std::max(0, x1 - 1); x < std::min(frame.width, x2 + 1); ++x) {
      const bool in = x >= x1 && x < x2 && y >= y1 && y < y2;
      ASSERT_EQ(frame.rgbAt(x, y), (in ? inside : kCleared) & 0x00FFFFFFu) << x << ", " << y;
    }
}

TEST_F(Direct3D8Pixels, FillsAndAHalfPixelQuadLandWhereTheDirect3D9OnesDo) {
  pictureState();
  IDirect3DTexture8* picture = fixturePicture();
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, kCleared, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  // Untextured fills at integer edges.
  ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
  ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE), D3D_OK);
  struct Fill {
    int x1, y1, x2, y2;
  };
  // An ordinary block, the single pixel in the top left corner, a block reaching x = 400 and y =
  // 300, and a column one pixel wide. Pixel centres lie on whole numbers in Direct3D 8, so an edge
  // falls right on centres: those on the left and top edges are drawn, those on the right and
  // bottom are not.
  const Fill fills[] = {{10, 20, 30, 40}, {0, 0, 1, 1}, {398, 297, 400, 300}, {50, 5, 51, 90}};
  for (const Fill& f : fills)
    strip(static_cast<float>(f.x1), static_cast<float>(f.y1), static_cast<float>(f.x2),
          static_cast<float>(f.y2), kFill);
  // The picture's 4 x 4 quad drawn at (300, 200), moved by half a pixel.
  ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
  // The texel is multiplied by the vertex colour, and the white given to the strip leaves it
  // unchanged.
  ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE), D3D_OK);
  ASSERT_EQ(device->SetTexture(0, picture), D3D_OK);
  // The edges from 299.5 to 303.5 enclose the centres 300 to 303, four pixels. At pixel 300 the
  // texture coordinate is 0.5 / 4 = 0.125, the middle of the first of four texels, so each pixel
  // gets its own texel.
  strip(299.5f, 199.5f, 303.5f, 203.5f, 0xFFFFFFFFu);
  ASSERT_EQ(device->EndScene(), D3D_OK);

  const Frame frame = lockedBackBuffer();
  for (const Fill& f : fills) {
    SCOPED_TRACE(testing::Message() << f.x1 << ", " << f.y1 << " - " << f.x2 << ", " << f.y2);
    expectFilled(frame, f.x1, f.y1, f.x2, f.y2, kFill);
  }
  // Covers the 4 x 4 quad and one pixel around it, where the cleared black must remain.
  for (int y = 199; y <= 204; ++y)
    for (int x = 299; x <= 304; ++x) {
      const bool in = x >= 300 && x < 304 && y >= 200 && y < 204;
      ASSERT_EQ(frame.rgbAt(x, y), in ? fixtureTexel(x - 300, y - 200) & 0xFFFFFF : 0)
          << x << ", " << y;
    }
  // A locked rectangle starts at its own corner.
  const RECT quad{300, 200, 304, 204};
  // Its (0, 0) is pixel (300, 200) and its (3, 3) is pixel (303, 203).
  const Frame corner = lockedBackBuffer(&quad);
  EXPECT_EQ(corner.rgbAt(0, 0), fixtureTexel(0, 0) & 0xFFFFFF);
  EXPECT_EQ(corner.rgbAt(3, 3), fixtureTexel(3, 3) & 0xFFFFFF);
  // Unbinding drops the device's own reference, so the release below frees the picture here and
  // not with the device.
  EXPECT_EQ(device->SetTexture(0, nullptr), D3D_OK);
  picture->Release();
}

TEST_F(Direct3D8Pixels, ARenderTargetComesBackUprightThroughCopyRects) {
  constexpr D3DCOLOR kRed = 0xFFFF0000u;
  constexpr D3DCOLOR kGreen = 0xFF00FF00u;
  IDirect3DTexture8* targetTexture =
      makeTexture(32, 32, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET);
  IDirect3DTexture8* copy = makeTexture(32, 32, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM);
  IDirect3DSurface8* target = levelOf(targetTexture);
  IDirect3DSurface8* into = levelOf(copy);
  IDirect3DSurface8* backBuffer = heldBackBuffer();
  ASSERT_NE(backBuffer, nullptr);

  ASSERT_EQ(device->SetRenderTarget(target, nullptr), D3D_OK);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, kRed, 1.0f, 0), D3D_OK);
  // Eight wide and four high, and touching the top: a copy turned upside down would have green in
  // rows 28 to 31, and one with x and y swapped would lose it at (7, 3).
  const D3DRECT topLeft{0, 0, 8, 4};
  ASSERT_EQ(device->Clear(1, &topLeft, D3DCLEAR_TARGET, kGreen, 1.0f, 0), D3D_OK);
  // Drawing goes back to the back buffer before the copy, so the source is no longer bound as the
  // target.
  ASSERT_EQ(device->SetRenderTarget(backBuffer, nullptr), D3D_OK);
  // No rectangles and a count of 0 copy the whole surface; both have the same size and format, as
  // CopyRects does not convert.
  ASSERT_EQ(device->CopyRects(target, nullptr, 0, into, nullptr), D3D_OK);

  D3DLOCKED_RECT locked{};
  ASSERT_EQ(copy->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  auto pixel = [&](int x, int y) {
    std::uint32_t value;
    std::memcpy(&value, static_cast<const char*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
    // The top byte of X8R8G8B8 has no defined content, so it is masked off.
    return value & 0x00FFFFFFu;
  };
  EXPECT_EQ(pixel(0, 0), kGreen & 0xFFFFFF);
  // (7, 3) is the last green pixel; (8, 3) and (0, 4) are the first red ones to the right and
  // below.
  EXPECT_EQ(pixel(7, 3), kGreen & 0xFFFFFF);
  EXPECT_EQ(pixel(8, 3), kRed & 0xFFFFFF);
  EXPECT_EQ(pixel(0, 4), kRed & 0xFFFFFF);
  EXPECT_EQ(pixel(31, 31), kRed & 0xFFFFFF);
  EXPECT_EQ(copy->UnlockRect(0), D3D_OK);
  for (IUnknown* object :
       std::initializer_list<IUnknown*>{backBuffer, into, copy, target, targetTexture})
    object->Release();
}

TEST_F(Direct3D8Pixels, AFullScreenDeviceSentBehindIsLostThenWaitsForAReset) {
  // The window has to be in front before the device goes full screen, so that sending it behind
  // later is a real change.
  focus(true);
  d3d8::D3DPRESENT_PARAMETERS parameters = presentParameters();
  parameters.Windowed = FALSE;
  parameters.SwapEffect = D3DSWAPEFFECT_COPY;
  // Direct3D 8 takes an interval other than the default only for full-screen devices, so it is set
  // along with Windowed = FALSE.
  parameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
  ASSERT_EQ(device->Reset(&parameters), D3D_OK);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  focus(false);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  // While the window is behind, even a Reset with valid parameters is refused as lost.
  EXPECT_EQ(device->Reset(&parameters), D3DERR_DEVICELOST);

  focus(true);
  // Coming back to the front does not restore the device: it now reports that it can be reset, yet
  // Present goes on failing until the Reset below succeeds.
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  ASSERT_EQ(device->Reset(&parameters), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  // Goes back to windowed mode, so TearDown releases a device that is neither lost nor full
  // screen.
  parameters = presentParameters();
  EXPECT_EQ(device->Reset(&parameters), D3D_OK);
}

}  // namespace
}  // namespace d3dtest
