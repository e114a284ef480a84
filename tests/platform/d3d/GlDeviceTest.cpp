// Pixels through the Direct3D 9 device drawn by the OpenGL executor, read back through
// GetRenderTargetData: the pictures' textured quad, a clear limited to the viewport and a 16-bit
// render target. Needs a display (Xvfb).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/d3d/D3D9.h"
#include "platform/d3d/D3DSeams.h"
#include "platform/win32/WindowHooks.h"
#include "tests/platform/d3d/GlExecutorFixture.h"

namespace d3dtest {
namespace {

// Draws through a Direct3D 9 device in a popup window and compares single pixels with values
// worked out by hand. SetUp makes the window, the Direct3D object and the device in that order,
// sets up a pixel-sized coordinate system and opens the scene, so a test can clear and draw at
// once. Results come back through readBack, which copies a render target into a system-memory
// texture and unpacks it row by row; backBuffer does this for the back buffer. A failed readback
// may give an empty vector, so tests check the size before they index.
constexpr wchar_t kDeviceClass[] = L"GlDeviceTestClass";

class GlDevice : public testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from here with device and direct3D still null, and TearDown runs all the
    // same, which is why it tests both pointers.
    if (!platform::displayAvailable()) GTEST_SKIP() << "no display";
    platform::d3d::resetSeams();
    popup = std::make_unique<PopupWindow>(kDeviceClass, kWidth, kHeight);
    window = popup->handle();
    ASSERT_NE(window, nullptr);
    direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = kWidth;
    parameters.BackBufferHeight = kHeight;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.Windowed = TRUE;
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    ASSERT_EQ(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                     D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device),
              D3D_OK);
    // The pictures' states and projection: drawing coordinate (x, y) is pixel (x, y).
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    D3DMATRIX projection{};
    // Scales a span of kWidth units to the 2 units between the left and right edge of clip space;
    // the next line does the same for the height.
    projection._11 = 2.0f / kWidth;
    projection._22 = 2.0f / kHeight;
    projection._33 = projection._44 = 1.0f;
    D3DMATRIX view = platform::d3d::identityMatrix();
    // Moves the origin from the centre to the top left corner: x = 0 becomes -kWidth / 2, which
    // the projection turns into -1. The y axis points up, so pixel row y is reached with the
    // vertex coordinate -y, as in the quad test's -199.5.
    view._41 = -kWidth / 2;
    view._42 = kHeight / 2;
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetTransform(D3DTS_VIEW, &view);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
  }

  // Undoes SetUp in reverse, with the device gone before the window it draws to.
  void TearDown() override {
    if (device) device->Release();
    if (direct3D) direct3D->Release();
    popup.reset();
    platform::d3d::resetSeams();
  }

  // The surface's pixels through GetRenderTargetData into a system-memory texture.
  std::vector<std::uint32_t> readBack(IDirect3DSurface9* source, UINT width, UINT height,
                                      D3DFORMAT format, int bytes) {
    IDirect3DTexture9* copy = nullptr;
    // GetRenderTargetData neither converts nor scales, so the copy has the size and format of its
    // source.
    EXPECT_EQ(device->CreateTexture(width, height, 1, 0, format, D3DPOOL_SYSTEMMEM, &copy, nullptr),
              D3D_OK);
    std::vector<std::uint32_t> pixels;
    // The empty result tells the caller that nothing was read.
    if (!copy) return pixels;
    IDirect3DSurface9* destination = nullptr;
    EXPECT_EQ(copy->GetSurfaceLevel(0, &destination), D3D_OK);
    EXPECT_EQ(device->GetRenderTargetData(source, destination), D3D_OK);
    D3DLOCKED_RECT locked{};
    if (destination->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
      for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x) {
          // Cleared first because a 16-bit format fills only two of the four bytes. The upper half
          // then stays 0, and a red R5G6B5 pixel reads as 0x0000F800.
          std::uint32_t pixel = 0;
          // Rows are found by the pitch, which may be larger than width times bytes. The bytes
          // argument has to match the format: 4 for X8R8G8B8, 2 for R5G6B5.
          std::memcpy(&pixel,
                      static_cast<const unsigned char*>(locked.pBits) + y * locked.Pitch +
                          x * static_cast<UINT>(bytes),
                      static_cast<std::size_t>(bytes));
          pixels.push_back(pixel);
        }
      destination->UnlockRect();
    }
    destination->Release();
    copy->Release();
    return pixels;
  }

  std::vector<std::uint32_t> backBuffer() {
    IDirect3DSurface9* back = nullptr;
    EXPECT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    if (!back) return {};
    auto pixels = readBack(back, kWidth, kHeight, D3DFMT_X8R8G8B8, 4);
    back->Release();
    // The top byte of X8R8G8B8 carries no colour and may hold anything, so it is masked off before
    // pixels are compared.
    for (std::uint32_t& p : pixels) p &= 0x00FFFFFFu;
    return pixels;
  }

  // Owns the window; the handle kept beside it is valid only as long as this object lives.
  std::unique_ptr<PopupWindow> popup;
  HWND window = nullptr;
  IDirect3D9* direct3D = nullptr;
  IDirect3DDevice9* device = nullptr;
};

TEST_F(GlDevice, PicturesQuadMovedByHalfAPixelCoversExactlyItsPixels) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(kFixtureSide, kFixtureSide, 1, 0, D3DFMT_A8R8G8B8,
                                  D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (int y = 0; y < kFixtureSide; ++y)
    for (int x = 0; x < kFixtureSide; ++x) {
      const D3DCOLOR texel = fixtureTexel(x, y);
      // Copied row by row through the pitch, as a locked row may be longer than its texels.
      std::memcpy(static_cast<unsigned char*>(locked.pBits) + y * locked.Pitch + x * 4, &texel, 4);
    }
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
  device->SetTexture(0, texture);
  device->SetFVF(kLitFvf);
  // Pixel centres lie on whole coordinates in Direct3D 9, so edges at 299.5 and 303.5 enclose the
  // centres 300 to 303, and 199.5 to 203.5 the rows 200 to 203. With edges on whole numbers the
  // outer centres would lie exactly on them.
  const LitVertex v[4] = {{299.5f, -199.5f, 0, 0xFFFFFFFFu, 0, 0},
                          {303.5f, -199.5f, 0, 0xFFFFFFFFu, 1, 0},
                          {299.5f, -203.5f, 0, 0xFFFFFFFFu, 0, 1},
                          {303.5f, -203.5f, 0, 0xFFFFFFFFu, 1, 1}};
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof v[0]), D3D_OK);
  const auto pixels = backBuffer();
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight);
  // Checks a 6 x 6 block: the 16 pixels of the quad and the ring of 20 around it, which must still
  // be black. A quad off by one pixel in any direction fails on both.
  for (int y = 199; y <= 204; ++y)
    for (int x = 299; x <= 304; ++x) {
      const bool in = x >= 300 && x < 304 && y >= 200 && y < 204;
      EXPECT_EQ(pixels[y * kWidth + x], in ? fixtureTexel(x - 300, y - 200) & 0xFFFFFFu : 0u)
          << x << ", " << y;
    }
  // Unbound first, so that the Release below gives up the last reference and the device does not
  // keep the texture.
  device->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(GlDevice, ClearTouchesOnlyTheViewport) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
  // Starts at (50, 60) and is 100 x 80 in size, so it covers columns 50 to 149 and rows 60 to 139.
  const D3DVIEWPORT9 viewport{50, 60, 100, 80, 0, 1};
  ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
  // No rectangles are given, so the viewport alone sets the limits of this clear.
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), D3D_OK);
  const auto pixels = backBuffer();
  ASSERT_FALSE(pixels.empty());
  // Two opposite corner pixels inside must be red, and one pixel just beyond each of the four
  // edges must keep the black of the first clear.
  for (const auto& [x, y, red] :
       {std::tuple{50, 60, true}, std::tuple{149, 139, true}, std::tuple{49, 60, false},
        std::tuple{150, 100, false}, std::tuple{100, 59, false}, std::tuple{100, 140, false}})
    EXPECT_EQ(pixels[y * kWidth + x], red ? 0xFF0000u : 0u) << x << ", " << y;
}

TEST_F(GlDevice, SixteenBitRenderTargetReadsBack) {
  IDirect3DTexture9* target = nullptr;
  ASSERT_EQ(device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_R5G6B5, D3DPOOL_DEFAULT,
                                  &target, nullptr),
            D3D_OK);
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(target->GetSurfaceLevel(0, &surface), D3D_OK);
  ASSERT_EQ(device->SetRenderTarget(0, surface), D3D_OK);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), D3D_OK);
  // Left, top, right and bottom, with the last two exclusive: columns 0 and 1 over all four rows.
  const D3DRECT left{0, 0, 2, 4};
  ASSERT_EQ(device->Clear(1, &left, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), D3D_OK);
  const auto pixels = readBack(surface, 4, 4, D3DFMT_R5G6B5, 2);
  ASSERT_EQ(pixels.size(), 16u);
  // Columns 1 and 2 lie on either side of the rectangle's edge. Full red fills the top five bits,
  // 0xF800, and full blue the lowest five, 0x001F.
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(pixels[y * 4 + 1], 0xF800u) << y;
    EXPECT_EQ(pixels[y * 4 + 2], 0x001Fu) << y;
  }
  IDirect3DSurface9* back = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  // Binding the back buffer again makes the device let go of the surface before the test releases
  // it and its texture.
  device->SetRenderTarget(0, back);
  back->Release();
  surface->Release();
  target->Release();
}

// Draws from a vertex buffer read its vertices when drawn: rewriting them under a no-overwrite
// lock changes only later draws, whether the batch is short enough to be queued or is drawn from
// the buffer itself.
TEST_F(GlDevice, BufferDrawsKeepTheVerticesTheyWereGiven) {
  // The members have to follow the order that kFvf implies, position with rhw, then colour, then
  // one pair of texture coordinates: 28 bytes with nothing in between.
  struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
  };
  constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
  // A square of 10 pixels from (left, 10) in the first six vertices; the rest draw nothing.
  const auto writeSquare = [](ScreenVertex* out, int count, float left, D3DCOLOR color) {
    // The same half pixel shift as in the quad test: left = 10 gives edges at 9.5 and 19.5, which
    // cover columns 10 to 19. The rows are 10 to 19 for every square.
    const float l = left - 0.5f;
    const float t = 9.5f;
    const float r = l + 10;
    const float b = t + 10;
    const ScreenVertex square[6] = {{l, t, 0, 1, color, 0, 0}, {r, t, 0, 1, color, 0, 0},
                                    {l, b, 0, 1, color, 0, 0}, {r, t, 0, 1, color, 0, 0},
                                    {r, b, 0, 1, color, 0, 0}, {l, b, 0, 1, color, 0, 0}};
    // Vertices after the sixth all sit on one point, so their triangles have no area. A batch of
    // 600 is thus 200 triangles of which two can be seen, and both batch sizes give the same
    // picture.
    for (int i = 0; i < count; ++i)
      out[i] = i < 6 ? square[i] : ScreenVertex{0, 0, 0, 1, color, 0, 0};
  };
  for (const int batch : {6, 600}) {
    SCOPED_TRACE(batch);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
    IDirect3DVertexBuffer9* buffer = nullptr;
    // Room for two batches, so the second can be written beside the first without touching it.
    ASSERT_EQ(device->CreateVertexBuffer(2 * batch * sizeof(ScreenVertex),
                                         D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kFvf,
                                         D3DPOOL_DEFAULT, &buffer, nullptr),
              D3D_OK);
    device->SetFVF(kFvf);
    device->SetStreamSource(0, buffer, 0, sizeof(ScreenVertex));
    const UINT triangles = static_cast<UINT>(batch / 3);
    // The size of one batch in bytes and also the offset of the second: 168 for 6 vertices, 16800
    // for 600.
    const UINT secondHalf = static_cast<UINT>(batch * sizeof(ScreenVertex));
    void* locked = nullptr;
    ASSERT_EQ(buffer->Lock(0, secondHalf, &locked, D3DLOCK_DISCARD), D3D_OK);
    writeSquare(static_cast<ScreenVertex*>(locked), batch, 10, 0xFFFF0000u);
    buffer->Unlock();
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangles), D3D_OK);
    ASSERT_EQ(buffer->Lock(secondHalf, secondHalf, &locked, D3DLOCK_NOOVERWRITE), D3D_OK);
    writeSquare(static_cast<ScreenVertex*>(locked), batch, 30, 0xFF00FF00u);
    buffer->Unlock();
    // The start is counted in vertices, not bytes, so batch points to the first vertex of the
    // second half.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<UINT>(batch), triangles),
              D3D_OK);
    // The first batch's vertices again, rewritten after they were drawn.
    ASSERT_EQ(buffer->Lock(0, secondHalf, &locked, D3DLOCK_NOOVERWRITE), D3D_OK);
    // Overwrites the red square's vertices with a blue square at 50. If the first draw had not
    // read its vertices yet, the red square would be missing from the picture.
    writeSquare(static_cast<ScreenVertex*>(locked), batch, 50, 0xFF0000FFu);
    buffer->Unlock();
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangles), D3D_OK);
    const auto pixels = backBuffer();
    buffer->Release();
    ASSERT_FALSE(pixels.empty());
    // Row 15 crosses all three squares, and columns 15, 35 and 55 lie inside those that start at
    // 10, 30 and 50. Column 70 is right of the last one and must still be black.
    for (const auto& [x, color] : {std::pair{15, 0xFF0000u}, std::pair{35, 0x00FF00u},
                                   std::pair{55, 0x0000FFu}, std::pair{70, 0u}})
      EXPECT_EQ(pixels[15 * kWidth + x], color) << x;
  }
}

}  // namespace
}  // namespace d3dtest
