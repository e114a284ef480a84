// Direct3D 9 batches: buffers of each kind, the open and close cycle with the ring use of the
// dynamic buffer, the static mesh, the device walks, and the calls the batch must refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/d3d9/D3D9DeviceObjects.h"
#include "platform/d3d/D3DSeams.h"
#include "tests/engine/d3d9/D3D9BatchFixture.h"

namespace d3d9test {
namespace batchcycle {

using platform::d3d::d3dSeams;
using Module9 = D3DModule<Direct3D9Traits>;
using Strings = std::vector<std::string>;

constexpr int kScreen = 0;
constexpr int kWorld = 1;
constexpr int kMesh = 2;

// The flags of each lock.
Strings lockFlags(const std::vector<Strings>& locks) {
  Strings flags;
  for (const Strings& arguments : locks) flags.push_back(arguments.at(2));
  return flags;
}

// A triangle-list draw from a first vertex.
Strings draw(int first, int triangles) {
  return {"4", std::to_string(first), std::to_string(triangles)};
}

TEST_F(D3D9Batch, EachKindMakesItsDefaultPoolBuffer) {
  struct Case {
    const char* name;
    int vertices;
    int kind;
    Strings creation;
  };
  const Case cases[] = {
      {"screen", 500, kScreen, {"14000", "0x208", "0x144", "0", "VertexBuffer#1"}},
      {"world", 1200, kWorld, {"28800", "0x208", "0x142", "0", "VertexBuffer#1"}},
      {"mesh", 30, kMesh, {"960", "0x8", "0x112", "0", "VertexBuffer#1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::d3d::recorder::start();
    BatchProbe batch;
    ASSERT_TRUE(batch.allocateBuffer(c.vertices, c.kind));
    EXPECT_EQ(argumentsOf("CreateVertexBuffer"), std::vector<Strings>{c.creation});
  }
  BatchProbe fonts;
  ASSERT_TRUE(fonts.allocateQuads(200));
  EXPECT_EQ(fonts.mVertexCapacity, 1200);
  EXPECT_EQ(fonts.mBufferKind, kWorld);
}

TEST_F(D3D9Batch, ThreeRectanglesOnSixVerticesDrawThreeTimesFromTheStart) {
  BatchProbe& batch = makeBatch(6, kScreen);
  Module9::screenTransformOn = false;
  batch.beginBatch(picture.get());
  for (int i = 0; i < 3; ++i) batch.addRectFlags(0, 0, 10, 10, 10.0f * i, 0, false, false);
  EXPECT_EQ(argumentsOf("DrawPrimitive").size(), 2u) << "each rectangle flushes the one before";
  batch.endBatch();
  EXPECT_EQ(argumentsOf("DrawPrimitive"),
            (std::vector<Strings>{draw(0, 2), draw(0, 2), draw(0, 2)}));
  EXPECT_EQ(lockFlags(argumentsOf("Lock")), (Strings{"0x2000", "0x2000", "0x2000"}));
  EXPECT_EQ(batch.uploaded<BatchProbe::ScreenVertex>(0, 1).at(0).x, 19.5f) << "the third one";
}

TEST_F(D3D9Batch, BatchesOfOneFrameFollowEachOtherUntilTheRingRestarts) {
  BatchProbe& batch = makeBatch(500, kScreen);
  for (int rectangles : {2, 3}) {
    batch.beginBatch(picture.get());
    for (int i = 0; i < rectangles; ++i) batch.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
    batch.endBatch();
  }
  EXPECT_EQ(argumentsOf("DrawPrimitive"), (std::vector<Strings>{draw(0, 4), draw(12, 6)}));
  EXPECT_EQ(lockFlags(argumentsOf("Lock")), (Strings{"0x2000", "0x1000"}));
  EXPECT_EQ(batch.mRingStart, 30);
  EXPECT_EQ(argumentsOf("SetStreamSource"),
            (std::vector<Strings>{{"0", "VertexBuffer#1", "0", "28"},
                                  {"0", "VertexBuffer#1", "0", "28"}}));

  // A batch left open at the frame's end is dropped; the next frame's first lock discards.
  batch.beginBatch(picture.get());
  batch.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
  D3DDeviceObjects<Direct3D9Traits>::restartBatchRings();
  EXPECT_FALSE(batch.mInBatch);
  clearCalls();
  batch.beginBatch(picture.get());
  batch.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
  batch.endBatch();
  EXPECT_EQ(argumentsOf("DrawPrimitive"), std::vector<Strings>{draw(0, 2)});
  EXPECT_EQ(lockFlags(argumentsOf("Lock")), Strings{"0x2000"});
}

TEST_F(D3D9Batch, EndBatchResetsTheWorldBindsTextureZeroAndUploadsTheSystemCopy) {
  BatchProbe& batch = makeBatch(1200, kWorld);
  batch.beginBatch(picture.get());
  batch.addRectFlags(0, 0, 64, 32, 10, 20, false, false);
  Module9::worldMatrixDirty = true;
  batch.endBatch();
  EXPECT_FALSE(Module9::worldMatrixDirty);
  EXPECT_FALSE(batch.mInBatch);
  Strings wanted = {"SetTransform", "SetTexture",      "Lock",         "Unlock",
                    "SetFVF",       "SetStreamSource", "DrawPrimitive"};
  Strings seen;
  for (const std::string& method : methods())
    if (std::find(wanted.begin(), wanted.end(), method) != wanted.end()) seen.push_back(method);
  EXPECT_EQ(seen, wanted);
  EXPECT_EQ(argumentsOf("SetFVF"), std::vector<Strings>{{"0x142"}});
  EXPECT_EQ(Module9::boundTexture, picture->drawState(0).texture);
  EXPECT_TRUE(Module9::alphaBlendOn);
  const auto onDevice = batch.uploaded<BatchProbe::WorldVertex>(0, 6);
  ASSERT_EQ(onDevice.size(), 6u);
  EXPECT_EQ(std::memcmp(onDevice.data(), batch.mWorldVertices.data(), sizeof onDevice[0] * 6), 0);
}

TEST_F(D3D9Batch, OpenAndCloseCycle) {
  BatchProbe& batch = makeBatch(500, kScreen);
  batch.beginBatch(picture.get());
  batch.endBatch();
  EXPECT_TRUE(batch.mInBatch) << "nothing added: the batch stays open";
  batch.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
  batch.endBatch();
  EXPECT_EQ(argumentsOf("DrawPrimitive"), std::vector<Strings>{draw(0, 2)});

  batch.beginBatch(picture.get());
  batch.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
  batch.beginBatch(picture.get());
  EXPECT_EQ(batch.mBatchVertexCount, 0) << "opening again drops what was added";
  EXPECT_EQ(batch.mRingStart, 6);

  BatchProbe& closed = makeBatch(500, kScreen);
  closed.beginBatch(nullptr);
  EXPECT_FALSE(closed.mInBatch) << "no picture";
  KGraphicD3D9 empty;
  closed.beginBatch(&empty);
  EXPECT_FALSE(closed.mInBatch) << "a picture without texture 0";
  closed.freeBuffer();
  closed.beginBatch(picture.get());
  EXPECT_FALSE(closed.mInBatch) << "no buffer";
  closed.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
  EXPECT_EQ(closed.mBatchVertexCount, 0);
}

TEST_F(D3D9Batch, ALostDeviceClosesTheBatchWithoutDrawing) {
  BatchProbe& batch = makeBatch(500, kScreen);
  batch.beginBatch(picture.get());
  batch.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
  window->markDeviceLost();
  batch.endBatch();
  EXPECT_FALSE(batch.mInBatch);
  EXPECT_TRUE(argumentsOf("Lock").empty());
  EXPECT_TRUE(argumentsOf("DrawPrimitive").empty());
}

TEST_F(D3D9Batch, MeshVerticesTradeFirstAndThirdPlacesWithinEachTriangle) {
  BatchProbe& mesh = makeBatch(6, kMesh);
  mesh.beginEdit();
  for (int i : {-1, 0, 1, 2, 6}) mesh.setVertex(i, float(i), 0, 0, 0, 0, 1, 0, 0);
  mesh.endEdit();
  const auto vertices = mesh.uploaded<BatchProbe::MeshVertex>(0, 6);
  ASSERT_EQ(vertices.size(), 6u);
  EXPECT_EQ(vertices[0].x, 2.0f);
  EXPECT_EQ(vertices[1].x, 1.0f);
  EXPECT_EQ(vertices[2].x, 0.0f);
  for (int i = 3; i < 6; ++i) EXPECT_EQ(vertices[i].normalZ, 0.0f) << "nothing past the end";

  // Four vertices: the fourth would trade places with a sixth that does not exist.
  BatchProbe& odd = makeBatch(4, kMesh);
  odd.beginEdit();
  odd.setVertex(3, 7, 0, 0, 0, 0, 0, 0, 0);
  odd.endEdit();
  EXPECT_TRUE(platform::d3d::recorder::faults().empty());
}

TEST_F(D3D9Batch, DrawBufferClampsItsRange) {
  BatchProbe& mesh = makeBatch(30, kMesh);
  struct Case {
    int first;
    int count;
    std::vector<Strings> draws;
  };
  const Case cases[] = {
      {-5, 9, {draw(0, 3)}},      {24, 12, {draw(24, 2)}}, {30, 3, {}}, {0, 2, {}},
      {1, INT_MAX, {draw(1, 9)}}, {INT_MAX, INT_MAX, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " + " + std::to_string(c.count));
    clearCalls();
    mesh.drawBuffer(c.first, c.count, picture.get());
    EXPECT_EQ(argumentsOf("DrawPrimitive"), c.draws);
  }
  EXPECT_EQ(argumentsOf("SetFVF").empty(), true);
  clearCalls();
  mesh.drawBuffer(0, 30, picture.get());
  EXPECT_EQ(argumentsOf("SetFVF"), std::vector<Strings>{{"0x112"}});
  EXPECT_EQ(argumentsOf("SetStreamSource"),
            (std::vector<Strings>{{"0", "VertexBuffer#1", "0", "32"}}));

  // Nothing while edited, without a picture, or on a buffer that is not a mesh.
  BatchProbe& dynamic = makeBatch(30, kScreen);
  clearCalls();
  mesh.beginEdit();
  mesh.drawBuffer(0, 30, picture.get());
  mesh.endEdit();
  mesh.drawBuffer(0, 30, nullptr);
  dynamic.drawBuffer(0, 30, picture.get());
  EXPECT_TRUE(argumentsOf("DrawPrimitive").empty());
}

TEST_F(D3D9Batch, AResetLosesEveryBufferOnceAndMakesItAgain) {
  BatchProbe& first = makeBatch(500, kScreen);
  BatchProbe& second = makeBatch(30, kMesh);
  clearCalls();
  d3dSeams().cooperativeScript = {D3DERR_DEVICENOTRESET};
  window->flipBackBuffer(true);
  ASSERT_EQ(calls("Reset").size(), 1u);
  EXPECT_EQ(calls("CreateVertexBuffer").size(), 2u);
  for (BatchProbe* batch : {&first, &second}) {
    EXPECT_NE(batch->mVertexBuffer, nullptr);
    EXPECT_TRUE(batch->isBufferLost());
    EXPECT_FALSE(batch->isBufferLost());
  }
  first.beginBatch(picture.get());
  first.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
  first.endBatch();
  EXPECT_EQ(argumentsOf("DrawPrimitive"), std::vector<Strings>{draw(0, 2)});
}

TEST_F(D3D9Batch, AFailedCreationIsLoggedAndTheBatchOpensNothing) {
  d3dSeams().vertexBufferCreationFails = true;
  BatchProbe& batch = makeBatch(500, kScreen);
  char line[128];
  std::snprintf(line, sizeof line,
                "D3D9: CreateVertexBuffer returned 0x%X for 500 DYNTL vertices, error",
                static_cast<unsigned>(D3DERR_OUTOFVIDEOMEMORY));
  EXPECT_TRUE(log.has(line));
  batch.beginBatch(picture.get());
  EXPECT_FALSE(batch.mInBatch);
}

TEST_F(D3D9Batch, AllocateRefusesBuffersItCannotServe) {
  struct Case {
    const char* name;
    int vertices;
    int kind;
  };
  const Case cases[] = {
      {"unknown kind", 500, 3},
      {"dynamic, less than a rectangle", 5, kScreen},
      {"negative", -6, kWorld},
      {"negative mesh", -3, kMesh},
      {"over 32 bits of bytes", 200'000'000, kScreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BatchProbe batch;
    ASSERT_TRUE(batch.allocateBuffer(6, kScreen));
    EXPECT_FALSE(batch.allocateBuffer(c.vertices, c.kind));
    EXPECT_EQ(batch.mVertexBuffer, nullptr);
    batch.beginBatch(picture.get());
    EXPECT_FALSE(batch.mInBatch);
    // A reset does not make a buffer again for a batch without one.
    KBatchD3D9::restoreBuffers();
    EXPECT_EQ(batch.mVertexBuffer, nullptr);
  }
}

TEST_F(D3D9Batch, AMeshBatchOpensNothing) {
  BatchProbe& mesh = makeBatch(30, kMesh);
  mesh.beginBatch(picture.get());
  EXPECT_FALSE(mesh.mInBatch);
  mesh.addFilledRect(0, 0, 5, 5, 1, 1, 1, 1);
  mesh.addTriangle3D(0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1);
  mesh.endBatch();
  EXPECT_EQ(mesh.mBatchVertexCount, 0);
  EXPECT_TRUE(argumentsOf("Lock").empty());
}

}  // namespace batchcycle
}  // namespace d3d9test
