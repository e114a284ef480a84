/*
 * Checks how a text face breaks, aligns, measures and clips multi-line text. Each test calls the
 * face and then compares either the returned number or the glyph quads that reached the recording
 * batch. The expected numbers rest on a fixed grid: an ordinary character advances 10, the wide
 * one 20, and a line is 20 high, so a second line has its quads at y 20. Recorded quads pile up in
 * the batch, so a test that draws twice clears it in between.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/text/FixedFace.h"

namespace {

using textfakes::BatchEvent;
using textfakes::CaretCall;
using textfakes::FixedFace;
using textfakes::kWide;
using Xs = std::vector<float>;

class Layout : public ::testing::Test {
 protected:
  FixedFace f;
  // Bound to a member of f, so f is declared first.
  KText& face = f.face;
};

TEST_F(Layout, PlacesALineByItsAlignment) {
  const struct {
    std::int32_t align;
    float x;
  } cases[] = {{K_ALIGN_LEFT, 0}, {K_ALIGN_RIGHT, 150}, {K_ALIGN_CENTER, 75}, {77, 0}};
  for (const auto& c : cases) {
    f.batch.calls.clear();
    face.drawMultiline(U"ABCDEFGHIJ", 0, 250, 0, c.align, 0.0f, -1.0f);
    const auto quads = textfakes::quads(f.batch);
    ASSERT_EQ(quads.size(), 10u) << c.align;
    EXPECT_EQ(quads.front().x, c.x) << c.align;
    // The tenth character starts nine advances after the first, 9 * 10 = 90. The unknown alignment
    // 77 is expected to place the line as left does.
    EXPECT_EQ(quads.back().x, c.x + 90) << c.align;
  }
  EXPECT_EQ(face.getMultilineWidth(U"ABCDEFGHIJ", 0, 250, 0, K_ALIGN_RIGHT, 0.0f, -1.0f), 100);
}

TEST_F(Layout, WrapsAtTheLastSpaceThatFitsAndJustifiesAllButTheLastLine) {
  face.drawMultiline(U"aaa bbb ccc", 0, 75, 0, K_ALIGN_LEFT, 0.0f, -1.0f);
  // "aaa bbb" takes 70 of the 75. The space at the break gets no quad on either line, hence seven
  // quads here and three below.
  EXPECT_EQ(f.xsAt(0), (Xs{0, 10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(f.xsAt(20), (Xs{0, 10, 20}));

  f.batch.calls.clear();
  face.drawMultiline(U"aaa bbb ccc", 0, 75, 0, K_ALIGN_JUSTIFY, 0.0f, -1.0f);
  // The one space of the first line takes the 5 pixels left over.
  EXPECT_EQ(f.xsAt(0), (Xs{0, 10, 20, 30, 45, 55, 65}));
  EXPECT_EQ(f.xsAt(20), (Xs{0, 10, 20}));

  // The widened space is not left behind on the face.
  EXPECT_EQ(face.getStringWidth(U"a b", 0.0f, 1.0f, -1), 30.0f);
  f.batch.calls.clear();
  face.drawString(U"a b", 0, 0, 0.0f, -1);
  EXPECT_EQ(f.xsAt(0), (Xs{0, 10, 20}));
}

TEST_F(Layout, LeadingBlanksBeforeAnOverlongWordMakeAnEmptyFirstLine) {
  face.drawMultiline(U"  abcdefgh", 0, 50, 0, K_ALIGN_LEFT, 0.0f, -1.0f);
  EXPECT_TRUE(f.xsAt(0).empty());
  // The word needs 80 in a box of 50 but has no space to break at, so its eight letters stay
  // together on the second line.
  EXPECT_EQ(f.xsAt(20).size(), 8u);
}

TEST_F(Layout, CountsLinesAndTheGapsBetweenThem) {
  EXPECT_EQ(face.getMultilineHeight(U"", 0, 100, 0, K_ALIGN_LEFT, 0.0f, -1.0f), 20);
  // Three lines of 20, the empty one included; the 7 adds nothing to the height.
  EXPECT_EQ(face.getMultilineHeight(U"word\n\nword", 0, 100, 7, K_ALIGN_LEFT, 0.0f, -1.0f), 60);
  face.drawMultiline(U"word\n\nword", 0, 100, 0, K_ALIGN_LEFT, 0.0f, -1.0f);
  EXPECT_EQ(f.xsAt(0).size(), 4u);
  EXPECT_TRUE(f.xsAt(20).empty());
  EXPECT_EQ(f.xsAt(40).size(), 4u);

  face.setYSpacing(4.0f);
  // Spacing counts between lines, not after the last: 3 * 20 + 2 * 4 = 68. A last argument of 30
  // replaces the line height of 20, giving 3 * 30 + 2 * 4 = 98.
  EXPECT_EQ(face.getMultilineHeight(U"a\nb\nc", 0, 100, 0, K_ALIGN_LEFT, 0.0f, -1.0f), 68);
  EXPECT_EQ(face.getMultilineHeight(U"a\nb\nc", 0, 100, 0, K_ALIGN_LEFT, 0.0f, 30.0f), 98);
  face.setYSpacing(0.0f);
  // Carriage returns and other control characters take no room.
  EXPECT_EQ(face.getMultilineWidth(U"ab\r\t\x01", 0, 100, 0, K_ALIGN_LEFT, 0.0f, -1.0f), 20);
}

TEST_F(Layout, WideCharactersSwitchToBreakingAnywhere) {
  const char32_t wide[] = {'a', 'a', kWide, kWide, kWide, 0};
  EXPECT_EQ(face.getMultilineHeight(U"aaaaaaa", 0, 50, 0, K_ALIGN_LEFT, 0.0f, -1.0f), 20);
  // Two letters and one wide character fill 40 of the 50, so the other two wide ones go to a
  // second line. The seven plain letters above need 70 yet stay on one line.
  EXPECT_EQ(face.getMultilineHeight(wide, 0, 50, 0, K_ALIGN_LEFT, 0.0f, -1.0f), 40);

  // Justified, the first line "aa" plus one wide character spreads by letters.
  face.drawMultiline(wide, 0, 50, 0, K_ALIGN_JUSTIFY, 0.0f, -1.0f);
  // The 10 left over is shared by the two gaps, 5 each: 0, then 10 + 5, then 20 + 10. The last
  // line keeps its natural steps.
  EXPECT_EQ(f.xsAt(0), (Xs{0, 15, 30}));
  EXPECT_EQ(f.xsAt(20), (Xs{0, 20}));
}

TEST_F(Layout, EveryLineTakesACharacterEvenInABoxNarrowerThanOne) {
  for (std::int32_t align : {K_ALIGN_CHARWRAP, K_ALIGN_CHARWRAP_KEEP}) {
    EXPECT_EQ(face.getMultilineHeight(U"abc", 0, 5, 0, align, 0.0f, -1.0f), 60) << align;
  }
  const char32_t wide[] = {kWide, kWide, 0};
  EXPECT_EQ(face.getMultilineHeight(wide, 0, 5, 0, K_ALIGN_CHARWRAP, 0.0f, -1.0f), 40);
  EXPECT_EQ(face.getMultilineHeight(U"abc", 10, 0, 0, K_ALIGN_CHARWRAP, 0.0f, -1.0f), 20);
}

TEST_F(Layout, FindsTheCharacterUnderAPoint) {
  const struct {
    std::int32_t x, y, expected;
  } cases[] = {
      {-5, 5, 0},     // left of the first line
      {15, 5, 1},     //
      {200, 5, 2},    // right of "ab": just after its last character
      {15, 25, 4},    // second paragraph: "ab", the line feed, then "cd"
      {15, 200, -1},  // below the text
  };
  for (const auto& c : cases) {
    // Indices count through the whole string, line feed included: "cd" starts at 3, and x 15 lies
    // in its second column, which gives 4.
    EXPECT_EQ(face.getMultilineIndexAt(U"ab\ncd", 0, 0, 100, 100, K_ALIGN_LEFT, 0, 0, 0.0f, c.x,
                                       c.y, -1.0f),
              c.expected)
        << c.x << "," << c.y;
  }
}

TEST_F(Layout, GivesTheCaretARectangleAlsoAfterTheLastCharacter) {
  std::int32_t l = -1, t = -1, r = -1, b = -1;
  ASSERT_TRUE(face.getMultilineCaret(U"abc", 0, 0, 100, 100, K_ALIGN_LEFT, 0, 0, 0.0f, 3, &l, &t,
                                     &r, &b, -1.0f));
  EXPECT_EQ(l, 30);
  EXPECT_EQ(r, 40);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(b, 20);
  // "cd" is 20 wide and ends at 100, so it starts at 80 and index 4, its second letter, at 90.
  ASSERT_TRUE(face.getMultilineCaret(U"ab\ncd", 0, 0, 100, 100, K_ALIGN_RIGHT, 0, 0, 0.0f, 4, &l,
                                     &t, &r, &b, -1.0f));
  EXPECT_EQ(l, 90);
  EXPECT_EQ(t, 20);
  // Index 3 still had a place just after the text; 9 lies beyond it and is refused.
  EXPECT_FALSE(face.getMultilineCaret(U"abc", 0, 0, 100, 100, K_ALIGN_LEFT, 0, 0, 0.0f, 9, &l, &t,
                                      &r, &b, -1.0f));
}

// The caret callback is a plain function with an integer for its user value, so it has no object
// to record into. The test using this list empties it first.
std::vector<CaretCall> gParagraphCarets;

void recordParagraphCaret(KTextFace*, std::int32_t user, std::int32_t phase, float l, float t,
                          float r, float b) {
  EXPECT_EQ(user, 77);
  gParagraphCarets.push_back({phase, l, t, r, b});
}

TEST_F(Layout, DrawsClippedParagraphsWithTheCaretOnItsLine) {
  gParagraphCarets.clear();
  face.drawMultilineClipped(U"ab\ncd", 0, 0, 100, 30, K_ALIGN_LEFT, 0, 0, 0.0f, 4,
                            &recordParagraphCaret, 77, -1.0f);
  ASSERT_EQ(gParagraphCarets.size(), 3u);
  EXPECT_EQ(gParagraphCarets[0].phase, 0);
  EXPECT_EQ(gParagraphCarets[1].phase, 1);
  EXPECT_EQ(gParagraphCarets[2].phase, 2);
  EXPECT_EQ(gParagraphCarets[0].left, 10);
  EXPECT_EQ(gParagraphCarets[0].top, 20);
  EXPECT_EQ(gParagraphCarets[0].bottom, 30);  // cut at the box
  // The second line is cut at the bottom of the box.
  for (const BatchEvent& q : textfakes::quads(f.batch)) {
    // The second line runs from 20 to 40 and the box ends at 30, so the quads keep 10 of their 20
    // source rows. Both letters are still drawn.
    if (q.y == 20) {
      EXPECT_EQ(q.sy2 - q.sy1, 10.0f);
    }
  }
  EXPECT_EQ(f.xsAt(20), (Xs{0, 10}));
}

}  // namespace
