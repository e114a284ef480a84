/*
 * Converts JPEG data in memory to pixels and back through libjpeg, one scanline at a time. Each
 * public method puts a state struct in its own frame and passes it to a worker that sets a setjmp
 * recovery point. A fatal library error jumps back there, where the worker frees the buffers the
 * struct still points to, destroys the library object and returns false. A buffer changes owner by
 * being handed over and then having its pointer in the struct set to null.
 */
#include "engine/images/KImageHandlerJpg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "engine/core/KMiscTools.h"
#include "engine/images/CodecSupport.h"
#include "engine/images/JpegMemory.h"
#include "engine/images/KImage.h"

#ifndef JCS_EXTENSIONS
#error "libjpeg-turbo's extended colour spaces are needed"
#endif

namespace {

constexpr long kMaxMemory = 8 * 1024 * 1024;

// A fatal library error returns to the recovery point of the call instead of ending the process.
struct ErrorManager {
  // Has to stay the first member: libjpeg knows just the address of pub, and returnToRecovery
  // casts that address back to the whole struct.
  jpeg_error_mgr pub;
  std::jmp_buf recovery;
};

[[noreturn]] void returnToRecovery(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->recovery, 1);
}

// The state of one call lives outside the function that sets the recovery point, so that what
// it holds is still known after a jump back.
struct DecodeCall {
  jpeg_decompress_struct cinfo;
  ErrorManager error;
  // Null while nothing is owned, because the recovery path frees both buffers without testing
  // them.
  std::uint32_t* pixels = nullptr;
  JSAMPLE* row = nullptr;
};

struct EncodeCall {
  jpeg_compress_struct cinfo;
  ErrorManager error;
  unsigned char* buffer = nullptr;
};

bool runDecode(DecodeCall& call, const unsigned char* data, std::uint32_t size, KImage* image) {
  jpeg_decompress_struct& cinfo = call.cinfo;
  // Installed before the create call, which can itself report an error.
  cinfo.err = jpeg_std_error(&call.error.pub);
  call.error.pub.error_exit = returnToRecovery;
  if (setjmp(call.error.recovery)) {
    std::free(call.pixels);
    std::free(call.row);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // Can be set no earlier, since the create call builds the memory manager that holds this limit.
  cinfo.mem->max_memory_to_use = kMaxMemory;
  jpeg_memory_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, kJpegTrue);
  // Tested before the library allocates its working buffers and before the pixels are allocated,
  // so there is nothing but the library object to release here.
  if (!KImageHandler::isSizeAcceptable(cinfo.image_width, cinfo.image_height)) {
    engineLog("Jpeg: unsupported picture size of %ux%u", cinfo.image_width, cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // Colour files come out of the library straight in the picture's layout (alpha 255).
  const bool colour = cinfo.jpeg_color_space == JCS_YCbCr || cinfo.jpeg_color_space == JCS_RGB;
  // Takes effect only between reading the header, which chooses a default, and starting the
  // decompression.
  if (colour) cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  // Grey files give one component; a CMYK file gives four and is refused.
  if (!colour && cinfo.output_components != 1) {
    engineLog("Jpeg: unsupported number of color components (%d)", cinfo.output_components);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }

  const JDIMENSION width = cinfo.output_width;
  call.pixels = KImageHandler::allocatePixels(width, cinfo.output_height);
  if (!colour) call.row = static_cast<JSAMPLE*>(std::malloc(width));
  if (!call.pixels || (!colour && !call.row)) {
    engineLog("Jpeg: out of memory");
    // Takes the same way out as a library error, which also frees whichever of the two buffers was
    // obtained.
    std::longjmp(call.error.recovery, 1);
  }
  // The library advances output_scanline with each row it delivers, so the loop has no counter of
  // its own.
  while (cinfo.output_scanline < cinfo.output_height) {
    std::uint32_t* out = call.pixels + static_cast<std::size_t>(cinfo.output_scanline) * width;
    JSAMPROW target = colour ? reinterpret_cast<JSAMPROW>(out) : call.row;
    if (jpeg_read_scanlines(&cinfo, &target, 1) != 1) std::longjmp(call.error.recovery, 1);
    if (!colour)
      for (JDIMENSION x = 0; x < width; ++x)
        out[x] = KImageHandler::makePixel(call.row[x], call.row[x], call.row[x], 255);
  }
  // Comes before the hand-over, so that an error raised here still frees the pixels and leaves the
  // picture untouched.
  jpeg_finish_decompress(&cinfo);
  std::free(call.row);
  call.row = nullptr;
  image->setPixels(static_cast<std::int32_t>(width), static_cast<std::int32_t>(cinfo.output_height),
                   false, call.pixels);
  // The picture holds the pixels from here on; the struct must forget them.
  call.pixels = nullptr;
  jpeg_destroy_decompress(&cinfo);
  return true;
}

bool runEncode(EncodeCall& call, const KImage* image, std::int32_t quality, unsigned char** buffer,
               std::uint32_t* size) {
  jpeg_compress_struct& cinfo = call.cinfo;
  cinfo.err = jpeg_std_error(&call.error.pub);
  // Messages still go to the standard error stream; only the ending changes.
  call.error.pub.error_exit = [](j_common_ptr c) {
    (*c->err->output_message)(c);
    // Comes last because it does not return; the message has to be out before the jump.
    returnToRecovery(c);
  };
  if (setjmp(call.error.recovery)) {
    std::free(call.buffer);
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  const std::uint32_t width = image->getWidth();
  const std::uint32_t height = image->getHeight();
  const std::uint64_t capacity = codec::encodedSizeBound(width, height);
  call.buffer = static_cast<unsigned char*>(std::malloc(capacity));
  jpeg_memory_dest(&cinfo, call.buffer, static_cast<std::uint32_t>(capacity));

  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 4;
  // Has to precede jpeg_set_defaults, which derives the file's colour space from it.
  cinfo.in_color_space = JCS_EXT_RGBA;  // the pixels as they are; alpha is dropped
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, kJpegTrue);
  jpeg_start_compress(&cinfo, kJpegTrue);
  while (cinfo.next_scanline < height) {
    auto row = reinterpret_cast<JSAMPROW>(image->getPixels() +
                                          static_cast<std::size_t>(cinfo.next_scanline) * width);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  // Flushes the remaining bytes, so free_in_buffer is final only afterwards. With a capacity of
  // 10000 and 7500 bytes left, the file size is 2500.
  jpeg_finish_compress(&cinfo);
  *size = static_cast<std::uint32_t>(capacity - cinfo.dest->free_in_buffer);
  *buffer = call.buffer;
  call.buffer = nullptr;
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

bool KImageHandlerJpg::decode(const unsigned char* data, std::uint32_t size, KImage* image) {
  DecodeCall call;
  return runDecode(call, data, size, image);
}

bool KImageHandlerJpg::encode(unsigned char** buffer, std::uint32_t* size, const KImage* image,
                              std::int32_t quality) {
  // Refused before any library state exists, so there is nothing to undo.
  if (!isEncodable(image)) return false;
  EncodeCall call;
  return runEncode(call, image, quality, buffer, size);
}
