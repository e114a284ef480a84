#include <gtest/gtest.h>

#include "engine/gl/KWindowGL.h"
#include "engine/text/KTrueText.h"
#include "engine/text/SharedTextBatch.h"
#include "tests/engine/text/TextFakes.h"

namespace {

TEST(SharedTextBatch, IsMadeOnceWithRoomFor200QuadsAndGoesWithTheGameWindow) {
  textfakes::RecordingBatch* batch = &textfakes::installFakes();
  EXPECT_EQ(batch->allocatedVertices, 200 * 6);
  { KTrueText face(nullptr); }
  EXPECT_EQ(getSharedTextBatch(), batch);

  { KWindowGL window(false); }
  EXPECT_EQ(getSharedTextBatch(), nullptr);
  // The next face makes it again.
  { KTrueText face(nullptr); }
  EXPECT_NE(getSharedTextBatch(), nullptr);
}

}  // namespace
