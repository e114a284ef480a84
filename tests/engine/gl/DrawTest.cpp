// Drawing with OpenGL pictures, read back from the frame and from render targets.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/KResource.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/KGraphicGL.h"
#include "engine/images/KImage.h"
#include "platform/seams/Seams.h"
#include "tests/engine/gl/GLPixelSupport.h"
#include "tests/engine/gl/GLTestWindow.h"
#include "tests/support/TempDataHome.h"

namespace {

// Row stride of the frames that readGame returns, so pixel (x, y) is at y * kW + x. It has to
// equal the game width of GLTestWindow.
constexpr int kW = 1024;

// A gradient whose blue tells which 256-pixel block a pixel lies in.
std::vector<std::uint32_t> blockGradient(int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  // Red and green repeat every 256 pixels, and blue steps by 64 per block across and 16 per block
  // down. Pixel (300, 10) gets red 44, green 10 and blue 72. Up to 800x600 blue peaks at 3 * 64 +
  // 2 * 16 + 8 = 232, so no two pixels share a colour and a misplaced piece shows up.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<std::size_t>(y) * width + x] =
          rgba(x & 255, y & 255, ((x >> 8) * 64 + (y >> 8) * 16 + 8) & 255, 255);
  return pixels;
}

struct Box {
  // Starts inside out, so the first differing pixel sets all four sides through min and max. A
  // frame with no differing pixel leaves these values, which is why tests compare with Box{} to
  // say that nothing was drawn.
  int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
  bool operator==(const Box&) const = default;
};

Box boxOf(const std::vector<std::uint32_t>& frame, std::uint32_t background) {
  Box b;
  // Alpha is masked out of the comparison, so a pixel that differs from the background in alpha
  // alone does not count as drawn.
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < kW; ++x)
      if ((frame[static_cast<std::size_t>(y) * kW + x] & 0xFFFFFF) != (background & 0xFFFFFF)) {
        b.x1 = std::min(b.x1, x);
        b.y1 = std::min(b.y1, y);
        // The right and bottom ends are exclusive, so x2 - x1 is the width and a single pixel
        // gives a box one wide.
        b.x2 = std::max(b.x2, x + 1);
        b.y2 = std::max(b.y2, y + 1);
      }
  return b;
}

// The texels drawn into a picture's first texture; the state cache forgets its binding.
std::vector<std::uint32_t> readDrawnTexture(const KGraphicGL& picture) {
  const KGraphicGL::Texture& t = picture.getTexture(0);
  // Sized by the texture and not by the picture, because glGetTexImage writes the whole level.
  // Callers must index with the texture's width: a 300 pixel wide target has rows of 512 texels.
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(t.width * t.height));
  glBindTexture(t.target, static_cast<GLuint>(t.name));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(t.target, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  // The bind above went straight to OpenGL. If the cache kept its old idea of the bound texture, a
  // later draw could skip a bind that it needs.
  GLStateCache::instance().forgetBoundTexture();
  return texels;
}

TEST(Blit, PlainBlitCoversExactlyItsRectangle) {
  REQUIRE_GL_WINDOW();
  window->begin(allCapabilities());
  const auto pixels = solid(64, 32, kRed);
  KGraphicGL picture;
  ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 64, 32, true, false, 0, nullptr));
  picture.blitRect(0, 0, 64, 32, 10, 20, false, false);
  const auto plain = window->readGame();
  // The ends follow from 10 + 64 = 74 and 20 + 32 = 52.
  EXPECT_EQ(boxOf(plain, kBlack), (Box{10, 20, 74, 52}));

  window->begin(allCapabilities());
  picture.blitRectFx(0, 0, 64, 32, 10, 20, 0, 1, false, false, 0, 0);
  // With angle 0 and scale 1 the effect path has to give the same frame as the plain blit, pixel
  // for pixel, alpha included.
  EXPECT_EQ(window->readGame(), plain);

  window->begin(allCapabilities());
  // This call differs from the one above only in its eighth argument, 0 instead of 1, and the next
  // one passes 0 as its ninth. Either must leave the frame untouched.
  picture.blitRectFx(0, 0, 64, 32, 10, 20, 0, 0, false, false, 0, 0);
  picture.blitAlphaRectFx(0, 0, 64, 32, 10, 20, 0, 1, 0, false, false, 0, 0);
  EXPECT_EQ(boxOf(window->readGame(), kBlack), Box{});

  // A 90 degree turn about the centre (42, 36) stands the rectangle up.
  window->begin(allCapabilities());
  picture.blitRectFx(0, 0, 64, 32, 10, 20, 90, 1, false, false, 0, 0);
  // The half sizes 32 and 16 swap places: 42 - 16 = 26 and 42 + 16 = 58 across, 36 - 32 = 4 and 36
  // + 32 = 68 down.
  EXPECT_EQ(boxOf(window->readGame(), kBlack), (Box{26, 4, 58, 68}));
}

TEST(Blit, FlipMirrorsAndTintColours) {
  REQUIRE_GL_WINDOW();
  window->begin(allCapabilities());
  const auto pixels = blockGradient(16, 8);
  KGraphicGL picture;
  ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 16, 8, true, false, 0, nullptr));
  picture.blitRect(0, 0, 16, 8, 100, 100, true, false);
  // Mirrored left to right, the left edge shows the last texel of the top row, pixels[15], and the
  // bottom right corner shows the first texel of row 7. Unequal width and height, with red
  // following x and green following y, tell the two flips apart.
  EXPECT_EQ(window->pixelAt(100, 100) & 0xFFFFFF, pixels[15] & 0xFFFFFF);
  EXPECT_EQ(window->pixelAt(115, 107) & 0xFFFFFF, pixels[7 * 16] & 0xFFFFFF);
  picture.blitRect(0, 0, 16, 8, 200, 100, false, true);
  // Mirrored top to bottom, the top left corner shows the first texel of the last row.
  EXPECT_EQ(window->pixelAt(200, 100) & 0xFFFFFF, pixels[7 * 16] & 0xFFFFFF);

  const auto white = solid(8, 8, rgba(255, 255, 255, 255));
  KGraphicGL tinted;
  ASSERT_TRUE(tinted.makePictureFromPixels(white.data(), 8, 8, true, true, 0, nullptr));
  tinted.setBlitColor(1, 0, 0, 0.5f);
  tinted.blitRect(0, 0, 8, 8, 300, 100, false, false);  // tinted, not blended
  // Red is the low byte, so this is full red: blitRect takes the tint but leaves out its 0.5
  // opacity.
  EXPECT_EQ(window->pixelAt(303, 103) & 0xFFFFFF, 0x0000FFu);
  tinted.blitAlphaRect(0, 0, 8, 8, 400, 100, false, false);  // tinted at half opacity
  // Half of 255 over the black frame is about 128, and the margin of 2 allows for rounding in the
  // blend.
  EXPECT_NEAR(channel(window->pixelAt(403, 103), 0), 128, 2);
  EXPECT_EQ(channel(window->pixelAt(403, 103), 1), 0);
}

TEST(Blit, AlphaModesBlendHalfRedOverBlue) {
  REQUIRE_GL_WINDOW();
  const auto pixels = solid(4, 4, rgba(255, 0, 0, 128));
  // Expected results for red 255 with alpha 128 over blue 255. Mode 1 mixes them: 255 * 128 / 255
  // = 128 red and 255 * 127 / 255 = 127 blue. Modes 0 and 4 add the weighted red and keep the blue
  // whole, mode 2 adds the red unweighted to the dimmed blue, mode 3 dims the blue and adds
  // nothing, and mode 5 ends black.
  const struct {
    int mode;
    int r, g, b;
  } cases[] = {{0, 128, 0, 255}, {1, 128, 0, 127}, {2, 255, 0, 127},
               {3, 0, 0, 127},   {4, 128, 0, 255}, {5, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    window->begin(allCapabilities());
    // begin has already cleared to black. The new clear colour reaches the frame only through the
    // setWorldView call after it, whose last argument asks for a clear.
    window->setClearColor(0, 0, 1, 1);
    window->setWorldView(0, 0, 0, 1, true);
    // A new picture for each case, so no alpha mode is carried over from the case before.
    KGraphicGL picture;
    ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 4, 4, true, true, 0, nullptr));
    picture.setAlphaMode(c.mode);
    picture.blitAlphaRect(0, 0, 4, 4, 50, 50, false, false);
    const std::uint32_t p = window->pixelAt(51, 51);
    EXPECT_NEAR(channel(p, 0), c.r, 2);
    EXPECT_NEAR(channel(p, 1), c.g, 2);
    EXPECT_NEAR(channel(p, 2), c.b, 2);
  }
  window->setClearColor(0, 0, 0, 1);
}

TEST(Blit, SplicedPictureDrawsEveryPixelOnce) {
  REQUIRE_GL_WINDOW();
  window->begin(allCapabilities());
  const auto pixels = blockGradient(800, 600);
  KGraphicGL picture;
  // The sixth argument, 1 here and 0 in the tests above, asks for a picture cut into pieces. The
  // isSpliced check keeps the test from passing on a picture held in one texture.
  ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 800, 600, true, false, 1, nullptr));
  ASSERT_TRUE(picture.isSpliced());
  picture.blitRect(0, 0, 800, 600, 0, 0, false, false);
  auto frame = window->readGame();
  // Differences are counted and checked once, so a broken blit gives one failure and not up to
  // 480000.
  int wrong = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      wrong += (frame[static_cast<std::size_t>(y) * kW + x] & 0xFFFFFF) !=
               (pixels[static_cast<std::size_t>(y) * 800 + x] & 0xFFFFFF);
  EXPECT_EQ(wrong, 0);

  // Mirrored both ways, the pieces still land once each.
  window->begin(allCapabilities());
  picture.blitRect(0, 0, 800, 600, 0, 0, true, true);
  frame = window->readGame();
  wrong = 0;
  // Turned both ways, frame pixel (x, y) comes from source pixel (799 - x, 599 - y), so the
  // frame's top left corner shows the source's last pixel.
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      wrong += (frame[static_cast<std::size_t>(y) * kW + x] & 0xFFFFFF) !=
               (pixels[static_cast<std::size_t>(599 - y) * 800 + 799 - x] & 0xFFFFFF);
  EXPECT_EQ(wrong, 0);

  // Half transparent: a join drawn twice would blend twice.
  const auto half = solid(800, 600, rgba(200, 100, 50, 128));
  KGraphicGL translucent;
  ASSERT_TRUE(translucent.makePictureFromPixels(half.data(), 800, 600, true, true, 1, nullptr));
  window->begin(allCapabilities());
  translucent.blitAlphaRect(0, 0, 800, 600, 0, 0, false, false);
  frame = window->readGame();
  // One colour over a black frame must give one result everywhere, so the first pixel serves as
  // the reference. Blended once, red is 200 * 128 / 255, about 100; blended twice at a join it
  // would be about 150.
  const std::uint32_t first = frame[0];
  EXPECT_NEAR(channel(first, 0), 100, 2);
  wrong = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) wrong += frame[static_cast<std::size_t>(y) * kW + x] != first;
  EXPECT_EQ(wrong, 0);

  // The quadrilateral blit of the whole spliced picture onto its own rectangle matches.
  window->begin(allCapabilities());
  // The first eight numbers are the source corners and the last eight the corners on the screen,
  // both running top left, top right, bottom right, bottom left.
  picture.blitQuad(0, 0, 800, 0, 800, 600, 0, 600, 0, 0, 800, 0, 800, 600, 0, 600);
  frame = window->readGame();
  wrong = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      wrong += (frame[static_cast<std::size_t>(y) * kW + x] & 0xFFFFFF) !=
               (pixels[static_cast<std::size_t>(y) * 800 + x] & 0xFFFFFF);
  // Allows 2400 of the 480000 pixels to differ, half a percent. The box check after it still
  // requires the picture's outer edges to be exact.
  EXPECT_LT(wrong, 800 * 600 / 200);  // sampling at the cut edges may pick the neighbour texel
  EXPECT_EQ(boxOf(frame, kBlack), (Box{0, 0, 800, 600}));
}

TEST(Blit, PrimitivesStretchQuadAndTwoPictures) {
  REQUIRE_GL_WINDOW();
  window->begin(allCapabilities());
  // drawPixel and fillRect need no pixels of the picture's own, so an object that was never filled
  // can draw them. The brush objects in the later tests rely on this.
  KGraphicGL picture;
  // The last argument is the opacity, and at 0 the call must leave no trace.
  picture.drawPixel(5, 5, 1, 1, 1, 0);
  EXPECT_EQ(boxOf(window->readGame(), kBlack), Box{});
  // One pixel at the point (without a half-pixel offset it may fall on either row).
  picture.drawPixel(5, 5, 1, 1, 1, 1);
  const Box point = boxOf(window->readGame(), kBlack);
  EXPECT_EQ(point.x2 - point.x1, 1);
  EXPECT_EQ(point.y2 - point.y1, 1);
  EXPECT_NEAR(point.x1, 5, 1);
  EXPECT_NEAR(point.y1, 5, 1);
  window->begin(allCapabilities());
  picture.fillRect(20, 20, 30, 25, 0, 1, 0, 1);
  EXPECT_EQ(boxOf(window->readGame(), kBlack), (Box{20, 20, 30, 25}));

  window->begin(allCapabilities());
  const auto red = solid(2, 2, kRed);
  ASSERT_TRUE(picture.makePictureFromPixels(red.data(), 2, 2, true, false, 0, nullptr));
  // The target is given as two corners, so width and height stretch apart: 2x2 texels become
  // 100x50 pixels.
  picture.blitStretched(0, 0, 2, 2, 100, 100, 200, 150, 1, 0, false, false, 0, 0);
  EXPECT_EQ(boxOf(window->readGame(), kBlack), (Box{100, 100, 200, 150}));

  window->begin(allCapabilities());
  picture.blitQuad(0, 0, 2, 0, 2, 2, 0, 2, 10, 10, 50, 10, 50, 30, 10, 30);
  EXPECT_EQ(boxOf(window->readGame(), kBlack), (Box{10, 10, 50, 30}));
  // Blits from a picture that was never made must do nothing and leave the frame black.
  KGraphicGL empty;
  window->begin(allCapabilities());
  empty.blitQuad(0, 0, 2, 0, 2, 2, 0, 2, 10, 10, 50, 10, 50, 30, 10, 30);
  empty.blitRect(0, 0, 2, 2, 10, 10, false, false);
  EXPECT_EQ(boxOf(window->readGame(), kBlack), Box{});

  // The second picture's alpha: transparent on its left half, opaque on its right half.
  std::vector<std::uint32_t> mask(8 * 8, rgba(255, 255, 255, 255));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) mask[static_cast<std::size_t>(y) * 8 + x] = rgba(255, 255, 255, 0);
  const auto green = solid(8, 8, rgba(0, 255, 0, 255));
  KGraphicGL colour;
  KGraphicGL alpha;
  ASSERT_TRUE(colour.makePictureFromPixels(green.data(), 8, 8, true, true, 0, nullptr));
  ASSERT_TRUE(alpha.makePictureFromPixels(mask.data(), 8, 8, true, true, 0, nullptr));
  window->begin(allCapabilities());
  // Eight texels cover 80 pixels, ten each. Column 110 falls on texel 1, where the mask is
  // transparent and the black frame stays, and column 170 on texel 7, where it is opaque and the
  // green shows.
  colour.blitWithSecondPicture(0, 0, 8, 8, &alpha, 0, 0, 8, 8, 100, 100, 180, 180, false, false);
  EXPECT_EQ(window->pixelAt(110, 140), kBlack);
  EXPECT_EQ(window->pixelAt(170, 140) & 0xFFFFFF, 0x00FF00u);
  colour.blitRect(0, 0, 8, 8, 300, 300, false, false);  // the state afterwards draws normally
  EXPECT_EQ(window->pixelAt(303, 303) & 0xFFFFFF, 0x00FF00u);
  auto caps = allCapabilities();
  // Without multitexture the same call draws nothing, so even the point under the opaque half
  // stays black.
  caps.multitexture = false;
  window->begin(caps);
  colour.blitWithSecondPicture(0, 0, 8, 8, &alpha, 0, 0, 8, 8, 100, 100, 180, 180, false, false);
  EXPECT_EQ(window->pixelAt(170, 140), kBlack);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(RenderTarget, SizesClearingAndNesting) {
  REQUIRE_GL_WINDOW();
  window->begin(allCapabilities());
  KGraphicGL a;
  ASSERT_TRUE(a.makeRenderTarget(300, 100, true, true, false));
  // The sides of the texture are rounded up to powers of two, 300 to 512 and 100 to 128, while
  // getWidth keeps the size asked for. Unequal sides take a rectangle texture and the square
  // 256x256 target an ordinary 2-D one.
  EXPECT_EQ(a.getTextureWidth(), 512.0f);
  EXPECT_EQ(a.getTextureHeight(), 128.0f);
  EXPECT_EQ(a.getTexture(0).target, static_cast<GLenum>(GL_TEXTURE_RECTANGLE_ARB));
  EXPECT_EQ(a.getWidth(), 300.0f);
  KGraphicGL b;
  ASSERT_TRUE(b.makeRenderTarget(256, 256, true, true, false));
  EXPECT_EQ(b.getTexture(0).target, static_cast<GLenum>(GL_TEXTURE_2D));
  EXPECT_EQ(b.getTextureWidth(), 256.0f);

  // Fill A with red, then end: the first begin cleared it, what was drawn stays.
  KGraphicGL brush;
  a.beginRenderToTarget();
  // Fills the full 512x128 texture, beyond the 300x100 picture, so the texels read back later have
  // a known colour anywhere.
  brush.fillRect(0, 0, 512, 128, 1, 0, 0, 1);
  a.endRenderToTarget();
  a.beginRenderToTarget();                  // no clear this time
  brush.fillRect(0, 0, 10, 5, 0, 0, 1, 1);  // top-left corner: the first texture rows
  // Opened while A is still open. Ending B must make A the target again, or the green strip drawn
  // next would land elsewhere.
  b.beginRenderToTarget();
  brush.fillRect(0, 0, 256, 256, 0, 1, 0, 1);
  b.endRenderToTarget();  // back to A
  brush.fillRect(20, 0, 30, 5, 0, 1, 0, 1);
  a.endRenderToTarget();
  auto texels = readDrawnTexture(a);
  // Row 0, column 100, right of both strips. The texels below are row 2 in the blue strip, row 2
  // in the green strip drawn after B was closed, and row 100, where the first red fill must have
  // survived.
  EXPECT_EQ(texels[200 * 0 + 100], kRed);
  EXPECT_EQ(texels[2 * 512 + 3], rgba(0, 0, 255, 255));
  EXPECT_EQ(texels[2 * 512 + 25], rgba(0, 255, 0, 255));
  EXPECT_EQ(texels[100 * 512 + 3], kRed);
  EXPECT_EQ(readDrawnTexture(b)[0], rgba(0, 255, 0, 255));
  // Back on the screen.
  brush.fillRect(0, 0, 4, 4, 1, 1, 1, 1);
  EXPECT_EQ(window->pixelAt(1, 1) & 0xFFFFFF, 0xFFFFFFu);

  // Makes the next begin clear the target again. Texel 100 was red until now, so a zero there
  // proves the clear.
  a.setRenderTargetFlag();
  a.beginRenderToTarget();
  a.endRenderToTarget();
  EXPECT_EQ(readDrawnTexture(a)[100], 0u);  // cleared to transparent black

  // A target left open is ended before the frame is shown.
  b.beginRenderToTarget();
  EXPECT_EQ(GLStateCache::instance().topRenderTarget(), &b);
  KGraphicGL::checkRenderTargetsClosed();
  EXPECT_EQ(GLStateCache::instance().topRenderTarget(), nullptr);
  brush.fillRect(0, 0, 4, 4, 0, 0, 1, 1);
  // The same corner was painted white above, so blue here shows that drawing goes to the screen
  // again.
  EXPECT_EQ(window->pixelAt(1, 1) & 0xFFFFFF, 0xFF0000u);

  // A target freed while open leaves the stack.
  b.beginRenderToTarget();
  b.freePicture();
  EXPECT_EQ(GLStateCache::instance().topRenderTarget(), nullptr);
  // Freeing a target on purpose does not count as losing it.
  EXPECT_FALSE(b.isRenderTargetLost());

  auto caps = allCapabilities();
  caps.renderTargets = false;
  window->begin(caps);
  EXPECT_FALSE(b.makeRenderTarget(64, 64, true, true, false));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(RenderTarget, FailsWhenItGetsNoContextOfItsOwn) {
  REQUIRE_GL_WINDOW();
  window->begin(allCapabilities());
  KGraphicGL target;
  platform::setPbufferContextsRefused(true);
  const bool made = target.makeRenderTarget(64, 64, true, true, false);
  // The refusal is lifted before anything is asserted, so a failed check cannot leave it switched
  // on for later tests.
  platform::setPbufferContextsRefused(false);
  EXPECT_FALSE(made);
  // Drawing "into" it stays on the screen's stack of nothing.
  target.beginRenderToTarget();
  EXPECT_EQ(GLStateCache::instance().topRenderTarget(), nullptr);
  target.endRenderToTarget();
  // The same object can be made into a target once contexts are granted, so the failed attempt
  // left nothing behind that blocks it.
  EXPECT_TRUE(target.makeRenderTarget(64, 64, true, true, false));
}

TEST(SavePicture, WritesThePictureSizeInEveryFormatAndReportsFailures) {
  REQUIRE_GL_WINDOW();
  auto caps = allCapabilities();
  // Forces a square texture, 128 wide for a picture of 100x50. The saved file must hold the
  // picture alone, without the unused texels around it.
  caps.nonSquareTextures = false;
  window->begin(caps);
  const auto pixels = blockGradient(100, 50);
  KGraphicGL picture;
  ASSERT_TRUE(picture.makePictureFromPixels(pixels.data(), 100, 50, true, true, 0, nullptr));
  EXPECT_EQ(picture.getTextureWidth(), 128.0f);
  testsupport::TempFolder folder;
  for (KImageKind kind : {K_IMAGE_PNG, K_IMAGE_BMP, K_IMAGE_TGA, K_IMAGE_JPG}) {
    SCOPED_TRACE(kind);
    // The two escaped bytes are the UTF-8 form of an accented letter, so saving and loading are
    // also tried with a path outside ASCII.
    const std::string path = folder.path() + "/saved-\xc3\xa9" + std::to_string(kind);
    ASSERT_TRUE(picture.savePicture(path.c_str(), kind));
    unsigned char* bytes = nullptr;
    std::size_t size = 0;
    ASSERT_TRUE(KResource::loadFile(path.c_str(), &bytes, &size));
    KImage image;
    ASSERT_TRUE(image.decode(kind, bytes, static_cast<std::uint32_t>(size)));
    std::free(bytes);
    EXPECT_EQ(image.getWidth(), 100);
    EXPECT_EQ(image.getHeight(), 50);
    // Only PNG is compared byte for byte; JPG is lossy, and for the other kinds the size is what
    // is checked.
    if (kind == K_IMAGE_PNG) {
      EXPECT_EQ(std::memcmp(image.getPixels(), pixels.data(), pixels.size() * 4), 0);
    }
  }
  // Two ways to fail: a folder that does not exist, and GIF, a kind that savePicture does not
  // write.
  EXPECT_FALSE(picture.savePicture((folder.path() + "/no/such/folder/x.png").c_str(), K_IMAGE_PNG));
  EXPECT_FALSE(picture.savePicture((folder.path() + "/x.gif").c_str(), K_IMAGE_GIF));

  // A spliced picture is put together again from its pieces.
  const auto big = blockGradient(800, 600);
  KGraphicGL spliced;
  ASSERT_TRUE(spliced.makePictureFromPixels(big.data(), 800, 600, true, true, 1, nullptr));
  const std::string path = folder.path() + "/big.png";
  ASSERT_TRUE(spliced.savePicture(path.c_str(), K_IMAGE_PNG));
  unsigned char* bytes = nullptr;
  std::size_t size = 0;
  ASSERT_TRUE(KResource::loadFile(path.c_str(), &bytes, &size));
  KImage image;
  ASSERT_TRUE(image.decode(K_IMAGE_PNG, bytes, static_cast<std::uint32_t>(size)));
  std::free(bytes);
  EXPECT_EQ(std::memcmp(image.getPixels(), big.data(), big.size() * 4), 0);
}

TEST(GrabBackBuffer, TakesTheFrameTopRowFirstWithOpaqueAlpha) {
  REQUIRE_GL_WINDOW();
  window->begin(allCapabilities());
  KGraphicGL brush;
  // Marks the top row red and the bottom row half-opaque blue, so a grab that comes out upside
  // down is noticed.
  brush.fillRect(0, 0, 1024, 1, 1, 0, 0, 1);
  brush.fillRect(0, 767, 1024, 768, 0, 0, 1, 0.5f);
  KGraphicGL grabbed;
  ASSERT_TRUE(grabbed.grabBackBuffer(nullptr, 0, nullptr));
  EXPECT_EQ(grabbed.getWidth(), 1024.0f);
  EXPECT_EQ(grabbed.getHeight(), 768.0f);
  const auto texels = readDrawnTexture(grabbed);
  // The texture may be wider than the frame, so the row step is asked for and not assumed to be
  // 1024.
  const int tw = static_cast<int>(grabbed.getTextureWidth());
  EXPECT_EQ(texels[0], kRed);
  // The bottom row was drawn at half opacity: its blue is dimmed to about 128, yet the grabbed
  // alpha must be 255.
  EXPECT_EQ(channel(texels[static_cast<std::size_t>(767) * tw], 3), 255);
  EXPECT_NEAR(channel(texels[static_cast<std::size_t>(767) * tw], 2), 128, 2);

  KGraphicGL filtered;
  ASSERT_TRUE(filtered.grabBackBuffer(
      [](std::int32_t x, std::int32_t, std::int32_t& r, std::int32_t& g, std::int32_t&) {
        // 0x1FF & 255 is 255, so pixel 1 turns full green. Pixel 0 keeps its green of 0 and loses
        // its red, which leaves black.
        g = x == 1 ? 0x1FF : g;  // only the low 8 bits count
        r = 0;
      },
      0, nullptr));
  const auto f = readDrawnTexture(filtered);
  EXPECT_EQ(f[0], kBlack);
  EXPECT_EQ(f[1], rgba(0, 255, 0, 255));
}

}  // namespace
