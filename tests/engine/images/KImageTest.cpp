/*
 * Checks what KImage does independently of a single format: choosing a kind from a file name,
 * refusing kinds without a codec, holding and freeing pixels, and resampling. Pictures come from
 * pixelsOf, whose buffer goes straight into setPixels. One test runs the whole path instead: it
 * encodes a picture, writes it to a temporary folder, loads it through KResource and decodes it by
 * the kind that its name gives.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/KResource.h"
#include "engine/images/KImage.h"
#include "tests/engine/images/ImageFixtures.h"
#include "tests/support/TempDataHome.h"

using namespace imagefixtures;

namespace {

// Each pixel takes four bytes in the order red, green, blue, alpha. The buffer comes from malloc
// and is handed to a KImage, so callers do not free it.
std::uint32_t* pixelsOf(std::initializer_list<Rgba> values) {
  auto* pixels = static_cast<std::uint32_t*>(std::malloc(values.size() * 4));
  auto* p = reinterpret_cast<unsigned char*>(pixels);
  for (const Rgba& v : values)
    for (int c : v) *p++ = static_cast<unsigned char>(c);
  return pixels;
}

TEST(KImage, KindFollowsTheLowerCasedExtension) {
  // The extension must match in full and stand at the end: .jpeg is not taken for .jpg, and a dot
  // in a folder name does not count.
  const struct {
    const char* name;
    KImageKind kind;
  } cases[] = {
      {"Data/Title.TGA", K_IMAGE_TGA},
      {"MENU.PNG", K_IMAGE_PNG},
      {"a.jpg", K_IMAGE_JPG},
      {"b.bmp", K_IMAGE_BMP},
      {"c.Gif", K_IMAGE_GIF},
      {"a.jpeg", K_IMAGE_NONE},
      {"notes.png.bak", K_IMAGE_NONE},
      {"noextension", K_IMAGE_NONE},
      {"folder.png/file", K_IMAGE_NONE},
      {"", K_IMAGE_NONE},
  };
  for (const auto& c : cases) EXPECT_EQ(KImage::getKindFromName(c.name), c.kind) << c.name;
}

TEST(KImage, OnlyTheFirst259CharactersOfTheNameCount) {
  // 255 characters plus .png make exactly 259, so the extension is intact. One more x pushes the g
  // past the limit.
  std::string name(255, 'x');
  EXPECT_EQ(KImage::getKindFromName((name + ".png").c_str()), K_IMAGE_PNG);
  EXPECT_EQ(KImage::getKindFromName((name + "x.png").c_str()), K_IMAGE_NONE);  // ".pn" is left
}

TEST(KImage, UnknownKindsNeitherDecodeNorEncode) {
  const Bytes file = "BM whatever";
  // The integers are cast straight to the enum to reach the path where no codec matches. The image
  // must stay without pixels.
  for (int kind : {5, -1, 100}) {
    KImage image;
    EXPECT_FALSE(decode(image, static_cast<KImageKind>(kind), file));
    EXPECT_EQ(image.getPixels(), nullptr);
  }
  KImage image;
  image.setPixels(1, 1, false, pixelsOf({{1, 2, 3, 255}}));
  unsigned char* buffer = nullptr;
  std::uint32_t size = 0;
  // GIF can be read but not written, so it fails like the made-up kind 7, and the output pointer
  // stays null.
  EXPECT_FALSE(image.encode(K_IMAGE_GIF, &buffer, &size));
  EXPECT_FALSE(image.encode(static_cast<KImageKind>(7), &buffer, &size));
  EXPECT_EQ(buffer, nullptr);
}

TEST(KImage, FreePixelsKeepsSizeAndAlpha) {
  KImage image;
  image.setPixels(1, 1, true, pixelsOf({{1, 2, 3, 4}}));
  image.freePixels();
  EXPECT_EQ(image.getPixels(), nullptr);
  // The size outlives the pixels, so a width above zero does not prove that there are pixels to
  // read.
  EXPECT_EQ(image.getWidth(), 1);
  EXPECT_TRUE(image.hasAlpha());
}

TEST(KImage, ResampleToTheSameSizeOrAZeroSideChangesNothing) {
  for (auto size : {std::pair{2, 2}, std::pair{0, 4}, std::pair{4, 0}, std::pair{-1, 3}}) {
    KImage image;
    std::uint32_t* pixels =
        pixelsOf({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    image.setPixels(2, 2, false, pixels);
    image.resample(size.first, size.second);
    // Comparing the pointer, not just the contents, shows that the buffer was neither replaced nor
    // copied.
    EXPECT_EQ(image.getPixels(), pixels);
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 2);
  }
}

TEST(KImage, ResampleAveragesFourSamplesInFixedPoint) {
  KImage image;
  image.setPixels(2, 1, true, pixelsOf({{0, 100, 200, 40}, {100, 200, 0, 80}}));
  // Each result is the mean of four samples, per channel and alpha included. For pixel 1, three
  // samples are source pixel 0 and one is pixel 1: red (3 * 0 + 100) / 4 = 25, green (3 * 100 +
  // 200) / 4 = 125, alpha (3 * 40 + 80) / 4 = 50.
  image.resample(4, 1);
  ASSERT_EQ(image.getWidth(), 4);
  ASSERT_EQ(image.getHeight(), 1);
  EXPECT_TRUE(image.hasAlpha());
  // Pixel 0: every neighbour lies outside, so all four samples are source pixel 0.
  EXPECT_EQ(pixel(image, 0, 0), (Rgba{0, 100, 200, 40}));
  // Pixel 1 (fx = 1.0): the upper row is outside, so three samples fall back to pixel 0.
  EXPECT_EQ(pixel(image, 1, 0), (Rgba{25, 125, 150, 50}));
  // Pixel 3 (fx = 2.0): the right column is outside; falls back to source pixel 1.
  EXPECT_EQ(pixel(image, 3, 0), (Rgba{100, 200, 0, 80}));
}

TEST(KImage, ResampleMixesAllFourNeighboursInsideThePicture) {
  KImage image;
  image.setPixels(2, 2, false,
                  pixelsOf({{0, 0, 0, 255}, {100, 0, 0, 255}, {0, 100, 0, 255}, {0, 0, 100, 255}}));
  image.resample(3, 3);
  ASSERT_EQ(image.getWidth(), 3);
  ASSERT_EQ(image.getHeight(), 3);
  EXPECT_FALSE(image.hasAlpha());
  // The centre takes each source pixel once, so each colour is 100 / 4 = 25. In the top row the
  // samples above the picture fall back, which leaves a single red sample of 100 and again gives
  // 25.
  EXPECT_EQ(pixel(image, 1, 1), (Rgba{25, 25, 25, 255}));
  EXPECT_EQ(pixel(image, 1, 0), (Rgba{25, 0, 0, 255}));
  EXPECT_EQ(pixel(image, 0, 0), (Rgba{0, 0, 0, 255}));
}

// Every format is read from a file named with non-ASCII characters through the resource layer,
// and a broken file of each kind fails.
TEST(KImage, DecodesFilesWithNonAsciiNamesAndRefusesBrokenOnes) {
  KImage source;
  source.setPixels(2, 1, false, pixelsOf({{255, 0, 0, 255}, {0, 0, 255, 255}}));
  testsupport::TempFolder folder;
  KResource::createDefaultArchive();
  // GIF is absent because the test makes its files with the encoders.
  for (KImageKind kind : {K_IMAGE_BMP, K_IMAGE_JPG, K_IMAGE_TGA, K_IMAGE_PNG}) {
    unsigned char* encoded = nullptr;
    std::uint32_t encodedSize = 0;
    ASSERT_TRUE(source.encode(kind, &encoded, &encodedSize)) << kind;
    // The array is indexed by kind, so its order must follow the enum values of the four kinds.
    const char* extension[] = {".bmp", ".jpg", ".tga", ".png"};
    const std::string path = folder.write(std::string("Bilder/Grüße_ü") + extension[kind],
                                          Bytes(reinterpret_cast<char*>(encoded), encodedSize));
    std::free(encoded);
    // TGA has no signature, so these 40 bytes can only be refused for their header fields or for
    // the data those fields call for.
    const std::string broken =
        folder.write(std::string("kaputt_é") + extension[kind], Bytes(40, '\x07'));

    unsigned char* data = nullptr;
    std::size_t size = 0;
    ASSERT_TRUE(KResource::loadFile(path.c_str(), &data, &size));
    KImage image;
    EXPECT_TRUE(
        image.decode(KImage::getKindFromName(path.c_str()), data, static_cast<std::uint32_t>(size)))
        << path;
    EXPECT_EQ(image.getWidth(), 2);
    // loadFile hands its buffer to the caller, who releases it with free. The same two variables
    // then receive the broken file.
    std::free(data);

    ASSERT_TRUE(KResource::loadFile(broken.c_str(), &data, &size));
    KImage bad;
    EXPECT_FALSE(
        bad.decode(KImage::getKindFromName(broken.c_str()), data, static_cast<std::uint32_t>(size)))
        << broken;
    EXPECT_EQ(bad.getPixels(), nullptr);
    std::free(data);
  }
  KResource::releaseArchives();
}

// A new KImage has no pixels, and each encoder must report that as a failure.
TEST(KImage, EncodersRefuseAPictureWithoutPixels) {
  KImage empty;
  for (KImageKind kind : {K_IMAGE_BMP, K_IMAGE_JPG, K_IMAGE_TGA, K_IMAGE_PNG}) {
    unsigned char* buffer = nullptr;
    std::uint32_t size = 0;
    EXPECT_FALSE(empty.encode(kind, &buffer, &size)) << kind;
  }
}

}  // namespace
