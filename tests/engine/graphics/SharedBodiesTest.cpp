// The operations of the picture and batch interfaces that have one body for every renderer.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/RecordingBatch.h"
#include "tests/support/RecordingGraphic.h"

namespace {

struct Call {
  float x;
  float y;
  float alpha;
};

// Keeps the destinations the split forms reach.
class SplitRecordingPicture : public testsupport::RecordingGraphic {
 public:
  void blitSplitPicture(float, float, float, float, float destX, float destY, float, float, bool,
                        bool, float, float) override {
    // This form has no alpha; -1 lies outside 0 to 1 and marks the entry as coming from here.
    split.push_back({destX, destY, -1.0f});
  }
  void blitAlphaSplitPicture(float, float, float, float, float destX, float destY, float, float,
                             float alpha, bool, bool, float, float) override {
    split.push_back({destX, destY, alpha});
  }
  // In call order, so the tests can match an entry to its call by index.
  std::vector<Call> split;
};

TEST(PictureInterface, SplitFormsPassTheDestinationAsFloats) {
  SplitRecordingPicture picture;
  // The shared body reaches the override above through a virtual call. -32768 and 32767 are the
  // ends of the 16-bit range and must arrive unchanged.
  picture.blitRectFxSplit(0, 0, 10, 10, -32768, 32767, 0, 1, false, false, 0, 0);
  picture.blitAlphaRectFxSplit(0, 0, 10, 10, 5, -7, 0, 1, 0.25f, false, false, 0, 0);
  ASSERT_EQ(picture.split.size(), 2u);
  EXPECT_FLOAT_EQ(picture.split[0].x, -32768.0f);
  EXPECT_FLOAT_EQ(picture.split[0].y, 32767.0f);
  EXPECT_FLOAT_EQ(picture.split[1].x, 5.0f);
  EXPECT_FLOAT_EQ(picture.split[1].y, -7.0f);
  EXPECT_FLOAT_EQ(picture.split[1].alpha, 0.25f);
}

// Integer destinations are 16-bit values on every renderer.
TEST(PictureInterface, SplitFormsTakeTheDestinationAsSixteenBits) {
  SplitRecordingPicture picture;
  // Only the low 16 bits count, read as signed: 40000 - 65536 = -25536 and 65736 - 65536 = 200.
  picture.blitRectFxSplit(0, 0, 10, 10, 40000, 65736, 0, 1, false, false, 0, 0);
  // The same from below: -32769 + 65536 = 32767, and -65536 has no low bits set, which leaves 0.
  picture.blitAlphaRectFxSplit(0, 0, 10, 10, -32769, -65536, 0, 1, 0.5f, false, false, 0, 0);
  ASSERT_EQ(picture.split.size(), 2u);
  EXPECT_FLOAT_EQ(picture.split[0].x, -25536.0f);
  EXPECT_FLOAT_EQ(picture.split[0].y, 200.0f);
  EXPECT_FLOAT_EQ(picture.split[1].x, 32767.0f);
  EXPECT_FLOAT_EQ(picture.split[1].y, 0.0f);
}

// Keeps every allocation request.
class AllocationRecordingBatch : public testsupport::RecordingBatch {
 public:
  // Accepts whatever arrives, so a false from allocateQuads can only come from its own check of
  // the count.
  bool allocateBuffer(std::int32_t vertexCount, std::int32_t kind) override {
    requests.push_back({vertexCount, kind});
    return true;
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> requests;
};

TEST(BatchInterface, QuadsAreSixTriangleVerticesEach) {
  AllocationRecordingBatch batch;
  EXPECT_TRUE(batch.allocateQuads(200));
  // Zero quads are no error: the request still reaches allocateBuffer, with 0 vertices.
  EXPECT_TRUE(batch.allocateQuads(0));
  ASSERT_EQ(batch.requests.size(), 2u);
  EXPECT_EQ(batch.requests[0], std::make_pair(1200, 1));
  EXPECT_EQ(batch.requests[1], std::make_pair(0, 1));
}

TEST(BatchInterface, QuadCountsWithoutA32BitVertexCountAreRefused) {
  AllocationRecordingBatch batch;
  EXPECT_FALSE(batch.allocateQuads(-1));
  // 0x7FFFFFFF / 6 is 357913941, which makes 2147483646 vertices and still fits. One quad more
  // would need 2147483652, beyond a signed 32-bit count.
  EXPECT_FALSE(batch.allocateQuads(0x7FFFFFFF / 6 + 1));
  // The refusal has to come before allocateBuffer is called, so nothing may be recorded yet.
  EXPECT_TRUE(batch.requests.empty());
  EXPECT_TRUE(batch.allocateQuads(0x7FFFFFFF / 6));
}

}  // namespace
