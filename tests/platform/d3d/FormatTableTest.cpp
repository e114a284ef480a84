// The seven colour formats: which usages the adapter offers them for (by default, refused by a
// seam, R8G8B8 only when offered), their level descriptions and lock pitches, and managed texels
// that outlive a reset.
#include <gtest/gtest.h>

#include "platform/d3d/D3DSeams.h"
#include "tests/platform/d3d/D3DFixture.h"

namespace d3dtest {
namespace {

using platform::d3d::d3dSeams;

// Takes one table of colour formats through three checks: whether the adapter offers each format,
// how its texture levels describe and lock themselves, and whether managed contents survive a
// Reset. The expected answers stand in the table, so a new format needs only a new row. Offers are
// steered through the seams, which are shared state: each test sets r8g8b8Offered itself before it
// relies on it, and a refusal put in place for one check is cleared before the next combination.
struct ColourFormat {
  D3DFORMAT format;
  bool offeredByDefault;
  // Lock pitch of a level 10 texels wide.
  INT pitchOfTen;
  // Of the level 5 texels wide below it.
  INT pitchOfFive;
};

// A pitch is the row's bytes rounded up to a multiple of 4. Ten texels of 2 bytes take 20, but
// five take 10 and become 12; at 3 bytes each, 30 becomes 32 and 15 becomes 16; at 4 bytes nothing
// needs rounding.
constexpr ColourFormat kColourFormats[] = {
    {D3DFMT_X1R5G5B5, true, 20, 12}, {D3DFMT_R5G6B5, true, 20, 12},
    {D3DFMT_A1R5G5B5, true, 20, 12}, {D3DFMT_A4R4G4B4, true, 20, 12},
    {D3DFMT_R8G8B8, false, 32, 16},  {D3DFMT_X8R8G8B8, true, 40, 20},
    {D3DFMT_A8R8G8B8, true, 40, 20},
};

// The two usages differ in a single bit, which lets the refusal check below switch from one to the
// other with an exclusive or.
constexpr DWORD kUsages[] = {0, D3DUSAGE_RENDERTARGET};
constexpr D3DRESOURCETYPE kResourceTypes[] = {D3DRTYPE_TEXTURE, D3DRTYPE_SURFACE};

class FormatTable : public NullDevice {
 protected:
  // Holds the adapter, device type and display format fixed, so that answers differ only by usage,
  // resource type and format.
  HRESULT check(DWORD usage, D3DRESOURCETYPE type, D3DFORMAT format) {
    return direct3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, usage,
                                       type, format);
  }
};

TEST_F(FormatTable, CheckDeviceFormatByUsageAndResourceType) {
  for (const ColourFormat& entry : kColourFormats)
    for (DWORD usage : kUsages)
      for (D3DRESOURCETYPE type : kResourceTypes) {
        SCOPED_TRACE(testing::Message()
                     << "format " << entry.format << " usage " << usage << " type " << type);
        // Set both ways in every round, since the round before left it true.
        d3dSeams().r8g8b8Offered = false;
        EXPECT_EQ(check(usage, type, entry.format),
                  entry.offeredByDefault ? D3D_OK : D3DERR_NOTAVAILABLE);
        d3dSeams().r8g8b8Offered = true;
        EXPECT_EQ(check(usage, type, entry.format), D3D_OK);
        // A refusal takes exactly its format, usage and resource type.
        d3dSeams().refusedFormats = {{entry.format, usage, type}};
        EXPECT_EQ(check(usage, type, entry.format), D3DERR_NOTAVAILABLE);
        // The exclusive or gives the other usage of the pair, which has to stay available while
        // its neighbour is refused.
        EXPECT_EQ(check(usage ^ D3DUSAGE_RENDERTARGET, type, entry.format), D3D_OK);
        // Cleared before the depth check, so that its refusal comes from the format and not from
        // the list.
        d3dSeams().refusedFormats.clear();
        // Colour formats are never depth buffers.
        EXPECT_EQ(check(D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, entry.format),
                  D3DERR_NOTAVAILABLE);
      }
}

TEST_F(FormatTable, LevelsDescribeThemselvesAndLockWithRoundedPitches) {
  for (const ColourFormat& entry : kColourFormats) {
    SCOPED_TRACE(testing::Message() << "format " << entry.format);
    d3dSeams().r8g8b8Offered = false;
    IDirect3DTexture9* texture = nullptr;
    // Creation answers an unoffered format with D3DERR_INVALIDCALL, where CheckDeviceFormat says
    // D3DERR_NOTAVAILABLE. Asking for 0 levels means the full chain down to 1 x 1.
    EXPECT_EQ(device->CreateTexture(10, 6, 0, 0, entry.format, D3DPOOL_MANAGED, &texture, nullptr),
              entry.offeredByDefault ? D3D_OK : D3DERR_INVALIDCALL);
    // Null for the format that was refused; the others must be released before the pointer is used
    // again.
    if (texture) texture->Release();
    d3dSeams().r8g8b8Offered = true;
    texture = makeTexture(10, 6, entry.format, D3DPOOL_MANAGED, 0, 0);
    ASSERT_NE(texture, nullptr);
    // 10 x 6, 5 x 3, 2 x 1, 1 x 1.
    EXPECT_EQ(texture->GetLevelCount(), 4u);
    D3DSURFACE_DESC description{};
    ASSERT_EQ(texture->GetLevelDesc(1, &description), D3D_OK);
    EXPECT_EQ(description.Format, entry.format);
    EXPECT_EQ(description.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(description.Width, 5u);
    EXPECT_EQ(description.Height, 3u);
    // Levels are numbered 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(texture->GetLevelDesc(4, &description), D3DERR_INVALIDCALL);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(locked.Pitch, entry.pitchOfTen);
    texture->UnlockRect(0);
    // Level 1 is 5 texels wide, the width at which the 2-byte and 3-byte formats need padding.
    ASSERT_EQ(texture->LockRect(1, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(locked.Pitch, entry.pitchOfFive);
    texture->UnlockRect(1);
    texture->Release();
  }
}

TEST_F(FormatTable, ManagedTexelsOutliveAReset) {
  d3dSeams().r8g8b8Offered = true;
  for (const ColourFormat& entry : kColourFormats) {
    SCOPED_TRACE(testing::Message() << "format " << entry.format);
    IDirect3DTexture9* texture = makeTexture(10, 2, entry.format, D3DPOOL_MANAGED);
    ASSERT_NE(texture, nullptr);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
    auto* bytes = static_cast<BYTE*>(locked.pBits);
    // Fills both rows for their full pitch, padding included. The largest case is 80 bytes, and
    // steps of 7 repeat only after 256, so no two bytes are equal and a shifted or swapped row
    // would show.
    for (int i = 0; i < 2 * locked.Pitch; ++i) bytes[i] = static_cast<BYTE>(i * 7 + 1);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    D3DPRESENT_PARAMETERS parameters = presentParameters();
    // The texture is kept across the Reset on purpose, as a managed one does not have to be
    // released first.
    ASSERT_EQ(device->Reset(&parameters), D3D_OK);
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Taken from the new lock, because the pointer of the first one ended with its unlock.
    bytes = static_cast<BYTE*>(locked.pBits);
    for (int i = 0; i < 2 * locked.Pitch; ++i)
      ASSERT_EQ(bytes[i], static_cast<BYTE>(i * 7 + 1)) << "byte " << i;
    texture->UnlockRect(0);
    texture->Release();
  }
}

}  // namespace
}  // namespace d3dtest
