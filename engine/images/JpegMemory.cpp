/*
 * Lets libjpeg read from and write to memory that the caller owns. jpeg_memory_src and
 * jpeg_memory_dest only install callbacks and note the buffer; the library calls initSource or
 * initDestination later, when it starts a picture, and these hand over the whole buffer. The
 * callbacks receive the library's own struct and cast it back to the larger one around it. The
 * buffer must stay valid until the library has finished with the picture.
 */
#include "engine/images/JpegMemory.h"

#include <jerror.h>

namespace {

struct MemorySource {
  // Must stay the first member: cinfo->src points to it, and the callbacks cast that pointer to
  // MemorySource.
  jpeg_source_mgr pub;
  const JOCTET* data;
  std::uint32_t size;
  JOCTET endOfImage[2];
};

struct MemoryDestination {
  jpeg_destination_mgr pub;
  JOCTET* buffer;
  std::uint32_t size;
};

void initSource(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
  src->pub.next_input_byte = src->data;
  src->pub.bytes_in_buffer = src->size;
}

// Only reached when the data is used up: the library gets an end-of-image marker, so a file cut
// inside its image data still decodes (the rest filled in by the library).
boolean fillInputBuffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
  std::fputs("jmem_src: fill_input_buffer: should not be called.\n", stderr);
  WARNMS(cinfo, JWRN_JPEG_EOF);
  src->endOfImage[0] = 0xFF;
  src->endOfImage[1] = JPEG_EOI;
  src->pub.next_input_byte = src->endOfImage;
  src->pub.bytes_in_buffer = 2;
  return kJpegTrue;
}

void skipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  // Each refill supplies the two marker bytes, so a skip past the end still finishes: with 3 bytes
  // left and a count of 5, the refill leaves 2 to skip and 2 available.
  while (count > static_cast<long>(src->bytes_in_buffer)) {
    count -= static_cast<long>(src->bytes_in_buffer);
    fillInputBuffer(cinfo);
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void termSource(j_decompress_ptr) {}

void initDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
  if (!dest->buffer) {
    std::fputs("jmem_dest: init_destination: buffer not allocated\n", stderr);
    ERREXIT(cinfo, JERR_BUFFER_SIZE);
  }
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = dest->size;
}

boolean emptyOutputBuffer(j_compress_ptr cinfo) {
  std::fputs("jmem_dest: empty_output_buffer: buffer should not ever be full\n", stderr);
  ERREXIT(cinfo, JERR_BUFFER_SIZE);
  return kJpegFalse;
}

// Nothing to flush, as the bytes are already in the caller's buffer; their number is size less
// free_in_buffer.
void termDestination(j_compress_ptr) {}

}  // namespace

void jpeg_memory_src(j_decompress_ptr cinfo, const unsigned char* data, std::uint32_t size) {
  // A later call on the same cinfo reuses this block, so whatever src already holds must be a
  // MemorySource. The permanent pool keeps it until the cinfo is destroyed.
  if (!cinfo->src) {
    cinfo->src = static_cast<jpeg_source_mgr*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(MemorySource)));
  }
  auto* src = reinterpret_cast<MemorySource*>(cinfo->src);
  src->pub.init_source = initSource;
  src->pub.fill_input_buffer = fillInputBuffer;
  src->pub.skip_input_data = skipInputData;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = termSource;
  src->pub.next_input_byte = nullptr;
  src->pub.bytes_in_buffer = 0;
  src->data = data;
  src->size = size;
}

void jpeg_memory_dest(j_compress_ptr cinfo, unsigned char* buffer, std::uint32_t size) {
  if (!buffer) {
    std::fputs("jpeg_memory_dest: memory buffer needs to be allocated\n", stderr);
    ERREXIT(cinfo, JERR_BUFFER_SIZE);
  }
  if (!cinfo->dest) {
    cinfo->dest = static_cast<jpeg_destination_mgr*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(MemoryDestination)));
  }
  auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
  dest->pub.init_destination = initDestination;
  dest->pub.empty_output_buffer = emptyOutputBuffer;
  dest->pub.term_destination = termDestination;
  dest->buffer = buffer;
  dest->size = size;
}
