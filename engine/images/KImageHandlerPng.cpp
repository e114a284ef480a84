/*
 * Reads and writes PNG files in memory through libpng. decode passes CgBI files to KPngCgbiReader;
 * for others it creates the library structs, points the source fields at the data and runs
 * readImage, and encode wraps writeImage in a similar way. A library error jumps to the setjmp in
 * the inner method, which returns false, and the outer method then destroys the structs and frees
 * the buffers. Structs, cursors and buffers are members that the callbacks reach through the
 * libpng I/O pointer, so one handler object can serve just one call at a time.
 */
#include "engine/images/KImageHandlerPng.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/KMiscTools.h"
#include "engine/images/CodecSupport.h"
#include "engine/images/KImage.h"
#include "engine/images/KPngCgbiReader.h"

namespace {

constexpr png_byte kCgbiName[5] = {'C', 'g', 'B', 'I', 0};

// Works only once png_set_read_fn or png_set_write_fn has stored the handler as the I/O pointer.
KImageHandlerPng* handlerOf(png_structp png) {
  return static_cast<KImageHandlerPng*>(png_get_io_ptr(png));
}

}  // namespace

void KImageHandlerPng::readData(png_structp png, png_bytep out, png_size_t length) {
  KImageHandlerPng* self = handlerOf(png);
  // Asking past the end is an error rather than a short read: libpng would go on to parse
  // whatever its buffer held before.
  if (length > self->mSourceSize - self->mSourcePosition) png_error(png, "Read Error");
  std::memcpy(out, self->mSource + self->mSourcePosition, length);
  // The check above bounds length by what is left of a 32-bit size, so the cast loses nothing and
  // the position cannot pass the end.
  self->mSourcePosition += static_cast<std::uint32_t>(length);
}

void KImageHandlerPng::writeData(png_structp png, png_bytep in, png_size_t length) {
  KImageHandlerPng* self = handlerOf(png);
  // Dropping bytes would hand out a broken file as a success.
  if (length > self->mOutputCapacity - self->mOutputPosition) png_error(png, "Write Error");
  std::memcpy(self->mOutput + self->mOutputPosition, in, length);
  // The position doubles as the file size that writeImage reports.
  self->mOutputPosition += static_cast<std::uint32_t>(length);
}

// Nothing is buffered, so there is nothing to do. It is still passed to libpng, which would
// otherwise use its default flush and treat the I/O pointer as a FILE.
void KImageHandlerPng::flushData(png_structp) {}

// An error handler must not return to libpng, so this one ends in a jump to the setjmp in
// readImage.
void KImageHandlerPng::onError(png_structp png, png_const_charp message) {
  engineLog("PNG: library error: %s", message);
  png_longjmp(png, 1);
}

void KImageHandlerPng::onWarning(png_structp, png_const_charp message) {
  engineLog("PNG: library warning: %s", message);
}

// A "CgBI" chunk of a length other than 4 is passed over with a warning and the file is read as
// an ordinary PNG; every other unknown chunk gets the library's own handling.
int KImageHandlerPng::onUnknownChunk(png_structp png, png_unknown_chunkp chunk) {
  if (std::memcmp(chunk->name, kCgbiName, 4) != 0) return 0;
  png_warning(png, "Incorrect CgBI chunk length");
  // A positive result tells libpng the chunk was dealt with. The capital first letter marks it as
  // critical, and a critical chunk left unhandled would be an error.
  return 1;
}

// Resets each pointer, so calling it again, or after the pixels were handed over, frees nothing
// twice.
void KImageHandlerPng::freeBuffers() {
  std::free(mPixels);
  std::free(mRows);
  std::free(mRowBuffer);
  mPixels = nullptr;
  mRows = nullptr;
  mRowBuffer = nullptr;
}

bool KImageHandlerPng::decode(const unsigned char* data, std::uint32_t size, KImage* image) {
  if (KPngCgbiReader::isCgbi(data, size)) return KPngCgbiReader::decode(data, size, image);

  mPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
  if (!mPng) {
    engineLog("PNG: k_png_create_read_struct failed to initialize for decoding");
    return false;
  }
  mInfo = png_create_info_struct(mPng);
  if (!mInfo) {
    engineLog("PNG: k_png_create_info_struct failed to initialize for decoding");
    png_destroy_read_struct(&mPng, nullptr, nullptr);
    return false;
  }
  mSource = data;
  mSourceSize = size;
  mSourcePosition = 0;
  const bool done = readImage(image);
  // The data is borrowed from the caller for this call alone, so no pointer to it is kept.
  mSource = nullptr;
  mSourceSize = 0;
  mSourcePosition = 0;
  png_destroy_read_struct(&mPng, &mInfo, nullptr);
  // Both a plain refusal and a library jump arrive here as false, which keeps the release of the
  // buffers in one place.
  if (!done) freeBuffers();
  return done;
}

bool KImageHandlerPng::readImage(KImage* image) {
  // After a jump, locals changed since this point have indeterminate values. The buffers are
  // members for that reason and can still be freed.
  if (setjmp(png_jmpbuf(mPng))) return false;
  png_set_read_fn(mPng, this, readData);
  // Set before the header is read, so that an oversized picture already fails in png_read_info.
  png_set_user_limits(mPng, kMaxSide, kMaxSide);
  png_set_read_user_chunk_fn(mPng, nullptr, onUnknownChunk);
  png_read_info(mPng, mInfo);

  const int bitDepth = png_get_bit_depth(mPng, mInfo);
  const int colourType = png_get_color_type(mPng, mInfo);
  // These requests bring the rows to 8-bit RGB or RGBA. A 2-bit palette file with a tRNS chunk,
  // for example, ends up with four channels of 8 bits. Grey with alpha is not expanded, keeps two
  // channels and is refused below.
  png_set_strip_16(mPng);
  if (bitDepth < 8) png_set_packing(mPng);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(mPng);
  if (colourType == PNG_COLOR_TYPE_GRAY) {
    if (bitDepth < 8) png_set_expand_gray_1_2_4_to_8(mPng);
    png_set_gray_to_rgb(mPng);
  }
  if (png_get_valid(mPng, mInfo, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(mPng);
  png_set_interlace_handling(mPng);
  // From here on the queries describe the transformed rows, whereas bitDepth and colourType above
  // describe the file.
  png_read_update_info(mPng, mInfo);

  const png_uint_32 width = png_get_image_width(mPng, mInfo);
  const png_uint_32 height = png_get_image_height(mPng, mInfo);
  const int depth = png_get_bit_depth(mPng, mInfo);
  const int channels = png_get_channels(mPng, mInfo);
  const std::size_t rowBytes = png_get_rowbytes(mPng, mInfo);
  if (depth != 8) {
    engineLog("PNG: unsupported bit depth (%d)", depth);
    return false;
  }
  if (channels != 3 && channels != 4) {
    engineLog("PNG: unsupported number of channels (%d)", channels);
    return false;
  }
  mPixels = allocatePixels(width, height);
  mRows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  // Four channels are the picture's own layout: the library writes straight into the pixels.
  if (channels == 3)
    mRowBuffer = static_cast<png_bytep>(std::malloc(std::uint64_t{rowBytes} * height));
  if (!mPixels || !mRows || (channels == 3 && !mRowBuffer)) {
    engineLog("PNG: out of memory");
    return false;
  }
  // For a picture 100 pixels wide, successive rows lie 400 bytes apart in the pixels, or typically
  // 300 bytes apart in the three-channel buffer.
  for (png_uint_32 y = 0; y < height; ++y)
    mRows[y] = channels == 4 ? reinterpret_cast<png_bytep>(mPixels + std::size_t{y} * width)
                             : mRowBuffer + std::size_t{y} * rowBytes;
  png_read_image(mPng, mRows);
  if (channels == 3) {
    for (png_uint_32 y = 0; y < height; ++y) {
      const png_byte* in = mRows[y];
      std::uint32_t* out = mPixels + std::size_t{y} * width;
      for (png_uint_32 x = 0; x < width; ++x, in += 3) out[x] = makePixel(in[0], in[1], in[2], 255);
    }
  }
  // Reads up to the end chunk before the picture is touched, so a file cut off after its image
  // data fails as a whole.
  png_read_end(mPng, nullptr);

  std::free(mRows);
  std::free(mRowBuffer);
  mRows = nullptr;
  mRowBuffer = nullptr;
  image->setPixels(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                   channels == 4, mPixels);
  // If the pointer stayed, a later failed decode on this handler would free pixels the picture
  // holds.
  mPixels = nullptr;
  return true;
}

bool KImageHandlerPng::encode(unsigned char** buffer, std::uint32_t* size, const KImage* image,
                              std::int32_t) {
  if (!isEncodable(image)) return false;
  // With null handlers libpng prints its own messages and still jumps to the setjmp in writeImage.
  mPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!mPng) {
    engineLog("PNG: k_png_create_write_struct failed to initialize for encoding");
    return false;
  }
  mInfo = png_create_info_struct(mPng);
  if (!mInfo) {
    engineLog("PNG: k_png_create_info_struct failed to initialize for encoding");
    png_destroy_write_struct(&mPng, nullptr);
    return false;
  }
  const bool done = writeImage(image, buffer, size);
  png_destroy_write_struct(&mPng, &mInfo);
  std::free(mRows);
  mRows = nullptr;
  // After a success the buffer belongs to the caller through *buffer, and only the member is
  // cleared.
  if (!done) std::free(mOutput);
  mOutput = nullptr;
  mOutputCapacity = 0;
  mOutputPosition = 0;
  return done;
}

bool KImageHandlerPng::writeImage(const KImage* image, unsigned char** buffer,
                                  std::uint32_t* size) {
  if (setjmp(png_jmpbuf(mPng))) return false;
  const png_uint_32 width = image->getWidth();
  const png_uint_32 height = image->getHeight();
  const bool hasAlpha = image->hasAlpha();
  const std::uint64_t capacity = codec::encodedSizeBound(width, height);
  mOutput = static_cast<unsigned char*>(std::malloc(capacity));
  mRows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  // Whichever allocation succeeded is released by encode.
  if (!mOutput || !mRows) return false;
  mOutputCapacity = static_cast<std::uint32_t>(capacity);
  mOutputPosition = 0;
  png_set_write_fn(mPng, this, writeData, flushData);

  png_set_IHDR(mPng, mInfo, width, height, 8,
               hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(mPng, mInfo);
  // The rows are the pixels themselves; without alpha the library drops every fourth byte.
  if (!hasAlpha) png_set_filler(mPng, 0, PNG_FILLER_AFTER);
  for (png_uint_32 y = 0; y < height; ++y)
    mRows[y] = reinterpret_cast<png_bytep>(image->getPixels() + std::size_t{y} * width);
  png_write_image(mPng, mRows);
  // Writes the end chunk; the output position is the full file size only after this.
  png_write_end(mPng, nullptr);

  *buffer = mOutput;
  *size = mOutputPosition;
  return true;
}
