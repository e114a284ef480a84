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
  // The next face to draw makes it again; making and sizing a face does not.
  {
    KTrueText face("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
    face.setPointSize(12);
    EXPECT_EQ(getSharedTextBatch(), nullptr);
    face.drawString(U"", 0, 0, 0.0f, -1);
  }
  EXPECT_NE(getSharedTextBatch(), nullptr);
}

}  // namespace
