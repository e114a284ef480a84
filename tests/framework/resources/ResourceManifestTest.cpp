/*
 * Checks how the resource manager reads manifests: the exact error texts for bad input, and the
 * records, ids, paths and groups that good input produces. The tests write manifest text into the
 * fixture's temporary folder, have the manager read it, then compare either the error text or the
 * records found in the manager's maps. Nothing is loaded here, so the paths in the manifests need
 * not exist. A manager keeps its error, defaults and ids between reads, so tests that try several
 * bad inputs make a new one for each, while tests of carried-over state read again with the same
 * one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/util/StringUtils.h"
#include "tests/framework/resources/ResourceTestSupport.h"

using Plumo::ResourceManager;
using Plumo::StringToWString;

namespace restest {
namespace {

// Errors raised while a manifest is read start with this text, followed by the name of the
// reporting method.
constexpr char kPrefix[] = "Plumo::ResourceManager::";

// One manifest whose reading fails, and the error text before its line decoration.
struct FailingManifest {
  // Names the case in the failure trace, as every case runs through the same assertions.
  const char* what;
  // Goes inside the root element that parseGroups writes, so it may hold several groups or stray
  // text at root level.
  const char* groups;
  // Compared as a prefix only; the line and file that follow it are checked separately.
  std::string error;
};

// Builds the undecorated error: expected("ParseResources", "x") gives
// "Plumo::ResourceManager::ParseResources : ERROR : x".
std::string expected(const char* method, const std::string& text) {
  return std::string(kPrefix) + method + " : ERROR : " + text;
}

// Each case breaks one rule or, where the order of checks matters, two. The text must match to the
// letter, including small differences such as the music volume text ending without the full stop
// that the sound text has.
TEST_F(ResourceTest, ManifestErrorsGiveTheFirstProblemsTextWithLineAndFile) {
  // Left open after the quote so that the case can add the attribute name. That case writes zeta
  // before beta and expects beta, so the reported attribute is the first by name, not the first
  // written.
  const std::string imageModifier =
      expected("CheckResourceAttributes", "Unknown image modifier: '");
  // Several cases pin a boundary or an order of checks. Rows -3 and cols -2 multiply to a valid
  // looking 6, so the signs must be checked before the product. Rows 65536 with cols 2 is rejected
  // for the grid as a whole. A sound with an unknown attribute and no path reports the attribute,
  // because attribute names are checked first. The duplicate id sits in two different groups,
  // which shows that image ids are unique across the whole manager and not per group.
  const std::vector<FailingManifest> cases = {
      {"wrap mode", R"(<Resources id="G"><Image path="a" wrapmode="Clamp"/></Resources>)",
       expected("ParseImageResource", "Invalid wrap mode: 'Clamp'")},
      {"animation", R"(<Resources id="G"><Image path="a" anim="Bounce"/></Resources>)",
       expected("ParseImageResource", "Invalid animation type: 'Bounce'")},
      {"rotation 0", R"(<Resources id="G"><Image path="a" rotation="0"/></Resources>)",
       expected("ParseImageResource", "Invalid rotation value.")},
      {"rotation 45", R"(<Resources id="G"><Image path="a" rotation="45"/></Resources>)",
       expected("ParseImageResource", "Invalid rotation value.")},
      {"colorize 3", R"(<Resources id="G"><Image path="a" colorize="1,2,3"/></Resources>)",
       expected("ParseImageResource", "Colorize color out of range.")},
      {"colorize 256", R"(<Resources id="G"><Image path="a" colorize="1,2,3,256"/></Resources>)",
       expected("ParseImageResource", "Colorize color out of range.")},
      {"colorize empty", R"(<Resources id="G"><Image path="a" colorize=""/></Resources>)",
       expected("ParseImageResource", "Colorize color out of range.")},
      {"rows 0", R"(<Resources id="G"><Image path="a" rows="0"/></Resources>)",
       expected("ParseImageResource", "Invalid rows/cols value.")},
      {"cols -2", R"(<Resources id="G"><Image path="a" cols="-2" rows="-3"/></Resources>)",
       expected("ParseImageResource", "Invalid rows/cols value.")},
      {"total 0", R"(<Resources id="G"><Image path="a" total="0"/></Resources>)",
       expected("ParseImageResource", "Invalid rows/cols value.")},
      {"total huge", R"(<Resources id="G"><Image path="a" total="65537"/></Resources>)",
       expected("ParseImageResource", "Invalid rows/cols value.")},
      {"grid huge", R"(<Resources id="G"><Image path="a" rows="65536" cols="2"/></Resources>)",
       expected("ParseImageResource", "Invalid rows/cols value.")},
      {"sound volume 101", R"(<Resources id="G"><Sound path="s" volume="101"/></Resources>)",
       expected("ParseSoundResource",
                "Failed to load sound: s, modifier volume must be in range "
                "[MIN_VOLUME..MAX_VOLUME].")},
      {"sound volume -1", R"(<Resources id="G"><Sound path="s" volume="-1"/></Resources>)",
       expected("ParseSoundResource",
                "Failed to load sound: s, modifier volume must be in range "
                "[MIN_VOLUME..MAX_VOLUME].")},
      // 2^32 + 100: a 64-bit reading cut to 32 bits would give 100.
      {"music volume wraps",
       R"(<Resources id="G"><Music path="m" volume="4294967396"/></Resources>)",
       expected("ParseMusicResource",
                "Failed to load stream: m, modifier volume must be in range "
                "[MIN_VOLUME..MAX_VOLUME]")},
      {"ttf without size", R"(<Resources id="G"><Font path="f/Arial.TTF"/></Resources>)",
       expected("ParseFontResource", "FreeType Font needs modifier 'size'.")},
      {"ttf size 0", R"(<Resources id="G"><Font path="arial.ttf" size="0"/></Resources>)",
       expected("ParseFontResource", "Free Type Font modifier 'size' out of range.")},
      {"two unknown attributes",
       R"(<Resources id="G"><Image path="a" zeta="1" beta="2"/></Resources>)",
       imageModifier + "beta'."},
      {"alias on SetDefaults", R"(<Resources id="G"><SetDefaults alias="x"/></Resources>)",
       expected("CheckResourceAttributes", "Unknown SetDefaults modifier: 'alias'.")},
      {"unknown font attribute", R"(<Resources id="G"><Font path="a.xml" rows="1"/></Resources>)",
       expected("CheckResourceAttributes", "Unknown font modifier: 'rows'.")},
      {"unknown movie attribute", R"(<Resources id="G"><Movie path="a" volume="1"/></Resources>)",
       expected("CheckResourceAttributes", "Unknown movie modifier: 'volume'.")},
      {"checked before the path", R"(<Resources id="G"><Sound id="x" loop="1"/></Resources>)",
       expected("CheckResourceAttributes", "Unknown sound modifier: 'loop'.")},
      {"stray text in a group",
       "<Resources id=\"G\">\n  stray words\n  <Image path=\"a\"/></Resources>",
       expected("ParseResources", "Element Not Expected 'stray words'.")},
      {"stray text at the root", "<Resources id=\"G\"/>\nloose",
       expected("DoParseResources", "Element Not Expected 'loose'.")},
      {"child element", R"(<Resources id="G"><Image path="a"><Child/></Image></Resources>)",
       expected("ParseResources", "Unexpected element found 'Child'.")},
      {"unknown section in a group", R"(<Resources id="G"><Picture path="a"/></Resources>)",
       expected("ParseResources", "Invalid Section 'Picture'.")},
      {"unknown section at the root", R"(<Other/>)",
       expected("DoParseResources", "Invalid Section 'Other'.")},
      {"group without id", R"(<Resources name="G"><Image path="a"/></Resources>)",
       expected("DoParseResources", "No id specified.")},
      {"no path", R"(<Resources id="G"><Image id="a"/></Resources>)",
       expected("ParseCommonResource", "No path specified.")},
      {"empty path", R"(<Resources id="G"><Image path=""/></Resources>)",
       expected("ParseCommonResource", "No path specified.")},
      {"duplicate image id",
       R"(<Resources id="G"><Image id="A" path="a"/></Resources><Resources id="H"><Image id="A" path="b"/></Resources>)",
       expected("ParseCommonResource", "Resource already defined.")},
      {"first error kept",
       R"(<Resources id="G"><Image path="a" rotation="1"/><Image path="b" wrapmode="x"/></Resources>)",
       expected("ParseImageResource", "Invalid rotation value.")},
  };
  // The cases are independent: order does not matter, and a failed expectation does not stop the
  // later ones.
  for (const FailingManifest& c : cases) {
    SCOPED_TRACE(c.what);
    // A new manager drops the error and records of the case before. Otherwise the first error
    // would stay, and a reused id or changed default could alter the result.
    mManager = std::make_unique<ResourceManager>();
    EXPECT_FALSE(parseGroups(c.groups));
    EXPECT_TRUE(mManager->HadError());
    const std::string text = error();
    // When the text is shorter than expected, substr returns what there is and the comparison
    // fails with both strings shown.
    EXPECT_EQ(text.substr(0, c.error.size()), c.error);
    // The min keeps the start position within the text: substr throws std::out_of_range when it
    // starts past the end, which would end the test instead of failing one case.
    const std::string decoration = text.substr(std::min(text.size(), c.error.size()));
    // With a start position of 0, rfind can match only at the very beginning, so the line number
    // must follow the message directly.
    EXPECT_EQ(decoration.rfind(" On Line ", 0), 0u) << decoration;
    // The line number itself is left open here; the tests that write whole files check it exactly.
    EXPECT_NE(decoration.find(" in File '" + path("res.xml") + "'."), std::string::npos)
        << decoration;
  }
}

// Covers three failures before or around the root element: a wrong root tag, a file that does not
// exist and XML that cannot be read.
TEST_F(ResourceTest, TheManifestMustOpenAndStartWithItsRootTag) {
  EXPECT_FALSE(parseText("<?xml version=\"1.0\"?>\n<!-- c -->\n<Manifest/>\n"));
  EXPECT_EQ(error(), std::string(kPrefix) +
                         "ParseResourceFile : ERROR : Expecting ResourceManifest tag. On Line 3 "
                         "in File '" +
                         path("res.xml") + "'.");

  // A missing file has no line to point at, so its text ends with the path and carries no
  // decoration.
  mManager = std::make_unique<ResourceManager>();
  EXPECT_FALSE(mManager->ParseResourcesFile(wpath("missing.xml")));
  EXPECT_EQ(error(),
            std::string(kPrefix) +
                "ParseResourcesFile : ERROR : Resource file not found: " + path("missing.xml"));

  // A broken file: the reader's own error text follows.
  mManager = std::make_unique<ResourceManager>();
  // The stray "<<" breaks the markup inside a group, so the failure comes from the XML reader and
  // not from a rule about sections or attributes.
  EXPECT_FALSE(parseGroups("<Resources id=\"G\"><Image path=\"a\" <</Resources>"));
  // Only the beginning is fixed, so the wording of the XML reader may change without breaking the
  // test.
  EXPECT_EQ(error().rfind(std::string(kPrefix) + "DoParseResources : ERROR : ", 0), 0u) << error();
  // Makes sure that some reader text follows. The prefix has 24 characters and "DoParseResources :
  // ERROR : " has 27, 51 in all, so a length above 54 needs at least 4 more.
  EXPECT_GT(error().size(), std::string(kPrefix).size() + 30);
}

// SetDefaults applies to the elements after it, not to those before it, and stays in force until
// another one replaces it. Image A is therefore read with data/images, and everything after the
// second SetDefaults with data\gfx.
TEST_F(ResourceTest, DefaultsPrefixIdsAndPathsAcrossGroupsAndManifests) {
  // Parsing must succeed before any record is read; on failure the manager's own text is printed.
  ASSERT_TRUE(parseGroups(R"(
    <Resources id="One">
      <SetDefaults path="data/images" idprefix="IMG_"/>
      <Image id="A" path="a.png"/>
      <SetDefaults path="data\gfx\" idprefix="IMG_/"/>
      <Image path="Button.Big.png"/>
      <Image id="Prog" path="!program"/>
      <Image id="Other" path="!other"/>
    </Resources>
    <Resources id="Two"><Sound path="snd/ding.ogg"/></Resources>)"))
      << error();
  // With its id given, the image gets the prefix in front: IMG_ and A make IMG_A.
  ASSERT_NE(image(L"IMG_A"), nullptr);
  EXPECT_EQ(image(L"IMG_A")->mPath, L"data/images/a.png");
  EXPECT_EQ(image(L"IMG_A")->mResGroup, L"One");
  // Without an id, the file name less its last extension is used, so Button.Big.png gives
  // Button.Big. The slash ending the prefix IMG_/ is dropped.
  ASSERT_NE(image(L"IMG_Button.Big"), nullptr);
  // The backslash ending the default path is dropped and one "/" joins the parts; the backslash
  // inside the path stays as written.
  EXPECT_EQ(image(L"IMG_Button.Big")->mPath, L"data\\gfx/Button.Big.png");
  // A path starting with "!" does not get the default folder, and only "!program" sets the flag.
  // The id still gets its prefix in both cases.
  EXPECT_TRUE(image(L"IMG_Prog")->mFromProgram);
  EXPECT_EQ(image(L"IMG_Prog")->mPath, L"!program");
  EXPECT_FALSE(image(L"IMG_Other")->mFromProgram);
  EXPECT_EQ(image(L"IMG_Other")->mPath, L"!other");
  // The defaults carry over into the next group and the next manifest.
  const ResourceManager::BaseRes* sound = record(mManager->GetSoundMap(), L"IMG_ding");
  // The id was made from snd/ding.ogg: the folder is left out of the id but kept in the path.
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->mPath, L"data\\gfx/snd/ding.ogg");
  // The same manager reads a second file, so the defaults must outlive the end of the first
  // manifest.
  ASSERT_TRUE(
      parseGroups(R"(<Resources id="Three"><Image id="B" path="b"/></Resources>)", "second.xml"));
  EXPECT_EQ(image(L"IMG_B")->mPath, L"data\\gfx/b");
  // An empty default path goes back to paths as written.
  ASSERT_TRUE(parseGroups(
      R"(<Resources id="Four"><SetDefaults path="" idprefix=""/><Image path="c"/></Resources>)",
      "third.xml"));
  // The empty idprefix is cleared too, so the id made from the path is plain "c".
  EXPECT_EQ(image(L"c")->mPath, L"c");
}

// One image for each set of attributes, so that a value can be traced to the element that gave it.
// Plain has only a path and shows the defaults.
TEST_F(ResourceTest, ImageAttributesReadIntoTheRecord) {
  ASSERT_TRUE(parseGroups(R"(<Resources id="G">
      <Image id="Plain" path="p"/>
      <Image id="Set" path="s" nopurge="" noalpha="" noblend="" wrapmode="Repeat" variant="v2"
             rows=" 2x" cols="3" mirrorx="no" mirrory="" hue="-20" scalex="50%" scaley="0.5"
             colorize="255, 128,0,7" rotation="270" alias="old"/>
      <Image id="Mirror" path="m" wrapmode="MIRROR" alphaimage="x/alpha.png" rows="2"/>
      <Image id="Grid" path="g" alphagrid="x/grid.png" rows="2" cols="3" total="5"/>
      <Image id="Ping" path="a" anim="PingPong" total="3" framedelay="4" begindelay="9"/>
      <Image id="Map" path="a" anim="loop" total="4" framemap=",2,,1" perframedelay="5,6"/>
      <Image id="Still" path="a" total="3" framedelay="4" framemap="1,2"/>
    </Resources>)"))
      << error();
  const ResourceManager::ImageRes* plain = image(L"Plain");
  EXPECT_TRUE(plain->mPurgeBits);
  EXPECT_TRUE(plain->mAutoFindAlpha);
  EXPECT_EQ(plain->mWrapMode, 0);
  EXPECT_EQ(plain->mRows, 1);
  EXPECT_EQ(plain->mNumCels, 1);
  // -1 stands for no colorize given, which is distinct from every valid component, as those run
  // from 0 to 255.
  EXPECT_EQ(plain->mColorize.mRed, -1);
  EXPECT_EQ(plain->mRotation, 0);
  EXPECT_FALSE(plain->mMirrorX);

  const ResourceManager::ImageRes* set = image(L"Set");
  // The flag attributes count by being present, whatever their value: nopurge="" turns purging
  // off, and mirrorx="no" turns mirroring on.
  EXPECT_FALSE(set->mPurgeBits);
  EXPECT_FALSE(set->mAutoFindAlpha);
  EXPECT_EQ(set->mWrapMode, 1);
  EXPECT_EQ(set->mVariant, L"v2");
  // Numbers are read leniently: " 2x" gives 2, with the leading blank and the trailing letter
  // ignored.
  EXPECT_EQ(set->mRows, 2);
  EXPECT_EQ(set->mCols, 3);
  // Without a total the cel count is rows times cols, here 2 * 3 = 6.
  EXPECT_EQ(set->mNumCels, 6);
  EXPECT_TRUE(set->mMirrorX);
  EXPECT_TRUE(set->mMirrorY);
  EXPECT_EQ(set->mHue, -20);
  // Scales are kept as the text written, percent sign included.
  EXPECT_EQ(set->mScaleX, L"50%");
  EXPECT_EQ(set->mScaleY, L"0.5");
  EXPECT_EQ(set->mColorize.mRed, 255);
  EXPECT_EQ(set->mColorize.mGreen, 128);
  EXPECT_EQ(set->mColorize.mAlpha, 7);
  EXPECT_EQ(set->mRotation, 270);
  // The alias has no field of its own in this check; it is read back from the map of raw
  // attributes.
  EXPECT_EQ(set->mXMLAttributes.at(L"alias"), L"old");

  // Wrap mode names are matched without regard to case: MIRROR gives 2, as Repeat gave 1 above.
  EXPECT_EQ(image(L"Mirror")->mWrapMode, 2);
  EXPECT_EQ(image(L"Mirror")->mAlphaImage, L"x/alpha.png");
  // Naming an alpha image turns off the automatic search for one, although noalpha is not given.
  EXPECT_FALSE(image(L"Mirror")->mAutoFindAlpha);
  EXPECT_EQ(image(L"Grid")->mAlphaGridImage, L"x/grid.png");
  // An explicit total wins over the grid: 2 * 3 would be 6, but total="5" is kept.
  EXPECT_EQ(image(L"Grid")->mNumCels, 5);

  const Plumo::ImageAnimation& ping = image(L"Ping")->mAnimInfo;
  EXPECT_EQ(ping.mKind, Plumo::ImageAnimation::kPingPong);
  // Ping-pong plays forward and then back without repeating either end, so 3 cels become the 4
  // frames 0, 1, 2, 1, and the count below follows the frames.
  EXPECT_EQ(ping.mFrameMap, (std::vector<std::int32_t>{0, 1, 2, 1}));
  EXPECT_EQ(ping.mCelCount, 4);
  // The begin delay replaces the delay of the first frame only, which gives 9 + 3 * 4 = 21 in
  // total.
  EXPECT_EQ(ping.mFrameDelays, (std::vector<std::int32_t>{9, 4, 4, 4}));
  EXPECT_EQ(ping.mTotalTime, 21);
  const Plumo::ImageAnimation& map = image(L"Map")->mAnimInfo;
  // Empty entries in the frame map read as 0, so ",2,,1" keeps its four positions.
  EXPECT_EQ(map.mFrameMap, (std::vector<std::int32_t>{0, 2, 0, 1}));
  // The delay list is shorter than the four frames; the rest get the default delay of 1.
  EXPECT_EQ(map.mFrameDelays, (std::vector<std::int32_t>{5, 6, 1, 1}));
  // Without an animation only the frame count is set.
  const Plumo::ImageAnimation& still = image(L"Still")->mAnimInfo;
  EXPECT_EQ(still.mCelCount, 3);
  // The framedelay of 4 and the framemap given for Still have no effect, since there is no anim
  // attribute.
  EXPECT_EQ(still.mFrameDelay, 1);
  EXPECT_TRUE(still.mFrameMap.empty());
}

// Covers both ends of the volume range, flags that count by presence, and how the font kind
// follows from the path.
TEST_F(ResourceTest, SoundMusicFontAndMovieAttributes) {
  ASSERT_TRUE(parseGroups(R"(<Resources id="G">
      <Sound id="S" path="s"/>
      <Sound id="Quiet" path="q" volume="0" alias=""/>
      <Sound id="Loud" path="l" volume="100"/>
      <Music id="M" path="m" volume="30" forceload="false"/>
      <Font id="Desc" path="fonts/main.xml" size="0"/>
      <Font id="Bare" path="fonts/plain" size="0"/>
      <Font id="True" path="fonts/Arial.TTF" size="12" variant="bold"/>
      <Movie id="V" path="v.ogv" preload=""/>
      <Image id="S" path="shared-id"/>
    </Resources>)"))
      << error();
  // The maps hand out the base type. Each cast below is right only because the record is taken
  // from the map of its own kind.
  const auto* sound =
      static_cast<ResourceManager::SoundRes*>(record(mManager->GetSoundMap(), L"S"));
  // No volume was given, so the record has the full 100; Quiet shows that an explicit 0 is not
  // taken for a missing value.
  EXPECT_EQ(sound->mVolume, 100);
  // Stays -1 because the manifest was only read and no sample was loaded.
  EXPECT_EQ(sound->mSoundId, -1);
  EXPECT_EQ(
      static_cast<ResourceManager::SoundRes*>(record(mManager->GetSoundMap(), L"Quiet"))->mVolume,
      0);
  const auto* music =
      static_cast<ResourceManager::MusicRes*>(record(mManager->GetMusicMap(), L"M"));
  EXPECT_EQ(music->mVolume, 30);
  // The attribute says "false" and still sets the flag, because only its presence counts.
  EXPECT_TRUE(music->mForceLoad);
  const auto* desc =
      static_cast<ResourceManager::FontRes*>(record(mManager->GetFontMap(), L"Desc"));
  // A size of 0 is accepted here and for the path without an extension, while the same size on a
  // .ttf path is an error.
  EXPECT_FALSE(desc->mTrueType);
  EXPECT_FALSE(
      static_cast<ResourceManager::FontRes*>(record(mManager->GetFontMap(), L"Bare"))->mTrueType);
  const auto* trueType =
      static_cast<ResourceManager::FontRes*>(record(mManager->GetFontMap(), L"True"));
  // The extension is matched without regard to case, so Arial.TTF counts as a TrueType font.
  EXPECT_TRUE(trueType->mTrueType);
  EXPECT_EQ(trueType->mSize, 12);
  EXPECT_EQ(trueType->mVariant, L"bold");
  const auto* movie =
      static_cast<ResourceManager::MovieRes*>(record(mManager->GetMovieMap(), L"V"));
  EXPECT_TRUE(movie->mPreload);
  // Even with preload set, reading the manifest creates no movie.
  EXPECT_EQ(movie->mMovie, nullptr);
  // An image and a sound may share an id.
  EXPECT_NE(image(L"S"), nullptr);
}

// The second G group adds to the first, although H, a comment and a processing instruction stand
// between them. The extra attribute on a group is ignored, unlike one on a resource.
TEST_F(ResourceTest, GroupsOfOneNameMergeInManifestOrder) {
  ASSERT_TRUE(parseGroups(R"(
    <Resources id="G"><Image id="A" path="a"/><Sound id="B" path="b"/></Resources>
    <Resources id="H"><Image id="X" path="x"/></Resources>
    <!-- between groups --><?pi data?>
    <Resources id="G" other="ignored"><Font id="C" path="c.xml"/></Resources>)"))
      << error();
  const ResourceManager::ResList& group = mManager->GetGroupMap().at(L"G");
  // Stops before the indexing below, which needs all three entries.
  ASSERT_EQ(group.size(), 3u);
  EXPECT_EQ(group[0]->mId, L"A");
  EXPECT_EQ(group[1]->mId, L"B");
  EXPECT_EQ(group[2]->mId, L"C");
  // One group list holds records of different kinds, and mType tells them apart.
  EXPECT_EQ(group[2]->mType, ResourceManager::ResType_Font);
}

// The texts go through parseText, because parseGroups would add the closing root tag that these
// cases leave out.
TEST_F(ResourceTest, AnEmptyOrCutManifestFailsSayingWhereItEnded) {
  // Reported when the end is reached before any root tag was seen.
  const std::string noRoot =
      expected("ParseResourcesFile", "Unexpected End of File: no ResourceManifest tag.");
  // Reported when the root was opened but the file ends between elements. A file that ends inside
  // a tag gets a shorter text instead.
  const std::string notClosed =
      expected("DoParseResources", "Unexpected End of File: ResourceManifest is not closed.");
  const struct {
    const char* what;
    const char* text;
    std::string error;
  } cases[] = {
      {"empty", "", expected("ParseResourcesFile", "Resource file is empty: ") + path("res.xml")},
      {"declaration and comment", "<?xml version=\"1.0\"?>\n<!-- only -->\n",
       noRoot + " On Line 3 in File '" + path("res.xml") + "'."},
      {"cut after an element",
       "<ResourceManifest>\n<Resources id=\"G\">\n<Image id=\"A\" path=\"a\"/>",
       notClosed + " On Line 3 in File '" + path("res.xml") + "'."},
      {"cut after a group",
       "<ResourceManifest>\n<Resources id=\"G\">\n<Image id=\"A\" path=\"a\"/>\n</Resources>\n",
       notClosed + " On Line 5 in File '" + path("res.xml") + "'."},
      {"cut inside a tag", "<ResourceManifest>\n<Resources id=\"G\">\n<Image id=\"A\" pa",
       expected("DoParseResources", "Unexpected End of File") + " On Line 3 in File '" +
           path("res.xml") + "'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mManager = std::make_unique<ResourceManager>();
    EXPECT_FALSE(parseText(c.text));
    // Whole strings are compared here, so the line number and the file name count as well.
    EXPECT_EQ(error(), c.error);
  }
}

// The file is written under its UTF-8 name and opened under its wide name, so both spellings must
// reach the same file.
TEST_F(ResourceTest, ANonLatinManifestNameDecoratesItsErrors) {
  const std::string name = "r\xc3\xa9sum\xc3\xa9_\xd0\xb6.xml";  // résumé_ж.xml
  write(name, "<ResourceManifest><Resources id=\"G\"><Image/></Resources></ResourceManifest>");
  // An empty relative name gives the folder with its closing slash, ready for the file name.
  std::wstring wide = wpath("");
  wide += L"r\u00e9sum\u00e9_\u0436.xml";
  EXPECT_FALSE(mManager->ParseResourcesFile(wide));
  EXPECT_EQ(mManager->GetErrorText(),
            L"Plumo::ResourceManager::ParseCommonResource : ERROR : No path specified. On Line 1 "
            L"in File '" +
                wide + L"'.");
}

}  // namespace
}  // namespace restest
