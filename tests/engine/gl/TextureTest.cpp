// OpenGL pictures: texture sizes and formats, colour key and colour bleed, texture reuse, the
// two-step load, freeing and reloading. Uploads are read back from the textures.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/gl/GLStateCache.h"
#include "engine/gl/KGraphicGL.h"
#include "engine/images/KImage.h"
#include "tests/engine/gl/GLTestWindow.h"
#include "tests/support/EncodedPicture.h"
#include "tests/support/TempDataHome.h"

namespace {

// Uploads pictures built from pixel arrays, encoded memory or files, and compares what OpenGL then
// holds with the source pixels. The helpers read a texture back through the target and name the
// picture reports, so size, format and contents can all be checked. Tests that touch OpenGL first
// obtain the shared window and call begin with a set of capabilities, which decide the kind of
// texture a picture gets. The settings tests need no window, since they only read back what was
// set.
std::vector<std::uint32_t> readTexture(const KGraphicGL& picture, int index = 0) {
  const KGraphicGL::Texture& t = picture.getTexture(index);
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(t.width * t.height));
  glBindTexture(t.target, static_cast<GLuint>(t.name));
  // Rows are read back without padding, so texel (x, y) is at y * width + x.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(t.target, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glBindTexture(t.target, 0);
  return texels;
}

// Asks OpenGL for the width of one mipmap level. The result starts at 0, so a query that writes
// nothing does not look like a real level.
GLint levelWidth(const KGraphicGL& picture, GLint level) {
  const KGraphicGL::Texture& t = picture.getTexture(0);
  GLint width = 0;
  glBindTexture(t.target, static_cast<GLuint>(t.name));
  glGetTexLevelParameteriv(t.target, level, GL_TEXTURE_WIDTH, &width);
  glBindTexture(t.target, 0);
  return width;
}

GLint internalFormatOf(const KGraphicGL& picture) { return picture.getTexture(0).internalFormat; }

using testsupport::encodePicture;

// Red follows x, green y and blue their sum, so a shifted or swapped upload shows up. The values
// wrap at 256: column 300 has the same red as column 44.
std::vector<std::uint32_t> gradient(int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<std::size_t>(y) * width + x] = rgba(x & 255, y & 255, (x + y) & 255, 255);
  return pixels;
}

TEST(PictureSettings, BlitColourBlendFactorsAndAlphaModes) {
  KGraphicGL picture;
  // Components are clamped to 0..1, so 2 becomes 1 and the colour is plain white, which is no
  // tint.
  picture.setBlitColor(2, 1, 1, 1);
  EXPECT_FALSE(picture.isTinted());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(picture.getBlitColor()[i], 1.0f);
  // Alpha alone is enough to count as a tint.
  picture.setBlitColor(1, 1, 1, 0.5f);
  EXPECT_TRUE(picture.isTinted());
  picture.setBlitColor(-1, 0.25f, 1, 1);
  EXPECT_EQ(picture.getBlitColor()[0], 0.0f);

  // The two factors are judged separately: 4 is accepted as a source though 99 is no valid
  // destination, and below 10 is accepted as a destination though -1 is no valid source.
  picture.setBlendFactors(4, 99);
  EXPECT_EQ(picture.getBlendSource(), GL_SRC_ALPHA);
  EXPECT_EQ(picture.getBlendDestination(), GL_ONE);
  picture.setBlendFactors(-1, 10);
  EXPECT_EQ(picture.getBlendSource(), GL_SRC_ALPHA);
  EXPECT_EQ(picture.getBlendDestination(), GL_ONE_MINUS_SRC_COLOR);

  const struct {
    int mode;
    GLint source, destination;
  } modes[] = {{0, GL_SRC_ALPHA, GL_ONE},           {1, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
               {2, GL_ONE, GL_ONE_MINUS_SRC_ALPHA}, {3, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA},
               {4, GL_SRC_ALPHA, GL_ONE},           {5, GL_ZERO, GL_SRC_COLOR},
               {7, GL_ZERO, GL_SRC_COLOR},  // unknown: unchanged
               {-1, GL_ZERO, GL_SRC_COLOR}};
  // The rows depend on their order, because one picture goes through all of them: modes 7 and -1
  // are expected to show what mode 5 left behind.
  for (const auto& m : modes) {
    picture.setAlphaMode(m.mode);
    EXPECT_EQ(picture.getBlendSource(), m.source) << m.mode;
    EXPECT_EQ(picture.getBlendDestination(), m.destination) << m.mode;
  }
}

TEST(PictureSettings, FilterFollowsSmoothingAndMipmapping) {
  KGraphicGL picture;
  EXPECT_EQ(picture.getFilter(), GL_NEAREST);
  // Mipmapping without smoothing still filters linearly within a level but picks a single level;
  // smoothing adds the blend between levels.
  picture.setMipmapping(true);
  EXPECT_EQ(picture.getFilter(), GL_LINEAR_MIPMAP_NEAREST);
  picture.setTextureFiltering(true);
  EXPECT_EQ(picture.getFilter(), GL_LINEAR_MIPMAP_LINEAR);
  picture.setMipmapping(false);
  EXPECT_EQ(picture.getFilter(), GL_LINEAR);
  picture.setTextureWrap(1);
  EXPECT_EQ(picture.getWrap(), GL_REPEAT);
  picture.setTextureWrap(3);
  EXPECT_EQ(picture.getWrap(), GL_REPEAT);
}

TEST(PictureUpload, TextureSizeFollowsTheWindowCapability) {
  REQUIRE_GL_WINDOW();
  const auto pixels = gradient(300, 200);
  const struct {
    bool nonSquare, mipmapping;
    float width, height;
    GLenum target;
  } cases[] = {{true, false, 512, 256, GL_TEXTURE_RECTANGLE_ARB},
               {true, true, 512, 512, GL_TEXTURE_2D},
               {false, false, 512, 512, GL_TEXTURE_2D}};
  // Each side is rounded up to a power of two, so 300 x 200 needs 512 x 256. That shape is kept
  // only with the capability and without mipmapping; otherwise the shorter side grows to 512 as
  // well and the target is GL_TEXTURE_2D.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nonSquare << c.mipmapping);
    auto caps = allCapabilities();
    caps.nonSquareTextures = c.nonSquare;
    window->begin(caps);
    KGraphicGL picture;
    picture.setMipmapping(c.mipmapping);
    ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 300, 200, true, true, 0, nullptr));
    EXPECT_EQ(picture.getTextureWidth(), c.width);
    EXPECT_EQ(picture.getTextureHeight(), c.height);
    EXPECT_EQ(picture.getTexture(0).target, c.target);
    // Rectangle textures are addressed in texels, so their scale is 1. Coordinates of
    // GL_TEXTURE_2D run from 0 to 1, so there the scale is the texture width.
    EXPECT_EQ(picture.getTexCoordScaleU(), c.target == GL_TEXTURE_2D ? c.width : 1.0f);
    EXPECT_EQ(internalFormatOf(picture), GL_RGBA8);
    const auto texels = readTexture(picture);
    const int tw = static_cast<int>(c.width);
    EXPECT_EQ(texels[0], pixels[0]);
    // The same pixel has two indexes, because the rows differ in length: (299, 199) is 199 * 512 +
    // 299 in the texture but 199 * 300 + 299 in the source.
    EXPECT_EQ(texels[199 * tw + 299], pixels[199 * 300 + 299]);
    EXPECT_EQ(texels[10 * tw + 300], 0u);  // outside the picture: zero
    // 512 halved nine times is 1, which makes level 9 the last one.
    if (c.mipmapping) {
      EXPECT_EQ(levelWidth(picture, 9), 1);  // levels down to 1 x 1
    }
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(PictureUpload, SameSizeKeepsTheTextureNameAndReplacesItsContents) {
  REQUIRE_GL_WINDOW();
  window->begin(allCapabilities());
  std::vector<std::uint32_t> first(64 * 64, rgba(255, 0, 0, 255));
  std::vector<std::uint32_t> second(64 * 64, rgba(0, 255, 0, 255));
  KGraphicGL picture;
  ASSERT_TRUE(picture.makePictureFromPixels(first.data(), 64, 64, true, false, 0, nullptr));
  // Kept to show that the second upload of 64 x 64 refills this texture instead of making another.
  const GLint name = picture.getTexture(0).name;
  ASSERT_TRUE(picture.makePictureFromPixels(second.data(), 64, 64, true, false, 0, nullptr));
  EXPECT_EQ(picture.getTexture(0).name, name);
  EXPECT_EQ(readTexture(picture)[0], rgba(0, 255, 0, 255));

  std::vector<std::uint32_t> wide(128 * 64, rgba(0, 0, 255, 255));
  ASSERT_TRUE(picture.makePictureFromPixels(wide.data(), 128, 64, true, false, 0, nullptr));
  // A rectangle texture cannot be the square one refilled: it is a new texture.
  EXPECT_EQ(picture.getTexture(0).target, static_cast<GLenum>(GL_TEXTURE_RECTANGLE_ARB));
  EXPECT_TRUE(glIsTexture(static_cast<GLuint>(picture.getTexture(0).name)));
  // Texel 127 ends the first row, beyond the 64 columns of the earlier texture.
  EXPECT_EQ(readTexture(picture)[127], rgba(0, 0, 255, 255));
  // OpenGL holds an error until it is asked for, so this one check also covers the uploads and
  // readbacks before it.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(PictureUpload, TransparentPixelsTakeANeighboursColour) {
  REQUIRE_GL_WINDOW();
  window->begin(allCapabilities());
  // The centre of a 3 x 3 picture is transparent; only the neighbours from `first` on in the
  // bleed order are opaque, each with its own colour: the centre takes the first of them.
  const struct {
    int dx, dy;
  } order[] = {{0, 1}, {0, -1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}};
  // The last round, 8, leaves no neighbour opaque, so the centre must keep its own colour.
  for (int first = 0; first <= 8; ++first) {
    SCOPED_TRACE(first);
    std::vector<std::uint32_t> pixels(9, rgba(9, 9, 9, 0));
    // The index steps from the centre of the 3 x 3 picture: k = 0 is (0, 1), giving (1 + 1) * 3 +
    // 1 = 7, the pixel straight below.
    for (int k = first; k < 8; ++k)
      pixels[(1 + order[k].dy) * 3 + 1 + order[k].dx] = rgba(10 + k, 20 * k, 0, 255);
    // A colour unlike the other transparent pixels shows whether the centre was left alone or took
    // one from a transparent neighbour.
    pixels[4] = rgba(77, 66, 55, 0);
    KGraphicGL picture;
    ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 3, 3, true, true, 0, nullptr));
    const auto texels = readTexture(picture);
    const int tw = static_cast<int>(picture.getTextureWidth());
    // Only the colour is taken over; alpha stays 0. With first = 2 the centre becomes (12, 40, 0)
    // from the upper left neighbour.
    const std::uint32_t expected =
        first < 8 ? (rgba(10 + first, 20 * first, 0, 255) & 0xFFFFFF) : rgba(77, 66, 55, 0);
    EXPECT_EQ(texels[1 * tw + 1], expected);
  }
}

TEST(PictureUpload, ColourKeyMakesMatchingPixelsTransparent) {
  REQUIRE_GL_WINDOW();
  window->begin(allCapabilities());
  // One column: a keyed pixel above an opaque red one.
  std::vector<std::uint32_t> pixels = {rgba(255, 255, 0, 255), rgba(255, 0, 0, 255)};
  KGraphicGL picture;
  // The key is given as blue, green, red: 0, 255, 255 matches the yellow pixel above.
  picture.setColorKey(true, 0, 255, 255);
  ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 1, 2, true, true, 0, nullptr));
  auto texels = readTexture(picture);
  const int tw = static_cast<int>(picture.getTextureWidth());
  EXPECT_EQ(texels[0], rgba(255, 0, 0, 0));  // keyed, then bled from below
  EXPECT_EQ(texels[tw], rgba(255, 0, 0, 255));

  // Reloading starts from the kept source pixels, so yellow comes back opaque; keying and bleeding
  // must not have altered that copy.
  picture.setColorKey(false, 0, 255, 255);
  ASSERT_TRUE(picture.reloadPicture());
  texels = readTexture(picture);
  EXPECT_EQ(texels[0], rgba(255, 255, 0, 255));
}

TEST(PictureLoad, PictureWithoutAlphaUploadsAsRgbAndMaskGivesTheAlpha) {
  REQUIRE_GL_WINDOW();
  window->begin(allCapabilities());
  const auto pixels = gradient(8, 4);
  const auto png = encodePicture(K_IMAGE_PNG, pixels, 8, 4, false);
  KGraphicGL picture;
  ASSERT_TRUE(picture.loadPictureFromMemory("a.png", png.data(), static_cast<int>(png.size()),
                                            false, true, 0, 0, nullptr));
  EXPECT_EQ(internalFormatOf(picture), GL_RGB);
  EXPECT_EQ(picture.getWidth(), 8.0f);

  // The mask is black but for one pixel of green 128. That value becomes the alpha of texel 0, and
  // black becomes alpha 0.
  std::vector<std::uint32_t> maskPixels(8 * 4, rgba(0, 0, 0, 255));
  maskPixels[0] = rgba(0, 128, 0, 255);
  const auto mask = encodePicture(K_IMAGE_PNG, maskPixels, 8, 4, false);
  ASSERT_TRUE(picture.loadPictureWithMaskFromMemory(
      "a.png", png.data(), static_cast<int>(png.size()), "m.png", mask.data(),
      static_cast<int>(mask.size()), true, 0, 0, nullptr));
  EXPECT_EQ(internalFormatOf(picture), GL_RGBA8);
  const auto texels = readTexture(picture);
  EXPECT_EQ(texels[0], (pixels[0] & 0xFFFFFF) | 128u << 24);
  // Only alpha is compared here, as a transparent pixel may have taken a neighbour's colour.
  EXPECT_EQ(texels[1] >> 24, 0u);

  // A mask of another size is refused instead of being read past its end.
  const auto smallMask =
      encodePicture(K_IMAGE_PNG, std::vector<std::uint32_t>(4, 0xFFFFFFFF), 2, 2, false);
  EXPECT_FALSE(picture.loadPictureWithMaskFromMemory(
      "a.png", png.data(), static_cast<int>(png.size()), "m.png", smallMask.data(),
      static_cast<int>(smallMask.size()), true, 0, 0, nullptr));
  // The refused load also dropped the texture of the successful one before it.
  EXPECT_EQ(picture.getTextureCount(), 0);
}

TEST(PictureLoad, DecodeOnAWorkerThenUploadOnTheMainThread) {
  REQUIRE_GL_WINDOW();
  window->begin(allCapabilities());
  const auto pixels = gradient(100, 60);
  const auto png = encodePicture(K_IMAGE_PNG, pixels, 100, 60, true);
  KGraphicGL direct;
  ASSERT_TRUE(direct.loadPictureFromMemory("p.png", png.data(), static_cast<int>(png.size()), true,
                                           true, 0, 0, nullptr));
  KGraphicGL stepped;
  bool decoded = false;
  // An OpenGL context is current on one thread only, and the worker has none. Step 1 therefore may
  // only decode and keep the pixels; the texture count is still 0 afterwards.
  std::thread worker([&] {
    decoded = stepped.loadPictureFromMemory("p.png", png.data(), static_cast<int>(png.size()), true,
                                            true, 0, 1, nullptr);
  });
  // The join must come before decoded is read: it is a plain bool written by the worker.
  worker.join();
  ASSERT_TRUE(decoded);
  EXPECT_EQ(stepped.getTextureCount(), 0);
  // Step 2 takes no data, hence the null pointer and size 0; it uploads what step 1 kept in the
  // same picture.
  ASSERT_TRUE(stepped.loadPictureFromMemory("p.png", nullptr, 0, true, true, 0, 2, nullptr));
  EXPECT_EQ(readTexture(stepped), readTexture(direct));
  EXPECT_EQ(readTexture(stepped)[5], pixels[5]);
  // Nothing is pending any more: a second upload step has nothing to send.
  EXPECT_FALSE(stepped.loadPictureFromMemory("p.png", nullptr, 0, true, true, 0, 2, nullptr));
  // The data is good, so it is the unknown step 3 that makes this fail.
  EXPECT_FALSE(stepped.loadPictureFromMemory("p.png", png.data(), static_cast<int>(png.size()),
                                             true, true, 0, 3, nullptr));
}

TEST(PictureLoad, FilesBrokenFilesAndNonAsciiNames) {
  REQUIRE_GL_WINDOW();
  window->begin(allCapabilities());
  testsupport::TempFolder folder;
  const auto png = encodePicture(K_IMAGE_PNG, gradient(16, 16), 16, 16, true);
  const std::string good =
      folder.write("bild-\xc3\xa4\xc3\xb6.png", std::string(png.begin(), png.end()));
  // The file begins with a real PNG signature, so recognising the type is not enough to reject it;
  // the decoding has to fail.
  const std::string broken = folder.write("broken.png", "\x89PNG\r\n\x1a\n not really");
  KGraphicGL picture;
  EXPECT_TRUE(picture.loadPicture(good.c_str(), true, true, 0, 0, nullptr));
  EXPECT_EQ(picture.getWidth(), 16.0f);
  EXPECT_EQ(picture.getTextureCount(), 1);
  // A failed load leaves the picture without textures, not with those of the previous file.
  EXPECT_FALSE(picture.loadPicture(broken.c_str(), true, true, 0, 0, nullptr));
  EXPECT_EQ(picture.getTextureCount(), 0);
  EXPECT_FALSE(
      picture.loadPicture((folder.path() + "/missing.png").c_str(), true, true, 0, 0, nullptr));
  // Either file failing fails the whole load, even when the picture itself is good.
  EXPECT_FALSE(picture.loadPictureWithMask(good.c_str(), broken.c_str(), true, 0, 0, nullptr));
  EXPECT_TRUE(picture.loadPictureWithMask(good.c_str(), good.c_str(), true, 0, 0, nullptr));
  // Loaded from a file, there are no kept pixels to reload.
  EXPECT_FALSE(picture.reloadPicture());
}

TEST(PictureUpload, SplicedPictureFillsItsTexturesByTheLayout) {
  REQUIRE_GL_WINDOW();
  window->begin(allCapabilities());
  const auto pixels = gradient(800, 600);
  KGraphicGL picture;
  // The 1 asks for splicing, and a null layout means the picture works out its own: the seven
  // records in two textures expected for 800 x 600.
  ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 800, 600, true, false, 1, nullptr));
  EXPECT_TRUE(picture.isSpliced());
  EXPECT_EQ(picture.getSpliceCount(), 7);
  ASSERT_EQ(picture.getTextureCount(), 2);
  EXPECT_EQ(picture.getTexture(1).width, 512.0f);
  EXPECT_EQ(picture.getTexture(1).height, 512.0f);
  // The offsets below follow from the records: pixel (516, 10) lies 5 columns and 10 rows into its
  // record, which starts at (0, 90), so it is at texel (5, 100). Pixel (7, 514) is 3 rows into a
  // record placed at (0, 0).
  const auto second = readTexture(picture, 1);
  // Record (511, 0, 800, 422) lies at (0, 90) in texture 1.
  EXPECT_EQ(second[100 * 512 + 5], pixels[10 * 800 + 516]);
  // Record (0, 511, 512, 600) at (0, 0).
  EXPECT_EQ(second[3 * 512 + 7], pixels[514 * 800 + 7]);

  // A layout handed in ends at its record of zeros.
  const spliceRecord layout[] = {{0, 0, 400, 600, 0, 0, 0}, {400, 0, 800, 600, 1, 0, 0}, {}};
  KGraphicGL laid;
  ASSERT_TRUE(laid.makePictureFromPixels(pixels.data(), 800, 600, true, false, 1, layout));
  EXPECT_EQ(laid.getSpliceCount(), 2);
  ASSERT_EQ(laid.getTextureCount(), 2);
  // Each 400 x 600 piece gets its own texture with both sides rounded up: 400 to 512 and 600 to
  // 1024.
  EXPECT_EQ(laid.getTexture(0).width, 512.0f);
  EXPECT_EQ(laid.getTexture(0).height, 1024.0f);
}

TEST(PictureLifecycle, WindowGoingFreesEveryTextureAndPixelsReload) {
  REQUIRE_GL_WINDOW();
  window->begin(allCapabilities());
  const auto pixels = gradient(32, 32);
  KGraphicGL fromPixels;
  KGraphicGL other;
  ASSERT_TRUE(fromPixels.makePictureFromPixels(pixels.data(), 32, 32, true, true, 0, nullptr));
  ASSERT_TRUE(other.makePictureFromPixels(pixels.data(), 32, 32, true, true, 0, nullptr));
  // The name is saved first, because freeing resets the one in the picture to -1.
  const GLuint name = static_cast<GLuint>(fromPixels.getTexture(0).name);
  // Only the textures go; the picture objects, their sizes and their kept pixels survive.
  KGraphicGL::freeAllPictures();
  EXPECT_EQ(fromPixels.getTextureCount(), 0);
  EXPECT_EQ(other.getTextureCount(), 0);
  EXPECT_EQ(fromPixels.getTexture(0).name, -1);
  EXPECT_FALSE(glIsTexture(name));
  EXPECT_EQ(fromPixels.getWidth(), 32.0f);  // the size stays for the reload

  window->begin(allCapabilities());  // a new window
  ASSERT_TRUE(fromPixels.reloadPicture());
  EXPECT_EQ(fromPixels.getTextureCount(), 1);
  EXPECT_EQ(readTexture(fromPixels)[32 + 31], pixels[32 + 31]);
  KGraphicGL empty;
  EXPECT_FALSE(empty.reloadPicture());
  // Null pixels are refused even with a valid size.
  EXPECT_FALSE(empty.makePictureFromPixels(nullptr, 4, 4, true, true, 0, nullptr));
}

}  // namespace

#include "engine/window/KRendererFactory.h"

namespace {

TEST(RendererFactory, OpenGLKindMakesOpenGLPictures) {
  // As in the text tests, the window only serves to select the renderer; createKGraphic follows
  // that choice after the window is gone.
  delete createKWindow(1, false);
  std::unique_ptr<KGraphic> picture(createKGraphic());
  EXPECT_NE(dynamic_cast<KGraphicGL*>(picture.get()), nullptr);
  // Counted while the picture is alive: a picture is in this list for as long as it exists, and
  // destroying it through the base pointer must take it out again.
  const int before = KList<KGraphicGL>::instance().getCount();
  picture.reset();
  EXPECT_EQ(KList<KGraphicGL>::instance().getCount(), before - 1);
}

}  // namespace
