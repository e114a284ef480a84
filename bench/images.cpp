// Picture codecs through KImage beside the same work done directly with libpng and libjpeg, on
// a 1024 x 768 RGBA picture: the ratio of each pair is the cost of our layer.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

// jpeglib.h expects size_t and FILE to be declared before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include "engine/images/KImage.h"

namespace {

// Times PNG and JPEG encoding and decoding in pairs, one case through KImage and one through the
// library itself. Every encoder starts from the pixels of picture(), which are generated once.
// Both decoders of a pair read the same bytes, made once by KImage's own encoder and kept by
// pngFile() or jpegFile(). These shared inputs are prepared before a case enters its timed loop,
// so only codec work and its per-picture set-up and clean-up are measured.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Used by the direct libjpeg encoder alone; the JPEG encode pair compares equal work only while
// KImage encodes at the same quality.
constexpr int kJpegQuality = 94;

// Smooth gradients with a little noise and a soft alpha ramp: compresses like a game picture.
const std::vector<unsigned char>& picture() {
  static const std::vector<unsigned char> pixels = [] {
    std::vector<unsigned char> p(std::size_t{kWidth} * kHeight * 4);
    unsigned seed = 1;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        seed = seed * 1103515245u + 12345u;
        unsigned char* q = &p[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        const int noise = static_cast<int>((seed >> 16) & 7);
        // Noise of 0 to 7 can pass 255, and the mask wraps it: x = 1023 with noise 7 gives 262,
        // stored as 6.
        q[0] = static_cast<unsigned char>((x / 4 + noise) & 0xFF);
        q[1] = static_cast<unsigned char>((y / 3 + noise) & 0xFF);
        // Stays between 28 and 228, so it needs no mask.
        q[2] = static_cast<unsigned char>(128 + 100 * std::sin((x + y) / 40.0));
        // Opaque up to x = 511, then one step lower every four pixels, down to 128 at x = 1023.
        q[3] = static_cast<unsigned char>(x < 512 ? 255 : 255 - (x - 512) / 4);
      }
    return p;
  }();
  return pixels;
}

// Gives the image a copy of its own, so the shared picture stays unchanged for the other cases.
// The caller must delete the image.
KImage* makeImage() {
  auto* pixels = static_cast<std::uint32_t*>(std::malloc(picture().size()));
  std::memcpy(pixels, picture().data(), picture().size());
  auto* image = new KImage;
  image->setPixels(kWidth, kHeight, true, pixels);
  return image;
}

std::vector<unsigned char> encodedWithKImage(KImageKind kind) {
  KImage* image = makeImage();
  unsigned char* buffer = nullptr;
  std::uint32_t size = 0;
  image->encode(kind, &buffer, &size);
  // Copied into a vector so that the encoder's buffer, which the caller has to release with free,
  // can go at once.
  std::vector<unsigned char> file(buffer, buffer + size);
  std::free(buffer);
  delete image;
  return file;
}

const std::vector<unsigned char>& pngFile() {
  static const std::vector<unsigned char> file = encodedWithKImage(K_IMAGE_PNG);
  return file;
}

const std::vector<unsigned char>& jpegFile() {
  static const std::vector<unsigned char> file = encodedWithKImage(K_IMAGE_JPG);
  return file;
}

// --- Our layer ---

void decodeWithKImage(benchmark::State& state, KImageKind kind,
                      const std::vector<unsigned char>& file) {
  for (auto _ : state) {
    // A new image for each pass, so its construction and destruction count towards the decode
    // time.
    KImage image;
    if (!image.decode(kind, file.data(), static_cast<std::uint32_t>(file.size())))
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(image.getPixels());
  }
}

void encodeWithKImage(benchmark::State& state, KImageKind kind) {
  KImage* image = makeImage();
  for (auto _ : state) {
    unsigned char* buffer = nullptr;
    std::uint32_t size = 0;
    if (!image->encode(kind, &buffer, &size)) state.SkipWithError("encode failed");
    benchmark::DoNotOptimize(buffer);
    std::free(buffer);
  }
  delete image;
}

void BM_PngDecode_KImage(benchmark::State& state) {
  decodeWithKImage(state, K_IMAGE_PNG, pngFile());
}
void BM_PngEncode_KImage(benchmark::State& state) { encodeWithKImage(state, K_IMAGE_PNG); }
void BM_JpegDecode_KImage(benchmark::State& state) {
  decodeWithKImage(state, K_IMAGE_JPG, jpegFile());
}
void BM_JpegEncode_KImage(benchmark::State& state) { encodeWithKImage(state, K_IMAGE_JPG); }

// --- The raw libraries, used the plain way ---

struct PngReadCursor {
  const unsigned char* data;
  std::size_t left;
};

void BM_PngDecode_Libpng(benchmark::State& state) {
  const std::vector<unsigned char>& file = pngFile();
  std::vector<unsigned char> pixels(std::size_t{kWidth} * kHeight * 4);
  std::vector<png_bytep> rows(kHeight);
  // Each row pointer lies 4096 bytes after the last, so row 2 starts at byte 8192. No transforms
  // are requested below, so the file must hold 8-bit RGBA of this size to fit the rows.
  for (int y = 0; y < kHeight; ++y) rows[y] = &pixels[static_cast<std::size_t>(y) * kWidth * 4];
  for (auto _ : state) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngReadCursor cursor{file.data(), file.size()};
    png_set_read_fn(png, &cursor, [](png_structp p, png_bytep out, png_size_t n) {
      auto* c = static_cast<PngReadCursor*>(png_get_io_ptr(p));
      // libpng expects exactly n bytes. png_error does not return: it jumps back to the setjmp
      // below, which is set before the first read.
      if (n > c->left) png_error(p, "short");
      std::memcpy(out, c->data, n);
      c->data += n;
      c->left -= n;
    });
    if (setjmp(png_jmpbuf(png))) {
      state.SkipWithError("libpng failed");
      png_destroy_read_struct(&png, &info, nullptr);
      break;
    }
    png_read_info(png, info);
    png_read_update_info(png, info);
    png_read_image(png, rows.data());
    // Reads on to the end of the file after the pixels; the null says that trailing information is
    // not wanted.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
}

void BM_PngEncode_Libpng(benchmark::State& state) {
  std::vector<png_bytep> rows(kHeight);
  auto* pixels = const_cast<unsigned char*>(picture().data());
  for (int y = 0; y < kHeight; ++y) rows[y] = pixels + static_cast<std::size_t>(y) * kWidth * 4;
  for (auto _ : state) {
    // Starts empty on each pass, so the growth of the output is part of the measured time.
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Appends each piece to the vector. The empty flush callback is needed because libpng's
    // default one would treat the vector as a FILE.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep in, png_size_t n) {
          auto* o = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
          o->insert(o->end(), in, in + n);
        },
        [](png_structp) {});
    if (setjmp(png_jmpbuf(png))) {
      state.SkipWithError("libpng failed");
      png_destroy_write_struct(&png, &info);
      break;
    }
    // The header must be set before png_write_info writes it; 8 bits and four channels match the
    // 4096-byte rows.
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_JpegDecode_Libjpeg(benchmark::State& state) {
  const std::vector<unsigned char>& file = jpegFile();
  std::vector<unsigned char> pixels(std::size_t{kWidth} * kHeight * 4);
  for (auto _ : state) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr error;
    // The error manager has to be in place before the create call, which may already report
    // through it. The standard one ends the process on a fatal error, so there is no failure
    // branch here.
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), file.size());
    jpeg_read_header(&cinfo, TRUE);
    // Must come after jpeg_read_header, which sets a default, and before the start call. JPEG
    // stores no alpha, so the fourth byte is filled in as opaque.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
      // output_scanline advances as rows are read, so it both places the row and ends the loop.
      JSAMPROW row = &pixels[std::size_t{cinfo.output_scanline} * kWidth * 4];
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(pixels.data());
  }
}

void BM_JpegEncode_Libjpeg(benchmark::State& state) {
  auto* pixels = const_cast<unsigned char*>(picture().data());
  for (auto _ : state) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    // Null and zero make libjpeg allocate the buffer and enlarge it as needed. The final pointer
    // and size are stored by jpeg_finish_compress, and destroying the compressor does not release
    // the buffer, hence the free below.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_RGBA;
    // Needs in_color_space already set, since the defaults depend on it, and resets the quality,
    // so jpeg_set_quality must follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
      JSAMPROW row = pixels + std::size_t{cinfo.next_scanline} * kWidth * 4;
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    benchmark::DoNotOptimize(out);
    std::free(out);
  }
}

}  // namespace

// Registered pair by pair, so the two times of each ratio are reported next to each other.
BENCHMARK(BM_PngDecode_KImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngDecode_Libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncode_KImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncode_Libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegDecode_KImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegDecode_Libjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegEncode_KImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegEncode_Libjpeg)->Unit(benchmark::kMillisecond);
