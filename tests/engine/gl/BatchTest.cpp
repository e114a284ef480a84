// OpenGL quad batches: one test per rule of room, flushing and storing, and drawing read back.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/gl/GLStateCache.h"
#include "engine/gl/KBatchGL.h"
#include "engine/gl/KGraphicGL.h"
#include "tests/engine/gl/GLPixelSupport.h"
#include "tests/engine/gl/GLTestWindow.h"

namespace {

// A 32 x 32 red picture and an empty batch, on the test window.
class BatchRules : public testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_GL_WINDOW();
    window->begin(allCapabilities());
    const std::vector<std::uint32_t> pixels(32 * 32, rgba(255, 0, 0, 255));
    ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 32, 32, true, false, 0, nullptr));
  }
  // googletest runs this even when SetUp skipped or failed, so the window is looked up again
  // before GL is asked anything. The check covers every draw a test of this fixture made.
  void TearDown() override {
    if (GLTestWindow::get()) {
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
  }

  // Members are destroyed in reverse order, so the batch, which is handed this picture's address
  // in beginBatch, goes before the picture does. Keep the two in this order.
  KGraphicGL picture;
  KBatchGL batch;
};

TEST_F(BatchRules, BuffersHoldWholeQuads) {
  EXPECT_FALSE(batch.allocateBuffer(3, 1));  // not even one quad
  EXPECT_FALSE(batch.allocateBuffer(100, 3));
  ASSERT_TRUE(batch.allocateQuads(200));
  // Capacity counts six vertices a quad, 200 * 6, while the pending count of a quad batch grows by
  // four a quad.
  EXPECT_EQ(batch.getCapacity(), 1200);
}

TEST_F(BatchRules, AFullBatchDrawsAndStartsAgain) {
  ASSERT_TRUE(batch.allocateQuads(200));
  batch.addRectFlags(0, 0, 4, 4, 0, 0, false, false);  // closed: ignored
  EXPECT_EQ(batch.getPendingQuadVertices(), 0);
  batch.beginBatch(&picture);
  // At four vertices a quad, 300 quads fill the 1200 exactly, although room was asked for 200.
  // None of them triggers a draw yet.
  for (int i = 0; i < 300; ++i) batch.addRectFlags(0, 0, 4, 4, i, 0, false, false);
  EXPECT_EQ(batch.getPendingQuadVertices(), 1200);
  // The 301st quad finds no room: the full batch is drawn first and this quad starts the next one,
  // leaving four vertices pending.
  batch.addRectFlags(0, 0, 4, 4, 0, 0, false, false);
  EXPECT_EQ(batch.getPendingQuadVertices(), 4);
  batch.endBatch();
  EXPECT_FALSE(batch.isOpen());
  batch.beginBatch(&picture);
  batch.endBatch();  // nothing pending: stays open
  EXPECT_TRUE(batch.isOpen());
  batch.endBatch();
}

// Quads and triangles are never pending together: adding one kind draws the other first, which
// keeps the order in which they were added.
TEST_F(BatchRules, SwitchingBetweenQuadsAndTrianglesDrawsWhatIsPending) {
  ASSERT_TRUE(batch.allocateQuads(200));
  batch.beginBatch(&picture);
  batch.addRectFlags(0, 0, 4, 4, 0, 0, false, false);
  batch.addTriangle(0, 0, 10, 0, 0, 10, 1, 1, 1, 1);  // draws the quads first
  EXPECT_EQ(batch.getPendingQuadVertices(), 0);
  EXPECT_EQ(batch.getPendingTriangleVertices(), 3);
  batch.addRectFlags(0, 0, 4, 4, 0, 0, false, false);  // and the triangle before the quad
  EXPECT_EQ(batch.getPendingTriangleVertices(), 0);
  EXPECT_EQ(batch.getPendingQuadVertices(), 4);
  batch.endBatch();
}

TEST_F(BatchRules, AnUnturnedFxQuadIsThePlainQuadAndAnInvisibleOneIsNone) {
  ASSERT_TRUE(batch.allocateQuads(200));
  batch.beginBatch(&picture);
  batch.addRectFlags(2, 3, 12, 9, 40, 50, false, false);
  batch.addRectFx(2, 3, 12, 9, 40, 50, 0, 1, 1, false, false, 0, 0);
  // Each vertex has two floats and each quad four vertices, so the second quad's values start at
  // index 8.
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(batch.getPositions()[i], batch.getPositions()[8 + i]);
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(batch.getTexCoords()[i], batch.getTexCoords()[8 + i]);
  // Positions are stored with y counted up from the bottom of the 768-high screen, so a top edge
  // at 50 becomes 718.
  EXPECT_FLOAT_EQ(batch.getPositions()[1], 768 - 50);
  EXPECT_FLOAT_EQ(batch.getTexCoords()[0], 2.0f / 32);
  // Alpha 0 or zoom 0 stores nothing.
  batch.addRectFx(2, 3, 12, 9, 40, 50, 0, 1, 0, false, false, 0, 0);
  batch.addRectFx(2, 3, 12, 9, 40, 50, 0, 0, 1, false, false, 0, 0);
  // This call takes no angle: the zoom follows the position directly, so here it is the zoom that
  // is 0.
  batch.addRectFx2(2, 3, 12, 9, 40, 50, 0, 1, 0, 0);
  // Still the two quads from the start of the test, four vertices each.
  EXPECT_EQ(batch.getPendingQuadVertices(), 8);
  batch.endBatch();
}

TEST_F(BatchRules, VerticesOutsideTheBufferAreNeitherWrittenNorRead) {
  // Six vertices of room make 0 to 5 the valid indices.
  ASSERT_TRUE(batch.allocateBuffer(6, 2));
  batch.beginEdit();
  batch.setVertex(6, 1, 1, 1, 0, 0, 1, 0, 0);   // index = capacity: ignored
  batch.setVertex(-1, 1, 1, 1, 0, 0, 1, 0, 0);  // ignored
  batch.setVertex(0, 1, 1, 1, 0, 0, 1, 0, 0);
  batch.endEdit();
  batch.drawBuffer(0, 100, &picture);  // beyond the buffer: nothing read
  EXPECT_FALSE(batch.isBufferLost());
}

TEST(Batch, DrawsQuadsAndHandsTheArraysBack) {
  REQUIRE_GL_WINDOW();
  window->begin(allCapabilities());
  std::vector<std::uint32_t> pixels(16 * 16, rgba(0, 255, 0, 255));
  KGraphicGL picture;
  ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 16, 16, true, false, 0, nullptr));
  KBatchGL batch;
  ASSERT_TRUE(batch.allocateQuads(10));
  batch.beginBatch(&picture);
  batch.addRectFlags(0, 0, 16, 16, 10, 10, false, false);
  // Zoom 2 about the centre (108, 108) covers 92 to 124 on both axes, so pixel 93 is inside and
  // pixel 91 is outside.
  batch.addRectFx2(0, 0, 16, 16, 100, 100, 2, 1, 0, 0);  // 32 x 32 about the centre
  batch.addFilledRect(200, 200, 210, 205, 0, 0, 1, 1);   // blue times the green texel
  batch.endBatch();
  EXPECT_EQ(window->pixelAt(12, 12) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(window->pixelAt(27, 12), kBlack);
  EXPECT_EQ(window->pixelAt(93, 93) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(window->pixelAt(91, 91), kBlack);
  EXPECT_EQ(window->pixelAt(202, 202), kBlack);
  // Immediate drawing after the batch takes its arrays back.
  picture.blitRect(0, 0, 16, 16, 300, 300, false, false);
  EXPECT_EQ(window->pixelAt(305, 305) & 0xFFFFFF, 0x00FF00u);
  // A turned quad: 90 degrees about the centre of a 16 x 4 strip stands it up.
  batch.beginBatch(&picture);
  // The strip's centre is (408, 402), so upright it spans x 406 to 410 and y 394 to 410. Pixel
  // (407, 395) is newly covered, while (401, 401), inside the strip before the turn, stays black.
  batch.addRectFx(0, 0, 16, 4, 400, 400, 90, 1, 1, false, false, 0, 0);
  batch.endBatch();
  EXPECT_EQ(window->pixelAt(407, 395) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(window->pixelAt(401, 401), kBlack);
  // A static call that also empties this batch, which is still in scope. The blit after it shows
  // that immediate drawing does not depend on the freed buffers.
  KBatchGL::freeAllBatches();
  EXPECT_EQ(batch.getCapacity(), 0);
  picture.blitRect(0, 0, 16, 16, 500, 300, false, false);
  EXPECT_EQ(window->pixelAt(505, 305) & 0xFFFFFF, 0x00FF00u);
  // These tests don't use the fixture, so they check for GL errors themselves.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Batch, OneColourGoesWithoutAColourArray) {
  REQUIRE_GL_WINDOW();
  const std::vector<std::uint32_t> white(8 * 8, rgba(255, 255, 255, 255));
  struct Quad {
    float red, green, blue;  // a filled rectangle; red below 0: the picture's own quad
  };
  // A batch is mixed only once a quad's colour differs from those before it: two quads under the
  // same tint are not, a red, red, blue run is. The quads stored before the change must keep their
  // own colour, which the pixel checks below confirm.
  const struct {
    const char* name;
    std::vector<Quad> quads;
    bool tinted;
    bool mixed;
  } cases[] = {
      {"picture quads", {{-1, 0, 0}, {-1, 0, 0}}, false, false},
      {"tinted picture quads", {{-1, 0, 0}, {-1, 0, 0}}, true, false},
      {"one fill colour", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, false, false},
      {"a second colour after two", {{1, 0, 0}, {1, 0, 0}, {0, 0, 1}}, false, true},
      {"picture then fill", {{-1, 0, 0}, {0, 1, 0}}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->begin(allCapabilities());
    KGraphicGL picture;
    ASSERT_TRUE(picture.makePictureFromPixels(white.data(), 8, 8, true, false, 0, nullptr));
    // Without red, the white picture comes out as cyan.
    if (c.tinted) picture.setBlitColor(0, 1, 1, 1);
    KBatchGL batch;
    ASSERT_TRUE(batch.allocateQuads(10));
    batch.beginBatch(&picture);
    for (std::size_t i = 0; i < c.quads.size(); ++i) {
      const Quad& q = c.quads[i];
      // Quads are 8 wide and start 20 apart, so they never overlap; the third is read back at x
      // 43.
      const float x = 20.0f * static_cast<float>(i);
      if (q.red < 0)
        batch.addRectFlags(0, 0, 8, 8, x, 0, false, false);
      else
        batch.addFilledRect(x, 0, x + 8, 8, q.red, q.green, q.blue, 1);
    }
    // Asked while the quads are still pending, before endBatch draws them.
    EXPECT_EQ(batch.hasMixedColors(), c.mixed);
    batch.endBatch();
    for (std::size_t i = 0; i < c.quads.size(); ++i) {
      const Quad& q = c.quads[i];
      std::uint32_t expected = rgba(255, 255, 255, 255);
      if (q.red >= 0)
        expected = rgba(q.red * 255, q.green * 255, q.blue * 255, 255);
      else if (c.tinted)
        expected = rgba(0, 255, 255, 255);
      // Alpha is forced to 255 on the pixel read back, so only red, green and blue are compared.
      EXPECT_EQ(window->pixelAt(20 * static_cast<int>(i) + 3, 3) | 0xFF000000u, expected) << i;
    }
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
