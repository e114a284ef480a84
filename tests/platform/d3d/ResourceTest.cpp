// Resources as the renderers use them: pieces of one picture locking one managed texture in turn,
// sub-rectangle locks, reading a target back into system memory, and pixel shaders kept as copies.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/d3d/D3DRecorder.h"
#include "platform/d3d/D3DSeams.h"
#include "tests/platform/d3d/D3DFixture.h"

namespace d3dtest {
namespace {

namespace recorder = platform::d3d::recorder;

class Resources : public NullDevice {};

// Each piece of a picture is written through its own lock of the same texture, here the left and
// right halves of an 8x4 level. The discard flag on the second lock must not throw away the half
// already written, although on paper it lets the contents go.
TEST_F(Resources, PiecesLockingOneManagedTextureWithDiscardKeepEachOther) {
  IDirect3DTexture9* texture = makeTexture(8, 4, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  const RECT left{0, 0, 4, 4};
  const RECT right{4, 0, 8, 4};
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, &left, D3DLOCK_DISCARD), D3D_OK);
  static_cast<DWORD*>(locked.pBits)[0] = 0xFF112233;
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  ASSERT_EQ(texture->LockRect(0, &locked, &right, D3DLOCK_DISCARD), D3D_OK);
  static_cast<DWORD*>(locked.pBits)[0] = 0xFF445566;
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(static_cast<DWORD*>(locked.pBits)[0], 0xFF112233u);
  // The right piece starts at x = 4, so the first texel written through its lock is DWORD 4 of row
  // 0 when the whole level is locked.
  EXPECT_EQ(static_cast<DWORD*>(locked.pBits)[4], 0xFF445566u);
  texture->UnlockRect(0);
  texture->Release();
}

TEST_F(Resources, ASubRectangleLockPointsAtItsFirstTexel) {
  platform::d3d::d3dSeams().r8g8b8Offered = true;
  struct Case {
    D3DFORMAT format;
    int bytes;
  };
  for (const Case& entry : {Case{D3DFMT_R8G8B8, 3}, Case{D3DFMT_R5G6B5, 2}}) {
    SCOPED_TRACE(testing::Message() << "format " << entry.format);
    IDirect3DTexture9* texture = makeTexture(10, 4, entry.format, D3DPOOL_SYSTEMMEM);
    D3DLOCKED_RECT whole{};
    // The whole level is locked first only to learn its start address and pitch. It is unlocked at
    // once because the lock of the part would otherwise be refused; the kept pointer then serves
    // for arithmetic, not for access.
    ASSERT_EQ(texture->LockRect(0, &whole, nullptr, 0), D3D_OK);
    texture->UnlockRect(0);
    const RECT part{3, 2, 7, 4};
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, &part, 0), D3D_OK);
    EXPECT_EQ(locked.Pitch, whole.Pitch);
    // The part begins at x = 3, y = 2, so its first texel lies two rows and three texels in: 9
    // bytes past the row start for R8G8B8, 6 for R5G6B5. The pitch comes from the lock, since rows
    // may be padded.
    EXPECT_EQ(static_cast<BYTE*>(locked.pBits) - static_cast<BYTE*>(whole.pBits),
              2 * whole.Pitch + 3 * entry.bytes);
    // A second lock of a locked level is refused.
    EXPECT_EQ(texture->LockRect(0, &whole, nullptr, 0), D3DERR_INVALIDCALL);
    texture->UnlockRect(0);
    texture->Release();
  }
}

TEST_F(Resources, TargetsAndTheBackBufferReadBackIntoSystemMemory) {
  IDirect3DTexture9* target =
      makeTexture(16, 8, D3DFMT_R5G6B5, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET);
  IDirect3DTexture9* copy = makeTexture(16, 8, D3DFMT_R5G6B5, D3DPOOL_SYSTEMMEM);
  IDirect3DTexture9* screen = makeTexture(64, 48, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM);
  IDirect3DSurface9* from = nullptr;
  IDirect3DSurface9* into = nullptr;
  IDirect3DSurface9* backBuffer = nullptr;
  IDirect3DSurface9* screenCopy = nullptr;
  target->GetSurfaceLevel(0, &from);
  copy->GetSurfaceLevel(0, &into);
  screen->GetSurfaceLevel(0, &screenCopy);
  device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
  // Both read-backs pair a render target with a system memory surface of the same size and format,
  // which is what GetRenderTargetData asks for.
  EXPECT_EQ(device->GetRenderTargetData(from, into), D3D_OK);
  EXPECT_EQ(device->GetRenderTargetData(backBuffer, screenCopy), D3D_OK);
  // The other way round, or between formats, is not a read-back.
  EXPECT_EQ(device->GetRenderTargetData(into, from), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->GetRenderTargetData(backBuffer, into), D3DERR_INVALIDCALL);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(screenCopy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // 64 texels of 4 bytes give 256 bytes per row, with no padding.
  EXPECT_EQ(locked.Pitch, 64 * 4);
  screenCopy->UnlockRect();
  // GetSurfaceLevel and GetBackBuffer each hand out a reference the caller owns, so the four
  // surfaces are released as well as the three textures.
  for (IUnknown* object :
       std::vector<IUnknown*>{from, into, backBuffer, screenCopy, target, copy, screen})
    object->Release();
}

TEST_F(Resources, PixelShadersKeepACopyOfTheirTokensAndTheirBinding) {
  // The third token ends the shader. The fourth lies behind that end and must not be copied, so
  // the size reported further down is 12 bytes, not 16.
  DWORD tokens[] = {0xFFFF0101, 0x00000042, 0x0000FFFF, 0xDEADBEEF};
  IDirect3DPixelShader9* shader = nullptr;
  ASSERT_EQ(device->CreatePixelShader(tokens, &shader), D3D_OK);
  // Changing the caller's array after creation shows that the shader has its own copy: GetFunction
  // still returns 0x42 for this token.
  tokens[1] = 0;
  UINT size = 0;
  // A null buffer asks for the size in bytes; the second call then fills a buffer of that size.
  ASSERT_EQ(shader->GetFunction(nullptr, &size), D3D_OK);
  ASSERT_EQ(size, 3 * sizeof(DWORD));
  DWORD copy[3] = {};
  ASSERT_EQ(shader->GetFunction(copy, &size), D3D_OK);
  EXPECT_EQ(copy[1], 0x42u);
  EXPECT_EQ(copy[2], 0x0000FFFFu);

  const float constants[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(device->SetPixelShader(shader), D3D_OK);
  ASSERT_EQ(device->SetPixelShaderConstantF(30, constants, 2), D3D_OK);
  // This gives up the test's reference while the shader is bound. The device must hold one of its
  // own, or the snapshot below would find no shader.
  shader->Release();
  platform::d3d::DeviceSnapshot snapshot;
  ASSERT_TRUE(recorder::deviceSnapshot(&snapshot));
  EXPECT_NE(snapshot.pixelShader, "");
  // Two registers of four floats were set from register 30 on. Index 125 is therefore the second
  // float of register 31, which is constants[5].
  EXPECT_EQ(snapshot.pixelShaderConstants[30 * 4 + 5], 6.0f);
  ASSERT_EQ(device->SetPixelShader(nullptr), D3D_OK);
  ASSERT_TRUE(recorder::deviceSnapshot(&snapshot));
  EXPECT_EQ(snapshot.pixelShader, "");
}

}  // namespace
}  // namespace d3dtest
