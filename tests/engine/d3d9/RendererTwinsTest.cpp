// The two Direct3D renderers draw the same geometry: the batch's add operations write the same
// bytes, and the pictures' draws send the same vertices and world matrices, for the same
// arguments, colour, texture size and screen transform; the windows' views, clips and 3-D states
// send the same matrices, viewports and states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/KMatrix.h"
#include "engine/window/KLight.h"
#include "tests/engine/d3d9/D3D9BatchFixture.h"
#include "tests/engine/d3d9/PictureDrawFixture.h"

namespace d3d9test::renderertwins {

using Bytes = std::vector<unsigned char>;
using Add = std::function<void(KBatch&)>;
using Draw = std::function<void(KGraphic& whole, KGraphic& split)>;
using ViewStep = std::function<void(KWindow&)>;

// Copies the first count vertices as raw memory, so two results match only when each bit does:
// 0.0f and -0.0f compare equal as floats but differ here. Count must not be negative, since the
// cast to an unsigned size would turn it into a huge length.
template <class Vertex>
Bytes bytesOf(const Vertex* vertices, int count) {
  Bytes out(sizeof(Vertex) * static_cast<std::size_t>(count));
  // An empty vector's data() may be null, and memcpy must not be given a null pointer even for
  // zero bytes. A count of 0 therefore gives an empty result.
  if (count > 0) std::memcpy(out.data(), vertices, out.size());
  return out;
}

// Each step's recorded calls whose method is kept, method and arguments in Direct3D 9's terms,
// the recording cleared before each.
template <class Renderer, class Step, class Run>
std::vector<std::vector<std::string>> callsOfEach(const std::vector<Step>& steps, const Run& run,
                                                  bool (*kept)(const std::string& method)) {
  using Fixture = d3dtest::D3DWindowTest<Renderer>;
  std::vector<std::vector<std::string>> out;
  for (const Step& step : steps) {
    // The recording belongs to the fixture class, not to one object, so without this a step would
    // also show the calls of the window's creation and of the steps before it.
    Fixture::clearCalls();
    run(step);
    std::vector<std::string> record;
    for (const auto& call : Fixture::calls())
      if (kept(call.method)) {
        record.push_back(call.method);
        // Method names and arguments go into one flat list in call order, so a changed order, an
        // extra call or a changed argument makes the lists unequal.
        record.insert(record.end(), call.arguments.begin(), call.arguments.end());
      }
    // Pushed even when nothing was kept, so that entry i of the result belongs to step i.
    out.push_back(record);
  }
  return out;
}

// The results of both renderers, step by step, are the same.
template <class Result>
void expectTwins(const std::vector<Result>& direct3D9, const std::vector<Result>& direct3D8,
                 std::size_t steps) {
  // The sizes are asserted first because the loop indexes both vectors. A failed assertion returns
  // from this helper only; the calling test goes on.
  ASSERT_EQ(direct3D9.size(), steps);
  ASSERT_EQ(direct3D8.size(), steps);
  for (std::size_t i = 0; i < steps; ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    EXPECT_EQ(direct3D8[i], direct3D9[i]);
  }
}

// One renderer's fixture run by hand inside the test, so that both run in one test.
template <class Renderer>
class BatchRun : public D3DBatchOn<Renderer> {
 public:
  using Base = D3DBatchOn<Renderer>;
  using typename Base::Module;
  // GoogleTest declares TestBody pure virtual, so the class needs one before a test can create it
  // as a plain object. The framework never runs such an object, so written() calls SetUp and
  // TearDown itself.
  void TestBody() override {}

  // Each add on fresh screen and world batches under a screen transform: the bytes written.
  std::vector<Bytes> written(const std::vector<Add>& adds) {
    std::vector<Bytes> out;
    Base::SetUp();
    // Both checks look at the test now running, not at this object, so a skip or fatal failure in
    // the first renderer's run also ends the second's here. The empty result is what the test
    // recognises as no display.
    if (this->IsSkipped() || this->HasFatalFailure()) return out;
    this->picture->setBlitColor(0.75f, 0.5f, 0.25f, 0.625f);
    // Set after SetUp and before the first add. The scale and both offsets all differ from their
    // neutral values, so an add that treats the transform differently in one renderer writes
    // different bytes.
    Module::screenTransformOn = true;
    Module::screenScale = 1.375f;
    Module::screenOffsetX = 113.0f;
    Module::screenOffsetY = 27.0f;
    for (const Add& add : adds) {
      auto& screen = this->makeBatch(500, 0);
      screen.beginBatch(this->picture.get());
      add(screen);
      // Read straight after the add, with the batch still open. Only mBatchVertexCount vertices
      // are taken, so the unused rest of the buffer is not compared.
      out.push_back(bytesOf(screen.mScreenVertices.data(), screen.mBatchVertexCount));
      auto& world = this->makeBatch(1200, 1);
      world.beginBatch(this->picture.get());
      add(world);
      // Kind 1 keeps its vertices in a different array from kind 0. Each add thus yields two
      // results: add n is at 2n for screen and 2n + 1 for world, so a failure at "step 7" is the
      // world batch of the add at index 3.
      out.push_back(bytesOf(world.mWorldVertices.data(), world.mBatchVertexCount));
    }
    // These settings are static and outlive the fixture, so they go back to neutral before later
    // tests use the same module.
    Module::screenTransformOn = false;
    Module::screenScale = 1.0f;
    Module::screenOffsetX = Module::screenOffsetY = 0.0f;
    Base::TearDown();
    return out;
  }
};

template <class Renderer>
class PictureRun : public picturedraw::PictureDrawOn<Renderer> {
 public:
  using Base = picturedraw::PictureDrawOn<Renderer>;
  void TestBody() override {}

  // Each draw's recorded draws and world matrices.
  std::vector<std::vector<std::string>> sent(const std::vector<Draw>& draws) {
    std::vector<std::vector<std::string>> out;
    Base::SetUp();
    if (this->IsSkipped()) return out;
    this->open();
    typename Base::DrawnPicture whole, split;
    Base::make(whole, 256, 128);
    // Two pieces side by side, meeting at x = 64, so a source rectangle across that column needs
    // both.
    Base::make(split, 128, 64, 0xFFFFFFFF,
               {picturedraw::piece(0, 0, 64, 64, 0), picturedraw::piece(64, 0, 128, 64, 1)});
    // Only the whole picture is tinted; the split one keeps the colour it was made with.
    whole.setBlitColor(0.75f, 0.5f, 0.25f, 0.625f);
    out = callsOfEach<Renderer>(
        draws, [&](const Draw& draw) { draw(whole, split); },
        [](const std::string& method) {
          // State and texture calls are dropped here, so this comparison covers geometry and
          // matrices only. The lambda captures nothing, which lets it convert to the plain
          // function pointer callsOfEach takes.
          return method == "DrawPrimitiveUP" || method == "SetTransform";
        });
    Base::TearDown();
    return out;
  }
};

template <class Renderer>
class ViewRun : public d3dtest::D3DWindowTest<Renderer> {
 public:
  using Base = d3dtest::D3DWindowTest<Renderer>;
  void TestBody() override {}

  // Each step's recorded calls.
  std::vector<std::vector<std::string>> sent(const std::vector<ViewStep>& steps) {
    std::vector<std::vector<std::string>> out;
    Base::SetUp();
    if (this->IsSkipped()) return out;
    EXPECT_TRUE(this->create());
    // All steps run on the same window, so each starts from the state the earlier ones left. Every
    // recorded call is kept, in contrast to the picture runs.
    out = callsOfEach<Renderer>(
        steps, [&](const ViewStep& step) { step(*this->window); },
        [](const std::string&) { return true; });
    Base::TearDown();
    return out;
  }
};

TEST(RendererTwins, TheBatchesWriteTheSameBytes) {
  const std::vector<Add> adds = {
      [](KBatch& b) { b.addTriangle(1.25f, 2, 30, 4.5f, 5, 60, 0.5f, 1, 0.25f, 0.75f); },
      [](KBatch& b) { b.addFilledRect(10.5f, 20, 30, 40.25f, 1, 0.5f, 0, 0.5f); },
      [](KBatch& b) { b.addRectFlags(10, 20, 110, 70, 300.25f, 400, true, false); },
      [](KBatch& b) {
        b.addRectFx(3, 5, 100, 50, 300, 400, 33.5f, 1.75f, 0.5f, false, true, 7, -3);
      },
      [](KBatch& b) { b.addRectFx2(0, 0, 100, 50, 300, 400, 2.5f, 0.75f, 4, 9); },
      [](KBatch& b) { b.addQuad(0, 0, 100, 0, 100, 50, 0, 50, 10, 10, 220, 13, 205, 130, 12, 99); },
      [](KBatch& b) {
        b.addTriangle3D(0, 0, 128, 0, 0, 64, 10, 20, 0.25f, -2, 30, 20, 0.5f, 4, 10, 40, 0.75f, 1);
      },
      [](KBatch& b) {
        b.addTriangle3DLit(0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0.5f, 1, 0, 0, 1, 1, 0, 1, 0, 1, 0);
      },
      [](KBatch& b) {
        b.addTriangle3DColored(0, 0, 128, 0, 0, 64, 10, 20, 0.25f, -2, 0.5f, 1, 0, 30, 20, 0.5f, 4,
                               1, 1, 1, 10, 40, 0.75f, 1, 0, 0, 1);
      },
  };
  // The temporary fixture is destroyed at the end of this statement, before the second renderer's
  // is built, so the two are never set up together.
  const std::vector<Bytes> direct3D9 = BatchRun<d3dtest::Direct3D9Renderer>().written(adds);
  const std::vector<Bytes> direct3D8 = BatchRun<d3dtest::Direct3D8Renderer>().written(adds);
  if (direct3D9.empty()) GTEST_SKIP() << "no display";
  // Two steps an add: its screen kind, then its world kind (which takes no depth triangles).
  expectTwins(direct3D9, direct3D8, adds.size() * 2);
  // Two empty results would count as equal, so each screen batch, at the even indexes, must have
  // written something. World batches are not checked, as some stay empty.
  for (std::size_t i = 0; i < direct3D9.size(); i += 2) EXPECT_FALSE(direct3D9[i].empty()) << i;
}

TEST(RendererTwins, ThePicturesSendTheSameVerticesAndMatrices) {
  const std::vector<Draw> draws = {
      [](KGraphic& p, KGraphic&) { p.blitRect(10, 20, 110, 70, 300, 200, true, false); },
      [](KGraphic& p, KGraphic&) {
        p.blitAlphaRectF(10.5f, 20, 110, 70.25f, 3.5f, 2, false, true);
      },
      [](KGraphic& p, KGraphic&) {
        p.blitAlphaRectFx(10, 20, 110, 70, 300, 200, 27.5f, 1.5f, 0.5f, true, false, 4, -2);
      },
      [](KGraphic& p, KGraphic&) {
        p.blitRectFxF(0, 0, 256, 128, 12.5f, 7, -45, 0.75f, false, false, 0, 0);
      },
      [](KGraphic& p, KGraphic&) {
        p.blitStretched(0, 0, 256, 128, 10, 20, 300.5f, 150, 0.875f, 30, false, true, 3, 1);
      },
      [](KGraphic& p, KGraphic&) {
        // The target is no parallelogram: opposite corners add up to x = 10 + 205 = 215 and 220 +
        // 12 = 232. The result therefore depends on how the quad is cut into triangles.
        p.blitQuad(0, 0, 256, 0, 256, 128, 0, 128, 10, 10, 220, 13, 205, 130, 12, 99);
      },
      [](KGraphic& p, KGraphic&) { p.drawLine(1, 2, 30.5f, 40, 1, 0.5f, 0.25f, 1); },
      [](KGraphic& p, KGraphic&) { p.fillQuad(1, 2, 30, 4, 50, 60, 7, 80, 0.5f, 1, 0, 0.5f); },
      [](KGraphic&, KGraphic& s) { s.blitRect(0, 0, 128, 64, 10, 20, false, false); },
      [](KGraphic&, KGraphic& s) {
        // The source spans x = 10 to 120 and crosses the seam at 64, taking 54 columns from the
        // first piece and 56 from the second, here with mirroring, turning and zoom together.
        s.blitAlphaRectFx(10, 5, 120, 60, 40, 30, 15, 1.25f, 0.5f, true, true, 2, 3);
      },
      [](KGraphic&, KGraphic& s) {
        s.blitQuad(0, 0, 128, 0, 128, 64, 0, 64, 10, 10, 220, 13, 205, 130, 12, 99);
      },
  };
  const auto direct3D9 = PictureRun<d3dtest::Direct3D9Renderer>().sent(draws);
  const auto direct3D8 = PictureRun<d3dtest::Direct3D8Renderer>().sent(draws);
  if (direct3D9.empty()) GTEST_SKIP() << "no display";
  expectTwins(direct3D9, direct3D8, draws.size());
  for (const auto& sent : direct3D9) EXPECT_FALSE(sent.empty());
}

TEST(RendererTwins, TheWindowsSendTheSameViewsClipsAndThreeDimensionalStates) {
  KMatrix moved;
  // Not symmetric: element 12 is 7 while element 3 is 0, so a renderer that transposed the matrix
  // would send different values.
  const float values[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
  std::copy(std::begin(values), std::end(values), moved.m);
  const KLight light{K_LIGHT_DIRECTIONAL, 0.25f, 0.5f, 0.75f, 1, 1, 2, 3, 0.5f, -1, 2, 1, 2, 3};
  const KLight point{0, 1, 0.5f, 0, 1, 4, 5, 6, 0, 0, 1, 0.5f, 0, 0};
  // The order matters: the clip set in the fourth step is still on when the view changes in the
  // fifth, the matrices, lights and material come between begin3D and end3D, and light 2 is set
  // before it is passed null.
  const std::vector<ViewStep> steps = {
      [](KWindow& w) { w.setWorldView(12.5f, -7, 33, 1.75f, true); },
      [](KWindow& w) { w.resetWorldView(); },
      [&](KWindow& w) { w.setWorldMatrix(&moved); },
      [](KWindow& w) { w.setClipRect(true, 10.5f, 20, 300, 250.25f); },
      [](KWindow& w) { w.setWorldView(3, 4, -90, 0.5f, false); },
      [](KWindow& w) { w.setClipRect(false, 0, 0, 0, 0); },
      [](KWindow& w) { w.begin3D(true, 1, true); },
      [&](KWindow& w) { w.setMatrix(&moved, 0); },
      [&](KWindow& w) { w.setMatrix(&moved, 1); },
      [&](KWindow& w) { w.setMatrix(&moved, 2); },
      [](KWindow& w) { w.setAmbientLight(1, 0.5f, 0, 0.25f); },
      [&](KWindow& w) { w.setLight(2, &light); },
      [&](KWindow& w) { w.setLight(5, &point); },
      [](KWindow& w) { w.setLight(2, nullptr); },
      [](KWindow& w) { w.setMaterial(0.25f, 0.5f, 0.75f, 1); },
      [](KWindow& w) { w.end3D(); },
  };
  const auto direct3D9 = ViewRun<d3dtest::Direct3D9Renderer>().sent(steps);
  const auto direct3D8 = ViewRun<d3dtest::Direct3D8Renderer>().sent(steps);
  if (direct3D9.empty()) GTEST_SKIP() << "no display";
  expectTwins(direct3D9, direct3D8, steps.size());
  // Only the first and last steps must record calls. A step between them may record none, provided
  // both renderers agree.
  EXPECT_FALSE(direct3D9.front().empty());
  EXPECT_FALSE(direct3D9.back().empty());
}

}  // namespace d3d9test::renderertwins
