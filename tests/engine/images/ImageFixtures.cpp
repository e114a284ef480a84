/*
 * Builds small PNG and GIF pieces byte by byte in string buffers, so that a test can control each
 * field, and hands finished files to KImage. For a PNG, pngHeader and other pngChunk results go
 * into pngFile, which compresses the scanlines through deflateData and adds the closing chunks.
 * The functions share no state. Buffers hold zero bytes, so literals that contain them need an
 * explicit length.
 */
#include "tests/engine/images/ImageFixtures.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace imagefixtures {

void put16(Bytes& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(Bytes& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

Bytes be32(std::uint32_t v) {
  Bytes out;
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
  return out;
}

Bytes pngChunk(const std::string& type, const Bytes& data) {
  const Bytes body = type + data;
  // The CRC covers the type and the data but not the length field, which counts the data alone. An
  // empty IEND thus has length 0 and a CRC over four bytes.
  const uLong crc =
      crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.data()), body.size());
  return be32(static_cast<std::uint32_t>(data.size())) + body +
         be32(static_cast<std::uint32_t>(crc));
}

Bytes deflateData(const Bytes& raw, bool zlibWrapper) {
  z_stream z{};
  // A negative window size makes zlib write a raw deflate stream, without its two-byte header and
  // Adler checksum.
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, zlibWrapper ? 15 : -15, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  // deflateBound gives an upper limit for the output, so one deflate call with Z_FINISH can
  // complete the stream; any other result throws.
  Bytes out(deflateBound(&z, raw.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

Bytes pngHeader(std::uint32_t width, std::uint32_t height, int depth, int colourType,
                int interlace) {
  Bytes data = be32(width) + be32(height);
  data += static_cast<char>(depth);
  data += static_cast<char>(colourType);
  data += '\0';
  data += '\0';
  data += static_cast<char>(interlace);
  return pngChunk("IHDR", data);
}

Bytes pngFile(const Bytes& header, const std::vector<Bytes>& chunksBeforeData,
              const Bytes& scanlines, bool zlibWrapper) {
  Bytes out("\x89PNG\r\n\x1a\n", 8);
  bool headerWritten = false;
  for (const Bytes& chunk : chunksBeforeData) {
    // A chunk given before the header (its type at bytes 4..7 is "CgBI") keeps its place.
    if (!headerWritten && chunk.compare(4, 4, "CgBI") != 0) {
      out += header;
      headerWritten = true;
    }
    out += chunk;
  }
  if (!headerWritten) out += header;
  out += pngChunk("IDAT", deflateData(scanlines, zlibWrapper));
  out += pngChunk("IEND", "");
  return out;
}

Bytes gifImageData(const std::vector<int>& indices, int minimumCodeSize, bool endCode) {
  const int clear = 1 << minimumCodeSize;
  const int codeSize = minimumCodeSize + 1;
  Bytes packed;
  std::uint32_t bits = 0;
  int count = 0;
  auto emit = [&](int code) {
    // Codes are packed from the lowest bit up. With minimumCodeSize 2, codes are 3 bits wide:
    // clear code 4 followed by index 1 gives 4 | 1 << 3 = 12.
    bits |= static_cast<std::uint32_t>(code) << count;
    count += codeSize;
    while (count >= 8) {
      packed += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      count -= 8;
    }
  };
  // A clear code before the table would need a wider code keeps every code codeSize bits wide.
  const std::size_t literalsPerClear = static_cast<std::size_t>(clear) - 2;
  // minimumCodeSize must be at least 2, because 1 would make literalsPerClear zero. For 2, a clear
  // code goes before every second index.
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (i % literalsPerClear == 0) emit(clear);
    emit(indices[i]);
  }
  if (endCode) emit(clear + 1);
  if (count > 0) packed += static_cast<char>(bits & 0xFF);

  Bytes out(1, static_cast<char>(minimumCodeSize));
  // A sub-block's length is one byte, so 300 packed bytes become blocks of 255 and 45. The zero
  // length after the loop ends the list.
  for (std::size_t at = 0; at < packed.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
    out += static_cast<char>(n);
    out += packed.substr(at, n);
  }
  out += '\0';
  return out;
}

bool decode(KImage& image, KImageKind kind, const Bytes& file) {
  return image.decode(kind, reinterpret_cast<const unsigned char*>(file.data()),
                      static_cast<std::uint32_t>(file.size()));
}

Rgba pixel(const KImage& image, int x, int y) {
  const auto* p = reinterpret_cast<const unsigned char*>(
      image.getPixels() + static_cast<std::size_t>(y) * image.getWidth() + x);
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace imagefixtures
