// Direct3D batches on both renderers: buffers of each kind, the open and close cycle with the ring
// use of the dynamic buffer, the static mesh, the device walks, and the calls the batch must
// refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d/D3DSeams.h"
#include "tests/engine/d3d9/D3D9BatchFixture.h"

namespace d3d9test {
namespace batchcycle {

using platform::d3d::d3dSeams;
template <class Renderer>
class D3DBatch : public D3DBatchOn<Renderer> {};
TYPED_TEST_SUITE(D3DBatch, d3dtest::Renderers, d3dtest::RendererNames);

using Strings = std::vector<std::string>;

// The buffer kinds as allocateBuffer takes them: the first two are filled through an open batch,
// the mesh by setVertex between beginEdit and endEdit.
constexpr int kScreen = 0;
constexpr int kWorld = 1;
constexpr int kMesh = 2;

// The flags of each lock.
Strings lockFlags(const std::vector<Strings>& locks) {
  Strings flags;
  // The flags are the third argument in the recorded form of a lock, and at() throws if a call was
  // recorded with fewer.
  for (const Strings& arguments : locks) flags.push_back(arguments.at(2));
  return flags;
}

// A triangle-list draw from a first vertex.
Strings draw(int first, int triangles) {
  // The leading 4 is Direct3D's triangle-list type. The last number counts triangles and not
  // vertices, so a batch of twelve vertices draws 4.
  return {"4", std::to_string(first), std::to_string(triangles)};
}

TYPED_TEST(D3DBatch, EachKindMakesItsDefaultPoolBuffer) {
  struct Case {
    const char* name;
    int vertices;
    int kind;
    Strings creation;
  };
  // The first number is the size in bytes, vertices times the size of one: 500 * 28 = 14000 for
  // the screen kind, 1200 * 24 = 28800 for the world kind and 30 * 32 = 960 for the mesh.
  const Case cases[] = {
      {"screen", 500, kScreen, {"14000", "0x208", "0x144", "0", "VertexBuffer#1"}},
      {"world", 1200, kWorld, {"28800", "0x208", "0x142", "0", "VertexBuffer#1"}},
      {"mesh", 30, kMesh, {"960", "0x8", "0x112", "0", "VertexBuffer#1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Recording starts anew for each case, so each one sees a single creation and its buffer is
    // number 1 again.
    platform::d3d::recorder::start();
    typename TestFixture::BatchProbe batch;
    ASSERT_TRUE(batch.allocateBuffer(c.vertices, c.kind));
    EXPECT_EQ(this->argumentsOf("CreateVertexBuffer"), std::vector<Strings>{c.creation});
  }
  typename TestFixture::BatchProbe fonts;
  // Quads are counted in rectangles of six vertices: 200 of them need 1200, in the world kind.
  ASSERT_TRUE(fonts.allocateQuads(200));
  EXPECT_EQ(fonts.mVertexCapacity, 1200);
  EXPECT_EQ(fonts.mBufferKind, kWorld);
}

TYPED_TEST(D3DBatch, ThreeRectanglesOnSixVerticesDrawThreeTimesFromTheStart) {
  typename TestFixture::BatchProbe& batch = this->makeBatch(6, kScreen);
  // The x position checked at the end is in untransformed pixels, so the screen transform must be
  // off.
  TestFixture::Module::screenTransformOn = false;
  batch.beginBatch(this->picture.get());
  // One rectangle fills the whole buffer, so the second and third adds each flush the one before
  // and two draws are recorded ahead of endBatch.
  for (int i = 0; i < 3; ++i) batch.addRectFlags(0, 0, 10, 10, 10.0f * i, 0, false, false);
  EXPECT_EQ(this->argumentsOf("DrawPrimitive").size(), 2u)
      << "each rectangle flushes the one before";
  batch.endBatch();
  EXPECT_EQ(this->argumentsOf("DrawPrimitive"),
            (std::vector<Strings>{draw(0, 2), draw(0, 2), draw(0, 2)}));
  // Six more vertices never fit behind the last six, so each upload goes back to vertex 0 and
  // locks with the discard flag.
  EXPECT_EQ(lockFlags(this->argumentsOf("Lock")), (Strings{"0x2000", "0x2000", "0x2000"}));
  // The third rectangle was placed at x = 20, less the half pixel. Finding it at the start of the
  // buffer shows that it replaced the two before it.
  EXPECT_EQ(batch.template uploaded<typename TestFixture::BatchProbe::ScreenVertex>(0, 1).at(0).x,
            19.5f)
      << "the third one";
}

TYPED_TEST(D3DBatch, BatchesOfOneFrameFollowEachOtherUntilTheRingRestarts) {
  typename TestFixture::BatchProbe& batch = this->makeBatch(500, kScreen);
  // Two rectangles are 12 vertices, or 4 triangles from vertex 0. The next three are 18 vertices,
  // or 6 triangles from vertex 12, which leaves the ring at 30.
  for (int rectangles : {2, 3}) {
    batch.beginBatch(this->picture.get());
    for (int i = 0; i < rectangles; ++i) batch.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
    batch.endBatch();
  }
  EXPECT_EQ(this->argumentsOf("DrawPrimitive"), (std::vector<Strings>{draw(0, 4), draw(12, 6)}));
  // Only the first lock discards. The second carries Direct3D's no-overwrite flag, a promise to
  // leave alone the vertices that the first draw may still be reading.
  EXPECT_EQ(lockFlags(this->argumentsOf("Lock")), (Strings{"0x2000", "0x1000"}));
  EXPECT_EQ(batch.mRingStart, 30);
  EXPECT_EQ(this->argumentsOf("SetStreamSource"),
            (std::vector<Strings>{{"0", "VertexBuffer#1", "0", "28"},
                                  {"0", "VertexBuffer#1", "0", "28"}}));

  // A batch left open at the frame's end is dropped; the next frame's first lock discards.
  batch.beginBatch(this->picture.get());
  batch.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
  // A static call, so it reaches batches through the class and not through this one. It closes the
  // open batch as well as moving the ring back to the start.
  TypeParam::Batch::restartRings();
  EXPECT_FALSE(batch.mInBatch);
  this->clearCalls();
  batch.beginBatch(this->picture.get());
  batch.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
  batch.endBatch();
  EXPECT_EQ(this->argumentsOf("DrawPrimitive"), std::vector<Strings>{draw(0, 2)});
  EXPECT_EQ(lockFlags(this->argumentsOf("Lock")), Strings{"0x2000"});
}

TYPED_TEST(D3DBatch, EndBatchResetsTheWorldBindsTextureZeroAndUploadsTheSystemCopy) {
  typename TestFixture::BatchProbe& batch = this->makeBatch(1200, kWorld);
  batch.beginBatch(this->picture.get());
  batch.addRectFlags(0, 0, 64, 32, 10, 20, false, false);
  // Marked by hand after the batch was opened, so that it is endBatch that has to set the
  // transform and clear the mark.
  TestFixture::Module::worldMatrixDirty = true;
  batch.endBatch();
  EXPECT_FALSE(TestFixture::Module::worldMatrixDirty);
  EXPECT_FALSE(batch.mInBatch);
  // The calls in the order they must come: the transform and texture first, then the upload, then
  // the vertex format and stream, and the draw last. Other recorded methods are filtered out, but
  // a repeated one would stay in and fail the comparison.
  Strings wanted = {"SetTransform", "SetTexture",      "Lock",         "Unlock",
                    "SetFVF",       "SetStreamSource", "DrawPrimitive"};
  Strings seen;
  for (const std::string& method : this->methods())
    if (std::find(wanted.begin(), wanted.end(), method) != wanted.end()) seen.push_back(method);
  EXPECT_EQ(seen, wanted);
  EXPECT_EQ(this->argumentsOf("SetFVF"), std::vector<Strings>{{"0x142"}});
  EXPECT_EQ(TestFixture::Module::boundTexture, this->picture->drawState(0).texture);
  EXPECT_TRUE(TestFixture::Module::alphaBlendOn);
  // Reads the six vertices back from the device's buffer, to be compared byte for byte with the
  // batch's system copy.
  const auto onDevice =
      batch.template uploaded<typename TestFixture::BatchProbe::WorldVertex>(0, 6);
  ASSERT_EQ(onDevice.size(), 6u);
  EXPECT_EQ(std::memcmp(onDevice.data(), batch.mWorldVertices.data(), sizeof onDevice[0] * 6), 0);
}

TYPED_TEST(D3DBatch, OpenAndCloseCycle) {
  typename TestFixture::BatchProbe& batch = this->makeBatch(500, kScreen);
  batch.beginBatch(this->picture.get());
  batch.endBatch();
  EXPECT_TRUE(batch.mInBatch) << "nothing added: the batch stays open";
  // No beginBatch is needed before this add, because the empty endBatch left the batch open.
  batch.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
  batch.endBatch();
  EXPECT_EQ(this->argumentsOf("DrawPrimitive"), std::vector<Strings>{draw(0, 2)});

  batch.beginBatch(this->picture.get());
  batch.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
  batch.beginBatch(this->picture.get());
  EXPECT_EQ(batch.mBatchVertexCount, 0) << "opening again drops what was added";
  // The ring stands after the six vertices already drawn. Those dropped by the second opening were
  // never uploaded, so they did not move it.
  EXPECT_EQ(batch.mRingStart, 6);

  typename TestFixture::BatchProbe& closed = this->makeBatch(500, kScreen);
  closed.beginBatch(nullptr);
  EXPECT_FALSE(closed.mInBatch) << "no picture";
  typename TypeParam::Picture empty;
  // Each refusal is tried on a batch that is already closed, so a false mInBatch means that
  // beginBatch declined to open it.
  closed.beginBatch(&empty);
  EXPECT_FALSE(closed.mInBatch) << "a picture without texture 0";
  closed.freeBuffer();
  closed.beginBatch(this->picture.get());
  EXPECT_FALSE(closed.mInBatch) << "no buffer";
  // An add on a batch that is not open is ignored and leaves the count at 0.
  closed.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
  EXPECT_EQ(closed.mBatchVertexCount, 0);
}

TYPED_TEST(D3DBatch, ALostDeviceClosesTheBatchWithoutDrawing) {
  typename TestFixture::BatchProbe& batch = this->makeBatch(500, kScreen);
  batch.beginBatch(this->picture.get());
  batch.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
  // The device is lost between the add and the end, so endBatch has vertices waiting. It drops
  // them and still closes the batch, without touching the buffer.
  this->window->markDeviceLost();
  batch.endBatch();
  EXPECT_FALSE(batch.mInBatch);
  EXPECT_TRUE(this->argumentsOf("Lock").empty());
  EXPECT_TRUE(this->argumentsOf("DrawPrimitive").empty());
}

TYPED_TEST(D3DBatch, MeshVerticesTradeFirstAndThirdPlacesWithinEachTriangle) {
  typename TestFixture::BatchProbe& mesh = this->makeBatch(6, kMesh);
  mesh.beginEdit();
  // Indices -1 and 6 lie outside the six vertices and must be ignored. Each vertex written carries
  // its own index as x and a normal z of 1, so a stray write would show up in the second triangle,
  // which is never set.
  for (int i : {-1, 0, 1, 2, 6}) mesh.setVertex(i, float(i), 0, 0, 0, 0, 1, 0, 0);
  mesh.endEdit();
  const auto vertices = mesh.template uploaded<typename TestFixture::BatchProbe::MeshVertex>(0, 6);
  ASSERT_EQ(vertices.size(), 6u);
  // Within the first triangle index 0 lands in place 2, index 1 stays and index 2 lands in place
  // 0, which reverses the winding.
  EXPECT_EQ(vertices[0].x, 2.0f);
  EXPECT_EQ(vertices[1].x, 1.0f);
  EXPECT_EQ(vertices[2].x, 0.0f);
  for (int i = 3; i < 6; ++i) EXPECT_EQ(vertices[i].normalZ, 0.0f) << "nothing past the end";

  // Four vertices: the fourth would trade places with a sixth that does not exist.
  typename TestFixture::BatchProbe& odd = this->makeBatch(4, kMesh);
  odd.beginEdit();
  // Index 3 is within the count, but its trading place is 5, past the four vertices the buffer
  // holds. A check of the index alone would let this write through.
  odd.setVertex(3, 7, 0, 0, 0, 0, 0, 0, 0);
  odd.endEdit();
  EXPECT_TRUE(platform::d3d::recorder::faults().empty());
}

TYPED_TEST(D3DBatch, DrawBufferClampsItsRange) {
  typename TestFixture::BatchProbe& mesh = this->makeBatch(30, kMesh);
  struct Case {
    int first;
    int count;
    std::vector<Strings> draws;
  };
  // A negative first vertex becomes 0 and keeps its count, so -5 with 9 draws three triangles. A
  // count past the end is cut to what is left: from 24 that is 6 vertices, from 1 it is 29, or 9
  // whole triangles. INT_MAX is there because first plus count would overflow an int.
  const Case cases[] = {
      {-5, 9, {draw(0, 3)}},      {24, 12, {draw(24, 2)}}, {30, 3, {}}, {0, 2, {}},
      {1, INT_MAX, {draw(1, 9)}}, {INT_MAX, INT_MAX, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " + " + std::to_string(c.count));
    this->clearCalls();
    mesh.drawBuffer(c.first, c.count, this->picture.get());
    EXPECT_EQ(this->argumentsOf("DrawPrimitive"), c.draws);
  }
  // The loop clears the calls before each case, so this speaks for the last one alone: a range
  // with nothing to draw does not set the vertex format either.
  EXPECT_EQ(this->argumentsOf("SetFVF").empty(), true);
  this->clearCalls();
  mesh.drawBuffer(0, 30, this->picture.get());
  EXPECT_EQ(this->argumentsOf("SetFVF"), std::vector<Strings>{{"0x112"}});
  EXPECT_EQ(this->argumentsOf("SetStreamSource"),
            (std::vector<Strings>{{"0", "VertexBuffer#1", "0", "32"}}));

  // Nothing while edited, without a picture, or on a buffer that is not a mesh.
  typename TestFixture::BatchProbe& dynamic = this->makeBatch(30, kScreen);
  // Clears what making the second batch recorded, so that the draw list at the end covers just the
  // three refused calls below.
  this->clearCalls();
  mesh.beginEdit();
  mesh.drawBuffer(0, 30, this->picture.get());
  mesh.endEdit();
  mesh.drawBuffer(0, 30, nullptr);
  dynamic.drawBuffer(0, 30, this->picture.get());
  EXPECT_TRUE(this->argumentsOf("DrawPrimitive").empty());
}

TYPED_TEST(D3DBatch, AResetLosesEveryBufferOnceAndMakesItAgain) {
  typename TestFixture::BatchProbe& first = this->makeBatch(500, kScreen);
  typename TestFixture::BatchProbe& second = this->makeBatch(30, kMesh);
  this->clearCalls();
  // The next flip finds the device asking for a reset, and resets it within that same call.
  d3dSeams().cooperativeScript = {D3DERR_DEVICENOTRESET};
  this->window->flipBackBuffer(true);
  ASSERT_EQ(this->calls("Reset").size(), 1u);
  // One creation for each of the two batches, both made during the flip, so their owners need not
  // allocate again.
  EXPECT_EQ(this->calls("CreateVertexBuffer").size(), 2u);
  for (typename TestFixture::BatchProbe* batch : {&first, &second}) {
    EXPECT_NE(batch->mVertexBuffer, nullptr);
    // Asking clears the mark: the first call answers true and the second false. A caller has to
    // act on the first answer, since the loss is not reported again.
    EXPECT_TRUE(batch->isBufferLost());
    EXPECT_FALSE(batch->isBufferLost());
  }
  first.beginBatch(this->picture.get());
  first.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
  first.endBatch();
  EXPECT_EQ(this->argumentsOf("DrawPrimitive"), std::vector<Strings>{draw(0, 2)});
}

// The flip after a failed reset opens no scene: the batches must not draw until a reset succeeds.
TYPED_TEST(D3DBatch, AfterAFailedResetNothingIsDrawnUntilAResetSucceeds) {
  typename TestFixture::BatchProbe& batch = this->makeBatch(500, kScreen);
  typename TestFixture::BatchProbe& mesh = this->makeBatch(30, kMesh);
  // Draws one frame with both a dynamic batch and a mesh, and returns only the draws of that
  // frame.
  const auto drawFrame = [&] {
    this->clearCalls();
    batch.beginBatch(this->picture.get());
    batch.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
    batch.endBatch();
    mesh.drawBuffer(0, 30, this->picture.get());
    return this->argumentsOf("DrawPrimitive");
  };
  d3dSeams().cooperativeScript = {D3DERR_DEVICENOTRESET};
  // A single failure: the reset in the first flip fails and leaves the device lost, and the one in
  // the next flip goes through.
  d3dSeams().resetFailures = {D3DERR_NOTAVAILABLE};
  this->window->flipBackBuffer(true);
  EXPECT_TRUE(this->window->isDeviceLost());
  EXPECT_TRUE(drawFrame().empty());
  const auto faults = platform::d3d::recorder::faults();
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(faults.empty()) << faults.front().text;

  // The device still asks for a reset, and this one succeeds.
  this->window->flipBackBuffer(true);
  EXPECT_FALSE(this->window->isDeviceLost());
  // The batch draws its one rectangle from vertex 0, and the mesh its 30 vertices as 10 triangles.
  EXPECT_EQ(drawFrame(), (std::vector<Strings>{draw(0, 2), draw(0, 10)}));
}

TYPED_TEST(D3DBatch, AFailedCreationIsLoggedAndTheBatchOpensNothing) {
  d3dSeams().vertexBufferCreationFails = true;
  struct Case {
    const char* name;
    std::function<bool(KBatch&)> allocate;
    const char* vertices;
  };
  const Case cases[] = {
      {"screen", [](KBatch& batch) { return batch.allocateBuffer(500, kScreen); }, "500 DYNTL"},
      {"the fonts' quads", [](KBatch& batch) { return batch.allocateQuads(200); }, "1200 DYNL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so a line logged by the one before cannot satisfy the check.
    this->log.clear();
    typename TestFixture::BatchProbe batch;
    c.allocate(batch);
    char line[128];
    // The message counts vertices and not quads, so the 200 quads appear as 1200.
    std::snprintf(line, sizeof line, "CreateVertexBuffer returned 0x%X for %s vertices, error",
                  static_cast<unsigned>(D3DERR_OUTOFVIDEOMEMORY), c.vertices);
    EXPECT_TRUE(this->log.has(d3dtest::logged<TypeParam>(line)));
    batch.beginBatch(this->picture.get());
    EXPECT_FALSE(batch.mInBatch);
  }
}

TYPED_TEST(D3DBatch, AllocateRefusesBuffersItCannotServe) {
  struct Case {
    const char* name;
    int vertices;
    int kind;
  };
  // A dynamic buffer must hold at least the six vertices of one rectangle, so 5 is refused.
  // 200,000,000 vertices of 28 bytes come to 5,600,000,000, more than 32 bits can hold, and the
  // size would wrap to a smaller one.
  const Case cases[] = {
      {"unknown kind", 500, 3},
      {"dynamic, less than a rectangle", 5, kScreen},
      {"negative", -6, kWorld},
      {"negative mesh", -3, kMesh},
      {"over 32 bits of bytes", 200'000'000, kScreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    typename TestFixture::BatchProbe batch;
    // The batch first gets a working buffer, so the checks below also show that a refused
    // allocation gives up the old one instead of keeping it.
    ASSERT_TRUE(batch.allocateBuffer(6, kScreen));
    EXPECT_FALSE(batch.allocateBuffer(c.vertices, c.kind));
    EXPECT_EQ(batch.mVertexBuffer, nullptr);
    batch.beginBatch(this->picture.get());
    EXPECT_FALSE(batch.mInBatch);
    // A reset does not make a buffer again for a batch without one.
    TypeParam::Batch::restoreBuffers();
    EXPECT_EQ(batch.mVertexBuffer, nullptr);
  }
}

TYPED_TEST(D3DBatch, AMeshBatchOpensNothing) {
  typename TestFixture::BatchProbe& mesh = this->makeBatch(30, kMesh);
  mesh.beginBatch(this->picture.get());
  EXPECT_FALSE(mesh.mInBatch);
  // Since the mesh never opened, both adds and the endBatch after them do nothing: the count stays
  // at 0 and the buffer is not locked.
  mesh.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
  mesh.addTriangle3D(0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1);
  mesh.endBatch();
  EXPECT_EQ(mesh.mBatchVertexCount, 0);
  EXPECT_TRUE(this->argumentsOf("Lock").empty());
}

}  // namespace batchcycle
}  // namespace d3d9test
