// Every seam of the runtimes once: the fault it installs and what a renderer then observes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/d3d/D3DSeams.h"
#include "platform/win32/Kernel32.h"
#include "platform/win32/LibraryTable.h"
#include "tests/platform/d3d/D3DFixture.h"
#include "tests/support/ScopedEnvironment.h"

namespace d3dtest {
namespace {

using platform::d3d::CreateDeviceFault;
using platform::d3d::d3dSeams;

// One fault to try. install changes the seams and observe then makes the calls a renderer would
// make, so install has to run first. Lambdas that capture by reference use the fixture, so a case
// must not outlive the test that built it.
struct SeamCase {
  const char* fault;
  std::function<void()> install;
  std::function<void()> observe;
};

class Seams : public NullDevice {
 protected:
  // Clears the pointer as well as releasing the device, so that the test's loop can tell a missing
  // device from a live one.
  void dropDevice() {
    if (device) device->Release();
    device = nullptr;
  }

  // Gives null when creation fails, because the pointer starts as null and the result code is not
  // looked at. Callers that expect a failure compare the pointer.
  IDirect3DTexture9* renderTarget() {
    IDirect3DTexture9* target = nullptr;
    device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                          &target, nullptr);
    return target;
  }

  // Accepts null, so an observer can clean up the same way whether or not its object was made.
  static void release(IUnknown* object) {
    if (object) object->Release();
  }

  std::vector<SeamCase> cases();
};

// Builds the table that the fault test walks through. Each observer releases the objects it makes.
// A failed ASSERT inside a lambda leaves only that lambda, so the remaining seams are still tried.
std::vector<SeamCase> Seams::cases() {
  return {
      {"a library offered, then named missing in the environment",
       [] { platform::d3d::setLibrariesOffered(true, true); },
       [] {
         // Loading works before the variable is set, so the null below comes from the variable and
         // not from the offer.
         EXPECT_NE(LoadLibraryW(L"d3d9.dll"), nullptr);
         // The names are separated by commas and matched without regard to case: the second entry,
         // D3D9.DLL, hides d3d9.dll. The variable is put back when the observer ends.
         const testsupport::ScopedEnvironment missing(platform::kMissingLibrariesVariable,
                                                      "d3d8.dll,D3D9.DLL");
         EXPECT_EQ(LoadLibraryW(L"d3d9.dll"), nullptr);
       }},
      {"an entry point missing",
       [] {
         platform::d3d::setLibrariesOffered(true, false);
         d3dSeams().missingEntryPoint = "Direct3DCreate9";
       },
       [] {
         HMODULE library = LoadLibraryW(L"d3d9.dll");
         // The library itself must still load; the fault is confined to the entry point looked up
         // next.
         ASSERT_NE(library, nullptr);
         EXPECT_EQ(GetProcAddress(library, "Direct3DCreate9"), nullptr);
       }},
      {"Direct3DCreate9 gives null", [] { d3dSeams().createGivesNull = true; },
       [] { EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION), nullptr); }},
      {"CreateDevice fails with hardware vertex processing",
       [&] {
         // The loop has already made a device without faults. It is dropped here so that the
         // observer's own creation calls meet the fault.
         dropDevice();
         d3dSeams().createDeviceFault = CreateDeviceFault::HardwareOnly;
       },
       [&] {
         EXPECT_EQ(createDevice(presentParameters(), D3DCREATE_HARDWARE_VERTEXPROCESSING),
                   D3DERR_NOTAVAILABLE);
         // The same parameters succeed once software processing is asked for, which is the
         // fallback a renderer would try. The device made here stays in the fixture for the next
         // case.
         EXPECT_EQ(createDevice(presentParameters(), D3DCREATE_SOFTWARE_VERTEXPROCESSING), D3D_OK);
       }},
      {"CreateDevice always fails",
       [&] {
         dropDevice();
         d3dSeams().createDeviceFault = CreateDeviceFault::Always;
       },
       [&] {
         EXPECT_EQ(createDevice(presentParameters(), D3DCREATE_SOFTWARE_VERTEXPROCESSING),
                   D3DERR_NOTAVAILABLE);
         // The case ends without a device, so the loop has to make a new one before the following
         // case, which calls through it.
         EXPECT_EQ(device, nullptr);
       }},
      {"GetDeviceCaps fails", [] { d3dSeams().deviceCapsFail = true; },
       [&] {
         D3DCAPS9 caps{};
         EXPECT_EQ(direct3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps),
                   D3DERR_NOTAVAILABLE);
         // The seam covers both ways of asking, through the Direct3D object and through the
         // device.
         EXPECT_EQ(device->GetDeviceCaps(&caps), D3DERR_NOTAVAILABLE);
       }},
      {"SetViewport fails", [] { d3dSeams().setViewportFails = true; },
       [&] {
         // This covers the whole 64x48 back buffer, so the refusal is due to the seam and not to a
         // rectangle out of range.
         const D3DVIEWPORT9 whole{0, 0, 64, 48, 0.0f, 1.0f};
         EXPECT_EQ(device->SetViewport(&whole), D3DERR_INVALIDCALL);
       }},
      {"other caps",
       [] {
         // Fields not filled in here stay zero and are reported that way: VertexProcessingCaps
         // reads 0 below. The installed caps thus replace the usual ones as a whole and are not
         // merged with them.
         D3DCAPS9 small{};
         small.DeviceType = D3DDEVTYPE_HAL;
         small.MaxTextureWidth = small.MaxTextureHeight = 256;
         small.TextureCaps = D3DPTEXTURECAPS_SQUAREONLY;
         d3dSeams().caps = small;
       },
       [&] {
         D3DCAPS9 caps{};
         ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
         EXPECT_EQ(caps.MaxTextureWidth, 256u);
         EXPECT_EQ(caps.VertexProcessingCaps, 0u);
         EXPECT_EQ(caps.TextureCaps, D3DPTEXTURECAPS_SQUAREONLY);
       }},
      {"another adapter description",
       [] { d3dSeams().adapterDescription = "Mobile Intel(R) 965 Express Chipset Family"; },
       [&] {
         D3DADAPTER_IDENTIFIER9 identifier{};
         ASSERT_EQ(direct3D->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &identifier), D3D_OK);
         EXPECT_STREQ(identifier.Description, "Mobile Intel(R) 965 Express Chipset Family");
       }},
      {"texture memory above 4 GB", [] { d3dSeams().textureMemory = 6ull << 30; },
       [&] { EXPECT_EQ(device->GetAvailableTextureMem(), 0xFFFFFFFFu); }},
      {"a format refused, R8G8B8 offered",
       [] {
         // A refusal names a format, a usage and a resource type together. Here it hits A8R8G8B8
         // as a render target texture, the combination renderTarget() asks for.
         d3dSeams().refusedFormats = {{D3DFMT_A8R8G8B8, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE}};
         d3dSeams().r8g8b8Offered = true;
       },
       [&] {
         IDirect3DTexture9* target = renderTarget();
         EXPECT_EQ(target, nullptr);
         release(target);
         IDirect3DTexture9* threeBytes = makeTexture(4, 4, D3DFMT_R8G8B8, D3DPOOL_MANAGED);
         EXPECT_NE(threeBytes, nullptr);
         release(threeBytes);
       }},
      {"a script of cooperative levels",
       [] {
         // Answers are given in order and the last one repeats, so the third call still gets
         // D3DERR_DEVICENOTRESET from a script of two entries.
         d3dSeams().cooperativeScript = {D3D_OK, D3DERR_DEVICENOTRESET};
       },
       [&] {
         EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
         EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
         EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
       }},
      {"a Reset failure", [] { d3dSeams().resetFailures = {D3DERR_OUTOFVIDEOMEMORY}; },
       [&] {
         D3DPRESENT_PARAMETERS parameters = presentParameters();
         // The single entry is used up by this call. The device then counts as not reset until the
         // second Reset, which finds no failure left and succeeds.
         EXPECT_EQ(device->Reset(&parameters), D3DERR_OUTOFVIDEOMEMORY);
         EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
         EXPECT_EQ(device->Reset(&parameters), D3D_OK);
       }},
      {"the next two default-pool textures out of video memory",
       [] { d3dSeams().texturesOutOfVideoMemory = 2; },
       [&] {
         // A managed texture must neither fail nor use up one of the two failures. If it did, the
         // loop below would see a success on its second round.
         IDirect3DTexture9* managed = makeTexture(16, 16, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
         EXPECT_NE(managed, nullptr);
         release(managed);
         IDirect3DTexture9* target = nullptr;
         for (int i = 0; i < 2; ++i)
           EXPECT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                           D3DPOOL_DEFAULT, &target, nullptr),
                     D3DERR_OUTOFVIDEOMEMORY);
         // The count has run out, so the same request succeeds the third time.
         target = renderTarget();
         EXPECT_NE(target, nullptr);
         release(target);
       }},
      {"CreateVertexBuffer fails", [] { d3dSeams().vertexBufferCreationFails = true; },
       [&] {
         IDirect3DVertexBuffer9* buffer = nullptr;
         EXPECT_EQ(device->CreateVertexBuffer(280, D3DUSAGE_WRITEONLY, 0x144, D3DPOOL_DEFAULT,
                                              &buffer, nullptr),
                   D3DERR_OUTOFVIDEOMEMORY);
         // The failed call leaves the pointer null, so there is nothing to release.
         EXPECT_EQ(buffer, nullptr);
       }},
      {"CreateDepthStencilSurface fails for D16",
       [] { d3dSeams().depthFormatsFailing = {D3DFMT_D16}; },
       [&] {
         IDirect3DSurface9* depth = nullptr;
         EXPECT_EQ(device->CreateDepthStencilSurface(16, 16, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0,
                                                     TRUE, &depth, nullptr),
                   D3DERR_NOTAVAILABLE);
         // The same call with D24S8 succeeds, which shows that the failure belongs to the listed
         // format and not to depth surfaces in general.
         EXPECT_EQ(device->CreateDepthStencilSurface(16, 16, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0,
                                                     TRUE, &depth, nullptr),
                   D3D_OK);
         release(depth);
       }},
      {"GetSurfaceLevel fails", [] { d3dSeams().surfaceLevelFails = true; },
       [&] {
         // Creating the texture still works under this seam; only fetching its surface is refused.
         // The texture therefore has to be released although the observer expects an error.
         IDirect3DTexture9* target = renderTarget();
         IDirect3DSurface9* surface = nullptr;
         EXPECT_EQ(target->GetSurfaceLevel(0, &surface), D3DERR_INVALIDCALL);
         EXPECT_EQ(surface, nullptr);
         release(target);
       }},
      {"CreatePixelShader fails", [] { d3dSeams().pixelShaderCreationFails = true; },
       [&] {
         // A first token and an end token are enough here, since creation is refused and no shader
         // comes back.
         constexpr DWORD kShader[] = {0xFFFF0101, 0x0000FFFF};
         IDirect3DPixelShader9* shader = nullptr;
         EXPECT_EQ(device->CreatePixelShader(kShader, &shader), D3DERR_NOTAVAILABLE);
         EXPECT_EQ(shader, nullptr);
       }},
      {"the query busy twice", [] { d3dSeams().queryBusyAnswers = 2; },
       [&] {
         IDirect3DQuery9* query = nullptr;
         ASSERT_EQ(device->CreateQuery(D3DQUERYTYPE_EVENT, &query), D3D_OK);
         // The query must be issued before its data is asked for. The first two answers are then
         // S_FALSE, meaning not finished, and the third is S_OK with the flag set.
         ASSERT_EQ(query->Issue(D3DISSUE_END), D3D_OK);
         BOOL done = FALSE;
         EXPECT_EQ(query->GetData(&done, sizeof(done), D3DGETDATA_FLUSH), S_FALSE);
         EXPECT_EQ(query->GetData(&done, sizeof(done), D3DGETDATA_FLUSH), S_FALSE);
         EXPECT_EQ(query->GetData(&done, sizeof(done), D3DGETDATA_FLUSH), S_OK);
         EXPECT_EQ(done, TRUE);
         query->Release();
       }},
      {"discarded contents poisoned", [] { d3dSeams().poisonDiscarded = true; },
       [&] {
         IDirect3DVertexBuffer9* buffer =
             makeVertexBuffer(56, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY);
         ASSERT_NE(buffer, nullptr);
         void* vertices = nullptr;
         // The lock starts 28 bytes into the 56-byte buffer, so the byte checked shows that the
         // poison also reaches contents behind the buffer's start.
         ASSERT_EQ(buffer->Lock(28, 0, &vertices, D3DLOCK_DISCARD), D3D_OK);
         EXPECT_EQ(*static_cast<BYTE*>(vertices), platform::d3d::kPoisonByte);
         buffer->Unlock();
         buffer->Release();
         IDirect3DTexture9* texture = makeTexture(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
         D3DLOCKED_RECT locked{};
         // A null rectangle locks the whole level, so the discard applies to all of its texels and
         // the first one is poisoned.
         ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
         EXPECT_EQ(*static_cast<BYTE*>(locked.pBits), platform::d3d::kPoisonByte);
         texture->UnlockRect(0);
         texture->Release();
       }},
  };
}

// Runs the cases one after another on one fixture, each from default seams and with a working
// device.
TEST_F(Seams, EachFaultIsWhatTheRendererSees) {
  for (const SeamCase& seam : cases()) {
    SCOPED_TRACE(seam.fault);
    // Faults of the previous case must be gone before a device is made, or creation itself could
    // fail.
    platform::d3d::resetSeams();
    // The reset puts the executor back to OpenGl, so None has to be chosen again in each round,
    // before a device may be created.
    d3dSeams().executor = platform::d3d::ExecutorChoice::None;
    // A case may end without a device, as the one where CreateDevice always fails does. Otherwise
    // the device is carried over.
    if (!device) {
      ASSERT_EQ(createDevice(presentParameters()), D3D_OK);
    }
    seam.install();
    seam.observe();
  }
}

TEST_F(Seams, ResetSeamsBringsEveryDefaultBack) {
  // Unsets the variable for this test, since resetSeams takes the offered runtimes from it and the
  // shell running the tests may have set it.
  const testsupport::ScopedEnvironment unasked(platform::d3d::kRendererVariable, std::nullopt);
  platform::d3d::setLibrariesOffered(true, true);
  d3dSeams().textureMemory = 1;
  d3dSeams().cooperativeScript = {D3DERR_DEVICELOST};
  platform::d3d::resetSeams();
  // No runtime unless one is asked for: OpenGL draws.
  EXPECT_EQ(LoadLibraryW(L"d3d9.dll"), nullptr);
  EXPECT_EQ(LoadLibraryW(L"d3d8.dll"), nullptr);
  EXPECT_FALSE(d3dSeams().textureMemory.has_value());
  EXPECT_TRUE(d3dSeams().cooperativeScript.empty());
  EXPECT_EQ(d3dSeams().executor, platform::d3d::ExecutorChoice::OpenGl);
}

// Asking for d3d9 offers both runtimes, asking for d3d8 only the older one. Case does not matter,
// and a name that is neither, such as vulkan, offers none.
TEST_F(Seams, TheRendererVariableOffersTheRuntimesAskedFor) {
  struct Case {
    const char* choice;
    bool direct3D9, direct3D8;
  } const cases[] = {{"d3d9", true, true},     {"D3D9", true, true}, {"d3d8", false, true},
                     {"opengl", false, false}, {"", false, false},   {"vulkan", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    const testsupport::ScopedEnvironment asked(platform::d3d::kRendererVariable, c.choice);
    // The reset reads the variable, so it has to come after the variable is set.
    platform::d3d::resetSeams();
    EXPECT_EQ(LoadLibraryW(L"d3d9.dll") != nullptr, c.direct3D9);
    EXPECT_EQ(LoadLibraryW(L"d3d8.dll") != nullptr, c.direct3D8);
  }
  // The last scoped value is gone by now, so this reset brings the seams back in line with the
  // environment the process started with.
  platform::d3d::resetSeams();
}

}  // namespace
}  // namespace d3dtest
