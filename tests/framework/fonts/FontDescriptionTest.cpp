// Font description files: metrics, glyph pages, character records and the table the bitmap
// face reads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/text/KText.h"
#include "framework/fonts/PlumoFont.h"
#include "tests/framework/fonts/FontTestSupport.h"

namespace fonttest {
namespace {

using Plumo::PlumoFont;

// The top gap is height - ascent - descent, with 2 added to an ascent that is given: 30 - 22 - 5 =
// 3. Without the attribute the ascent stays 0 and the gap is 25. The last two cases push the sums
// past 32 bits: an ascent near the maximum stays at the maximum instead of wrapping to a negative
// number, and so does a gap that would fall below the minimum.
TEST_F(FontTest, TheFontElementSetsTheMetrics) {
  struct Case {
    std::string attributes;
    std::int32_t ascent, descent, topGap, height;
  } cases[] = {
      {"ascent=\"20\" descent=\"5\" height=\"30\"", 22, 5, 3, 30},
      {"descent=\"5\" height=\"30\"", 0, 5, 25, 30},
      // The 2 is added whenever the attribute is there.
      {"ascent=\"big\" height=\"10\"", 2, 0, 8, 10},
      {"ascent=\"2147483647\" descent=\"-2147483648\" height=\"0\"", 2147483647, -2147483647 - 1, 1,
       0},
      // The height field stays; GetHeight gives at least the face's 0.
      {"ascent=\"2147483646\" descent=\"5\" height=\"-2147483648\"", 2147483647, 5, -2147483647 - 1,
       0},
  };
  for (const Case& c : cases) {
    PlumoFont font(writeFont("m.xml", "<TeskuFont " + c.attributes + "/>"));
    SCOPED_TRACE(c.attributes);
    EXPECT_EQ(font.GetAscent(), c.ascent);
    EXPECT_EQ(font.GetDescent(), c.descent);
    EXPECT_EQ(font.GetTopGap(), c.topGap);
    EXPECT_EQ(font.GetHeight(), c.height);
  }
  PlumoFont font(writeFont(
      "n.xml",
      "<TeskuFont name=\"Main\" style=\"Bold\" size=\"17\" kerning=\"-1\" ascent=\"3\"/>"));
  EXPECT_EQ(font.GetName(), L"Main");
  EXPECT_EQ(font.GetStyle(), L"Bold");
  EXPECT_EQ(font.GetPointSize(), 17);
  EXPECT_EQ(font.GetKerning(), -1);
  // The font has no character records, so the width of "a" itself is 0 and the kerning of -1 is
  // all that remains.
  EXPECT_EQ(font.CharWidthKern(L'a', L'b'), -1);
}

TEST_F(FontTest, CharactersAreRoundedAndSaturatedToTheirFields) {
  PlumoFont font(writeFont("c.xml", R"(<TeskuFont><FontTable>
    <Char code="A" graphic_id="1" sx1="3.7" sy1="-0.5" sx2="3.2" sy2="9" advance="5.01"
          x_offset="-1.5" y_offset="2.5"/>
    <Char code="BC" graphic_id="99" sx1="1e9" sy1="-1e9" sx2="40000" sy2="-40000"
          advance="1e400" x_offset="-99999" y_offset="70000"/>
    <Char code="" graphic_id="-2147483649" sx1="x"/>
    <Char graphic_id="2"/>
  </FontTable></TeskuFont>)"));
  const std::vector<KTextGlyphRecord>& r = font.GetCharRecords();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].codePoint, static_cast<std::uint32_t>('A'));
  EXPECT_EQ(r[0].page, 1);
  // The source rectangle grows outwards so that no edge of the glyph is cut: the top left is
  // rounded down (3.7 to 3, -0.5 to -1) and the bottom right up (3.2 to 4).
  EXPECT_EQ(r[0].x1, 3);
  EXPECT_EQ(r[0].y1, -1);
  EXPECT_EQ(r[0].x2, 4);
  EXPECT_EQ(r[0].y2, 9);
  // The advance is rounded up, so even 5.01 takes 6 pixels. Offsets go to the nearest whole number
  // with halves upwards, so -1.5 becomes -1 and 2.5 becomes 3.
  EXPECT_EQ(r[0].advance, 6);
  EXPECT_EQ(r[0].height, 0);
  EXPECT_EQ(r[0].xOffset, -1);
  EXPECT_EQ(r[0].yOffset, 3);

  // Of a code with several characters the first one counts.
  EXPECT_EQ(r[1].codePoint, static_cast<std::uint32_t>('B'));
  EXPECT_EQ(r[1].page, 99);  // kept; the engine draws nothing for it
  // Coordinates, advance and offsets are held to the range of 16 bits, -32768 to 32767. Even
  // 1e400, too large for a double, ends at the upper limit instead of wrapping.
  EXPECT_EQ(r[1].x1, 32767);
  EXPECT_EQ(r[1].y1, -32768);
  EXPECT_EQ(r[1].x2, 32767);
  EXPECT_EQ(r[1].y2, -32768);
  EXPECT_EQ(r[1].advance, 32767);
  EXPECT_EQ(r[1].xOffset, -32768);
  EXPECT_EQ(r[1].yOffset, 32767);

  // An empty code and a missing one both give code point 0, yet the record is kept. Text that is
  // not a number reads as 0, and a page number below 32 bits stops at the lowest one.
  EXPECT_EQ(r[2].codePoint, 0u);
  EXPECT_EQ(r[2].page, -2147483647 - 1);
  EXPECT_EQ(r[2].x1, 0);
  EXPECT_EQ(r[3].codePoint, 0u);
  EXPECT_EQ(r[3].page, 2);
}

TEST_F(FontTest, OnlyElementsInsideTheirSectionsCount) {
  PlumoFont font(writeFont("s.xml", R"(<TeskuFont>
    <Char code="x" advance="1"/>
    <FontTable><Char code="a" advance="1"/></FontTable>
    <Char code="y" advance="1"/>
    <Other><FontTable><Char code="b" advance="2"/></FontTable></Other>
    <fonttable><Char code="z"/></fonttable>
  </TeskuFont>)"));
  const std::vector<KTextGlyphRecord>& r = font.GetCharRecords();
  // A Char counts inside a FontTable at whatever depth the table sits, which is why "b" is there.
  // "x" and "y" lie outside a table, and "z" is in an element whose name differs in case, so names
  // are matched exactly.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].codePoint, static_cast<std::uint32_t>('a'));
  EXPECT_EQ(r[1].codePoint, static_cast<std::uint32_t>('b'));
}

TEST_F(FontTest, PrepareHandsTheFaceTheRecordsAndOneZeroRecord) {
  PlumoFont font(writeFont("p.xml",
                           "<TeskuFont><FontTable>"
                           "<Char code=\"A\" graphic_id=\"1\" sx1=\"1\" sy1=\"2\" sx2=\"3\" "
                           "sy2=\"4\" advance=\"5\" x_offset=\"-6\" y_offset=\"7\"/>"
                           "<Char code=\"\xE9\" graphic_id=\"-1\" sx1=\"-2\" advance=\"300\"/>"
                           "</FontTable></TeskuFont>"));
  // The table for the face is built by Prepare, not when the file is read, so it is still empty
  // here while the records already exist.
  EXPECT_TRUE(font.GetTableBuffer().empty());
  ASSERT_NE(font.Prepare(), nullptr);
  const std::vector<KTextGlyphRecord>& buffer = font.GetTableBuffer();
  // Two records from the file and one of zeros, by which the face finds the end of its table.
  ASSERT_EQ(buffer.size(), 3u);
  EXPECT_EQ(font.GetCharRecords().size(), 2u);  // the zero record is not kept
  // Little-endian: code, sx1, sy1, sx2, sy2, advance, line height, page, x and y offsets.
  const std::uint8_t expected[84] = {
      65,  0,   0,   0,   1,   0,   2, 0,   3, 0, 4, 0,   5,   0, 0, 0, 1, 0, 0, 0,  250,
      255, 255, 255, 7,   0,   0,   0, 233, 0, 0, 0, 254, 255, 0, 0, 0, 0, 0, 0, 44, 1,
      0,   0,   255, 255, 255, 255, 0, 0,   0, 0, 0, 0,   0,   0, 0, 0, 0, 0, 0, 0,  0,
      0,   0,   0,   0,   0,   0,   0, 0,   0, 0, 0, 0,   0,   0, 0, 0, 0, 0, 0, 0,  0};
  // The face reads this memory directly, so field order, sizes and the absence of padding all
  // matter. A record is 4 bytes of code, six 16-bit fields and three 32-bit ones: 4 + 12 + 12 =
  // 28, and three records make 84. Adding or moving a field in the record breaks this comparison.
  EXPECT_EQ(std::memcmp(buffer.data(), expected, sizeof expected), 0);
}

TEST_F(FontTest, KerningWidensEveryCharacterOnceThePagesAreSet) {
  PlumoFont font(writeFont("k.xml", R"(<TeskuFont kerning="2"><FontTable>
    <Char code="A" advance="5"/></FontTable></TeskuFont>)"));
  // The kerning is added to both characters, the last one included: 2 * (5 + 2) = 14.
  EXPECT_EQ(font.StringWidth(L"AA"), 14);
  // Changing the kerning after the text object exists must reach that object too, or the width
  // would stay at 14.
  font.SetKerning(0);
  EXPECT_EQ(font.StringWidth(L"AA"), 10);
  EXPECT_EQ(font.GetKerning(), 0);
}

TEST_F(FontTest, ACodelessCharEndsTheFacesTableButNotTheFontsRecords) {
  // A Char without a code becomes a record with code point 0, the same mark that ends the table.
  // StringWidth asks the face, which stops there; CharWidth searches the font's own records first
  // and sees past it.
  PlumoFont font(writeFont("z.xml", R"(<TeskuFont><FontTable>
    <Char code="A" advance="5"/><Char advance="7"/><Char code="B" advance="9"/>
  </FontTable></TeskuFont>)"));
  EXPECT_EQ(font.StringWidth(L"A"), 5);
  EXPECT_EQ(font.StringWidth(L"AB"), 5);  // 'B' is beyond the face's table
  EXPECT_EQ(font.CharWidth(L'B'), 9);     // but the font's records still hold it
  EXPECT_EQ(font.CharWidth(L'C'), 0);     // neither has it: the face's 0
}

// A face that measures every character 7.25 pixels wide.
class FractionalFace : public KText {
 public:
  // A fraction that no record holds, so a width of 8 can come only from this face, rounded up.
  float getCharWidth(std::uint32_t, float) override { return 7.25f; }
};

TEST_F(FontTest, CharWidthFallsBackToTheFaceRoundedUp) {
  PlumoFont font(writeFont("f.xml", R"(<TeskuFont><FontTable>
    <Char code="A" advance="5"/><Char code="A" advance="8"/>
  </FontTable></TeskuFont>)"));
  FractionalFace face;
  // Replaces the face the font would build for itself. It is asked for "x", which has no record,
  // but not for "A", which has two.
  font.SetTextFace(&face);
  EXPECT_EQ(font.CharWidth(L'A'), 5);  // the first record counts
  EXPECT_EQ(font.CharWidth(L'x'), 8);
}

TEST_F(FontTest, TheExtensionChoosesTheKindOfFont) {
  const std::wstring upper = writeFont("FONT.XML", R"(<TeskuFont><FontTable>
    <Char code="A" advance="5"/></FontTable></TeskuFont>)");
  PlumoFont description(upper);
  // The cast succeeds for the bitmap face, which shows that the upper-case extension was still
  // taken as a description file.
  EXPECT_NE(dynamic_cast<KText*>(description.Prepare()), nullptr);
  EXPECT_EQ(description.StringWidth(L"A"), 5);

  // A missing description file leaves no text object.
  PlumoFont missing(path("missing.xml"));
  EXPECT_EQ(missing.Prepare(), nullptr);
  // A width of -1 means that there is no text object at all; a face that merely lacks the
  // character gives 0.
  EXPECT_EQ(missing.StringWidth(L"A"), -1);
  EXPECT_EQ(missing.CharWidth(L'A'), -1);
  EXPECT_EQ(missing.GetHeight(), 0);
  EXPECT_EQ(missing.GetLineSpacing(), 0);
  EXPECT_FALSE(missing.Load(path("missing.xml")));
  // A failed load does not spoil the object: the same font can go on to load another file, here a
  // TrueType one through the narrow string overload.
  EXPECT_TRUE(missing.Load(std::string(kSans)));
  EXPECT_GT(missing.StringWidth(L"A"), 0);

  // Any other extension is a TrueType file, even one that is not there.
  PlumoFont trueType(path("arial.ttf"));
  // The text object is made even without its file, so this case cannot be recognised by a null
  // result, only by sizes of 0.
  EXPECT_NE(trueType.Prepare(), nullptr);
  EXPECT_EQ(trueType.StringWidth(L"A"), 0);
  EXPECT_EQ(trueType.GetHeight(), 0);
}

TEST_F(FontTest, ADamagedFileKeepsWhatWasReadBeforeTheDamage) {
  PlumoFont font(writeFont("d.xml", R"(<TeskuFont ascent="4"><FontTable>
    <Char code="A" advance="5"/><Char code="B" advance="6"/><Char code="C" <<<)"));
  // The ascent was read before the break, 4 + 2 = 6. The element for "C" is cut off before it is
  // complete and leaves no record, while "A" and "B" still measure 5 + 6 = 11.
  EXPECT_EQ(font.GetAscent(), 6);
  EXPECT_EQ(font.GetCharRecords().size(), 2u);
  EXPECT_EQ(font.StringWidth(L"AB"), 11);
}

TEST_F(FontTest, ASecondLoadAppendsTheRecordsAndReplacesTheFace) {
  const std::wstring file = writeFont("twice.xml", R"(<TeskuFont><FontTable>
    <Char code="A" advance="5"/></FontTable></TeskuFont>)");
  PlumoFont font(file);
  EXPECT_EQ(font.StringWidth(L"A"), 5);
  ASSERT_TRUE(font.Load(file));
  // The records of the second load are added behind the first ones, so "A" is there twice. Its
  // width remains 5, since one record is used per character.
  EXPECT_EQ(font.GetCharRecords().size(), 2u);
  EXPECT_EQ(font.StringWidth(L"A"), 5);
  EXPECT_EQ(font.GetPath(), file);
}

TEST_F(FontTest, GlyphPagesComeFromTheSharedImageCache) {
  writePage("g_0.png");
  writePage("g_1.png");
  writePage("other.png");
  // The planes that name missing.png are ones the font must skip: ids 8 and -1, no id at all, and
  // one outside ImagePlanes. Since a page that fails to load would leave no text object, a
  // non-null Prepare proves that they were never tried. A plane without a path is passed over too,
  // and of two with the same id the later one stays.
  PlumoFont font(writeFont("g.xml", R"(<TeskuFont><ImagePlanes>
    <Plane id="0" path="g_0.png"/>
    <Plane id="1" path="other.png"/>
    <Plane id="1" path="g_1.png"/>
    <Plane id="8" path="missing.png"/>
    <Plane id="-1" path="missing.png"/>
    <Plane path="missing.png"/>
    <Plane id="2"/>
    </ImagePlanes>
    <Plane id="3" path="missing.png"/>
  </TeskuFont>)"));
  ASSERT_NE(font.Prepare(), nullptr);
  ASSERT_NE(font.GetPage(0), nullptr);
  ASSERT_NE(font.GetPage(1), nullptr);
  EXPECT_EQ(font.GetPage(2), nullptr);
  // The repeated id let go of its first picture; the cache keeps only what is held.
  app.mSharedImageCache->PurgeSharedImages(false);
  // Three pictures were loaded, but the purge drops other.png, which nobody holds after its page
  // was replaced. g_0.png and g_1.png remain.
  EXPECT_EQ(app.mSharedImageCache->GetEntryCount(), 2u);
  EXPECT_NE(font.GetPage(0)->GetGraphic(), nullptr);

  // A page that cannot be loaded fails the whole description.
  PlumoFont broken(writeFont("b.xml", R"(<TeskuFont><ImagePlanes>
    <Plane id="3" path="missing.png"/></ImagePlanes></TeskuFont>)"));
  // Here the id is valid and inside its section, so the missing picture is really asked for.
  EXPECT_EQ(broken.Prepare(), nullptr);
  EXPECT_EQ(broken.StringWidth(L"A"), -1);
}

TEST_F(FontTest, WithoutAnApplicationPlanesAreSkipped) {
  const std::wstring file = writeFont("a.xml", R"(<TeskuFont><ImagePlanes>
    <Plane id="0" path="missing.png"/></ImagePlanes>
    <FontTable><Char code="A" advance="5"/></FontTable></TeskuFont>)");
  // Taking the cache away stands in for having no application. The plane's file does not exist, so
  // the font can load only if the plane is left alone. The cache goes back to the fixture at the
  // end.
  auto cache = std::move(app.mSharedImageCache);
  PlumoFont font(file);
  EXPECT_EQ(font.StringWidth(L"A"), 5);
  EXPECT_EQ(font.GetPage(0), nullptr);
  app.mSharedImageCache = std::move(cache);
}

TEST_F(FontTest, ADuplicateIsBlackWithoutFlagsAndSharesTheBitmapPages) {
  writePage("d_0.png");
  PlumoFont source(writeFont("dup.xml", R"(<TeskuFont ascent="20" descent="5" height="30"
    kerning="1" size="17" name="N" style="S"><ImagePlanes><Plane id="0" path="d_0.png"/>
    </ImagePlanes><FontTable><Char code="A" advance="5"/></FontTable></TeskuFont>)"));
  // All three flags are set first, so that finding them false in the copy shows they were reset
  // and not merely carried over.
  source.mBold = source.mShadow = source.mSpecFont = true;
  std::unique_ptr<PlumoFont> copy(source.Duplicate());
  EXPECT_EQ(copy->mColor, Plumo::Color(0, 0, 0, 255));
  EXPECT_FALSE(copy->mBold || copy->mShadow || copy->mSpecFont);
  // The finished value is copied. Going through the attribute's rule a second time would add 2
  // again and give 24.
  EXPECT_EQ(copy->GetAscent(), 22);
  EXPECT_EQ(copy->GetTopGap(), 3);
  EXPECT_EQ(copy->GetHeight(), 30);
  EXPECT_EQ(copy->GetKerning(), 1);
  EXPECT_EQ(copy->GetPointSize(), 17);
  EXPECT_EQ(copy->GetName(), L"N");
  EXPECT_EQ(copy->GetStyle(), L"S");
  // Both fonts hold the same page object; the picture is not loaded a second time.
  EXPECT_EQ(copy->GetPage(0), source.GetPage(0));
  // The copy's face has the records and the kerning as well: 2 * (5 + 1) = 12. That face is its
  // own object, so a change to one font's text object does not touch the other's.
  EXPECT_EQ(copy->StringWidth(L"AA"), 12);
  EXPECT_NE(copy->Prepare(), source.Prepare());

  PlumoFont trueType(wide(kSans));
  trueType.SetPointSize(30);
  std::unique_ptr<PlumoFont> reopened(trueType.Duplicate());
  // The size field is copied, but the heights below show that the face behind it still has another
  // size, so equal point sizes do not yet mean equal metrics.
  EXPECT_EQ(reopened->GetPointSize(), 30);
  // The size reaches the new face only when set again.
  EXPECT_LT(reopened->GetHeight(), trueType.GetHeight());
  reopened->SetPointSize(30);
  EXPECT_EQ(reopened->GetHeight(), trueType.GetHeight());
}

}  // namespace
}  // namespace fonttest
