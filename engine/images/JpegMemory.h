// libjpeg source and destination managers over memory buffers. The whole file is handed to the
// library at once; data that ends early is completed with an end-of-image marker, and the
// destination never grows (a full buffer is a library error).
#pragma once

#include <cstdint>

// jpeglib.h expects size_t and FILE to be declared before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

// jmorecfg.h makes TRUE and FALSE macros, which would break the constants of those names in
// platform/win32/Win32Types.h included later in the translation unit (as a unity batch can):
// libjpeg's booleans get names of their own instead.
constexpr boolean kJpegTrue = TRUE;
constexpr boolean kJpegFalse = FALSE;
#undef TRUE
#undef FALSE

void jpeg_memory_src(j_decompress_ptr cinfo, const unsigned char* data, std::uint32_t size);
void jpeg_memory_dest(j_compress_ptr cinfo, unsigned char* buffer, std::uint32_t size);
