// Text drawing: the font's colour and style, colour codes, justification and wrapped blocks,
// through a recording text face.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "framework/fonts/PlumoFont.h"
#include "tests/framework/graphics/ContextFixture.h"
#include "tests/framework/graphics/RecordingFace.h"

namespace {

using Plumo::Color;
using Plumo::Rect;
using testsupport::RecordedCall;

// One drawn string: its text, position and the face colour it was drawn in (0..255).
struct Drawn {
  // Text narrowed to one byte per character by the face.
  std::string text;
  double x, y;
  std::vector<int> color;
  // Members are compared exactly, doubles included, so the tests use positions such as 12.5 and
  // 21.25 that a float holds without rounding.
  bool operator==(const Drawn&) const = default;
};

// Lets a failed comparison print readable values. It indexes four colour entries, the number
// drawn() puts in.
std::ostream& operator<<(std::ostream& out, const Drawn& d) {
  return out << '"' << d.text << "\" at " << d.x << "," << d.y << " colour " << d.color[0] << ","
             << d.color[1] << "," << d.color[2] << "," << d.color[3];
}

// Links a context, a font and a recording face, so that a call on g ends up as entries in
// face.calls. The face is declared first and therefore destroyed last, after the font and context
// that point to it.
class TextTest : public ContextTest {
 protected:
  // The font has its own red, green and blue with full alpha, while the context has another colour
  // with alpha 204. A drawn string thus shows which of the two each channel came from.
  TextTest() {
    font.SetTextFace(&face);
    font.mColor = Color(10, 20, 30, 255);
    font.mAscent = 15;
    g.SetFont(&font);
    g.SetColor(Color(1, 2, 3, 204));
  }

  // Turns the logged calls of one name into comparable values. The face appends its colour as the
  // last four numbers of a draw, so they are found from the end whatever arguments come before.
  std::vector<Drawn> drawn(const char* name = "drawStringF") {
    std::vector<Drawn> result;
    for (const RecordedCall& c : face.calls.named(name)) {
      const auto& n = c.numbers;
      std::vector<int> color;
      for (std::size_t i = n.size() - 4; i < n.size(); ++i)
        color.push_back(static_cast<int>(n[i] * 255.0 + 0.5));
      // The first two numbers are the position for drawStringF. A draw with other leading
      // arguments, such as drawMultiline, would need its own reading.
      result.push_back({c.texts[0], n[0], n[1], color});
    }
    return result;
  }

  RecordingFace face;
  Plumo::PlumoFont font;
  TestGraphics g;
};

// What ordinary text is drawn in: the font's 10, 20, 30 with the context's alpha of 204.
const std::vector<int> kFontColor = {10, 20, 30, 204};

TEST_F(TextTest, ColourCodesChangeTheContextColourAndNotTheText) {
  // Three letters and five letters at 10 pixels give 30 + 50 = 80, and the second run starts at
  // 100 + 30 = 130. The codes take no width.
  const int width = g.WriteColoredString(L"^FF0000^Red^00FF00^Green", 100, 50);
  EXPECT_EQ(width, 80);
  EXPECT_EQ(drawn(),
            (std::vector<Drawn>{{"Red", 100, 50, kFontColor}, {"Green", 130, 50, kFontColor}}));
  // The last code stays in force after the call. It replaces red, green and blue but keeps the
  // alpha of 204.
  EXPECT_EQ(g.GetColor(), Color(0, 255, 0, 204));
  EXPECT_FALSE(g.GetColorCodes());  // restored after the call
}

// A doubled caret is one literal caret, hex digits may be in either case, and digits that are not
// hex give 0. The word oldclr brings back the colour passed as the fourth argument, here 0x123456;
// another word starting with o reads as black.
TEST_F(TextTest, ColourCodesAreReadAsWritten) {
  struct Case {
    const wchar_t* text;
    std::vector<std::string> drawn;
    int width;
    Color after;
  } cases[] = {
      {L"a^^b", {"a^b"}, 30, {1, 2, 3, 204}},
      {L"^GG0000^x", {"x"}, 10, {0, 0, 0, 204}},
      {L"^ff80Aa^x", {"x"}, 10, {255, 128, 170, 204}},
      {L"^oldclr^x", {"x"}, 10, {0x12, 0x34, 0x56, 204}},
      {L"^oxxxxx^x", {"x"}, 10, {0, 0, 0, 204}},
      {L"ab^12345", {"ab"}, 20, {1, 2, 3, 204}},  // a code cut off ends the text
      {L"ab^", {"ab"}, 20, {1, 2, 3, 204}},
  };
  for (const Case& c : cases) {
    // Codes leave the context colour changed, so it is set again for each case.
    g.SetColor(Color(1, 2, 3, 204));
    face.calls.clear();
    SCOPED_TRACE(testing::Message() << std::wstring(c.text).size());
    EXPECT_EQ(g.WriteColoredString(c.text, 0, 0, 0x00123456), c.width);
    std::vector<std::string> texts;
    for (const Drawn& d : drawn()) texts.push_back(d.text);
    EXPECT_EQ(texts, c.drawn);
    EXPECT_EQ(g.GetColor(), c.after);
  }
  // Without the flag, carets are ordinary characters.
  face.calls.clear();
  // All four characters are drawn, both carets included, hence 40 instead of 30.
  EXPECT_EQ(g.WriteString(L"a^^b", 0, 0), 40);
  EXPECT_EQ(drawn().at(0).text, "a^^b");
}

// The text is 40 wide in a box of 100 starting at 10. Centred (0) it starts at 10 + (100 - 40) / 2
// = 40, right-aligned (1) at 10 + 100 - 40 = 70. Both -1 and the unknown value 7 leave it at 10.
TEST_F(TextTest, JustificationPlacesTheMeasuredText) {
  g.WriteString(L"abcd", 10, 0, 100, 0);
  g.WriteString(L"abcd", 10, 20, 100, 1);
  g.WriteString(L"abcd", 10, 40, 100, -1);
  g.WriteString(L"abcd", 10, 60, 100, 7);
  const auto d = drawn();
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0].x, 40);
  EXPECT_EQ(d[1].x, 70);
  EXPECT_EQ(d[2].x, 10);
  EXPECT_EQ(d[3].x, 10);
}

// The last two arguments are start and length. A negative start counts as 0, and a length past the
// end is cut to what is left, so INT_MAX from 1 gives five characters. A start beyond the text
// gives width 0 and no draw.
TEST_F(TextTest, StartAndLengthSelectCharacters) {
  EXPECT_EQ(g.WriteString(L"abcdef", 0, 0, -1, -1, true, 2, 3), 30);
  EXPECT_EQ(g.WriteString(L"abcdef", 0, 0, -1, -1, true, -4, 2), 20);
  EXPECT_EQ(g.WriteString(L"abcdef", 0, 0, -1, -1, true, 1, INT_MAX), 50);
  EXPECT_EQ(g.WriteString(L"abcdef", 0, 0, -1, -1, false, 9, 2), 0);
  std::vector<std::string> texts;
  for (const Drawn& d : drawn()) texts.push_back(d.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"cde", "ab", "bcdef"}));
}

TEST_F(TextTest, ShadowAndBoldDrawThreeTimes) {
  font.mShadow = true;
  font.mBold = true;
  // The translation moves the plain position from 10, 20 to 10.5, 20.25, which shows that
  // fractions survive.
  g.TranslateF(0.5f, 0.25f);
  g.DrawStringPlain(L"hi", 10, 20);
  const std::vector<int> shadow = {0, 0, 0, 204};
  // The shadow comes first so that the text covers it. Bold adds a second copy one pixel to the
  // right, and the shadow moves one pixel further too: 10.5 + 2 = 12.5.
  EXPECT_EQ(drawn(), (std::vector<Drawn>{{"hi", 12.5, 21.25, shadow},
                                         {"hi", 11.5, 20.25, kFontColor},
                                         {"hi", 10.5, 20.25, kFontColor}}));
  // A shadow without bold sits one pixel right and down.
  font.mBold = false;
  face.calls.clear();
  g.DrawStringPlain(L"hi", 10, 20);
  EXPECT_EQ(drawn().at(0).x, 11.5);
  EXPECT_EQ(drawn().at(0).y, 21.25);
  EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 204));
}

// The clip test uses the text's box: 30 pixels from -29 end at 1 and still overlap the clip,
// whereas a box starting at 100 does not.
TEST_F(TextTest, PlainTextOutsideTheClipOrWithoutAFaceDrawsNothing) {
  g.SetClipRect(0, 0, 100, 100);
  g.DrawStringPlain(L"abc", 100, 10);  // box starts at the clip's right edge
  g.DrawStringPlain(L"", 10, 10);
  g.DrawStringPlain(L"abc", -29, 10);  // one pixel still inside
  EXPECT_EQ(drawn().size(), 1u);

  // First the font loses its face, then the context loses its font. In both states the writing
  // calls must return 0 without reaching the face.
  font.SetTextFace(nullptr);
  face.calls.clear();
  g.DrawStringPlain(L"abc", 10, 10);
  g.DrawStringClipped(L"abc", 10, 10);
  EXPECT_EQ(g.WriteColoredString(L"abc", 10, 10), 0);
  EXPECT_EQ(g.WriteWordWrapped(L"abc", 0, 0, 100), 0);
  g.SetFont(nullptr);
  EXPECT_EQ(g.WriteString(L"abc", 10, 10), 0);
  EXPECT_EQ(g.WriteWordWrappedFit(Rect(0, 0, 100, 100), L"abc"), 0);
  EXPECT_TRUE(face.calls.empty());
}

TEST_F(TextTest, ClippedTextIsCutAtTheClipAndBlendsByTheDrawMode) {
  // The text would run from 10 to 70, so the clip's right edge at 50 and bottom at 30 become the
  // box's limits.
  g.SetClipRect(0, 0, 50, 30);
  g.SetDrawMode(1);
  g.DrawStringClipped(L"abcdef", 10, 5);
  const auto calls = face.calls.named("drawStringClippedF");
  ASSERT_EQ(calls.size(), 1u);
  // Only the first 11 numbers are compared, as the four after them are the colour.
  EXPECT_EQ(std::vector<double>(calls[0].numbers.begin(), calls[0].numbers.begin() + 11),
            (std::vector<double>{10, 5, 50, 30, 0, 0, 0, -1, 0, 0, 2}));
  EXPECT_EQ(face.calls.last("setAlphaMode").number(0), 0);
  face.calls.clear();
  g.SetClipRect(0, 0, 200, 200);
  g.SetDrawMode(2);
  g.DrawStringClipped(L"abcdef", 10, 5);
  // The box is the text's width + 4 and the ascent + 23 high.
  EXPECT_EQ(face.calls.last("drawStringClippedF").number(2), 74);
  EXPECT_EQ(face.calls.last("drawStringClippedF").number(3), 43);
  EXPECT_EQ(face.calls.last("setAlphaMode").number(0), 1);
}

TEST_F(TextTest, WrappedTextUsesTheLineSpacingAndRestoresTheFaces) {
  // Set before the log is cleared, so the first setYSpacing entry afterwards is the context's own.
  face.setYSpacing(3.0f);
  face.calls.clear();
  g.Translate(5, 7);
  // Two lines of 20 with a gap of the ascent (15), plus the ascent.
  EXPECT_EQ(g.WriteWordWrapped(L"abcd efgh", 10, 20, 60, -1, 0), 70);
  // A spacing of -1 stands for the font's ascent. The face's earlier gap of 3 has to be back once
  // the call returns.
  EXPECT_EQ(face.calls.named("setYSpacing").front().number(0), 15);
  EXPECT_EQ(face.getYSpacing(), 3.0f);
  const auto blocks = face.calls.named("drawMultiline");
  ASSERT_EQ(blocks.size(), 1u);
  // The translation gives left 10 + 5, right 15 + 60 and top 20 + 7. Justification 0 reaches the
  // face as alignment 2, and 1 further down as alignment 1.
  EXPECT_EQ(std::vector<double>(blocks[0].numbers.begin(), blocks[0].numbers.begin() + 6),
            (std::vector<double>{15, 75, 27, 2, 0, -1}));
  EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 204));

  // An explicit spacing, right alignment, and a shadowed font.
  font.mShadow = true;
  face.calls.clear();
  // Two lines of 20, one gap of 5 and the ascent of 15 make 60.
  EXPECT_EQ(g.WriteWordWrapped(L"abcd efgh", 0, 0, 60, 5, 1), 60);
  const auto passes = face.calls.named("drawMultiline");
  ASSERT_EQ(passes.size(), 2u);
  // The shadow pass is first, one pixel right and down of the translated origin 5, 7.
  EXPECT_EQ(passes[0].number(0), 6);
  EXPECT_EQ(passes[0].number(2), 8);
  EXPECT_EQ(passes[0].number(3), 1);
}

TEST_F(TextTest, MeasuringDrawsNothingAndLeavesTheColour) {
  // The text is 90 wide: one line at width 200 gives 20 + 15, two lines at width 60 without a gap
  // give 40 + 15.
  EXPECT_EQ(g.GetWordWrappedHeight(L"abcd efgh", 200), 35);
  EXPECT_EQ(g.GetWordWrappedHeight(L"abcd efgh", Rect(0, 0, 60, 0), 0), 55);
  EXPECT_TRUE(face.calls.named("drawMultiline").empty());
  EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 204));
}

TEST_F(TextTest, FittingDropsTrailingWordsUntilTheBlockFits) {
  // One line is 20 high and the ascent of 15 comes on top.
  EXPECT_EQ(g.WriteWordWrappedFit(Rect(0, 0, 100, 40), L"one two three four"), 35);
  EXPECT_EQ(face.calls.last("drawMultiline").texts[0], "one two");
  // A single word is written whole, however long.
  EXPECT_EQ(g.WriteWordWrappedFit(Rect(0, 0, 30, 20), L"enormous"), 35);
  EXPECT_EQ(face.calls.last("drawMultiline").texts[0], "enormous");
  // A text that fits, or a rectangle without height, is written as it is.
  g.WriteWordWrappedFit(Rect(0, 0, 100, 0), L"one two three four");
  EXPECT_EQ(face.calls.last("drawMultiline").texts[0], "one two three four");
  face.calls.clear();
  // Without width nothing can be laid out, so the face is not even asked to measure.
  EXPECT_EQ(g.WriteWordWrappedFit(Rect(0, 0, 0, 20), L"one"), 0);
  EXPECT_TRUE(face.calls.empty());
}

}  // namespace
