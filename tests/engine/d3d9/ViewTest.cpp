// The Direct3D 9 window's world view, clip rectangle and 3-D mode, on a window put together by
// hand as creation would leave it.
#include <array>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/KMatrix.h"
#include "engine/window/KLight.h"
#include "tests/engine/d3d9/D3D9Presenter.h"
#include "tests/engine/d3d9/D3D9WindowFixture.h"

namespace d3d9test {
namespace worldview {

using platform::d3d::DeviceSnapshot;
using platform::d3d::recorder::deviceSnapshot;

// The game picture 1280 x 960 at (100, 20) on a 1440 x 1080 back buffer.
constexpr PresenterShape kViewShape{1024, 768, 1440, 1080, 100, 20, 1280, 960, true};

// Makes the clip, target and clear colour fields public, so the tests can put the window into a
// drawing state directly and read back what an operation changed.
class ViewWindow : public Presenter {
 public:
  using KWindowD3DBase::mClearColorValue;
  using KWindowD3DBase::mClipEnabled;
  using KWindowD3DBase::mRenderingToTarget;
  using KWindowD3DBase::mTargetHeight;
  using KWindowD3DBase::mTargetWidth;
};

class WindowView : public D3D9Window {
 protected:
  // The device pointer is read after attach has succeeded, and drawGame needs both pointers. The
  // calls are cleared last, so the viewport set here does not appear in a test's record.
  void SetUp() override {
    D3D9Window::SetUp();
    // A skip in the base set-up returns from that function alone, so it has to be checked here
    // before a window is built.
    if (IsSkipped()) return;
    view = new ViewWindow;
    window.reset(view);
    ASSERT_TRUE(view->attach(kViewShape));
    device = view->mDevice;
    drawGame();
    clearCalls();
  }

  // Drawing the game, with its view's viewport as creation sets it.
  void drawGame() {
    // The target size is that of the game's drawing space, 1024 x 768, not of the 1280 x 960
    // picture. The viewport does the scaling by 1.25.
    view->mRenderingToTarget = false;
    view->mTargetWidth = kViewShape.gameWidth;
    view->mTargetHeight = kViewShape.gameHeight;
    setDeviceViewport(kViewShape.viewX, kViewShape.viewY, kViewShape.viewWidth,
                      kViewShape.viewHeight);
  }

  // Drawing into a render target of that size, as a target does when it begins.
  void renderToTarget(std::int32_t width, std::int32_t height) {
    // The viewport has the target's own size and starts at (0, 0), so one drawing unit is one
    // pixel, with no offset or scale.
    view->mRenderingToTarget = true;
    view->mTargetWidth = width;
    view->mTargetHeight = height;
    setDeviceViewport(0, 0, width, height);
  }

  // Sets the viewport on the device itself, past the window's own methods, with the full depth
  // range from 0 to 1.
  void setDeviceViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    const D3DVIEWPORT9 viewport = {static_cast<DWORD>(x),
                                   static_cast<DWORD>(y),
                                   static_cast<DWORD>(width),
                                   static_cast<DWORD>(height),
                                   0.0f,
                                   1.0f};
    ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
  }

  static DeviceSnapshot snapshot() {
    DeviceSnapshot state;
    EXPECT_TRUE(deviceSnapshot(&state));
    return state;
  }

  // Where the drawing-target point (x, y) lands on the back buffer: the vertex (x, -y, 0)
  // through the device's world, view and projection, then its viewport.
  static std::array<float, 2> pixelOf(float x, float y) {
    const platform::d3d::DrawState state = snapshot().state;
    std::array<float, 4> point = {x, -y, 0.0f, 1.0f};
    for (const D3DMATRIX* m : {&state.world, &state.view, &state.projection}) {
      // Multiplies the point as a row vector, as Direct3D does, so translations sit in the fourth
      // row and the matrices apply in the order world, view, projection.
      std::array<float, 4> out{};
      for (int column = 0; column < 4; ++column)
        for (int k = 0; k < 4; ++k) out[column] += point[k] * m->m[k][column];
      point = out;
    }
    const D3DVIEWPORT9& viewport = state.viewport;
    // Maps -1..1 to the viewport's width, and 1..-1 to its height because screen y points down.
    // There is no division by w, so this holds for matrices that leave w at 1, as the flat views
    // tested here do.
    return {static_cast<float>(viewport.X) + (point[0] + 1.0f) * 0.5f * viewport.Width,
            static_cast<float>(viewport.Y) + (1.0f - point[1]) * 0.5f * viewport.Height};
  }

  // An array can be compared and printed by the test macros, which the Direct3D structure cannot.
  static std::array<DWORD, 4> viewport() {
    const D3DVIEWPORT9 v = snapshot().state.viewport;
    return {v.X, v.Y, v.Width, v.Height};
  }

  IDirect3DDevice9* device = nullptr;
  ViewWindow* view = nullptr;
};

// Takes the sixteen values row by row; the last four are the translation row.
KMatrix matrixOf(const std::array<float, 16>& values) {
  KMatrix matrix;
  std::copy(values.begin(), values.end(), matrix.m);
  return matrix;
}

void expectPixelNear(std::array<float, 2> actual, std::array<float, 2> expected, float tolerance) {
  EXPECT_NEAR(actual[0], expected[0], tolerance);
  EXPECT_NEAR(actual[1], expected[1], tolerance);
}

// Where a drawing point lands on the back buffer: the game picture is 1280 x 960 at (100, 20), and
// the drawing's half-unit move onto the pixel centres stays half a pixel there.
std::array<float, 2> gamePixel(float x, float y) {
  // For (100, 700) this gives 100 + 100.5 * 1.25 - 0.5 = 225.125 and 20 + 700.5 * 1.25 - 0.5 =
  // 895.125.
  return {100 + (x + 0.5f) * 1.25f - 0.5f, 20 + (y + 0.5f) * 1.25f - 0.5f};
}

// The view moves the middle of the 1024 x 768 space to the origin, by -512 in x and by 384 in y,
// since drawing points have negative y. The projection then maps half the width and half the
// height to 1.
TEST_F(WindowView, ResetWorldViewPutsEachPointOnItsOwnPixel) {
  view->resetWorldView();
  const DeviceSnapshot state = snapshot();
  EXPECT_FLOAT_EQ(state.state.view._41, -512.0f);
  EXPECT_FLOAT_EQ(state.state.view._42, 384.0f);
  EXPECT_FLOAT_EQ(state.state.projection._11, 2.0f / 1024);
  EXPECT_FLOAT_EQ(state.state.projection._22, 2.0f / 768);
  for (const std::array<float, 2> point : {std::array<float, 2>{0, 0}, {1024, 768}, {100, 700}})
    expectPixelNear(pixelOf(point[0], point[1]), gamePixel(point[0], point[1]), 1e-3f);
  // Resetting the view must not wipe what has been drawn.
  EXPECT_TRUE(calls("Clear").empty());
}

// The arguments are the x and y move, the angle in degrees, the zoom and whether to clear. The
// middle of the game is the vertex (512, -384). The matrix takes it to (2 * 384 - 738, 2 * 512 -
// 984) = (30, 40), which is 30 to the right and 40 up from the centre, the drawing point (542,
// 344).
TEST_F(WindowView, WorldViewTurnsZoomsAndMovesAboutTheGameMiddleAndClears) {
  view->mClearColorValue = 0xFF336699;
  view->setWorldView(30, 40, 90, 2, true);
  // Binding a reference to a member of the returned snapshot keeps that temporary alive until the
  // end of the test.
  const D3DMATRIX& m = snapshot().state.view;
  EXPECT_NEAR(m._11, 0, 1e-5);
  EXPECT_NEAR(m._12, 2, 1e-5);
  EXPECT_NEAR(m._21, -2, 1e-5);
  EXPECT_NEAR(m._22, 0, 1e-5);
  EXPECT_NEAR(m._41, -738, 1e-3);
  EXPECT_NEAR(m._42, -984, 1e-3);
  // The middle stays put while turning and zooming; x moves right and y up.
  expectPixelNear(pixelOf(512, 384), gamePixel(542, 344), 1e-3f);
  const std::vector<platform::d3d::RecordedCall> clears = calls("Clear");
  ASSERT_EQ(clears.size(), 1u);
  // The third argument of Clear holds the flags: 0x1 is the colour target alone, so the depth
  // buffer is left as it is.
  EXPECT_EQ(clears[0].arguments[2], "0x1");
  EXPECT_EQ(clears[0].arguments[3], "0xFF336699");
}

// The rectangle is left, top, right and bottom in drawing units. The viewport is x, y, width and
// height in pixels of the surface drawn to.
struct ClipCase {
  const char* name;
  bool inTarget;
  std::array<float, 4> rect;
  std::array<DWORD, 4> viewport;
};

// On the back buffer the left edge is 100 + 10 * 1.25 = 112.5, cut to 112, and the right edge is
// 100 + 500 * 1.25 = 725, so the width is 613. The top is 20 + 20 * 1.25 = 45 and the bottom 520,
// a height of 475. In a target the numbers pass unchanged. Rectangles reaching outside are cut to
// the game picture or to the target.
TEST_F(WindowView, ClipSetsTheViewportOfTheRectangleAndDrawingStaysPut) {
  const ClipCase cases[] = {
      {"back buffer", false, {10, 20, 500, 400}, {112, 45, 613, 475}},
      {"render target", true, {10, 20, 500, 400}, {10, 20, 490, 380}},
      {"clamped on the back buffer", false, {-5, -5, 5000, 5000}, {100, 20, 1280, 960}},
      {"clamped in a target", true, {-5, -5, 5000, 5000}, {0, 0, 1024, 768}},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the render target of an earlier case before the next one starts.
    drawGame();
    if (c.inTarget) renderToTarget(1024, 768);
    // Turned and zoomed, so that the clip must keep the world view.
    view->setWorldView(30, 40, 90, 2, false);
    // A point that lands inside the rectangle, at game pixel (250, 200).
    const std::array<float, 2> before = pixelOf(584, 238);
    view->setClipRect(true, c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
    EXPECT_TRUE(view->mClipEnabled);
    EXPECT_EQ(viewport(), c.viewport);
    // Within a pixel: the viewport's corners are whole pixels.
    expectPixelNear(pixelOf(584, 238), before, 1.0f);
  }
}

// An open clip has its own view and projection, fitted to the smaller viewport. Setting the world
// matrix must build on those: falling back to the unclipped view would shift the drawing while the
// clip's viewport stays.
TEST_F(WindowView, TheWorldMatrixKeepsAnOpenClip) {
  view->resetWorldView();
  view->setClipRect(true, 10, 20, 500, 400);
  const D3DMATRIX clipped = snapshot().state.view;
  const KMatrix identity;
  view->setWorldMatrix(&identity);
  const D3DMATRIX kept = snapshot().state.view;
  // Row and column come from i / 4 and i % 4, so all sixteen elements are compared.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(kept.m[i / 4][i % 4], clipped.m[i / 4][i % 4], 1e-3);
  EXPECT_TRUE(view->mClipEnabled);
  EXPECT_EQ(viewport(), (std::array<DWORD, 4>{112, 45, 613, 475}));
}

// The point (100, 100) is the vertex (100, -100). Doubled and moved it becomes (210, -180), the
// drawing point (210, 180). If the centring came first, the scaling would be about the middle of
// the picture instead.
TEST_F(WindowView, TheWorldMatrixWorksOnTheDrawingSpaceBeforeTheCentring) {
  view->resetWorldView();
  // Scales about the drawing space's origin, the target's top-left corner, then moves by
  // (10, 20): 20 up, as that space's y points up.
  const KMatrix scaledAndMoved = matrixOf({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1});
  view->setWorldMatrix(&scaledAndMoved);
  expectPixelNear(pixelOf(100, 100), gamePixel(210, 180), 1e-3f);
}

// A clip can end by being switched off or by a new world view. In both cases the viewport must be
// that of the surface being drawn to, so a 256 x 256 target must not receive the game picture's
// 1280 x 960 at (100, 20).
TEST_F(WindowView, EndingAClipRestoresTheViewportOfTheDrawingTarget) {
  struct EndCase {
    const char* name;
    bool inTarget;
    bool byWorldView;
    std::array<DWORD, 4> viewport;
  };
  const EndCase cases[] = {
      {"clip off on the back buffer", false, false, {100, 20, 1280, 960}},
      {"world view on the back buffer", false, true, {100, 20, 1280, 960}},
      {"clip off in a 256 x 256 target", true, false, {0, 0, 256, 256}},
      {"world view in a 256 x 256 target", true, true, {0, 0, 256, 256}},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    drawGame();
    if (c.inTarget) renderToTarget(256, 256);
    view->resetWorldView();
    // Taken before the clip opens, as the scale that must be back once it has ended.
    const D3DMATRIX projection = snapshot().state.projection;
    view->setClipRect(true, 10, 20, 100, 200);
    if (c.byWorldView)
      view->resetWorldView();
    else
      view->setClipRect(false, 0, 0, 0, 0);
    EXPECT_FALSE(view->mClipEnabled);
    EXPECT_EQ(viewport(), c.viewport);
    EXPECT_FLOAT_EQ(snapshot().state.projection._11, projection._11);
    EXPECT_FLOAT_EQ(snapshot().state.projection._22, projection._22);
  }
}

// Switching off a clip that is not open makes no device call. While the device is lost a clip is
// refused entirely: mClipEnabled stays false, so it is not remembered for later.
TEST_F(WindowView, ClipOffWithoutAClipAndClipWhileLostLeaveTheDeviceAlone) {
  view->setClipRect(false, 10, 20, 100, 200);
  view->mDeviceLost = true;
  view->setClipRect(true, 10, 20, 100, 200);
  EXPECT_TRUE(calls().empty());
  EXPECT_FALSE(view->mClipEnabled);
}

// The viewport changes outside a scene and the scene is opened again afterwards, so the caller can
// go on drawing. Other calls may follow these three.
TEST_F(WindowView, AnOpenSceneIsEndedAroundTheViewportChange) {
  ASSERT_TRUE(view->mSceneOpen);
  view->setClipRect(true, 10, 20, 100, 200);
  const std::vector<std::string> expected = {"EndScene", "SetViewport", "BeginScene"};
  const std::vector<std::string> names = methods();
  // Without this check the range of three names below could run past the end of the list.
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3), expected);
  EXPECT_TRUE(snapshot().sceneOpen);
}

// Cull mode 1 gives clockwise and 2 counter-clockwise culling; 0 and an unknown value such as 7
// both turn culling off. Three arguments of simple types are easy to swap unnoticed, so the cases
// vary them separately.
TEST_F(WindowView, Begin3DTakesDepthWriteThenCullModeThenClearDepth) {
  struct Begin3DCase {
    bool depthWrite;
    std::int32_t cullMode;
    bool clearDepth;
    DWORD cull;
  };
  const Begin3DCase cases[] = {
      {true, 1, false, D3DCULL_CW},
      {false, 2, true, D3DCULL_CCW},
      {true, 0, true, D3DCULL_NONE},
      {false, 7, false, D3DCULL_NONE},
  };
  for (const Begin3DCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "cull mode " << c.cullMode);
    // Drops the calls of the previous case, so the number of clears belongs to this begin3D.
    clearCalls();
    view->begin3D(c.depthWrite, c.cullMode, c.clearDepth);
    const platform::d3d::RenderStates states = snapshot().state.render;
    EXPECT_EQ(states.zEnable, DWORD{D3DZB_TRUE});
    EXPECT_EQ(states.zWriteEnable, DWORD{c.depthWrite});
    EXPECT_EQ(states.cullMode, c.cull);
    const std::vector<platform::d3d::RecordedCall> clears = calls("Clear");
    ASSERT_EQ(clears.size(), c.clearDepth ? 1u : 0u);
    if (c.clearDepth) {
      // 0x2 is the depth buffer alone, so the picture already drawn stays.
      EXPECT_EQ(clears[0].arguments[2], "0x2");
    }
    view->end3D();
  }
}

// 0 selects the projection, 1 the view and 2 the world. Only the projection is altered on the way:
// an identity gains a move of (-0.5, 0.5), the half-pixel shift. The others arrive with their 3, 7
// and 8 unchanged.
TEST_F(WindowView, SetMatrixTakesTheMatrixThenWhichTransform) {
  const KMatrix identity;
  const KMatrix moved = matrixOf({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1});
  view->setMatrix(&identity, 0);
  const D3DMATRIX projection = snapshot().state.projection;
  EXPECT_EQ((std::array<float, 4>{projection._41, projection._42, projection._43, projection._44}),
            (std::array<float, 4>{-0.5f, 0.5f, 0.0f, 1.0f}));
  EXPECT_FLOAT_EQ(projection._11, 1.0f);

  view->setMatrix(&moved, 1);
  EXPECT_FLOAT_EQ(snapshot().state.view._22, 3.0f);
  EXPECT_FLOAT_EQ(snapshot().state.view._41, 7.0f);
  view->setMatrix(&moved, 2);
  EXPECT_FLOAT_EQ(snapshot().state.world._42, 8.0f);

  clearCalls();
  // Selectors on either side of the range 0 to 2 are ignored without a device call.
  view->setMatrix(&moved, 3);
  view->setMatrix(&moved, -1);
  EXPECT_TRUE(calls().empty());
}

// The light gives the direction toward itself while Direct3D wants the way its rays travel, so
// (0.5, -1, 2) is set as (-0.5, 1, -2). Specular is full, ambient is zero and the range is the
// largest Direct3D accepts. Setting a light also turns the lighting state on.
TEST_F(WindowView, LightsZeroToSevenAreSetWithTheirDirectionNegated) {
  // Colour, position, direction toward the light, then the three attenuations.
  KLight light{K_LIGHT_DIRECTIONAL, 0.25f, 0.5f, 0.75f, 1.0f, 1, 2, 3, 0.5f, -1, 2, 1, 2, 3};
  for (std::int32_t index : {1, 2, 3}) view->setLight(index, &light);

  const platform::d3d::DrawState state = snapshot().state;
  EXPECT_EQ(state.render.lighting, DWORD{TRUE});
  const D3DLIGHT9& set = state.lights[2].light;
  EXPECT_EQ(set.Type, D3DLIGHT_DIRECTIONAL);
  EXPECT_FLOAT_EQ(set.Diffuse.g, 0.5f);
  EXPECT_FLOAT_EQ(set.Specular.r, 1.0f);
  EXPECT_FLOAT_EQ(set.Ambient.a, 0.0f);
  EXPECT_FLOAT_EQ(set.Position.z, 3.0f);
  EXPECT_FLOAT_EQ(set.Direction.x, -0.5f);
  EXPECT_FLOAT_EQ(set.Direction.y, 1.0f);
  EXPECT_FLOAT_EQ(set.Direction.z, -2.0f);
  EXPECT_FLOAT_EQ(set.Range, std::sqrt(FLT_MAX));
  EXPECT_FLOAT_EQ(set.Falloff, 1.0f);
  EXPECT_EQ((std::array<float, 3>{set.Attenuation0, set.Attenuation1, set.Attenuation2}),
            (std::array<float, 3>{1, 2, 3}));

  // Setting index 1 again replaces its earlier light, and type 0 becomes a point light.
  light.type = 0;
  view->setLight(1, &light);
  EXPECT_EQ(snapshot().state.lights[1].light.Type, D3DLIGHT_POINT);

  clearCalls();
  // Indices 8 and -1 lie just outside the range and cause no device call.
  view->setLight(8, &light);
  view->setLight(-1, &light);
  EXPECT_TRUE(calls().empty());

  // A null light switches its index off with a single LightEnable. Lights 1 and 3 stay on, and
  // light 0 was never set.
  view->setLight(2, nullptr);
  const platform::d3d::DrawState after = snapshot().state;
  EXPECT_EQ((std::array<bool, 4>{after.lights[0].enabled, after.lights[1].enabled,
                                 after.lights[2].enabled, after.lights[3].enabled}),
            (std::array<bool, 4>{false, true, false, true}));
  EXPECT_EQ(methods(), std::vector<std::string>{"LightEnable"});
}

// The ambient colour is packed like the clear colour, by cutting: 0.25 gives 63.75 and so 0x3F in
// the alpha byte, 0.5 gives 0x7F. The material colour goes to diffuse, while specular stays at 1
// and emissive at 0.
TEST_F(WindowView, AmbientLightMaterialAndEnd3D) {
  KLight light{};
  view->setLight(0, &light);
  view->begin3D(true, 1, false);
  view->setAmbientLight(1.0f, 0.5f, 0.0f, 0.25f);
  platform::d3d::DrawState state = snapshot().state;
  EXPECT_EQ(state.render.ambient, DWORD{0x3FFF7F00});
  EXPECT_EQ(state.render.lighting, DWORD{TRUE});

  view->setMaterial(0.25f, 0.5f, 0.75f, 0.5f);
  const D3DMATERIAL9& material = snapshot().state.material;
  EXPECT_EQ((std::array<float, 4>{material.Diffuse.r, material.Diffuse.g, material.Diffuse.b,
                                  material.Diffuse.a}),
            (std::array<float, 4>{0.25f, 0.5f, 0.75f, 0.5f}));
  EXPECT_FLOAT_EQ(material.Specular.b, 1.0f);
  EXPECT_FLOAT_EQ(material.Emissive.r, 0.0f);

  // Leaving 3-D mode returns depth, culling, lighting, ambient and material to the values for flat
  // drawing; the material's blue goes from 0.75 back to 1.
  view->end3D();
  state = snapshot().state;
  EXPECT_EQ(state.render.zEnable, DWORD{D3DZB_FALSE});
  EXPECT_EQ(state.render.zWriteEnable, DWORD{FALSE});
  EXPECT_EQ(state.render.cullMode, DWORD{D3DCULL_NONE});
  EXPECT_EQ(state.render.lighting, DWORD{FALSE});
  EXPECT_EQ(state.render.ambient, 0u);
  EXPECT_FLOAT_EQ(state.material.Diffuse.b, 1.0f);
  // The light itself stays enabled. It is the lighting state that is turned off, so the light
  // counts again once that state is back on.
  EXPECT_TRUE(state.lights[0].enabled);
}

// The window is constructed but never created, so it has no device. There is nothing to compare:
// the test passes when every call returns without touching a device pointer.
TEST(WindowViewWithoutDevice, EveryOperationDoesNothing) {
  KWindowD3D9 view(false);
  const KMatrix identity;
  KLight light{};
  view.resetWorldView();
  view.setWorldMatrix(&identity);
  view.setClipRect(true, 0, 0, 10, 10);
  view.begin3D(true, 1, true);
  view.setMatrix(&identity, 0);
  view.setAmbientLight(1, 1, 1, 1);
  view.setLight(0, &light);
  view.setMaterial(1, 1, 1, 1);
  view.end3D();
}

}  // namespace worldview
}  // namespace d3d9test
