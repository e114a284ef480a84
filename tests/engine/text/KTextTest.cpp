/*
 * Draws and measures with a bitmap face whose cells are 10 by 20 pixels, so each expected
 * coordinate can be worked out by hand. Draw calls end up as quads in a recording batch, and the
 * tests read back their places, source rectangles and order. The text encoding belongs to the
 * class and not to a face, so a test that changes it sets UTF-32 again before it goes on
 * measuring. An encoding argument of -1 uses that class setting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/KText.h"
#include "engine/text/KTextBlockIndex.h"
#include "tests/engine/text/FixedFace.h"
#include "tests/engine/text/TextEnvironment.h"

namespace {

using textfakes::BatchEvent;
using textfakes::CaretCall;
using textfakes::FixedFace;
using textfakes::kWide;
using textfakes::RecordingGraphic;
using Xs = std::vector<float>;

// A code of 0 ends a glyph table, so a table without this record has no end the loader can find.
constexpr KTextGlyphRecord kEnd = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

class BitmapText : public ::testing::Test {
 protected:
  FixedFace f;
  KText& face = f.face;
};

// Other tests set the class-wide encoding, so this one checks results kept by firstUse() instead
// of drawing for itself.
TEST(KTextFirstUse, IgnoresPagesAndOffsetsUntilTheEncodingIsSet) {
  const auto& first = textfakes::firstUse();
  ASSERT_EQ(first.bitmapQuads.size(), 2u);
  for (const BatchEvent& q : first.bitmapQuads) {
    EXPECT_EQ(q.picture, first.page0);
    EXPECT_EQ(q.y, 0.0f);
  }
  EXPECT_EQ(first.bitmapQuads[1].x, 10.0f);
}

// The end mark comes first, so the 'A' behind it is never reached. The line height is still 20,
// because it is read from the first record even when that record is the end mark.
TEST(KTextTable, AFirstRecordOfZeroLeavesTheFaceWithoutGlyphs) {
  textfakes::RecordingBatch& batch = textfakes::installFakes();
  const KTextGlyphRecord records[] = {
      {0, 0, 0, 9, 9, 10, 20, 0, 0, 0}, {'A', 0, 0, 9, 9, 10, 20, 0, 0, 0}, kEnd};
  RecordingGraphic page;
  KText face;
  face.loadFontTable(records);
  face.setPage(&page, 0);
  batch.calls.clear();
  EXPECT_FALSE(face.hasGlyph('A'));
  EXPECT_EQ(face.getStringWidth(U"AAA", 0.0f, 1.0f, K_TEXT_UTF32), 0.0f);
  EXPECT_EQ(face.getMultilineHeight(U"AAA", 0, 100, 0, 0, 0.0f, -1.0f), 0);
  face.drawString(U"AAA", 0, 0, 0.0f, K_TEXT_UTF32);
  face.drawMultiline(U"AAA", 0, 100, 0, 0, 0.0f, -1.0f);
  EXPECT_TRUE(batch.calls.empty());
  EXPECT_EQ(face.getHeight(), 20);

  KText none;
  EXPECT_EQ(none.getHeight(), 0);
  EXPECT_EQ(none.getCharWidth('A', 0.0f), 0.0f);
  EXPECT_EQ(none.getMultilineIndexAt(U"A", 0, 0, 100, 100, 0, 0, 0, 0.0f, 1, 1, -1.0f), -1);
}

// Both lookup and width use record 0, giving 10 and not 30. The height is 0 because the first
// record's cell height is 0.
TEST(KTextTable, TheEarlierOfTwoRecordsForACodeWins) {
  const KTextGlyphRecord records[] = {{'A', 0, 0, 9, 9, 10, 0, 0, 0, 0},
                                      {'B', 0, 0, 9, 9, 20, 0, 0, 0, 0},
                                      {'A', 0, 0, 9, 9, 30, 0, 0, 0, 0},
                                      kEnd};
  KText face;
  face.loadFontTable(records);
  EXPECT_EQ(face.findGlyph('A'), 0);
  EXPECT_EQ(face.getCharWidth('A', 0.0f), 10.0f);
  EXPECT_EQ(face.getHeight(), 0);
}

TEST(KTextTable, IndexesCodePointsByBlocksOf2048) {
  const KTextGlyphRecord records[] = {
      {kWide, 0, 0, 9, 9, 20, 0, 0, 0, 0}, {'A', 0, 0, 9, 9, 10, 0, 0, 0, 0}, kEnd};
  KText face;
  face.loadFontTable(records);
  EXPECT_EQ(face.findGlyph('A'), 1);
  EXPECT_EQ(face.findGlyph(kWide), 0);
  EXPECT_EQ(face.findGlyph(kWide + 1), -1);  // its block exists, its entry does not
  EXPECT_EQ(face.findGlyph(0x800), -1);      // no block
  EXPECT_EQ(face.findGlyph(0xFFFFFFFFu), -1);
  face.loadFontTable(nullptr);
  EXPECT_EQ(face.findGlyph('A'), -1);

  // 0x41 and 0x42 share block 0, and 0x4E2D (20013) divided by 2048 falls in block 9, so three
  // calls open two blocks.
  KTextBlockIndex index;
  for (std::uint32_t c : {0x41u, 0x42u, 0x4E2Du}) index.openBlock(KTextBlockIndex::blockOf(c));
  EXPECT_EQ(index.getBlockCount(), 2);
  EXPECT_EQ(KTextBlockIndex::blockOf(0x4E2D), 9);
}

TEST_F(BitmapText, AGlyphOnAMissingOrUnknownPageIsMeasuredButNotDrawn) {
  // Page 9 is out of range, -1 is no page and 2 was set to null, so only 'D' can be drawn. The
  // others still advance the pen: 'D' lands at x 30 in both draws, and the width stays 40.
  const KTextGlyphRecord records[] = {{'A', 0, 0, 9, 19, 10, 20, 9, 0, 0},
                                      {'B', 0, 0, 9, 19, 10, 20, -1, 0, 0},
                                      {'C', 0, 0, 9, 19, 10, 20, 2, 0, 0},
                                      {'D', 0, 0, 9, 19, 10, 20, 0, 0, 0},
                                      kEnd};
  face.loadFontTable(records);
  face.setPage(nullptr, 2);
  face.setPage(&f.page, 8);  // ignored
  EXPECT_EQ(face.getStringWidth(U"ABCD", 0.0f, 1.0f, -1), 40.0f);
  face.drawString(U"ABCD", 0, 0, 0.0f, -1);
  face.drawStringClipped(U"ABCD", 0, 0, 100, 100, 0, 0, 0.0f, -1, nullptr, 0, -1);
  EXPECT_EQ(f.xsAt(0), (Xs{30, 30}));
}

TEST_F(BitmapText, PageExtrasWidenOnlyTheirOwnPage) {
  // Page numbers run from 0 to 7, so 8 and -1 change nothing. On page 0 each advance becomes 10 +
  // 5, and a spacing of 1 makes it 16.
  face.setPageValue(8, 5.0f);
  face.setPageValue(-1, 5.0f);
  EXPECT_EQ(face.getStringWidth(U"ab", 0.0f, 1.0f, -1), 20.0f);
  face.setPageValue(0, 5.0f);
  EXPECT_EQ(face.getStringWidth(U"ab", 0.0f, 1.0f, -1), 30.0f);
  EXPECT_EQ(face.getCharWidth('a', 1.0f), 16.0f);
  face.drawString(U"ab", 0, 0, 0.0f, -1);
  EXPECT_EQ(f.xsAt(0), (Xs{0, 15}));
}

TEST_F(BitmapText, OffsetsStepThePenBeforeEveryCharacterButTheFirst) {
  // The last two fields are the x and y offsets. The width is 10 + 13 + 13 = 36, since the first
  // character takes no x offset, while the y offset puts the quads at y 2.
  const KTextGlyphRecord records[] = {{'A', 0, 0, 9, 19, 10, 20, 0, 3, 2}, kEnd};
  face.loadFontTable(records);
  EXPECT_EQ(face.getStringWidth(U"AAA", 0.0f, 1.0f, -1), 36.0f);
  EXPECT_EQ(face.getCharWidth('A', 0.0f), 13.0f);
  EXPECT_EQ(face.getCharXOffset('A'), 3.0f);
  face.drawString(U"AAA", 0, 0, 0.0f, -1);
  EXPECT_EQ(f.xsAt(2), (Xs{0, 13, 26}));

  f.batch.calls.clear();
  face.drawStringF(U"AA", 0.0f, 0.0f, 0.0f, 2.0f, -1);
  const auto quads = textfakes::quads(f.batch);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[1].x, 26.0f);  // (advance 10 + offset 3) x 2
  EXPECT_EQ(quads[1].y, 4.0f);
  EXPECT_EQ(quads[1].zoom, 2.0f);
  // Zoomed about the top-left corner: the pivot sits half the glyph up and left of its centre.
  EXPECT_EQ(quads[1].pivotX, -5.0f);
  EXPECT_EQ(quads[1].pivotY, -10.0f);

  f.batch.calls.clear();
  // From the right, the first cell starts at 100 - 10 = 90 and the next a full 13 to its left, at
  // 77.
  face.drawStringFromRight(U"AA", 100, 0, 0.0f);
  EXPECT_EQ(f.xsAt(2), (Xs{90, 77}));
}

TEST_F(BitmapText, RoundsPensAndCentresByTheIntegerRules) {
  // The slack is 100 - 11 = 89. The integer call drops the half and starts at 44, where the float
  // call keeps 44.5.
  face.drawStringCentered(U"a", 0, 100, 0, 1.0f);  // 11 wide
  EXPECT_EQ(f.xsAt(0), (Xs{44}));
  f.batch.calls.clear();
  face.drawStringCenteredF(U"a", 0.0f, 100.0f, 0.0f, 1.0f);
  EXPECT_EQ(f.xsAt(0), (Xs{44.5f}));
  f.batch.calls.clear();
  face.drawString(U"aaa", 0, 0, 0.5f, -1);
  EXPECT_EQ(f.xsAt(0), (Xs{0, 11, 21}));  // 10.5 rounds up, 21.0 stays
  f.batch.calls.clear();
  face.drawStringFromRightF(U"ab", 100.5f, 0.0f, 0.0f);
  EXPECT_EQ(f.xsAt(0), (Xs{90.5f, 80.5f}));
}

TEST_F(BitmapText, DrawsNumbersInTheFacesOwnEncoding) {
  // The number's digits are written in the class encoding and then decoded again, so each encoding
  // must give the same three glyphs. The source x tells which glyph was drawn, as code c sits at
  // (c - 32) * 10.
  for (std::int32_t encoding : {K_TEXT_UTF32, K_TEXT_UTF16, K_TEXT_UTF8, K_TEXT_UTF16BE}) {
    KText::setTextEncoding(encoding);
    f.batch.calls.clear();
    face.drawNumber(-42, 0, 0, 0.0f);
    const auto quads = textfakes::quads(f.batch);
    ASSERT_EQ(quads.size(), 3u) << encoding;
    EXPECT_EQ(quads[0].sx1, ('-' - 32) * 10.0f);
    EXPECT_EQ(quads[2].sx1, ('2' - 32) * 10.0f);
  }
  KText::setTextEncoding(K_TEXT_UTF32);
  f.batch.calls.clear();
  // Drawing from the right edge, the quads come out right to left.
  face.drawNumberFromRightF(123, 100.0f, 0.0f, 0.0f);
  EXPECT_EQ(f.xsAt(0), (Xs{90, 80, 70}));
}

TEST_F(BitmapText, AnUnknownEncodingDrawsAndMeasuresNothing) {
  KText::setTextEncoding(9);
  face.drawString(U"abc", 0, 0, 0.0f, -1);
  face.drawMultiline(U"abc", 0, 100, 0, 0, 0.0f, -1.0f);
  face.drawNumber(5, 0, 0, 0.0f);
  EXPECT_EQ(face.getNCharsWidth(U"abc", 2, 0.0f, 1.0f), 0.0f);
  EXPECT_TRUE(textfakes::quads(f.batch).empty());
  // The multiline height is still one line of 20, although no character can be read.
  EXPECT_EQ(face.getMultilineHeight(U"abc", 0, 100, 0, 0, 0.0f, -1.0f), 20);
  KText::setTextEncoding(K_TEXT_UTF32);
  EXPECT_EQ(face.getNCharsWidth(U"abc", 2, 0.0f, 1.0f), 20.0f);
  EXPECT_EQ(face.getNCharsWidth(U"abc", 0, 0.0f, 1.0f), 0.0f);
}

TEST_F(BitmapText, PassesColourBlendingAndAlphaToItsPages) {
  face.setColor(0.5f, 0.25f, 1.0f, 0.75f);
  face.setAlphaMode(0);
  EXPECT_EQ(f.page.color[1], 0.25f);
  EXPECT_EQ(f.page.alphaMode, 0);
  // A page set after the colour and blending must pick them up from the face, not keep its own
  // defaults.
  RecordingGraphic later;
  face.setPage(&later, 1);
  EXPECT_EQ(later.color[3], 0.75f);
  EXPECT_EQ(later.alphaMode, 0);
  face.setAlpha(0.5f);
  face.drawString(U"ab", 0, 0, 0.0f, -1);
  for (const BatchEvent& q : textfakes::quads(f.batch)) EXPECT_EQ(q.alpha, 0.5f);
  // One page: opened once, closed once.
  EXPECT_EQ(f.batch.calls.names(),
            (std::vector<std::string>{"beginBatch", "addRectFx2", "addRectFx2", "endBatch"}));
  EXPECT_EQ(f.batch.allocatedVertices, 1200);
}

// The callback is a plain function that receives no pointer to the test, so its calls are kept in
// a global that each user clears first.
std::vector<CaretCall> gCalls;

void recordCaret(KTextFace*, std::int32_t, std::int32_t phase, float l, float t, float r, float b) {
  gCalls.push_back({phase, l, t, r, b});
}

TEST_F(BitmapText, ClipsGlyphsToTheBoxAndCallsBackAroundTheCaret) {
  gCalls.clear();
  // The box spans x 5 to 25 and the text is shifted by -5, so the pen starts at 0 and "c" covers
  // 20 to 30, cut at 25. Caret index 2 is "c", and its box is clipped in the same way.
  face.drawStringClippedF(U"abc", 5.0f, 0.0f, 25.0f, 15.0f, -5.0f, 0.0f, 0.0f, 2, &recordCaret, 0,
                          -1);
  const auto quads = textfakes::quads(f.batch);
  ASSERT_EQ(quads.size(), 3u);
  // "a" loses its left 5 columns, "c" keeps only 5, all lose their bottom rows.
  EXPECT_EQ(quads[0].x, 5.0f);
  EXPECT_EQ(quads[0].sx1, ('a' - 32) * 10.0f + 5);
  EXPECT_EQ(quads[0].sx2, ('a' - 32) * 10.0f + 10);
  EXPECT_EQ(quads[2].x, 20.0f);
  EXPECT_EQ(quads[2].sx2 - quads[2].sx1, 5.0f);
  EXPECT_EQ(quads[2].sy2, 15.0f);
  ASSERT_EQ(gCalls.size(), 3u);
  EXPECT_EQ(gCalls[0].left, 20.0f);
  EXPECT_EQ(gCalls[0].right, 25.0f);
  EXPECT_EQ(gCalls[0].bottom, 15.0f);
  // The batch is closed around every call.
  EXPECT_EQ(f.batch.calls.names().back(), "endBatch");

  // A caret after the text sits in a space's cell.
  gCalls.clear();
  face.drawStringClipped(U"ab", 0, 0, 100, 100, 0, 0, 0.0f, 2, &recordCaret, 0, -1);
  ASSERT_EQ(gCalls.size(), 3u);
  EXPECT_EQ(gCalls[0].left, 20.0f);
  EXPECT_EQ(gCalls[0].right, 30.0f);

  // A box turned upside down collapses to its top edge.
  f.batch.calls.clear();
  gCalls.clear();
  face.drawStringClipped(U"ab", 0, 50, 100, 10, 0, 0, 0.0f, 0, &recordCaret, 0, -1);
  EXPECT_TRUE(textfakes::quads(f.batch).empty());
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(BitmapText, LocatesCharactersAndTheirIndexes) {
  std::int32_t l = -1, r = -1;
  // The text starts at 10 + 5 = 15, so character 1 spans 25 to 35. Index 3, just past the end, is
  // still valid and gives 45, but index 4 fails and sets both edges to 10.
  EXPECT_TRUE(face.getCharPosition(U"abc", 10, 0, 5, 0.0f, 1, &l, &r, -1));
  EXPECT_EQ(l, 25);
  EXPECT_EQ(r, 35);
  EXPECT_TRUE(face.getCharPosition(U"abc", 10, 0, 5, 0.0f, 3, &l, &r, -1));
  EXPECT_EQ(l, 45);
  EXPECT_FALSE(face.getCharPosition(U"abc", 10, 0, 5, 0.0f, 4, &l, &r, -1));
  EXPECT_EQ(l, 10);
  EXPECT_EQ(r, 10);

  // Cells are 15-25, 25-35 and 35-45, with one more after the text up to 55. A left edge belongs
  // to its own cell, so 15 hits index 0. Outside them the result is -1, or with clamping the
  // nearest end: 0 or 3.
  const struct {
    float hitX;
    bool clamp;
    std::int32_t expected;
  } cases[] = {{14, true, 0},  {14, false, -1}, {15, false, 0}, {34.9f, false, 1},
               {50, false, 3}, {60, false, -1}, {60, true, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(face.getCharIndexAtF(U"abc", 10.0f, 0.0f, 5.0f, 0.0f, c.hitX, c.clamp, -1),
              c.expected)
        << c.hitX << " " << c.clamp;
  }
}

}  // namespace
