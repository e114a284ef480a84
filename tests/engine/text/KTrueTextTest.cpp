/*
 * Runs the outline-font face on a real font and checks the pages it builds as well as the quads it
 * draws. A face renders its glyphs when it is sized or first measured, but makes the page pictures
 * at its next draw on the drawing thread. Tests therefore note the picture counter, change the
 * face, draw, and look at the pictures made since the mark. The character set is shared by the
 * class and must be built before a face is sized, because it decides which glyphs get rendered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/text/KTrueText.h"
#include "tests/engine/text/TextEnvironment.h"
#include "tests/support/TempDataHome.h"

namespace {

using textfakes::BatchEvent;
using textfakes::RecordingGraphic;

// Tests that need real glyphs open this font from the system, so they depend on it being installed
// at this path.
constexpr const char* kSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// Reads in binary so that the font's bytes arrive unchanged. A file that cannot be opened gives an
// empty string.
std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every test builds the set it needs; texts are UTF-32.
class TrueText : public ::testing::Test {
 protected:
  // The set outlives each test, so it is rebuilt here without texts. That leaves ASCII and the
  // replacement character, which is why later tests can count on U+4E2D being absent.
  void SetUp() override {
    ASSERT_TRUE(KTrueText::buildCharacterSet(0, nullptr, K_TEXT_UTF32));
    batch.calls.clear();
  }

  // The pictures a face made since the mark.
  std::vector<RecordingGraphic*> newPages(int mark) const { return textfakes::picturesSince(mark); }

  // Glyphs are rendered when the size is set; their pages are made at the next draw.
  static void drawNothing(KTrueText& face) { face.drawString(U"", 0, 0, 0.0f, -1); }

  // Set while the fixture is constructed, so the fakes are in place before SetUp and before a test
  // makes a face.
  textfakes::RecordingBatch& batch = textfakes::installFakes();
};

TEST(KTrueTextFirstUse, TheFirstFaceDefaultsTheSetToLatin1) {
  const auto& first = textfakes::firstUse();
  // 32 to 255 are 224 characters, and the replacement makes 225; so 255 sits at index 223 and
  // U+FFFD last.
  EXPECT_EQ(first.defaultSetCount, 225);
  ASSERT_EQ(first.defaultSet.size(), 225u);
  EXPECT_EQ(first.defaultSet.front(), 32u);
  EXPECT_EQ(first.defaultSet[223], 255u);
  EXPECT_EQ(first.defaultSet.back(), 0xFFFDu);
  EXPECT_EQ(first.defaultEncoding, K_TEXT_8BIT);
}

TEST(KTrueTextCharacterSet, HoldsAsciiAndTheReplacementWithoutTexts) {
  EXPECT_TRUE(KTrueText::buildCharacterSet(0, nullptr, K_TEXT_UTF16));
  // 32 to 127 are 96 characters, plus the replacement. The call also sets the encoding that new
  // faces report, here UTF-16.
  ASSERT_EQ(KTrueText::getCharacterSetCount(), 97);
  const std::uint32_t* set = KTrueText::getCharacterSet();
  EXPECT_EQ(set[0], 32u);
  EXPECT_EQ(set[95], 127u);
  EXPECT_EQ(set[96], 0xFFFDu);
  KTrueText face(nullptr);
  EXPECT_EQ(face.getTextEncoding(), K_TEXT_UTF16);
}

TEST(KTrueTextCharacterSet, AddsEachNewPrintableCharacterOnce) {
  // Three of these are new: E9, 4E2D and 1F600, making 97 + 3 = 100. The control character, the
  // byte order mark and the value above 0x10FFFF are left out, and 'A', FFFD and the second E9 are
  // already held. The null text is passed over.
  const char32_t text[] = {1, 'A', 0xE9, 0xE9, 0xFEFF, 0xFFFD, 0x110000, 0x4E2D, 0x1F600, 0};
  const void* texts[] = {text, nullptr};
  EXPECT_TRUE(KTrueText::buildCharacterSet(2, texts, K_TEXT_UTF32));
  ASSERT_EQ(KTrueText::getCharacterSetCount(), 100);
  const std::uint32_t* set = KTrueText::getCharacterSet();
  EXPECT_TRUE(std::is_sorted(set, set + 100));
  EXPECT_EQ(set[96], 0xE9u);
  EXPECT_EQ(set[97], 0x4E2Du);
  EXPECT_EQ(set[98], 0xFFFDu);
  EXPECT_EQ(set[99], 0x1F600u);

  // A text in an encoding the decoder does not know is left out rather than walked forever.
  EXPECT_TRUE(KTrueText::buildCharacterSet(1, texts, 12));
  EXPECT_EQ(KTrueText::getCharacterSetCount(), 97);
}

// A full set is reported by a false result, but the characters gathered up to the limit stay in
// use.
TEST(KTrueTextCharacterSet, StopsAt2048Characters) {
  std::vector<char32_t> text;
  for (char32_t c = 0x4E00; c < 0x4E00 + 3000; ++c) text.push_back(c);
  text.push_back(0);
  const void* texts[] = {text.data()};
  EXPECT_FALSE(KTrueText::buildCharacterSet(1, texts, K_TEXT_UTF32));
  EXPECT_EQ(KTrueText::getCharacterSetCount(), 2048);
}

TEST_F(TrueText, AFaceWithoutAFontMeasuresNothingAndDrawsNothing) {
  testsupport::TempFolder folder;
  const std::string broken = folder.write("broken.ttf", "not a font at all, just bytes");
  // A path that does not exist and a file that does not parse must end in the same state: zero
  // sizes, index -1, and not even an opened batch.
  for (const std::string& path : {std::string("/no/such/font.ttf"), broken}) {
    KTrueText face(path.c_str());
    face.setPointSize(12);
    EXPECT_EQ(face.getHeight(), 0) << path;
    EXPECT_EQ(face.getStringWidth(U"Hello", 0.0f, 1.0f, -1), 0.0f);
    EXPECT_FALSE(face.hasGlyph('H'));
    EXPECT_EQ(face.getMultilineHeight(U"Hello", 0, 100, 0, 0, 0.0f, -1.0f), 0);
    EXPECT_EQ(face.getCharIndexAt(U"Hello", 0, 0, 0, 0.0f, 5, true, -1), -1);
    face.drawString(U"Hello", 0, 0, 0.0f, -1);
    face.drawMultiline(U"Hello", 0, 100, 0, 0, 0.0f, -1.0f);
    EXPECT_TRUE(batch.calls.empty());
  }
}

TEST_F(TrueText, OpensFontsByNamesWithNonAsciiCharacters) {
  testsupport::TempFolder folder;
  // The name holds a two-byte and a three-byte UTF-8 sequence, so the path has to be taken as
  // UTF-8.
  const std::string path = folder.write("Schrift-\xC3\xA4\xE2\x82\xAC.ttf", readFile(kSans));
  KTrueText face(nullptr);
  EXPECT_FALSE(face.loadFont(nullptr));
  ASSERT_TRUE(face.loadFont(path.c_str()));
  face.setPointSize(12);
  EXPECT_GT(face.getHeight(), 10);
  EXPECT_GT(face.getStringWidth(U"Hello", 0.0f, 1.0f, -1), 20.0f);
}

TEST_F(TrueText, ChoosesThePageSideFromTheLineHeight) {
  KTrueText face(kSans);
  // The sizes on either side of a 20-pixel line.
  int below = 0;
  int atOrAbove = 0;
  // Stops at the first size whose line reaches 20 pixels; by then "below" holds the largest size
  // under it. Searching avoids fixing point sizes that depend on the font's metrics.
  for (int points = 6; points < 30 && !atOrAbove; ++points) {
    face.setPointSize(points);
    if (face.getHeight() < 20)
      below = points;
    else
      atOrAbove = points;
  }
  ASSERT_GT(below, 0);
  ASSERT_GT(atOrAbove, 0);
  for (const auto& [points, side] : {std::pair{below, 256}, std::pair{atOrAbove, 512}}) {
    const int mark = RecordingGraphic::made();
    // Going through 1 point changes the line height. Without that, a size the face already has
    // would build no new page, and there would be nothing to inspect.
    face.setPointSize(1);
    face.setPointSize(points);
    drawNothing(face);
    const auto pages = newPages(mark);
    ASSERT_FALSE(pages.empty()) << points;
    RecordingGraphic* page = pages.back();
    EXPECT_EQ(page->width, side) << points << " points, line " << face.getHeight();
    EXPECT_EQ(page->height, side);
    EXPECT_TRUE(page->smooth);
  }
}

TEST_F(TrueText, RebuildsItsPagesOnlyWhenTheLineHeightChanges) {
  KTrueText face(kSans);
  // The counter must stand still after sizing and rise by one at the draw. Setting 14 points again
  // leaves the line height as it was, so neither measuring nor drawing makes another page.
  int mark = RecordingGraphic::made();
  face.setPointSize(14);
  EXPECT_EQ(RecordingGraphic::made(), mark);
  drawNothing(face);
  EXPECT_EQ(RecordingGraphic::made(), mark + 1);
  const std::int32_t height = face.getHeight();
  mark = RecordingGraphic::made();
  face.setPointSize(14);
  face.getStringWidth(U"x", 0.0f, 1.0f, -1);
  drawNothing(face);
  EXPECT_EQ(RecordingGraphic::made(), mark);

  // Another font opened on the face keeps the size.
  ASSERT_TRUE(face.loadFont(kSans));
  EXPECT_EQ(face.getHeight(), height);
  EXPECT_GT(face.getStringWidth(U"x", 0.0f, 1.0f, -1), 0.0f);

  // A size of 0 is treated as 1 point, so both give the same line height.
  face.setPointSize(0);
  const std::int32_t onePoint = face.getHeight();
  face.setPointSize(1);
  EXPECT_EQ(face.getHeight(), onePoint);
  EXPECT_LT(onePoint, height);
}

TEST_F(TrueText, BuildsWhitePagesWithCoverageInAlpha) {
  KTrueText face(kSans);
  const int mark = RecordingGraphic::made();
  face.setColor(1.0f, 0.5f, 0.0f, 0.5f);
  face.setAlphaMode(0);
  EXPECT_TRUE(face.hasGlyph('A'));  // renders the glyphs at 12 points
  EXPECT_TRUE(newPages(mark).empty());
  drawNothing(face);
  const auto pages = newPages(mark);
  ASSERT_EQ(pages.size(), 1u);
  const RecordingGraphic* page = pages.front();
  EXPECT_EQ(page->color[1], 0.5f);
  EXPECT_EQ(page->alphaMode, 0);
  EXPECT_EQ(page->keptPixels != nullptr, true);
  int covered = 0;
  // The top byte of a pixel is its coverage. The colour below it is white wherever there is
  // coverage, so the page's own colour can tint the glyph, and empty pixels are 0 throughout.
  for (std::uint32_t p : page->pixels) {
    if (p >> 24) ++covered;
    EXPECT_TRUE(p == 0 || (p & 0xFFFFFF) == 0xFFFFFF);
  }
  EXPECT_GT(covered, 500);
}

TEST_F(TrueText, DrawsMissingCharactersWithTheReplacementGlyph) {
  KTrueText face(kSans);
  face.setPointSize(16);
  EXPECT_TRUE(face.hasGlyph(0x4E2D));
  EXPECT_FALSE(face.hasGlyph(0xFEFF));
  face.drawString(U"\u4E2D", 0, 0, 0.0f, -1);
  face.drawString(U"\uFFFD", 0, 0, 0.0f, -1);
  face.drawString(U"\uFEFF", 0, 0, 0.0f, -1);
  const auto quads = textfakes::quads(batch);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].sx1, quads[1].sx1);
  EXPECT_EQ(quads[0].sy1, quads[1].sy1);
  EXPECT_EQ(face.getCharWidth(0x4E2D, 0.0f), face.getCharWidth(0xFFFD, 0.0f));
  EXPECT_EQ(face.getCharXOffset('W'), 0.0f);
}

// Puts the recorded quads on a canvas, coverage only.
std::vector<std::uint8_t> paint(const std::vector<BatchEvent>& quads, int width, int height) {
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(width) * height, 0);
  for (const BatchEvent& q : quads) {
    const auto* page = static_cast<const RecordingGraphic*>(q.picture);
    for (int sy = static_cast<int>(q.sy1); sy < static_cast<int>(q.sy2); ++sy) {
      for (int sx = static_cast<int>(q.sx1); sx < static_cast<int>(q.sx2); ++sx) {
        // Moves a source pixel to its place on the canvas one to one, so this holds only for quads
        // drawn without zoom.
        const int x = static_cast<int>(q.x) + sx - static_cast<int>(q.sx1);
        const int y = static_cast<int>(q.y) + sy - static_cast<int>(q.sy1);
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        auto& c = canvas[static_cast<std::size_t>(y) * width + x];
        // Keeps the stronger coverage where cells overlap, so the empty margin of one glyph cannot
        // erase its neighbour.
        c = std::max<std::uint8_t>(c, static_cast<std::uint8_t>(page->pixel(sx, sy) >> 24));
      }
    }
  }
  return canvas;
}

TEST_F(TrueText, DrawsTextInsideTheBoxItMeasures) {
  KTrueText face(kSans);
  face.setPointSize(18);
  batch.calls.clear();
  // The start is moved away from the canvas edge so that ink left of or above the box would show
  // up and be counted. At 0, 0 it would be skipped as off the canvas.
  const int x0 = 20, y0 = 10;
  face.drawString(U"Hello, world", x0, y0, 0.0f, -1);
  const int w = static_cast<int>(face.getStringWidth(U"Hello, world", 0.0f, 1.0f, -1));
  const int h = face.getHeight();
  const auto canvas = paint(textfakes::quads(batch), 300, 80);
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 300; ++x) {
      if (!canvas[static_cast<std::size_t>(y) * 300 + x]) continue;
      // Ink must stay within the measured width and one line height. The minimum inside count
      // keeps an empty canvas from passing.
      const bool in = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
      (in ? inside : outside) += 1;
    }
  }
  EXPECT_GT(inside, 200);
  EXPECT_EQ(outside, 0);
}

TEST_F(TrueText, SpreadsLargeSizesOverPagesOfOneSide) {
  KTrueText face(kSans);
  const int mark = RecordingGraphic::made();
  face.setPointSize(60);
  drawNothing(face);
  const auto pages = newPages(mark);
  ASSERT_GE(pages.size(), 2u);
  for (const RecordingGraphic* page : pages) EXPECT_EQ(page->width, 512);
  // Every glyph finds its own pixels, on the first page as on the last.
  batch.calls.clear();
  // 'A' and '~' lie far apart in the character order, so at this size they fall on different
  // pages. Counting coverage under each source rectangle shows that the glyph is paired with the
  // right picture.
  face.drawString(U"A~", 0, 0, 0.0f, -1);
  const auto quads = textfakes::quads(batch);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_NE(quads[0].picture, quads[1].picture);
  for (const BatchEvent& q : quads) {
    const auto* page = static_cast<const RecordingGraphic*>(q.picture);
    int covered = 0;
    for (int y = static_cast<int>(q.sy1); y < static_cast<int>(q.sy2); ++y) {
      for (int x = static_cast<int>(q.sx1); x < static_cast<int>(q.sx2); ++x) {
        // A source rectangle may reach past the page's edge, so the bounds are tested before the
        // pixel is read.
        if (x < page->width && y < page->height && (page->pixel(x, y) >> 24)) ++covered;
      }
    }
    EXPECT_GT(covered, 50);
  }
}

TEST_F(TrueText, GivesUpAfterEightPagesAndFallsBackToTheReplacement) {
  KTrueText face(kSans);
  const int mark = RecordingGraphic::made();
  // At 250 points the set needs more than the eight pages a face can hold, so the characters
  // placed last get no cell of their own.
  face.setPointSize(250);
  drawNothing(face);
  EXPECT_EQ(newPages(mark).size(), 8u);
  EXPECT_TRUE(face.hasGlyph('~'));
  face.drawString(U"~", 0, 0, 0.0f, -1);
  face.drawString(U"\uFFFD", 0, 0, 0.0f, -1);
  // '~' found no room on a ninth page: it is drawn with the replacement's cell.
  const auto quads = textfakes::quads(batch);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].sx1, quads[1].sx1);
  EXPECT_EQ(quads[0].sy1, quads[1].sy1);
  EXPECT_EQ(quads[0].sx2, quads[1].sx2);
  EXPECT_EQ(face.getCharWidth('~', 0.0f), face.getCharWidth(0xFFFD, 0.0f));
}

// Faces made and sized on another thread render their glyphs there, but no picture is made
// off the drawing thread: the first draw on it makes the pages.
TEST_F(TrueText, MakesItsPagesOnTheDrawingThreadOnly) {
  // Names the test's own thread as the drawing thread, which makes the loader below a foreign one.
  KMiscTools::setDrawingThread();
  const int mark = RecordingGraphic::made();
  std::unique_ptr<KTrueText> faces[2];
  float widths[2] = {};
  std::thread loader([&] {
    for (int i = 0; i < 2; ++i) {
      faces[i] = std::make_unique<KTrueText>(kSans);
      faces[i]->setPointSize(14 + i);
      widths[i] = faces[i]->getStringWidth(U"Hello", 0.0f, 1.0f, -1);
      // A draw off the drawing thread draws nothing and makes nothing.
      faces[i]->drawString(U"Hello", 0, 0, 0.0f, -1);
    }
  });
  // The join must come before the widths and faces are read, since the loader writes them without
  // a lock.
  loader.join();
  EXPECT_GT(widths[0], 20.0f);
  EXPECT_GT(widths[1], widths[0]);
  EXPECT_TRUE(newPages(mark).empty());
  EXPECT_TRUE(textfakes::quads(batch).empty());

  // Only the first face is drawn, so one page appears and the second face still has none. "Hello"
  // gives five quads.
  faces[0]->drawString(U"Hello", 0, 0, 0.0f, -1);
  EXPECT_EQ(newPages(mark).size(), 1u);
  EXPECT_EQ(textfakes::quads(batch).size(), 5u);
  // The setting is shared by the process, so it is cleared for the tests that follow.
  KMiscTools::clearDrawingThread();
}

}  // namespace
