// The Direct3D 9 window's default device states and its choice of back-buffer and depth formats.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/d3d/D3DSeams.h"
#include "tests/engine/d3d9/CreationWindow.h"
#include "tests/engine/d3d9/D3D9WindowFixture.h"

namespace d3d9test {
namespace {

using platform::d3d::d3dSeams;
using platform::d3d::FormatRefusal;
using FormatModule = D3DModule<Direct3D9Traits>;

// Decimal text of a constant, the form in which the recorder keeps such arguments: D3DFMT_D16 is
// 80, so it becomes "80". The wide parameter takes enums and unsigned DWORDs alike without
// changing their value.
std::string described(long long value) { return std::to_string(value); }

class D3D9WindowFormats : public D3D9Window {
 protected:
  // A windowed window whose chooser the test then calls on its own.
  CreationWindow& makeCreated(bool depthBuffer = false) {
    CreationWindow& made = makeCreationWindow(window, depthBuffer);
    // An ASSERT macro returns void and cannot stand in a function that returns a reference, so a
    // failed creation is reported and the test goes on.
    EXPECT_TRUE(made.createGameWindow(1024, 768, 32, true, "Vantorel", 0));
    // Creation records calls of its own; dropping them leaves the test with those of the chooser
    // it calls next.
    clearCalls();
    return made;
  }

  // The formats CheckDeviceFormat was asked about for this usage and resource type, in order.
  static std::vector<std::string> formatsChecked(DWORD usage, D3DRESOURCETYPE type) {
    char usageText[16];
    // Usage is recorded as hexadecimal text, so 0 must be looked up as "0x0".
    std::snprintf(usageText, sizeof usageText, "0x%X", static_cast<unsigned>(usage));
    std::vector<std::string> formats;
    // Arguments 3, 4 and 5 of CheckDeviceFormat are the usage, the resource type and the format,
    // after the adapter, device type and adapter format.
    for (const auto& call : calls("CheckDeviceFormat"))
      if (call.arguments.at(3) == usageText && call.arguments.at(4) == described(type))
        formats.push_back(call.arguments.at(5));
    return formats;
  }

  // Appends to the seams' shared list, so refusals pile up until a test clears refusedFormats. The
  // usage is part of the entry: a depth refusal does not touch the back-buffer checks.
  static void refuse(const std::vector<D3DFORMAT>& formats, DWORD usage) {
    for (D3DFORMAT format : formats)
      d3dSeams().refusedFormats.push_back(FormatRefusal{format, usage, D3DRTYPE_SURFACE});
  }
};

TEST_F(D3D9WindowFormats, EveryResetStartsFromTheSameStates) {
  CreationWindow& exposed = makeCreated();
  exposed.applyDefaultRenderStates();
  std::vector<std::vector<std::string>> renderStates;
  for (const auto& call : calls("SetRenderState")) renderStates.push_back(call.arguments);
  // Comparing whole lists fixes the order and the values, and fails as well when a state is added
  // or left out.
  const std::vector<std::vector<std::string>> expectedRenderStates = {
      {described(D3DRS_ALPHABLENDENABLE), "0"},
      {described(D3DRS_DITHERENABLE), "0"},
      {described(D3DRS_SPECULARENABLE), "0"},
      {described(D3DRS_LIGHTING), "0"},
      {described(D3DRS_COLORVERTEX), "1"},
      {described(D3DRS_ZENABLE), described(D3DZB_FALSE)},
      {described(D3DRS_ZWRITEENABLE), "0"},
      {described(D3DRS_CULLMODE), described(D3DCULL_NONE)}};
  EXPECT_EQ(renderStates, expectedRenderStates);

  std::vector<std::vector<std::string>> stageStates;
  for (const auto& call : calls("SetTextureStageState")) stageStates.push_back(call.arguments);
  const std::vector<std::vector<std::string>> expectedStageStates = {
      {"0", described(D3DTSS_ALPHAOP), described(D3DTOP_MODULATE)},
      {"0", described(D3DTSS_ALPHAARG1), described(D3DTA_TEXTURE)},
      {"0", described(D3DTSS_ALPHAARG2), described(D3DTA_CURRENT)},
      {"0", described(D3DTSS_TEXCOORDINDEX), "0"},
      {"1", described(D3DTSS_COLOROP), described(D3DTOP_DISABLE)},
      {"1", described(D3DTSS_ALPHAOP), described(D3DTOP_DISABLE)},
      {"1", described(D3DTSS_TEXCOORDINDEX), "1"}};
  EXPECT_EQ(stageStates, expectedStageStates);

  const auto shaders = calls("SetPixelShader");
  ASSERT_EQ(shaders.size(), 1u);
  EXPECT_EQ(shaders[0].arguments.at(0), "null");
  // The pixel shader is cleared last, after the render and stage states.
  EXPECT_EQ(methods().back(), "SetPixelShader");
}

// What the device refuses, with R8G8B8 governed by its own switch, then the exact sequence of
// formats checked and the one stored. The chosen format may be missing from the checked ones.
struct BackBufferCase {
  const char* name;
  std::int32_t depth;
  std::vector<D3DFORMAT> refused;
  bool r8g8b8Offered;
  std::vector<D3DFORMAT> tried;
  D3DFORMAT chosen;
};

TEST_F(D3D9WindowFormats, TheFullScreenBackBufferFollowsTheDepthAsked) {
  // With X8R8G8B8 refused and R8G8B8 not offered, 32 bits falls through three checks to R5G6B5. At
  // 16 bits a refused R5G6B5 gives X1R5G5B5 with no further check, so that format is the
  // unverified last resort.
  const BackBufferCase cases[] = {
      {"32 bits", 32, {}, false, {D3DFMT_X8R8G8B8}, D3DFMT_X8R8G8B8},
      {"24 bits", 24, {}, false, {D3DFMT_X8R8G8B8}, D3DFMT_X8R8G8B8},
      {"32 bits without X8R8G8B8",
       32,
       {D3DFMT_X8R8G8B8},
       true,
       {D3DFMT_X8R8G8B8, D3DFMT_R8G8B8},
       D3DFMT_R8G8B8},
      {"32 bits with neither",
       32,
       {D3DFMT_X8R8G8B8},
       false,
       {D3DFMT_X8R8G8B8, D3DFMT_R8G8B8, D3DFMT_R5G6B5},
       D3DFMT_R5G6B5},
      {"16 bits", 16, {}, true, {D3DFMT_R5G6B5}, D3DFMT_R5G6B5},
      {"16 bits without R5G6B5", 16, {D3DFMT_R5G6B5}, false, {D3DFMT_R5G6B5}, D3DFMT_X1R5G5B5},
  };
  for (const BackBufferCase& c : cases) {
    SCOPED_TRACE(c.name);
    CreationWindow& exposed = makeCreated();
    // Back-buffer candidates are checked with usage 0, so the refusals must carry the same usage
    // to match.
    refuse(c.refused, 0);
    d3dSeams().r8g8b8Offered = c.r8g8b8Offered;
    // The window was created with a depth of 32; the case's own depth is put in directly before
    // the chooser runs.
    exposed.mRequestedDepth = c.depth;
    exposed.chooseBackBufferFormat();
    EXPECT_EQ(FormatModule::presentParameters.BackBufferFormat, c.chosen);
    std::vector<std::string> tried;
    for (D3DFORMAT format : c.tried) tried.push_back(described(format));
    EXPECT_EQ(formatsChecked(0, D3DRTYPE_SURFACE), tried);
    destroy();
    // The refusals must go before the next round creates its window, or they would add to that
    // case's list.
    d3dSeams().refusedFormats.clear();
  }
}

struct DepthCase {
  const char* name;
  std::vector<D3DFORMAT> refused;
  D3DFORMAT chosen;
  // The value returned by the chooser, which counts depth bits alone: D24S8 gives 24, not 32.
  std::int32_t bits;
};

TEST_F(D3D9WindowFormats, TheDepthBufferIsTheFirstFormatMatchingTheBackBuffer) {
  const DepthCase cases[] = {
      {"all offered", {}, D3DFMT_D16, 16},
      {"without 16 bits", {D3DFMT_D16}, D3DFMT_D24X8, 24},
      {"without 16 and 24 bits", {D3DFMT_D16, D3DFMT_D24X8}, D3DFMT_D32, 32},
      {"only with stencil", {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D32}, D3DFMT_D24S8, 24},
  };
  for (const DepthCase& c : cases) {
    SCOPED_TRACE(c.name);
    CreationWindow& exposed = makeCreated();
    refuse(c.refused, D3DUSAGE_DEPTHSTENCIL);
    // Switched off first, so that the TRUE expected below can only come from the chooser.
    FormatModule::presentParameters.EnableAutoDepthStencil = FALSE;
    EXPECT_EQ(exposed.chooseDepthStencilFormat(), c.bits);
    EXPECT_TRUE(FormatModule::presentParameters.EnableAutoDepthStencil);
    EXPECT_EQ(FormatModule::presentParameters.AutoDepthStencilFormat, c.chosen);
    // A candidate is matched only once the device offers it.
    EXPECT_EQ(calls("CheckDepthStencilMatch").size(), 1u);
    destroy();
    d3dSeams().refusedFormats.clear();
  }
}

TEST_F(D3D9WindowFormats, ADepthBufferChosenOnceIsKept) {
  CreationWindow& exposed = makeCreated(true);
  EXPECT_TRUE(log.has("D3D9: created 16 bits depth buffer"));
  EXPECT_TRUE(FormatModule::presentParameters.EnableAutoDepthStencil);
  // Creation has already settled on D16. Refusing it now would force another format if the chooser
  // searched again, which makes the kept D16 below meaningful.
  refuse({D3DFMT_D16}, D3DUSAGE_DEPTHSTENCIL);
  // Zero here means that nothing new was chosen, not that the window lacks a depth buffer.
  EXPECT_EQ(exposed.chooseDepthStencilFormat(), 0);
  EXPECT_EQ(FormatModule::presentParameters.AutoDepthStencilFormat, D3DFMT_D16);
  EXPECT_TRUE(calls("CheckDeviceFormat").empty());
}

}  // namespace
}  // namespace d3d9test
