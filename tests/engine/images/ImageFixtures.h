// Builders for small picture files used by the codec tests, and helpers to look at pixels.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/images/KImage.h"

namespace imagefixtures {

using Bytes = std::string;
using Rgba = std::array<int, 4>;

void put16(Bytes& out, std::uint32_t v);  // little-endian
void put32(Bytes& out, std::uint32_t v);  // little-endian
Bytes be32(std::uint32_t v);

// PNG pieces: a chunk with its CRC, and image data compressed with or without the zlib wrapper.
Bytes pngChunk(const std::string& type, const Bytes& data);
Bytes deflateData(const Bytes& raw, bool zlibWrapper);
Bytes pngHeader(std::uint32_t width, std::uint32_t height, int depth, int colourType,
                int interlace = 0);
// Signature, chunks..., IDAT with the scanlines (filter bytes included), IEND.
Bytes pngFile(const Bytes& header, const std::vector<Bytes>& chunksBeforeData,
              const Bytes& scanlines, bool zlibWrapper = true);

// GIF image data: minimum code size, then sub-blocks of codes that never let the table grow.
Bytes gifImageData(const std::vector<int>& indices, int minimumCodeSize, bool endCode = true);

bool decode(KImage& image, KImageKind kind, const Bytes& file);
Rgba pixel(const KImage& image, int x, int y);

}  // namespace imagefixtures
