// The Direct3D object: the desktop's mode, our identifier and capabilities, depth formats, and
// the one HAL device it makes at a time.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/d3d/core/Direct3D.h"
#include "platform/ddraw/DDraw.h"
#include "platform/seams/Seams.h"
#include "tests/platform/d3d/D3DFixture.h"

namespace d3dtest {
namespace {

// Adds to the fixture the removal of any desktop a test has set. It runs after a failed assertion
// too, so a made-up mode does not leak into the next test, and it must still call the base class
// to finish the teardown.
class Adapter : public NullDevice {
 protected:
  void TearDown() override {
    platform::clearDesktop();
    NullDevice::TearDown();
  }
};

// The desktop changes while the same Direct3D object lives on, so the mode has to follow the
// current desktop: 32 bits give X8R8G8B8, then 16 bits give R5G6B5, with size and refresh rate
// passed through.
TEST_F(Adapter, DisplayModeIsTheDesktopsAtItsDepth) {
  for (const auto& [bits, format] :
       {std::pair{32, D3DFMT_X8R8G8B8}, std::pair{16, D3DFMT_R5G6B5}}) {
    platform::DesktopSeam desktop;
    desktop.width = 1366;
    desktop.height = 768;
    desktop.bitsPerPixel = bits;
    desktop.frequency = 75;
    platform::setDesktop(desktop);
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, 1366u);
    EXPECT_EQ(mode.Height, 768u);
    EXPECT_EQ(mode.RefreshRate, 75u);
    EXPECT_EQ(mode.Format, format);
  }
  D3DDISPLAYMODE mode{};
  // D3DADAPTER_DEFAULT is 0 and there is no second adapter, so index 1 is an invalid call.
  EXPECT_EQ(direct3D->GetAdapterDisplayMode(1, &mode), D3DERR_INVALIDCALL);
}

TEST_F(Adapter, IdentifiesItselfAsOurs) {
  D3DADAPTER_IDENTIFIER9 identifier{};
  ASSERT_EQ(direct3D->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &identifier), D3D_OK);
  EXPECT_STREQ(identifier.Description, "Vantorel Direct3D over OpenGL");
  EXPECT_STREQ(identifier.Driver, "vantorel_d3d.dll");
  EXPECT_EQ(identifier.VendorId, 0x0D3Du);
  EXPECT_EQ(identifier.DeviceId, 0x0001u);
  // Not the chipset that is given software vertex processing.
  EXPECT_EQ(std::strstr(identifier.Description, "Mobile Intel(R) 965"), nullptr);
}

TEST_F(Adapter, CapsOfferVertexProcessingAndNonSquareTextures) {
  D3DCAPS9 objectCaps{};
  ASSERT_EQ(direct3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &objectCaps), D3D_OK);
  D3DCAPS9 deviceCaps{};
  ASSERT_EQ(device->GetDeviceCaps(&deviceCaps), D3D_OK);
  // The object and the device are held to the same limits, so a choice made before the device
  // exists still fits it afterwards.
  for (const D3DCAPS9& caps : {objectCaps, deviceCaps}) {
    EXPECT_NE(caps.VertexProcessingCaps, 0u);
    // The flag would restrict textures to equal sides, so its bit must be clear.
    EXPECT_EQ(caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY, 0u);
    EXPECT_GE(caps.MaxTextureWidth, 512u);
    EXPECT_EQ(caps.MaxActiveLights, 8u);
    EXPECT_EQ(caps.MaxSimultaneousTextures, 2u);
  }
  // Without an executor's figure the object reports the fixed one.
  EXPECT_EQ(deviceCaps.MaxTextureWidth, platform::d3d::kFixedMaxTextureSize);
  // Only the HAL type is offered; asking about the reference device fails. The structure is reused
  // because its values were checked above.
  EXPECT_EQ(direct3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, &objectCaps),
            D3DERR_NOTAVAILABLE);
}

// Each depth format has one expected answer for both questions and both target formats, so support
// never depends on the target's depth. For example, D24S8 is accepted on the 16-bit R5G6B5 as
// well, while D24X4S4 is refused on both.
TEST_F(Adapter, DepthFormatsMatchEveryTargetFormat) {
  struct DepthFormat {
    D3DFORMAT format;
    HRESULT expected;
  };
  constexpr DepthFormat kDepthFormats[] = {
      {D3DFMT_D16, D3D_OK},   {D3DFMT_D15S1, D3DERR_NOTAVAILABLE},
      {D3DFMT_D24X8, D3D_OK}, {D3DFMT_D32, D3D_OK},
      {D3DFMT_D24S8, D3D_OK}, {D3DFMT_D24X4S4, D3DERR_NOTAVAILABLE},
  };
  for (const DepthFormat& depth : kDepthFormats)
    for (D3DFORMAT target : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
      SCOPED_TRACE(testing::Message() << depth.format << " on " << target);
      EXPECT_EQ(direct3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, target,
                                            D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, depth.format),
                depth.expected);
      // The target is passed twice, as the adapter's format and as the render target's.
      EXPECT_EQ(direct3D->CheckDepthStencilMatch(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, target, target,
                                                 depth.format),
                depth.expected);
    }
}

TEST_F(Adapter, MakesOneHalDeviceAtATime) {
  // The fixture's device is still alive here, so this request must fail and leave the pointer
  // null.
  IDirect3DDevice9* second = nullptr;
  D3DPRESENT_PARAMETERS parameters = presentParameters();
  EXPECT_EQ(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &second),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(second, nullptr);
  D3DDEVICE_CREATION_PARAMETERS creation{};
  ASSERT_EQ(device->GetCreationParameters(&creation), D3D_OK);
  EXPECT_EQ(creation.DeviceType, D3DDEVTYPE_HAL);
  EXPECT_EQ(creation.hFocusWindow, window);
  // The refused request asked for software vertex processing. Finding the hardware flag here shows
  // that it left the first device's parameters alone.
  EXPECT_EQ(creation.BehaviorFlags, D3DCREATE_HARDWARE_VERTEXPROCESSING);
  // The first device has to go before the next checks: the reference type is refused with the same
  // code as a second device, so a live one would hide the reason. Clearing the pointer keeps the
  // released device from being used again.
  device->Release();
  device = nullptr;

  // Hardware and software vertex processing exclude each other, so asking for both is an invalid
  // call rather than an unavailable device.
  EXPECT_EQ(createDevice(parameters,
                         D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, window,
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &device),
            D3DERR_NOTAVAILABLE);
  // A windowed swap chain of size 0 takes the window's client area and the desktop's format.
  parameters.BackBufferWidth = parameters.BackBufferHeight = 0;
  parameters.BackBufferFormat = D3DFMT_UNKNOWN;
  // This success also shows that releasing the first device made room for another, and that the
  // refused requests in between did not take its place.
  ASSERT_EQ(createDevice(parameters), D3D_OK);
  const D3DSURFACE_DESC description = backBufferDescription();
  EXPECT_EQ(description.Width, 64u);
  EXPECT_EQ(description.Height, 48u);
  // Compared with the current desktop's format rather than a fixed one, since no desktop is set in
  // this test.
  EXPECT_EQ(description.Format, platform::d3d::Direct3D::desktopFormat());
}

// Both interfaces must report one figure, and it is the free amount, not the total. The DirectDraw
// object can be released before the comparison because the amounts were written to local
// variables.
TEST_F(Adapter, TextureMemoryIsTheDirectDrawFigure) {
  void* object = nullptr;
  ASSERT_EQ(DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr), DD_OK);
  auto* directDraw = static_cast<IDirectDraw7*>(object);
  DDSCAPS2 caps{};
  caps.dwCaps = DDSCAPS_VIDEOMEMORY;
  DWORD total = 0;
  DWORD free = 0;
  ASSERT_EQ(directDraw->GetAvailableVidMem(&caps, &total, &free), DD_OK);
  directDraw->Release();
  EXPECT_EQ(device->GetAvailableTextureMem(), free);
}

}  // namespace
}  // namespace d3dtest
