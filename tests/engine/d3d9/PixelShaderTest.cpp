// Pixel shaders on the Direct3D 9 window: binding, the constant, and the walks that release the
// device shaders before a reset and make them again afterwards.
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/d3d9/KPixelShaderD3D9.h"
#include "platform/d3d/D3DSeams.h"
#include "tests/engine/d3d9/D3D9WindowFixture.h"

namespace d3d9test {
namespace {

using namespace platform::d3d;

// A version 1.1 program with nothing but its end token: the smallest the runtime takes.
constexpr DWORD kShaderProgram[] = {0xFFFF0101, 0x0000FFFF};

// The bound shader's recorded name, or an empty string when none is bound. A failed snapshot gives
// a text of its own, so that a missing device cannot pass for an unbound shader.
std::string boundPixelShader() {
  DeviceSnapshot snapshot;
  return recorder::deviceSnapshot(&snapshot) ? snapshot.pixelShader : "no device";
}

// Counting the device's own objects shows whether a shader was really released, which a cleared
// handle alone would not prove.
int livePixelShaders() { return recorder::liveObjects(ObjectKind::PixelShader, kNoPool); }

using PixelShaders = D3D9Window;

// Creating the window makes device calls of its own, so they are forgotten before the two walks
// run over no records.
TEST_F(PixelShaders, EmptyListLeavesTheDeviceAlone) {
  ASSERT_TRUE(create());
  clearCalls();
  KWindowD3D9::releasePixelShaders();
  KWindowD3D9::restorePixelShaders();
  EXPECT_TRUE(methods().empty());
}

TEST_F(PixelShaders, RestoreRemakesOnlyRecordsWithAProgram) {
  ASSERT_TRUE(create());
  KPixelShaderD3D9 programmed(kShaderProgram);
  KPixelShaderD3D9 handMade;
  // The shader is made directly on the device, so this record has a handle but no program to make
  // it from again.
  ASSERT_EQ(window->device()->CreatePixelShader(kShaderProgram, &handMade.mShaderHandle), D3D_OK);

  KWindowD3D9::restorePixelShaders();
  ASSERT_NE(programmed.mShaderHandle, nullptr);
  // The walk makes the missing shader and keeps the one that already has a handle.
  EXPECT_EQ(livePixelShaders(), 2);

  KWindowD3D9::releasePixelShaders();
  EXPECT_EQ(programmed.mShaderHandle, nullptr);
  EXPECT_EQ(handMade.mShaderHandle, nullptr);
  EXPECT_EQ(livePixelShaders(), 0);

  KWindowD3D9::restorePixelShaders();
  EXPECT_NE(programmed.mShaderHandle, nullptr);
  EXPECT_EQ(handMade.mShaderHandle, nullptr) << "nothing to make it from";
  EXPECT_EQ(livePixelShaders(), 1);
}

// Both walks are static, yet they reach a record that is a local of the test. The walk gives the
// record its device shader, so it runs before the binding.
TEST_F(PixelShaders, BindingAndUnbinding) {
  ASSERT_TRUE(create());
  KPixelShaderD3D9 record(kShaderProgram);
  KWindowD3D9::restorePixelShaders();

  window->setPixelShader(&record);
  EXPECT_EQ(boundPixelShader(), "PixelShader#1");
  window->setPixelShader(nullptr);
  EXPECT_EQ(boundPixelShader(), "");
}

TEST_F(PixelShaders, AFailedCreationIsLoggedAndBindsNothing) {
  ASSERT_TRUE(create());
  KPixelShaderD3D9 working;
  ASSERT_EQ(window->device()->CreatePixelShader(kShaderProgram, &working.mShaderHandle), D3D_OK);
  // Something has to be bound first, or the last check could not tell a kept binding from none.
  window->setPixelShader(&working);

  d3dSeams().pixelShaderCreationFails = true;
  KPixelShaderD3D9 failing(kShaderProgram);
  KWindowD3D9::restorePixelShaders();
  char expected[64];
  std::snprintf(expected, sizeof expected, "D3D9: CreatePixelShader returned 0x%X, ERROR",
                static_cast<unsigned>(D3DERR_NOTAVAILABLE));
  // Only one line is logged, because the walk skips the working record, which has no program.
  EXPECT_EQ(log.count(expected), 1);
  EXPECT_EQ(failing.mShaderHandle, nullptr);

  // A record without a handle leaves the binding as it was, unlike a null record, which unbinds.
  window->setPixelShader(&failing);
  EXPECT_EQ(boundPixelShader(), "PixelShader#1") << "the earlier binding stays";
}

TEST_F(PixelShaders, TheConstantFillsOneRegister) {
  ASSERT_TRUE(create());
  const float values[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  // A register holds four floats, so register 3 covers the floats 12 to 15 of the snapshot.
  window->setPixelShaderConstant(3, values);
  window->setPixelShaderConstant(-1, values);
  DeviceSnapshot snapshot;
  ASSERT_TRUE(recorder::deviceSnapshot(&snapshot));
  const std::vector<float> third(snapshot.pixelShaderConstants.begin() + 12,
                                 snapshot.pixelShaderConstants.begin() + 16);
  EXPECT_EQ(third, std::vector<float>(values, values + 4));
  EXPECT_EQ(calls("SetPixelShaderConstantF").size(), 1u) << "no register below 0";
}

}  // namespace
}  // namespace d3d9test
