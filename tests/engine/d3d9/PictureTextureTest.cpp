// Direct3D pictures on both renderers: texture sizes, levels and formats of the layouts, the
// loading steps, and the caller's pixels and piece tables the pictures must not trust.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/d3d/D3DSeams.h"
#include "tests/engine/d3d9/D3D9PictureFixture.h"

namespace d3d9test {
namespace picturetextures {

using platform::d3d::d3dSeams;
using platform::d3d::FormatRefusal;

// Both texts are counted in the log, so they have to match the logged wording.
constexpr const char* kSizeWarning = "Warning! Texture size more than 2048.";
constexpr const char* kCreationError = "Texture creation error";

// The shape expected of a picture without alpha on a device that refuses no format.
TextureShape plain(UINT width, UINT height, DWORD levels = 1) {
  return {width, height, D3DFMT_X8R8G8B8, levels};
}

// The table is passed as a bare pointer, so the all-zero record is what marks its end.
const spliceRecord kOnePiece[] = {{0, 0, 10, 10, 0, 0, 0}, {}};

struct LayoutCase {
  const char* name;
  std::int32_t width;
  std::int32_t height;
  bool pieces;
  bool mipmapping;
  // Zero means the picture is held whole, without a piece table; isSpliced() must agree with that.
  std::int32_t pieceCount;
  // Expected shapes in texture order, first for a device that takes non-square textures, then for
  // one that takes square ones only.
  std::vector<TextureShape> nonSquare;
  std::vector<TextureShape> squareOnly;
  // A caller's table; none lets splitTexture lay the pieces out.
  const spliceRecord* layout = nullptr;
};

const std::vector<LayoutCase>& layoutCases() {
  const TextureShape half = plain(512, 256);
  const TextureShape full = plain(512, 512);
  // Edges go up to a power of two: 300 x 100 needs 512 x 128, or 512 x 512 where textures must be
  // square. 1024 x 768 splits into two pieces 512 high above two 256 high, hence full, full, half,
  // half. Mip-mapping makes the texture square even on a non-square device. A 10 x 10 picture
  // takes 16 x 16 when whole, but 64 x 64 as a piece.
  static const std::vector<LayoutCase> cases = {
      {"1024 x 768 in pieces",
       1024,
       768,
       true,
       false,
       4,
       {full, full, half, half},
       {full, full, full, full}},
      {"800 x 600 in pieces", 800, 600, true, false, 7, {full, full}, {full, full}},
      {"300 x 100 whole", 300, 100, false, false, 0, {plain(512, 128)}, {full}},
      {"300 x 100 mip-mapped",
       300,
       100,
       false,
       true,
       0,
       {plain(512, 512, 4)},
       {plain(512, 512, 4)}},
      {"10 x 10 whole", 10, 10, false, false, 0, {plain(16, 16)}, {plain(16, 16)}},
      {"10 x 10 as one piece", 10, 10, true, false, 1, {plain(64, 64)}, {plain(64, 64)}, kOnePiece},
  };
  return cases;
}

template <class Renderer>
class PictureTextures : public D3DPicturesOn<Renderer> {};
TYPED_TEST_SUITE(PictureTextures, d3dtest::Renderers, d3dtest::RendererNames);

TYPED_TEST(PictureTextures, LayoutsGiveTheTextureSizesOfTheDevice) {
  for (bool nonSquare : {true, false}) {
    // Whether non-square textures are accepted belongs to the device, so each setting gets a new
    // window.
    this->createWindow(nonSquare);
    for (const LayoutCase& c : layoutCases()) {
      SCOPED_TRACE(std::string(c.name) + (nonSquare ? ", non-square" : ", square only"));
      typename TestFixture::PictureProbe picture;
      // Has to come before the pixels, since size and level count are settled when the textures
      // are made.
      picture.setMipmapping(c.mipmapping);
      const std::vector<std::uint32_t> pixels = gradientPixels(c.width, c.height);
      ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), c.width, c.height, true, false,
                                                c.pieces ? 1 : 0, c.layout));
      EXPECT_EQ(picture.mPieceCount, c.pieceCount);
      EXPECT_EQ(TestFixture::shapes(picture), nonSquare ? c.nonSquare : c.squareOnly);
      EXPECT_EQ(picture.isSpliced(), c.pieceCount != 0);
    }
    this->destroy();
  }
}

TYPED_TEST(PictureTextures, EveryPieceLandsAtItsPlaceAndTheRestOfANewTextureIsZero) {
  this->createWindow(true);
  typename TestFixture::PictureProbe picture;
  const std::vector<std::uint32_t> pixels = gradientPixels(1024, 768);
  ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 1024, 768, true, true, 1, nullptr));
  for (std::int32_t i = 0; i < picture.mPieceCount; ++i) {
    const spliceRecord& piece = picture.mPieces[i];
    // pixelsOf() gives engine colours that compare with rgba() values, while texels() further down
    // gives the stored values of the texture's own format.
    const std::vector<std::uint32_t> read = TestFixture::pixelsOf(picture.mTextures[piece.texture]);
    const auto textureWidth = static_cast<std::size_t>(picture.getTexCoordScaleU());
    // x2 and y2 lie just past the piece, so this is its bottom right pixel, the one most sensitive
    // to a wrong offset or row length.
    const auto x = static_cast<std::int32_t>(piece.x2) - 1;
    const auto y = static_cast<std::int32_t>(piece.y2) - 1;
    // Moves the picture position into the texture: subtract the piece's corner, add its place in
    // the texture. A piece from (512, 512) to (1024, 768) placed at texel (0, 0) has its last
    // pixel (1023, 767) at 255 * 512 + 511 = 131071.
    const std::size_t texel = static_cast<std::size_t>(piece.ty + (y - piece.y1)) * textureWidth +
                              static_cast<std::size_t>(piece.tx + (x - piece.x1));
    EXPECT_EQ(read.at(texel), pixels[static_cast<std::size_t>(y) * 1024 + x]) << "piece " << i;
  }
  // 512 x 256 textures hold 512 x 256 pieces; a whole 16 x 16 texture of a 10 x 10 picture is
  // zero outside it.
  typename TestFixture::PictureProbe small;
  const std::vector<std::uint32_t> smallPixels = gradientPixels(10, 10);
  ASSERT_TRUE(small.makePictureFromPixels(smallPixels.data(), 10, 10, true, true, 0, nullptr));
  const std::vector<std::uint32_t> read = TestFixture::texels(small.mTextures[0]);
  // Rows are 16 texels long: index 153 is the picture's last pixel (9, 9), 154 the first texel to
  // its right and 169 the first below it.
  EXPECT_NE(read[9 * 16 + 9], 0u);
  EXPECT_EQ(read[9 * 16 + 10], 0u);
  EXPECT_EQ(read[10 * 16 + 9], 0u);
}

TYPED_TEST(PictureTextures, MipLevelsHoldThePictureHalvedEachTime) {
  this->createWindow(true);
  typename TestFixture::PictureProbe picture;
  picture.setMipmapping(true);
  // With one colour throughout, averaging neighbours gives that colour again, so the test doesn't
  // depend on how levels are filtered.
  const std::vector<std::uint32_t> pixels(300 * 100, rgba(200, 100, 50, 255));
  ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 300, 100, true, false, 0, nullptr));
  // The picture's size halves with the texture's edge and rounds down: 75 x 25 becomes 37 x 12 on
  // level 3.
  const struct {
    UINT level;
    UINT edge;
    UINT width;
    UINT height;
  } levels[] = {{0, 512, 300, 100}, {1, 256, 150, 50}, {2, 128, 75, 25}, {3, 64, 37, 12}};
  for (const auto& l : levels) {
    SCOPED_TRACE(l.level);
    const std::vector<std::uint32_t> read = TestFixture::texels(picture.mTextures[0], l.level);
    // Fatal, because the indexes below would run past a smaller level.
    ASSERT_EQ(read.size(), std::size_t{l.edge} * l.edge);
    // The format has no alpha, so its unused top byte is masked off. 0xC86432 is red 200, green
    // 100, blue 50. On level 3 the last picture pixel is 11 * 64 + 36 = 740; 741 to its right and
    // 768 below it must be zero.
    EXPECT_EQ(read[(l.height - 1) * l.edge + l.width - 1] & 0xFFFFFF, 0xC86432u);
    EXPECT_EQ(read[(l.height - 1) * l.edge + l.width], 0u);
    EXPECT_EQ(read[l.height * l.edge], 0u);
  }
}

TYPED_TEST(PictureTextures, LargeEdgesWarnOncePerTextureAndEdgesAboveTheDeviceFail) {
  // The second argument is the largest texture edge the device allows.
  this->createWindow(true, 4096);
  typename TestFixture::PictureProbe picture;
  const std::vector<std::uint32_t> wide(4000 * 2, rgba(1, 2, 3, 255));
  ASSERT_TRUE(picture.makePictureFromPixels(wide.data(), 4000, 2, true, false, 0, nullptr));
  EXPECT_EQ(this->log.count(kSizeWarning), 1);
  // The width goes up from 4000 to 4096, which the device still allows, and the height of 2 is
  // already a power of two.
  EXPECT_EQ(TestFixture::shapes(picture), (std::vector<TextureShape>{plain(4096, 2)}));
  EXPECT_FALSE(this->log.has(kCreationError));

  // Above the device's 4096 the texture is not asked for; the upload still reports success.
  this->log.clear();
  // Clearing the log and the calls makes the counts below belong to the second upload alone.
  this->clearCalls();
  const std::vector<std::uint32_t> wider(5000, rgba(1, 2, 3, 255));
  EXPECT_TRUE(picture.makePictureFromPixels(wider.data(), 5000, 1, true, false, 0, nullptr));
  EXPECT_EQ(this->log.count(kSizeWarning), 1);
  EXPECT_EQ(this->log.count(kCreationError), 1);
  EXPECT_TRUE(this->calls("CreateTexture").empty());
  // The texture's slot stays in the list with an empty shape, so a true return doesn't prove that
  // a texture exists.
  EXPECT_EQ(TestFixture::shapes(picture), (std::vector<TextureShape>{TextureShape{}}));
}

struct FormatCase {
  const char* name;
  bool trueColor;
  // Asking for alpha is not enough: the first case asks for it with an opaque file and no colour
  // key, and still gets a format without alpha.
  bool alphaAsked;
  bool alphaInFile;
  bool colorKey;
  // Matters where 16-bit alpha is used: it prefers A1R5G5B5 to A4R4G4B4. With A8R8G8B8 refused, it
  // decides which of the two takes over.
  bool oneBitAlpha;
  std::vector<D3DFORMAT> refused;
  bool r8g8b8;
  D3DFORMAT expected;
};

// Only Direct3D 8 reports a mip-mapped texture it cannot make.
TYPED_TEST(PictureTextures, AMipMappedTextureThatCannotBeMadeIsReportedOnDirect3D8) {
  this->createWindow(true, 4096);
  typename TestFixture::PictureProbe picture;
  picture.setMipmapping(true);
  const std::vector<std::uint32_t> wide(5000, rgba(1, 2, 3, 255));
  // The return value is true on both renderers; the log line is where they differ.
  EXPECT_TRUE(picture.makePictureFromPixels(wide.data(), 5000, 1, true, false, 0, nullptr));
  EXPECT_EQ(this->log.count(kCreationError), TypeParam::kKind == KRendererKind::Direct3D8 ? 1 : 0);
}

TYPED_TEST(PictureTextures, FormatFollowsAlphaKeyAndTheFormatsTheDeviceAccepts) {
  // The cases walk down the fallbacks. Alpha goes from A8R8G8B8 to a 16-bit alpha format, and a
  // refused A1R5G5B5 gives way to A4R4G4B4. Opaque pictures take R8G8B8 if it is offered,
  // otherwise X8R8G8B8, then R5G6B5, then X1R5G5B5. Without true colour the search begins at the
  // 16-bit formats.
  const std::vector<FormatCase> cases = {
      {"opaque file, alpha asked, no key",
       true,
       true,
       false,
       false,
       false,
       {},
       false,
       D3DFMT_X8R8G8B8},
      {"opaque file, alpha asked, key set",
       true,
       true,
       false,
       true,
       false,
       {},
       false,
       D3DFMT_A8R8G8B8},
      {"alpha", true, true, true, false, false, {}, false, D3DFMT_A8R8G8B8},
      {"alpha without A8R8G8B8",
       true,
       true,
       true,
       false,
       false,
       {D3DFMT_A8R8G8B8},
       false,
       D3DFMT_A4R4G4B4},
      {"alpha without A8R8G8B8, one-bit alpha",
       true,
       true,
       true,
       false,
       true,
       {D3DFMT_A8R8G8B8},
       false,
       D3DFMT_A1R5G5B5},
      {"16-bit alpha, one-bit alpha refused",
       false,
       true,
       true,
       false,
       true,
       {D3DFMT_A1R5G5B5},
       false,
       D3DFMT_A4R4G4B4},
      {"opaque", true, false, false, false, false, {}, false, D3DFMT_X8R8G8B8},
      {"opaque with R8G8B8", true, false, false, false, false, {}, true, D3DFMT_R8G8B8},
      {"opaque without X8R8G8B8",
       true,
       false,
       false,
       false,
       false,
       {D3DFMT_X8R8G8B8},
       false,
       D3DFMT_R5G6B5},
      {"opaque without X8R8G8B8 and R5G6B5",
       true,
       false,
       false,
       false,
       false,
       {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5},
       false,
       D3DFMT_X1R5G5B5},
      {"16-bit opaque", false, false, false, false, false, {}, false, D3DFMT_R5G6B5},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The seams outlast a single case, so one case's refusals would otherwise pile up on the next.
    // They are set before the window is created, so the new device has them from the start.
    d3dSeams().refusedFormats.clear();
    for (D3DFORMAT format : c.refused)
      d3dSeams().refusedFormats.push_back(FormatRefusal{format, 0, D3DRTYPE_TEXTURE});
    d3dSeams().r8g8b8Offered = c.r8g8b8;
    this->createWindow(true);
    typename TestFixture::PictureProbe picture;
    // The key has to be known before loading, as it decides whether an opaque file needs a format
    // with alpha.
    picture.setColorKey(c.colorKey, 1, 2, 3);
    picture.setOneBitAlpha(c.oneBitAlpha);
    // Alpha 128 makes the pixels really translucent when the case wants alpha in the file;
    // otherwise they are opaque and the file is written without alpha.
    const std::vector<unsigned char> file = encodePicture(
        K_IMAGE_PNG, std::vector<std::uint32_t>(16, rgba(9, 8, 7, c.alphaInFile ? 128 : 255)), 4, 4,
        c.alphaInFile);
    ASSERT_TRUE(picture.loadPictureFromMemory("picture.png", file.data(),
                                              static_cast<std::int32_t>(file.size()), c.trueColor,
                                              c.alphaAsked, 0, 0, nullptr));
    ASSERT_EQ(picture.mTextureCount, 1);
    EXPECT_EQ(TestFixture::shapes(picture)[0].format, c.expected);
    this->destroy();
  }
}

TYPED_TEST(PictureTextures, TexturesOfOneSizeAndFormatAreRewrittenNotMadeAgain) {
  this->createWindow(true);
  typename TestFixture::PictureProbe picture;
  std::vector<std::uint32_t> frame = gradientPixels(64, 32);
  ASSERT_TRUE(picture.makePictureFromPixels(frame.data(), 64, 32, true, false, 0, nullptr));
  typename TestFixture::Texture* first = picture.mTextures[0];
  this->clearCalls();
  // The test changes its own buffer after handing it over. reloadPicture() takes no pixels, so it
  // has to read this buffer again, which must therefore stay alive and in place.
  frame[0] = rgba(1, 2, 3, 255);
  ASSERT_TRUE(picture.reloadPicture());
  EXPECT_TRUE(this->calls("CreateTexture").empty());
  // The same pointer together with no CreateTexture call shows that the texture was rewritten in
  // place.
  EXPECT_EQ(picture.mTextures[0], first);
  EXPECT_EQ(TestFixture::pixelsOf(picture.mTextures[0])[0], rgba(1, 2, 3, 255));

  // Mip-mapping asks for more levels: a texture of one level is not reused for them.
  const std::vector<std::uint32_t> square = gradientPixels(128, 128);
  picture.setMipmapping(true);
  ASSERT_TRUE(picture.makePictureFromPixels(square.data(), 128, 128, true, false, 0, nullptr));
  // Two levels, 128 and 64. The 512 texture earlier had four, also ending at an edge of 64.
  ASSERT_EQ(TestFixture::shapes(picture)[0].levels, 2u);
  picture.setMipmapping(false);
  this->clearCalls();
  ASSERT_TRUE(picture.makePictureFromPixels(square.data(), 128, 128, true, false, 0, nullptr));
  // Going back to one level makes a new texture as well: size and format are unchanged, so the
  // level count alone prevents the reuse.
  EXPECT_EQ(this->calls("CreateTexture").size(), 1u);
  EXPECT_EQ(TestFixture::shapes(picture)[0].levels, 1u);
}

// The calls a load makes on the device, without the objects' names.
std::vector<std::string> callsWithoutObjects() {
  std::vector<std::string> out;
  for (const platform::d3d::RecordedCall& call : platform::d3d::recorder::calls()) {
    std::string line = call.method;
    for (const std::string& argument : call.arguments)
      if (argument.find('#') == std::string::npos) line += " " + argument;
    out.push_back(line);
  }
  return out;
}

TYPED_TEST(PictureTextures, DecodingThenUploadingGivesWhatOneStepGives) {
  this->createWindow(true);
  const std::vector<std::uint32_t> pixels = gradientPixels(800, 600);
  const std::vector<unsigned char> file = encodePicture(K_IMAGE_PNG, pixels, 800, 600, true);
  const auto size = static_cast<std::int32_t>(file.size());

  typename TestFixture::PictureProbe once;
  this->clearCalls();
  // The argument before the table is the loading step: 0 does everything, 1 just decodes and 2
  // just uploads what was decoded.
  ASSERT_TRUE(once.loadPictureFromMemory("a.png", file.data(), size, true, true, 1, 0, nullptr));
  const std::vector<std::string> onceCalls = callsWithoutObjects();

  typename TestFixture::PictureProbe twice;
  this->clearCalls();
  // The decoding step runs on a loading thread and asks nothing of the device.
  std::thread loader([&] {
    EXPECT_TRUE(twice.loadPictureFromMemory("a.png", file.data(), size, true, true, 1, 1, nullptr));
  });
  // Joining first means the call log is read after the loading thread has finished with it.
  loader.join();
  EXPECT_TRUE(this->calls().empty());
  // The upload step gets no name or data and both flags false, yet must give the same textures as
  // the single step. So data, colour depth and alpha all come from the decoding step.
  ASSERT_TRUE(twice.loadPictureFromMemory(nullptr, nullptr, 0, false, false, 1, 2, nullptr));
  EXPECT_EQ(callsWithoutObjects(), onceCalls);
  ASSERT_EQ(TestFixture::shapes(twice), TestFixture::shapes(once));
  // The equal shapes asserted above guarantee that both pictures have a texture at each index.
  for (std::int32_t i = 0; i < once.mTextureCount; ++i)
    EXPECT_EQ(TestFixture::texels(twice.mTextures[i]), TestFixture::texels(once.mTextures[i]))
        << "texture " << i;

  // Nothing decoded: an upload step has nothing to send.
  typename TestFixture::PictureProbe fresh;
  this->clearCalls();
  // File data is passed here, but step 2 doesn't decode it; a picture without a decoding step
  // fails before it reaches the device.
  EXPECT_FALSE(fresh.loadPictureFromMemory("a.png", file.data(), size, true, true, 0, 2, nullptr));
  EXPECT_TRUE(this->calls().empty());
}

int liveManagedTextures() {
  return platform::d3d::recorder::liveObjects(platform::d3d::ObjectKind::Texture, D3DPOOL_MANAGED);
}

TYPED_TEST(PictureTextures, ALoadReleasesTheTexturesBeforeDecodingEvenOnTheLoadingThread) {
  this->createWindow(true);
  const std::vector<unsigned char> first =
      encodePicture(K_IMAGE_PNG, gradientPixels(32, 32), 32, 32, false);
  const std::vector<unsigned char> second =
      encodePicture(K_IMAGE_PNG, gradientPixels(8, 8), 8, 8, false);
  // The window's own pictures hold textures too.
  const int others = liveManagedTextures();
  typename TestFixture::PictureProbe picture;
  ASSERT_TRUE(picture.loadPictureFromMemory(
      "a.png", first.data(), static_cast<std::int32_t>(first.size()), true, false, 0, 0, nullptr));
  this->clearCalls();
  std::thread loader([&] {
    // The decoding step is not entirely without device calls: a picture that already holds
    // textures releases them here, on the loading thread.
    EXPECT_TRUE(picture.loadPictureFromMemory("b.png", second.data(),
                                              static_cast<std::int32_t>(second.size()), true, false,
                                              0, 1, nullptr));
  });
  loader.join();
  EXPECT_EQ(picture.mTextureCount, 0);
  // The 32 x 32 texture accounts for the single Release, and decoding adds no other call.
  EXPECT_EQ(this->methods(), std::vector<std::string>{"Release"});
  ASSERT_TRUE(picture.loadPictureFromMemory(nullptr, nullptr, 0, true, false, 0, 2, nullptr));
  EXPECT_EQ(TestFixture::shapes(picture), (std::vector<TextureShape>{plain(8, 8)}));
  // One more than the base: the new 8 x 8 texture. Had the first one leaked, it would be two.
  EXPECT_EQ(liveManagedTextures(), others + 1);
}

TYPED_TEST(PictureTextures, RefusedRequestsLeaveThePictureAsItWas) {
  this->createWindow(true);
  typename TestFixture::PictureProbe picture;
  const std::vector<std::uint32_t> pixels = gradientPixels(16, 16);
  ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 16, 16, true, false, 0, nullptr));
  const std::vector<TextureShape> before = TestFixture::shapes(picture);
  const std::vector<unsigned char> file =
      encodePicture(K_IMAGE_PNG, gradientPixels(8, 8), 8, 8, false);
  this->clearCalls();
  // Steps run from 0 to 2, so these are the nearest values outside on both sides. Each of the
  // three loaders must refuse them.
  for (std::int32_t step : {3, -1}) {
    EXPECT_FALSE(picture.loadPictureFromMemory("a.png", file.data(),
                                               static_cast<std::int32_t>(file.size()), true, false,
                                               0, step, nullptr));
    EXPECT_FALSE(picture.loadPicture("missing.png", true, false, 0, step, nullptr));
    EXPECT_FALSE(picture.loadPictureWithMask("a.png", "b.png", true, 0, step, nullptr));
  }
  // The step is valid here, but the file can't be opened. The refusal has to come before the old
  // textures are released, or the checks below would find a Release call.
  EXPECT_FALSE(picture.loadPicture("/nonexistent/missing.png", true, false, 0, 0, nullptr));
  EXPECT_FALSE(picture.makePictureFromPixels(nullptr, 16, 16, true, false, 0, nullptr));
  EXPECT_FALSE(picture.makePictureFromPixels(pixels.data(), 0, 16, true, false, 0, nullptr));
  EXPECT_FALSE(picture.makePictureFromPixels(pixels.data(), 16, -4, true, false, 0, nullptr));
  EXPECT_TRUE(this->calls().empty());
  EXPECT_EQ(TestFixture::shapes(picture), before);
  EXPECT_EQ(picture.getWidth(), 16.0f);

  // A picture loaded from a file has no caller's pixels to reload.
  typename TestFixture::PictureProbe loaded;
  ASSERT_TRUE(loaded.loadPictureFromMemory(
      "a.png", file.data(), static_cast<std::int32_t>(file.size()), true, false, 0, 0, nullptr));
  this->clearCalls();
  // Reloading works from pixels handed over by a caller. This picture never had any, so the call
  // fails and leaves the device alone.
  EXPECT_FALSE(loaded.reloadPicture());
  EXPECT_TRUE(this->calls().empty());
}

TYPED_TEST(PictureTextures, ACallersTableNamingTextureThirtyOneOrNegativeIsRefused) {
  this->createWindow(true);
  const std::vector<std::uint32_t> pixels = gradientPixels(16, 16);
  // The highest index allowed is 30. 31 and 32 test the edge, -1 an index before the first texture
  // and 1000 one far outside.
  for (std::int32_t index : {31, 32, -1, 1000}) {
    SCOPED_TRACE(index);
    typename TestFixture::PictureProbe picture;
    // The first piece is valid on purpose: one bad record must refuse the whole table before a
    // texture is made for the good one.
    const spliceRecord layout[] = {{0, 0, 8, 16, 0, 0, 0}, {8, 0, 16, 16, index, 0, 0}, {}};
    this->clearCalls();
    EXPECT_FALSE(picture.makePictureFromPixels(pixels.data(), 16, 16, true, false, 1, layout));
    EXPECT_TRUE(this->calls("CreateTexture").empty());
    EXPECT_EQ(picture.mTextureCount, 0);
    // The refused pixels must not be remembered either, or the reload would work from them.
    EXPECT_FALSE(picture.reloadPicture());
  }
  typename TestFixture::PictureProbe picture;
  const spliceRecord layout[] = {{0, 0, 8, 16, 0, 0, 0}, {8, 0, 16, 16, 30, 0, 0}, {}};
  EXPECT_TRUE(picture.makePictureFromPixels(pixels.data(), 16, 16, true, false, 1, layout));
  // The count is the highest index plus one, 30 + 1 = 31, although the two pieces name just
  // textures 0 and 30.
  EXPECT_EQ(picture.mTextureCount, 31);
}

TYPED_TEST(PictureTextures, PiecesAreCutToThePictureAndCopiesToTheTexture) {
  this->createWindow(true);
  const std::vector<std::uint32_t> pixels = gradientPixels(10, 10);
  typename TestFixture::PictureProbe picture;
  // Wider and taller than the picture, then starting left of its texture.
  const spliceRecord layout[] = {{0, 0, 100, 100, 0, 0, 0}, {0, 0, 10, 10, 1, -5, 0}, {}};
  ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 10, 10, true, false, 1, layout));
  // Texture sizes follow the piece as given, not as cut: 100 goes up to 128. The 10 x 10 piece
  // gets 64 x 64, as in the layout cases.
  ASSERT_EQ(TestFixture::shapes(picture),
            (std::vector<TextureShape>{plain(128, 128), plain(64, 64)}));
  const std::vector<std::uint32_t> whole = TestFixture::pixelsOf(picture.mTextures[0]);
  // Texel 9 * 128 + 9 = 1161 holds the picture's last pixel, index 99. The next one lies outside
  // the picture and must be black instead of memory past the caller's row.
  EXPECT_EQ(whole[9 * 128 + 9], pixels[99]);
  EXPECT_EQ(whole[9 * 128 + 10], rgba(0, 0, 0, 255));
  const std::vector<std::uint32_t> shifted = TestFixture::pixelsOf(picture.mTextures[1]);
  // Picture column x lands at texel x - 5: column 5 at 0 and column 9 at 4. Columns 0 to 4 would
  // land before the row's start and are left out.
  EXPECT_EQ(shifted[0], pixels[5]);
  EXPECT_EQ(shifted[4], pixels[9]);
}

TYPED_TEST(PictureTextures, ThePixelCopyKeepsItsOwnSizeAndALoadForgetsTheCallersPixels) {
  this->createWindow(true);
  typename TestFixture::PictureProbe picture;
  std::vector<std::uint32_t> small = gradientPixels(4, 4);
  ASSERT_TRUE(picture.makePictureFromPixels(small.data(), 4, 4, true, false, 0, nullptr));
  const std::vector<unsigned char> file =
      encodePicture(K_IMAGE_PNG, gradientPixels(8, 8), 8, 8, false);
  ASSERT_TRUE(picture.loadPictureFromMemory(
      "a.png", file.data(), static_cast<std::int32_t>(file.size()), true, false, 0, 0, nullptr));
  // The load has to drop the pointer to the 4 x 4 buffer; a reload would otherwise read 64 pixels
  // from a buffer of 16.
  EXPECT_EQ(picture.mCallerPixels, nullptr);
  EXPECT_FALSE(picture.reloadPicture());

  // Same size as the loaded picture, larger than the old copy.
  std::vector<std::uint32_t> large(64, rgba(10, 20, 30, 255));
  ASSERT_TRUE(picture.makePictureFromPixels(large.data(), 8, 8, true, false, 0, nullptr));
  // The last pixel lies well past the old copy's 16, so it arrives intact only if the copy has
  // grown.
  large[63] = rgba(40, 50, 60, 255);
  ASSERT_TRUE(picture.reloadPicture());
  const std::vector<std::uint32_t> read = TestFixture::pixelsOf(picture.mTextures[0]);
  EXPECT_EQ(read[7 * 8 + 7], rgba(40, 50, 60, 255));
  EXPECT_EQ(read[0], rgba(10, 20, 30, 255));

  // Freeing keeps the copy and the caller's pixels: the picture can be made again from them.
  picture.freePicture();
  EXPECT_EQ(picture.mTextureCount, 0);
  ASSERT_TRUE(picture.reloadPicture());
  EXPECT_EQ(TestFixture::shapes(picture), (std::vector<TextureShape>{plain(8, 8)}));
}

TYPED_TEST(PictureTextures, AnUploadWaitsForALostDeviceThroughTheWindowsPresent) {
  this->createWindow(true);
  // The device answers lost once and then reports that it works, so the wait ends and the upload
  // goes on.
  d3dSeams().cooperativeScript = {D3DERR_DEVICELOST, D3D_OK};
  typename TestFixture::PictureProbe picture;
  const std::vector<std::uint32_t> pixels = gradientPixels(8, 8);
  EXPECT_TRUE(picture.makePictureFromPixels(pixels.data(), 8, 8, true, false, 0, nullptr));
  // One message for the whole wait, not one for each flip.
  EXPECT_EQ(this->log.count(d3dtest::logged<TypeParam>("device lost, waiting for reset")), 1);
  EXPECT_FALSE(this->calls("Present").empty());
  EXPECT_EQ(TestFixture::shapes(picture), (std::vector<TextureShape>{plain(8, 8)}));
}

// Resets that keep failing: the wait pauses between its flips and gives up after a bound of them.
TYPED_TEST(PictureTextures, TheWaitForALostDeviceGivesUpWhenResetsKeepFailing) {
  using Picture = KGraphicD3DBase<typename TypeParam::Traits>;
  constexpr std::int32_t kFlips = Picture::kDeviceWaitFlips;
  this->createWindow(true);
  d3dSeams().cooperativeScript = {D3DERR_DEVICENOTRESET};
  // More failures than the wait has flips, so no reset can succeed before the bound is reached.
  d3dSeams().resetFailures.assign(kFlips + 50, D3DERR_NOTAVAILABLE);
  typename TestFixture::PictureProbe picture;
  const std::vector<std::uint32_t> pixels = gradientPixels(8, 8);
  // A steady clock isn't moved by changes to the system time, which could otherwise falsify the
  // measured wait.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(picture.makePictureFromPixels(pixels.data(), 8, 8, true, false, 0, nullptr));
  const auto waited = std::chrono::steady_clock::now() - start;
  // Each flip tries one reset, so the number of resets shows exactly where the wait stopped.
  EXPECT_EQ(this->calls("Reset").size(), static_cast<std::size_t>(kFlips));
  // Just the lower limit is checked: a busy machine may take longer, but a shorter time would mean
  // the pauses were skipped.
  EXPECT_GE(waited, std::chrono::milliseconds(kFlips * Picture::kDeviceWaitPause));
  EXPECT_EQ(this->log.count(d3dtest::logged<TypeParam>("device lost, waiting for reset")), 1);
  EXPECT_TRUE(this->log.has(d3dtest::logged<TypeParam>(
      "device still lost after " + std::to_string(kFlips) + " flips, giving up")));
  EXPECT_EQ(picture.mTextureCount, 0);
  // Some of the scripted failures are left over; they are removed so that a later reset doesn't
  // meet them.
  d3dSeams().resetFailures.clear();
}

TYPED_TEST(PictureTextures, TheWaitForALostDeviceGivesUpWhenTheProgramEndsOrTheWindowGoes) {
  this->createWindow(true);
  typename TestFixture::PictureProbe picture;
  const std::vector<std::uint32_t> pixels = gradientPixels(8, 8);
  this->window->markDeviceLost();
  // The device stays lost, so the request to quit is what has to end the wait. The upload then
  // fails without asking for a texture.
  this->window->setQuitRequested(true);
  EXPECT_FALSE(picture.makePictureFromPixels(pixels.data(), 8, 8, true, false, 0, nullptr));
  EXPECT_TRUE(this->calls("CreateTexture").empty());
  // Withdrawn before the window goes, so the failures below can't be put down to the request to
  // quit.
  this->window->setQuitRequested(false);
  this->destroy();
  // The picture outlives its window here and must refuse both ways of uploading: from a caller's
  // pixels and through the upload step.
  EXPECT_FALSE(picture.makePictureFromPixels(pixels.data(), 8, 8, true, false, 0, nullptr));
  EXPECT_FALSE(picture.loadPictureFromMemory(nullptr, nullptr, 0, true, false, 0, 2, nullptr));
}

}  // namespace picturetextures
}  // namespace d3d9test
