// The shared font cache: keys, counts, purges and the "!" colour font names.
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/text/KTrueText.h"
#include "framework/fonts/SharedFontCache.h"
#include "framework/util/PathUtils.h"
#include "tests/framework/fonts/FontTestSupport.h"

namespace fonttest {
namespace {

using Plumo::Color;
using Plumo::PlumoFont;
using Plumo::SharedFontCache;
using FontRef = Plumo::SharedItemRef<PlumoFont>;

// The cache belongs to the derived fixture, so it is destroyed before the base destructor purges
// the shared images.
class FontCacheTest : public FontTest {
 protected:
  // The advance of 5 marks this version of the file; a later test writes an advance of 9 to tell a
  // fresh read from a cached font.
  std::wstring description() const {
    return writeFont("Main.xml", R"(<TeskuFont><FontTable><Char code="A" advance="5"/>
      </FontTable></TeskuFont>)");
  }

  SharedFontCache cache;
};

TEST_F(FontCacheTest, PathsDifferingInCaseShareOneFontAndVariantsMakeTwo) {
  const std::wstring file = description();
  bool created = false;
  FontRef first = cache.GetSharedFont(file, L"a12", &created);
  EXPECT_TRUE(created);
  std::wstring upper = file;
  // Only the last 8 characters, the length of "Main.xml", change case. Where the file system tells
  // case apart, no file has the new name, so the match has to come from the cache's key.
  upper.replace(upper.size() - 8, 8, L"MAIN.XML");
  // The variant differs in case as well, a12 against A12, and must not make a second entry.
  FontRef second = cache.GetSharedFont(upper, L"A12", &created);
  EXPECT_FALSE(created);
  ASSERT_NE(first.Get(), nullptr);
  EXPECT_EQ(first.Get(), second.Get());
  // Two references give a count of 2: the cache's own entry is not counted, which is what lets a
  // plain purge find fonts nobody uses.
  EXPECT_EQ(first.GetSharedItem()->GetRefCount(), 2);
  // The variant is only part of the key: the size is the caller's to set.
  EXPECT_EQ(first.Get()->GetPointSize(), 12);

  FontRef large = cache.GetSharedFont(wide(kSans), L"14", &created);
  EXPECT_TRUE(created);
  FontRef small = cache.GetSharedFont(wide(kSans), L"12", &created);
  EXPECT_TRUE(created);
  EXPECT_NE(large.Get(), small.Get());
  // The variants "14" and "12" made two separate fonts of one file, so setting one size does not
  // disturb the other.
  large.Get()->SetPointSize(14);
  small.Get()->SetPointSize(12);
  EXPECT_GT(large.Get()->GetHeight(), small.Get()->GetHeight());
  // One entry for the description under both spellings, and two for the TrueType file.
  EXPECT_EQ(cache.GetEntryCount(), 3u);
}

TEST_F(FontCacheTest, AReleasedFontGoesAtThePurgeAndIsReadAgainAfterwards) {
  const std::wstring file = description();
  FontRef held = cache.GetSharedFont(file, L"", nullptr);
  {
    // Held only inside this block: the purge in here keeps both entries, and the one after the
    // block drops this font.
    FontRef passing = cache.GetSharedFont(wide(kSans), L"12", nullptr);
    cache.PurgeSharedFonts(false);
    EXPECT_EQ(cache.GetEntryCount(), 2u);
  }
  cache.PurgeSharedFonts(false);
  EXPECT_EQ(cache.GetEntryCount(), 1u);

  // The file changed meanwhile: a new request reads it again, the held one keeps its font.
  held.Release();
  writeFont("Main.xml", R"(<TeskuFont><FontTable><Char code="A" advance="9"/>
    </FontTable></TeskuFont>)");
  // Releasing does not remove the entry, so before a purge this request still finds the old font
  // with its advance of 5, although the file now says 9. The temporary reference ends with the
  // statement, and so the next purge can drop the font.
  EXPECT_EQ(cache.GetSharedFont(file, L"", nullptr).Get()->StringWidth(L"A"), 5);
  cache.PurgeSharedFonts(false);
  bool created = false;
  FontRef again = cache.GetSharedFont(file, L"", &created);
  EXPECT_TRUE(created);
  EXPECT_EQ(again.Get()->StringWidth(L"A"), 9);
}

TEST_F(FontCacheTest, AForcedPurgeLeavesHeldReferencesWithoutAFont) {
  FontRef held = cache.GetSharedFont(description(), L"", nullptr);
  FontRef copy = held;
  ASSERT_NE(held.Get(), nullptr);
  // Passing true removes fonts that are still referenced; their references then answer null
  // instead of keeping a dangling pointer.
  cache.PurgeSharedFonts(true);
  EXPECT_EQ(cache.GetEntryCount(), 0u);
  EXPECT_EQ(held.Get(), nullptr);
  EXPECT_EQ(copy.Get(), nullptr);
  // Releasing a reference whose font has already gone must still work.
  held.Release();
  copy.Release();
}

TEST_F(FontCacheTest, AMissingFileStillGivesAFont) {
  FontRef ref = cache.GetSharedFont(path("none.xml"), L"", nullptr);
  ASSERT_NE(ref.Get(), nullptr);
  // A width of -1 tells a font without a usable description from one that measures text as empty.
  EXPECT_EQ(ref.Get()->StringWidth(L"A"), -1);
}

TEST_F(FontCacheTest, SpecificationsGiveColouredComicFonts) {
  // The name holds three colour parts of three digits, a bold flag, a shadow flag and a two-digit
  // size. Parts above 255 are held at 255, a flag other than 1 counts as off, size 00 becomes 1,
  // and text after the size is ignored. If a digit is missing or wrong in the colour or size, the
  // whole name falls back to the default, flags included.
  struct Case {
    const wchar_t* name;
    Color color;
    std::int32_t size;
    bool bold, shadow;
  } cases[] = {
      {L"!255255000_1_0_16", Color(255, 255, 0), 16, true, false},
      {L"!000128255_0_1_20", Color(0, 128, 255), 20, false, true},
      {L"!010020030_2_x_09 and more", Color(10, 20, 30), 9, false, false},
      {L"!999000000_1_1_12", Color(255, 0, 0), 12, true, true},
      {L"!000000000_0_0_00", Color(0, 0, 0), 1, false, false},
      // Malformed: plain white at 12 points.
      {L"!255", Color(255, 255, 255), 12, false, false},
      {L"!", Color(255, 255, 255), 12, false, false},
      {L"!25x255000_1_1_16", Color(255, 255, 255), 12, false, false},
      {L"!255255000_1_1_1x", Color(255, 255, 255), 12, false, false},
  };
  for (const Case& c : cases) {
    // The narrowing copy is enough because the names are plain ASCII.
    SCOPED_TRACE(std::string(c.name, c.name + std::wcslen(c.name)));
    FontRef ref = cache.GetSharedFont(c.name, L"", nullptr);
    PlumoFont* font = ref.Get();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->mColor, c.color);
    EXPECT_EQ(font->GetPointSize(), c.size);
    EXPECT_EQ(font->mBold, c.bold);
    EXPECT_EQ(font->mShadow, c.shadow);
    EXPECT_TRUE(font->mSpecFont);
    EXPECT_EQ(font->GetPath(), Plumo::GetWindowsFontsFolder() + L"comic.ttf");
    EXPECT_NE(dynamic_cast<KTrueText*>(font->Prepare()), nullptr);
    EXPECT_GT(font->StringWidth(L"Hello"), 0);
  }
}

TEST_F(FontCacheTest, ASpecificationNamingARealFileIsStillASpecification) {
  const std::filesystem::path before = std::filesystem::current_path();
  // The name is relative, so it could open the real file only while the temporary folder is the
  // current one.
  std::filesystem::current_path(folder.path());
  const std::string name = "!255255000_1_0_16.xml";
  folder.write(name, R"(<TeskuFont><FontTable><Char code="A" advance="5"/></FontTable>
    </TeskuFont>)");
  FontRef ref = cache.GetSharedFont(wide(name), L"", nullptr);
  // Restored ahead of the ASSERT, which leaves the test at once on failure and would otherwise
  // strand later tests in this folder.
  std::filesystem::current_path(before);
  ASSERT_NE(ref.Get(), nullptr);
  EXPECT_TRUE(ref.Get()->mSpecFont);
  // A TrueType face proves that the description was not read, since that would have given a bitmap
  // font.
  EXPECT_NE(dynamic_cast<KTrueText*>(ref.Get()->Prepare()), nullptr);
}

TEST_F(FontCacheTest, TheTwoTrueTypeFontsOpenAndMeasure) {
  for (const char* file : {"arial.ttf", "comic.ttf"}) {
    SCOPED_TRACE(file);
    FontRef ref = cache.GetSharedFont(Plumo::GetWindowsFontsFolder() + wide(file), L"12", nullptr);
    PlumoFont* font = ref.Get();
    font->SetPointSize(12);
    EXPECT_GT(font->GetHeight(), 10);
    EXPECT_GT(font->StringWidth(L"Hello"), 20);
    EXPECT_GT(font->CharWidth(L'W'), 5);
    EXPECT_GE(font->GetLineSpacing(), font->GetHeight());
    EXPECT_EQ(font->GetLineSpacingOffset(), 0);
  }
  // Comic Neue lays text out by its own widths.
  FontRef sans = cache.GetSharedFont(wide(kSans), L"", nullptr);
  FontRef comic = cache.GetSharedFont(wide(kComic), L"", nullptr);
  sans.Get()->SetPointSize(16);
  comic.Get()->SetPointSize(16);
  // Differing widths show that the two paths did not end up on the same face.
  EXPECT_NE(sans.Get()->StringWidth(L"The quick brown fox"),
            comic.Get()->StringWidth(L"The quick brown fox"));
}

TEST_F(FontTest, TrueTypeFontsOpenUnderNonAsciiNamesAndBrokenFilesGiveNoFace) {
  // The file name is written as UTF-8 bytes and opened below through the matching wide characters,
  // U+00E4 and U+20AC. wide() could not produce that name, as it would turn the five bytes into
  // five characters.
  folder.write("Schrift-\xC3\xA4\xE2\x82\xAC.ttf", readFile(kSans));
  PlumoFont font(wide(folder.path()) + L"/Schrift-\x00E4\x20AC.ttf");
  font.SetPointSize(12);
  EXPECT_GT(font.StringWidth(L"Hello"), 20);

  PlumoFont broken(wide(folder.write("broken.ttf", "not a font")));
  broken.SetPointSize(12);
  // Prepare still returns an object for a file that is no font; the failure shows in its zero
  // measures.
  EXPECT_NE(broken.Prepare(), nullptr);
  EXPECT_EQ(broken.StringWidth(L"Hello"), 0);
  EXPECT_EQ(broken.GetHeight(), 0);
}

TEST_F(FontTest, PointSizesReachTrueTypeFacesOnly) {
  PlumoFont trueType(wide(kSans));
  trueType.SetPointSize(10);
  const std::int32_t small = trueType.GetHeight();
  trueType.SetPointSize(30);
  EXPECT_EQ(trueType.GetPointSize(), 30);
  EXPECT_GT(trueType.GetHeight(), small);
  // SetSize changes the number that is reported, not the face: the height stays above that of 10
  // points although 8 is smaller.
  trueType.SetSize(8);
  EXPECT_EQ(trueType.GetPointSize(), 8);
  EXPECT_GT(trueType.GetHeight(), small);  // the face keeps its size

  PlumoFont bitmap(writeFont("b.xml", R"(<TeskuFont size="17" height="9"/>)"));
  // A bitmap font takes its size from the description, so the request for 30 is ignored and 17
  // remains.
  bitmap.SetPointSize(30);
  EXPECT_EQ(bitmap.GetPointSize(), 17);
  EXPECT_EQ(bitmap.GetHeight(), 9);
}

}  // namespace
}  // namespace fonttest
