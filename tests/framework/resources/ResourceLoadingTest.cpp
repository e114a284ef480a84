/*
 * Loads resource groups from manifests and checks what the lookups hand out or throw. A test
 * usually writes its pictures to a temporary folder, parses a manifest, which only creates
 * records, loads a group and then asks for items by id. LoadResources loads a whole group;
 * StartLoadResources followed by LoadNextResource does it one item at a time. The manager keeps
 * the first error until a new load starts. Loaded pictures live in the application's shared image
 * cache, which outlives a manager, so tests that start over replace the manager first and purge
 * the cache after it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "framework/fonts/SharedFontCache.h"
#include "framework/images/PlumoImage.h"
#include "framework/images/SharedImageCache.h"
#include "framework/util/StringUtils.h"
#include "platform/seams/Seams.h"
#include "tests/framework/resources/ResourceTestSupport.h"

using Plumo::PlumoImage;
using Plumo::ResourceManagerException;
using ImageRef = Plumo::SharedItemRef<PlumoImage>;
using FontRef = Plumo::SharedItemRef<Plumo::PlumoFont>;

namespace restest {
namespace {

// The error text a lookup throws with; empty when it does not throw.
template <class Lookup>
std::wstring thrownText(Lookup lookup) {
  // Only the manager's own exception is turned into text. Any other type passes through and fails
  // the test.
  try {
    lookup();
  } catch (const ResourceManagerException& e) {
    return e.mErrorText;
  }
  return {};
}

class ResourceLoadingTest : public ResourceTest {
 protected:
  // A manifest whose default path is the temporary folder.
  bool parseHere(const std::string& body) {
    // The default path is put before the relative paths in the body, so a record can say path="a"
    // for a file in the temporary folder.
    return parseGroups("<Resources id=\"G\"><SetDefaults path=\"" + path("") + "\"/>" + body +
                       "</Resources>");
  }
  // The counted reference is a temporary and is given up on return. The plain pointer stays valid
  // only while the manager's record or another reference holds the picture.
  PlumoImage* loaded(const std::wstring& id) { return mManager->GetImageThrow(id).Get(); }
  std::uint32_t pixelAt(PlumoImage* image, int x, int y) {
    // Pixels lie row by row from the top left; x and y are not checked against the size.
    return image->GetBits()[y * image->GetWidth() + x];
  }
};

TEST_F(ResourceLoadingTest, AGroupLoadsOnceInOrderAndCountsItsResources) {
  writePicture("a.png", 4, 2, rgba(10, 20, 30, 255));
  writePicture("b.png", 2, 2, rgba(1, 2, 3, 255));
  ASSERT_TRUE(parseGroups(R"(
    <Resources id="G"><SetDefaults path=")" +
                          path("") + R"("/>
      <Image id="A" path="a" rows="2" cols="2" total="3" anim="loop" framedelay="7" wrapmode="repeat"/>
      <Image id="P" path="!program"/>
      <Image id="B" path="b.png" nopurge=""/>
    </Resources>
    <Resources id="H"><Image id="B2" path="!program"/></Resources>)"))
      << error();
  // The empty id counts all records of all groups: A, P, B and B2. A count for a named group
  // leaves out the !program records, so G has 2 and H has none.
  EXPECT_EQ(mManager->GetNumResources(L""), 4);
  EXPECT_EQ(mManager->GetNumResources(L"G"), 2);
  EXPECT_EQ(mManager->GetNumResources(L"H"), 0);

  // Nothing is selected until a group starts.
  EXPECT_FALSE(mManager->LoadNextResource());
  EXPECT_EQ(thrownText([&] { loaded(L"A"); }),
            L"Plumo::ResourceManager::GetImageThrow : ERROR : Image resource not found: A");

  // Selects the group and puts the manager at its first record. Each LoadNextResource then loads
  // one resource and returns false when none is left.
  mManager->StartLoadResources(L"G");
  EXPECT_TRUE(mManager->LoadNextResource());
  PlumoImage* a = loaded(L"A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetNumRows(), 2);
  // The total attribute gives the 3 cels, although the sheet has 2 columns. At a frame delay of 7
  // the animation lasts 3 * 7 = 21.
  EXPECT_EQ(a->GetNumCels(), 3);
  EXPECT_EQ(a->GetAnimation().mKind, Plumo::ImageAnimation::kLoop);
  EXPECT_EQ(a->GetAnimation().mTotalTime, 21);
  EXPECT_EQ(a->GetWrapMode(), 1);
  EXPECT_FALSE(image(L"B")->IsLoaded()) << "one resource per call";
  // The program resource is passed over.
  EXPECT_TRUE(mManager->LoadNextResource());
  EXPECT_NE(loaded(L"B"), nullptr);
  EXPECT_FALSE(mManager->LoadNextResource());

  // A second load of the group loads nothing; a lookup hands out one more count.
  mManager->StartLoadResources(L"G");
  // Both records are already loaded, so there is nothing left to do.
  EXPECT_FALSE(mManager->LoadNextResource());
  EXPECT_TRUE(mManager->LoadResources(L"G"));
  ImageRef ref = mManager->GetImageThrow(L"A");
  EXPECT_EQ(ref.Get(), a);
  // One count belongs to the manager's record and one to ref.
  EXPECT_EQ(ref.GetSharedItem()->GetRefCount(), 2);
  // The !program record exists but is not loaded, and a lookup reports it as not found.
  EXPECT_EQ(thrownText([&] { loaded(L"P"); }),
            L"Plumo::ResourceManager::GetImageThrow : ERROR : Image resource not found: P");

  // An unknown group loads nothing and succeeds.
  EXPECT_TRUE(mManager->LoadResources(L"Nowhere"));
  EXPECT_FALSE(mManager->HadError());
}

TEST_F(ResourceLoadingTest, AFailureStopsTheGroupAndTheFirstErrorTravelsWithLookups) {
  writePicture("one.png", 2, 2, rgba(1, 1, 1, 255));
  writePicture("three.png", 2, 2, rgba(3, 3, 3, 255));
  // No file is written for Two, so the load breaks between two good pictures. One stays usable and
  // Three is not reached.
  ASSERT_TRUE(parseHere(R"(<Image id="One" path="one"/><Sound id="Two" path="two.ogg"/>
                           <Image id="Three" path="three"/>)"))
      << error();
  EXPECT_FALSE(mManager->LoadResources(L"G"));
  EXPECT_NE(loaded(L"One"), nullptr);
  const std::wstring failed = L"Failed to load sound: " + wpath("two.ogg");
  EXPECT_EQ(mManager->GetErrorText(), failed);
  // While an error is held, a lookup that finds nothing loaded throws that first error instead of
  // its own not found text. Three therefore reports the sound's failure.
  EXPECT_EQ(thrownText([&] { loaded(L"Three"); }), failed);
  EXPECT_EQ(thrownText([&] { mManager->GetSoundThrow(L"Two"); }), failed);
  // The flag holds the group until a new load starts.
  EXPECT_FALSE(mManager->LoadNextResource());
  // Starting again clears the error, even for the same group.
  mManager->StartLoadResources(L"G");
  EXPECT_FALSE(mManager->HadError());
}

TEST_F(ResourceLoadingTest, AMissingPictureIsAnErrorOfItsOwn) {
  // The path !x names no file but still gives an image, as the last check shows. It comes second,
  // so the first load stops before it.
  ASSERT_TRUE(parseHere(R"(<Image id="Gone" path="gone"/><Image id="Never" path="!x"/>)"));
  EXPECT_FALSE(mManager->LoadResources(L"G"));
  EXPECT_EQ(mManager->GetErrorText(),
            L"Plumo::ResourceManager::DoLoadImage : ERROR : Failed to load image: " +
                wpath("gone") +
                L": not found (also tried .png, .jpg, .gif, .tga, .bmp, .jpf, .jp2, .j2k)");
  // The failed entry left the cache, so that a later request reads the file again.
  EXPECT_EQ(mApp->GetSharedImageCache()->GetEntryCount(), 0u);
  // The same manager loads the group again, without a new parse, once the file exists.
  writePicture("gone.png", 1, 1, rgba(1, 1, 1, 1));
  EXPECT_TRUE(mManager->LoadResources(L"G")) << Plumo::WStringToUtf8(mManager->GetErrorText());
  EXPECT_NE(loaded(L"Gone"), nullptr);
  EXPECT_NE(loaded(L"Never"), nullptr);
}

// The box names the file that was read, extension and all, and says it is damaged.
TEST_F(ResourceLoadingTest, ADamagedPictureIsNamedWithItsExtension) {
  // The file begins like a PNG but holds no picture. The stream is a temporary, so it is closed,
  // and its bytes are on disk, before the load below.
  std::ofstream(path("bad.png"), std::ios::binary) << "\x89PNG garbage";
  ASSERT_TRUE(parseHere(R"(<Image id="Bad" path="bad"/>)"));
  EXPECT_FALSE(mManager->LoadResources(L"G"));
  EXPECT_EQ(mManager->GetErrorText(),
            L"Plumo::ResourceManager::DoLoadImage : ERROR : Failed to load image: " +
                wpath("bad.png") + L": damaged or not a picture");
}

TEST_F(ResourceLoadingTest, ScaleTextsResizeOrFailWithTheRecordsId) {
  writePicture("p.png", 40, 20, rgba(9, 9, 9, 255));
  struct Case {
    const char* x;
    const char* y;
    int width;
    int height;
  };
  // The picture is 40 x 20. A percentage and a plain number are factors, and px gives the size
  // itself: 50% and 0.5 both make 40 into 20, while 200px makes it 200. An empty text leaves that
  // side alone, and a leading blank is allowed.
  const std::vector<Case> good = {
      {"50%", "", 20, 20},  {"200px", "", 200, 20}, {"0.5", "", 20, 20},
      {"", "10px", 40, 10}, {" 150%", "2", 60, 40}, {"1.0", "100%", 40, 20},
  };
  for (const Case& c : good) {
    SCOPED_TRACE(std::string(c.x) + " / " + c.y);
    // A picture is scaled in place in the cache, so the next case would start from the changed
    // size. The old manager goes first, because its records hold references to the picture.
    mManager = std::make_unique<ResourceManager>();
    mApp->GetSharedImageCache()->PurgeSharedImages(true);
    ASSERT_TRUE(parseHere(std::string("<Image id=\"S\" path=\"p\" scalex=\"") + c.x +
                          "\" scaley=\"" + c.y + "\"/>"));
    ASSERT_TRUE(mManager->LoadResources(L"G")) << error();
    EXPECT_EQ(loaded(L"S")->GetWidth(), c.width);
    EXPECT_EQ(loaded(L"S")->GetHeight(), c.height);
  }
  // Zero, negative, non-finite and unreadable values are refused, as are sizes that are too large.
  // 0.01 is refused as well, since 40 * 0.01 = 0.4 is less than one pixel.
  const std::vector<Case> bad = {
      {"0%", "", 0, 0},      {"0px", "", 0, 0},  {"-50%", "", 0, 0}, {"nan", "", 0, 0},
      {"inf", "", 0, 0},     {"abc", "", 0, 0},  {"-0.5", "", 0, 0}, {"9999999999%", "", 0, 0},
      {"16385px", "", 0, 0}, {"0.01", "", 0, 0}, {"", "x", 0, 1},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(std::string(c.x) + " / " + c.y);
    mManager = std::make_unique<ResourceManager>();
    mApp->GetSharedImageCache()->PurgeSharedImages(true);
    ASSERT_TRUE(parseHere(std::string("<Image id=\"S\" path=\"p\" scalex=\"") + c.x +
                          "\" scaley=\"" + c.y + "\"/>"));
    EXPECT_FALSE(mManager->LoadResources(L"G"));
    // The height field serves only as a flag here: nonzero means that the Y scale is the faulty
    // one. The last row uses it, with an empty X text.
    EXPECT_EQ(mManager->GetErrorText(),
              std::wstring(L"Plumo::ResourceManager::DoLoadImage : ERROR : Scale ") +
                  (c.height ? L"Y" : L"X") + L" out of range: S");
    // The record keeps its picture, unscaled.
    EXPECT_EQ(loaded(L"S")->GetWidth(), 40);
  }
  // A pixel count on a picture without pixels.
  mManager = std::make_unique<ResourceManager>();
  ASSERT_TRUE(parseHere(R"(<Image id="E" path="!empty" scalex="10px"/>)"));
  EXPECT_FALSE(mManager->LoadResources(L"G"));
  EXPECT_EQ(mManager->GetErrorText(),
            L"Plumo::ResourceManager::DoLoadImage : ERROR : Scale X out of range: E");
}

TEST_F(ResourceLoadingTest, PixelStepsRunColourRotationMirrorsHueScaleOnEveryLoad) {
  // 40 x 20: the top-left pixel red, the top-right one green, the rest blue.
  std::vector<std::uint32_t> pixels(40 * 20, rgba(0, 0, 200, 255));
  // Index 0 is the pixel at (0, 0) and index 39 the one at (39, 0). Two marked corners are enough
  // to tell a rotation from a mirror.
  pixels[0] = rgba(200, 0, 0, 255);
  pixels[39] = rgba(0, 200, 0, 255);
  write("r.png", encodePixels("r.png", 40, 20, pixels));
  ASSERT_TRUE(parseHere(R"(<Image id="Turn" path="r" rotation="90"/>)"));
  ASSERT_TRUE(mManager->LoadResources(L"G")) << error();
  PlumoImage* turned = loaded(L"Turn");
  // A turn by 90 degrees is counter-clockwise: width and height change places, the green top-right
  // pixel goes to the top left and the red top-left one to the bottom left.
  ASSERT_EQ(turned->GetWidth(), 20);
  ASSERT_EQ(turned->GetHeight(), 40);
  EXPECT_EQ(pixelAt(turned, 0, 0), rgba(0, 200, 0, 255));
  EXPECT_EQ(pixelAt(turned, 0, 39), rgba(200, 0, 0, 255));

  // Two records of one file share its picture, and each applies its own steps to it: a mirror
  // after the rotation, and a tint applied twice.
  mManager = std::make_unique<ResourceManager>();
  // The cached picture is already rotated, so it must be read from the file again.
  mApp->GetSharedImageCache()->PurgeSharedImages(true);
  ASSERT_TRUE(parseHere(R"(<Image id="First" path="r" colorize="128,255,255,255" rotation="90"
                                  mirrory="" mirrorx=""/>
                           <Image id="Second" path="r" colorize="128,255,255,255"/>)"));
  ASSERT_TRUE(mManager->LoadResources(L"G")) << error();
  PlumoImage* shared = loaded(L"First");
  // Same pointer: both records refer to one cached picture. The steps of Second are therefore
  // applied on top of those of First.
  EXPECT_EQ(shared, loaded(L"Second"));
  ASSERT_EQ(shared->GetWidth(), 20);
  // Rotated: green top-left, red bottom-left; both mirrors: green bottom-right, red top-right.
  EXPECT_EQ(pixelAt(shared, 19, 39) & 0xFF00u, 198u << 8);  // 200 * 255/256 * 255/256
  // Red is the lowest byte of a pixel and green the next one. The tint is applied once per record:
  // red goes 200, 100, 50, and green goes 200, 199, 198 with fractions dropped.
  EXPECT_EQ(pixelAt(shared, 19, 0) & 0xFFu, 50u);           // 200 * 128/256 * 128/256
}

TEST_F(ResourceLoadingTest, AlphaPicturesFillTheAlphaOfNewPicturesOnly) {
  writePicture("pic.png", 4, 2, rgba(10, 20, 30, 255));
  writePicture("mask.png", 4, 2, rgba(77, 0, 0, 255));
  writePicture("small.png", 3, 2, rgba(77, 0, 0, 255));
  // Six cells of 32 x 32 take one alpha cell of 32 x 32.
  writePicture("sheet.png", 96, 64, rgba(1, 2, 3, 255));
  // The alpha is taken from the red channel. The cell is 5 everywhere except for 250 at its
  // top-right pixel (31, 0), which makes its edges visible in the sheet.
  std::vector<std::uint32_t> cell(32 * 32, rgba(5, 5, 5, 255));
  cell[31] = rgba(250, 0, 0, 255);
  write("cell.png", encodePixels("cell.png", 32, 32, cell));
  writePicture("big.png", 64, 64, rgba(1, 1, 1, 255));
  ASSERT_TRUE(parseHere(R"(
      <Image id="Masked" path="pic" alphaimage=")" +
                        path("mask.png") + R"("/>
      <Image id="Sheet" path="sheet" rows="2" cols="3" alphagrid=")" +
                        path("cell.png") + R"("/>)"));
  ASSERT_TRUE(mManager->LoadResources(L"G")) << error();
  PlumoImage* masked = loaded(L"Masked");
  EXPECT_EQ(pixelAt(masked, 3, 1), rgba(10, 20, 30, 77));
  PlumoImage* sheet = loaded(L"Sheet");
  EXPECT_EQ(pixelAt(sheet, 0, 0) >> 24, 5u);
  EXPECT_EQ(pixelAt(sheet, 31, 0) >> 24, 250u);
  // The sheet is 3 x 2 cells, and the one alpha cell is repeated over all of them. Pixel (63, 32)
  // maps to 63 - 32 = 31 and 32 - 32 = 0, the bright corner; (95, 63) maps to (31, 31) and gets 5.
  EXPECT_EQ(pixelAt(sheet, 63, 32) >> 24, 250u);
  EXPECT_EQ(pixelAt(sheet, 95, 63) >> 24, 5u);

  struct Case {
    std::string body;
    std::wstring error;
  };
  // A plain alpha picture must match the whole image, so 3 x 2 does not fit 4 x 2. A grid picture
  // must match one cell, so 64 x 64 does not fit 32 x 32. The messages name the main picture by
  // its manifest path, without an extension.
  const std::vector<Case> failing = {
      {"<Image id=\"M\" path=\"pic\" alphaimage=\"" + path("small.png") + "\"/>",
       L"Plumo::ResourceManager::LoadAlphaImage : ERROR : AlphaImage size mismatch between " +
           wpath("pic") + L" and " + wpath("small.png")},
      {"<Image id=\"M\" path=\"pic\" alphaimage=\"" + path("none.png") + "\"/>",
       L"Failed to load alpha image: " + wpath("none.png")},
      {"<Image id=\"M\" path=\"sheet\" rows=\"2\" cols=\"3\" alphagrid=\"" + path("big.png") +
           "\"/>",
       L"Plumo::ResourceManager::LoadAlphaGridImage : ERROR : AlphaGridImage size mismatch "
       L"between " +
           wpath("sheet") + L" and " + wpath("big.png")},
      {"<Image id=\"M\" path=\"pic\" alphagrid=\"" + path("none.png") + "\"/>",
       L"Failed to load AlphaGridImage: " + wpath("none.png")},
  };
  for (const Case& c : failing) {
    SCOPED_TRACE(c.body);
    mManager = std::make_unique<ResourceManager>();
    mApp->GetSharedImageCache()->PurgeSharedImages(true);
    ASSERT_TRUE(parseHere(c.body));
    EXPECT_FALSE(mManager->LoadResources(L"G"));
    EXPECT_EQ(mManager->GetErrorText(), c.error);
    // Unlike a failed scale, a failed alpha picture leaves the record without an image, so the
    // lookup throws the load error.
    EXPECT_TRUE(thrownText([&] { loaded(L"M"); }) == c.error);
  }
}

TEST_F(ResourceLoadingTest, DeleteResourcesFreesAGroupThatLoadsAgain) {
  writePicture("a.png", 2, 2, rgba(1, 1, 1, 255));
  // The second group has no SetDefaults of its own, yet its path a is found: the defaults of the
  // first group still apply. The variant gives B a cache entry separate from A's, although both
  // read the same file.
  ASSERT_TRUE(parseGroups(R"(<Resources id="G"><SetDefaults path=")" + path("") +
                          R"("/><Image id="A" path="a"/></Resources>
                          <Resources id="H"><Image id="B" path="a" variant="x"/></Resources>)"));
  ASSERT_TRUE(mManager->LoadResources(L"G"));
  ASSERT_TRUE(mManager->LoadResources(L"H"));
  mManager->DeleteResources(L"G");
  EXPECT_TRUE(!thrownText([&] { loaded(L"A"); }).empty());
  EXPECT_NE(loaded(L"B"), nullptr);
  mApp->GetSharedImageCache()->PurgeSharedImages(false);
  // Deleting G gave up the reference to its picture, so the purge could drop that entry. B's entry
  // is still in use and stays.
  EXPECT_EQ(mApp->GetSharedImageCache()->GetEntryCount(), 1u);
  ASSERT_TRUE(mManager->LoadResources(L"G"));
  EXPECT_NE(loaded(L"A"), nullptr);
  // The empty id deletes the resources of all groups, after which nothing holds a cache entry.
  mManager->DeleteResources(L"");
  mApp->GetSharedImageCache()->PurgeSharedImages(false);
  EXPECT_EQ(mApp->GetSharedImageCache()->GetEntryCount(), 0u);
}

TEST_F(ResourceLoadingTest, AFailedMovieThrowsOnLookup) {
  write("broken.ogv", "not a video");
  // Parsing succeeds because the file is not opened until the group is loaded.
  ASSERT_TRUE(parseHere(R"(<Movie id="V" path="broken.ogv"/>)"));
  EXPECT_FALSE(mManager->LoadResources(L"G"));
  const std::wstring failed =
      L"Plumo::ResourceManager::DoLoadMovie : ERROR : Failed to load Movie: " + wpath("broken.ogv");
  EXPECT_EQ(mManager->GetErrorText(), failed);
  EXPECT_EQ(thrownText([&] { mManager->GetMovieThrow(L"V"); }), failed);
  mManager->DeleteResources(L"G");
  // The restart clears the stored error. Without it the lookup would repeat the load failure
  // instead of saying that the movie was not found.
  mManager->StartLoadResources(L"G");
  EXPECT_EQ(thrownText([&] { mManager->GetMovieThrow(L"V"); }),
            L"Plumo::ResourceManager::GetMovieThrow : ERROR : Movie resource not found: V");
}

// Records sample slot 0 and stream 0 as loaded, as a sound manager whose first free slot is 0
// would.
class SlotZeroManager : public ResourceManager {
 public:
  // Zero is a valid slot, so a record must not be taken for unloaded because its id is 0. No file
  // is touched, which is why the manifest below can name sounds that do not exist.
  bool DoLoadSound(SoundRes* res) override {
    res->mSoundId = 0;
    return true;
  }
  bool DoLoadMusic(MusicRes* res) override {
    res->mStreamId = 0;
    return true;
  }
};

TEST_F(ResourceLoadingTest, SlotZeroCountsAsLoaded) {
  mManager = std::make_unique<SlotZeroManager>();
  ASSERT_TRUE(parseGroups(R"(<Resources id="G"><Sound id="S" path="s"/><Music id="M" path="m"/>
                             <Font id="F" path="f.xml"/></Resources>)"));
  // Two steps load the sound and the music. The font comes third and is not reached, so its file
  // need not exist.
  mManager->StartLoadResources(L"G");
  EXPECT_TRUE(mManager->LoadNextResource());
  EXPECT_TRUE(mManager->LoadNextResource());
  EXPECT_EQ(mManager->GetSoundThrow(L"S"), 0);
  EXPECT_EQ(mManager->GetMusicThrow(L"M"), 0);
  EXPECT_EQ(thrownText([&] { mManager->GetMusicThrow(L"X"); }),
            L"Plumo::ResourceManager::GetMusicThrow : ERROR : Music resource not found: X");
}

TEST_F(ResourceLoadingTest, TheErrorBoxShowsTheTextAndMayShutDown) {
  std::vector<std::pair<std::string, std::string>> boxes;
  // A preset answer lets the box return without a user, and the recorder below keeps what it would
  // have shown.
  platform::setMessageBoxAnswer(0);
  platform::setMessageBoxRecorder([&](const std::string& caption, const std::string& text) {
    boxes.emplace_back(caption, text);
  });
  mManager->Fail(L"Failed to load sound: data/\u0436\u00e9.ogg");
  mManager->ShowResourceError(false);
  // The argument decides whether the application shuts down after the box, so the call with false
  // must come first: the flag is set by the second one.
  EXPECT_FALSE(mApp->IsShuttingDown());
  mManager->ShowResourceError(true);
  EXPECT_TRUE(mApp->IsShuttingDown());
  // The recorder refers to the local vector and must be removed before the test returns. The
  // checks above are EXPECT, not ASSERT, so that a failure still gets here.
  platform::setMessageBoxRecorder(nullptr);
  platform::clearMessageBoxAnswer();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].first, "ResourceManager Error");
  // The wide text reaches the box as UTF-8, two bytes for each of the two non-ASCII letters.
  EXPECT_EQ(boxes[0].second, "Failed to load sound: data/\xd0\xb6\xc3\xa9.ogg");
}

TEST_F(ResourceLoadingTest, NonLatinFileNamesLoad) {
  writePicture("\xd0\xb1\xd0\xb8\xd0\xbb\xd0\xb4.png", 3, 3, rgba(1, 2, 3, 255));  // билд.png
  // The manifest starts with a byte order mark and names the picture without its extension, so the
  // search for .png has to work on a non-Latin path too.
  const std::string manifest =
      "\xef\xbb\xbf<ResourceManifest><Resources id=\"G\"><Image id=\"I\" path=\"" +
      path("\xd0\xb1\xd0\xb8\xd0\xbb\xd0\xb4") + "\"/></Resources></ResourceManifest>";
  ASSERT_TRUE(parseText(manifest, "\xd0\xbc.xml")) << error();
  ASSERT_TRUE(mManager->LoadResources(L"G")) << error();
  EXPECT_EQ(loaded(L"I")->GetWidth(), 3);
}

}  // namespace
}  // namespace restest

namespace restest {
namespace {

constexpr const char* kSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

TEST_F(ResourceLoadingTest, FontsComeFromTheSharedCacheWithTheirSize) {
  std::ifstream in(kSans, std::ios::binary);
  // The test needs a real font from the system and is skipped where that is not installed.
  if (!in) GTEST_SKIP() << "no " << kSans;
  write("Sans.TTF", std::string(std::istreambuf_iterator<char>(in), {}));
  mApp->mSharedFontCache = std::make_unique<Plumo::SharedFontCache>();
  // Small and Big read one file at two sizes. Their different variants keep them apart in the
  // cache; the font given by a ! path needs no file.
  ASSERT_TRUE(parseHere(R"(<Font id="Small" path="Sans.TTF" size="11" variant="11"/>
                           <Font id="Big" path="Sans.TTF" size="20" variant="20"/>
                           <Font id="Spec" path="!255255255_0_0_14"/>)"))
      << error();
  ASSERT_TRUE(mManager->LoadResources(L"G")) << error();
  FontRef small = mManager->GetFontThrow(L"Small");
  FontRef big = mManager->GetFontThrow(L"Big");
  ASSERT_NE(small.Get(), nullptr);
  ASSERT_NE(big.Get(), nullptr);
  EXPECT_NE(small.Get(), big.Get());
  EXPECT_EQ(small.Get()->GetPointSize(), 11);
  EXPECT_EQ(big.Get()->GetPointSize(), 20);
  // One count for the manager's record and one for the local reference.
  EXPECT_EQ(small.GetSharedItem()->GetRefCount(), 2);
  EXPECT_NE(mManager->GetFontThrow(L"Spec").Get(), nullptr);

  // Freed records give their counts back; the next lookup throws.
  mManager->DeleteResources(L"G");
  // The local reference keeps the font alive after its record is gone.
  EXPECT_EQ(small.GetSharedItem()->GetRefCount(), 1);
  EXPECT_EQ(thrownText([&] { mManager->GetFontThrow(L"Big"); }),
            L"Plumo::ResourceManager::GetFontThrow : ERROR : Font resource not found: Big");
  // The purge below drops only fonts that nobody refers to, so the two local references must be
  // given up first for the cache to end empty.
  small.Release();
  big.Release();
  mApp->mSharedFontCache->PurgeSharedFonts(false);
  EXPECT_EQ(mApp->mSharedFontCache->GetEntryCount(), 0u);
}

}  // namespace
}  // namespace restest
