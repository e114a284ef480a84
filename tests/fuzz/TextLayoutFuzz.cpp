// Paragraph layout and single-line text routines over arbitrary text in every encoding: the
// first bytes choose the encoding, the alignment and the box width, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/text/KText.h"

namespace {

// Covers codes 32 to 255 plus two wider code points, one of them beyond 16 bits. The face gets
// only a pointer to the table, so the record with code 0 has to stay last to mark its end.
std::vector<KTextGlyphRecord> records() {
  std::vector<KTextGlyphRecord> table;
  for (std::uint32_t c = 32; c < 256; ++c) {
    // Some glyphs step the pen back, as bitmap fonts' offsets may.
    const std::int32_t xOffset = (c % 7 == 0) ? -3 : 0;
    table.push_back({c, 0, 0, 7, 15, static_cast<std::int16_t>(4 + c % 9), 16, 0, xOffset, 1});
  }
  table.push_back({0x4E2D, 0, 0, 15, 15, 16, 16, 0, 0, 0});
  table.push_back({0x1F600, 0, 0, 15, 15, 16, 16, 0, 0, 0});
  table.push_back({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  return table;
}

// The text in the encoding's own units, terminated.
std::vector<std::uint32_t> textUnits(std::int32_t encoding, const std::uint8_t* data,
                                     std::size_t size) {
  // One 32-bit unit per input byte, plus two, is enough for every encoding. The zero fill
  // terminates the text at any unit size, and the element type keeps the wider units aligned.
  std::vector<std::uint32_t> storage(size + 2, 0);
  if (encoding == K_TEXT_UTF16) {
    auto* units = reinterpret_cast<wchar_t*>(storage.data());
    // Units are little-endian, and an odd last byte is dropped: bytes 41 00 42 give the single
    // unit 0x0041.
    for (std::size_t i = 0; i + 1 < size; i += 2) units[i / 2] = data[i] | (data[i + 1] << 8);
  } else if (encoding == K_TEXT_UTF32) {
    for (std::size_t i = 0; i + 3 < size; i += 4) {
      // The top byte is widened before the shift, since 0x80 or more shifted by 24 would not fit a
      // signed int.
      storage[i / 4] = data[i] | (data[i + 1] << 8) | (data[i + 2] << 16) |
                       (static_cast<std::uint32_t>(data[i + 3]) << 24);
    }
  } else {
    auto* bytes = reinterpret_cast<std::uint8_t*>(storage.data());
    for (std::size_t i = 0; i < size; ++i) bytes[i] = data[i];
  }
  return storage;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so the table is built once and outlives each face that is given its pointer.
  static const std::vector<KTextGlyphRecord> table = records();
  // The three control bytes must be there before they are read; the text itself may be empty.
  if (size < 3) return 0;
  const std::int32_t encoding = data[0] % 6;
  const std::int32_t align = data[1] % 7;
  // Ranges from -8 to 247, so zero and negative box widths are tried too.
  const std::int32_t width = data[2] - 8;
  const std::vector<std::uint32_t> text = textUnits(encoding, data + 3, size - 3);

  // The encoding is set on the class, not on a face, and must match the units built above.
  KText::setTextEncoding(encoding);
  KText face;
  face.loadFontTable(table.data());
  face.setYSpacing(static_cast<float>(data[2] % 5));
  const std::int32_t height = face.getMultilineHeight(text.data(), 0, width, 0, align, 0.0f, -1.0f);
  // Even a text with no characters must measure at least 16 high.
  if (height < 16) std::abort();
  face.getMultilineWidth(text.data(), 0, width, 0, align, 0.5f, -1.0f);
  face.drawMultiline(text.data(), 0, width, 0, align, 0.0f, -1.0f);
  std::int32_t l, t, r, b;
  face.getMultilineCaret(text.data(), 0, 0, width, 400, align, 0, 0, 0.0f, data[2], &l, &t, &r, &b,
                         -1.0f);
  face.getMultilineIndexAt(text.data(), 0, 0, width, 400, align, 0, 0, 0.0f, data[1], data[2],
                           -1.0f);
  const float w = face.getStringWidth(text.data(), 0.0f, 1.0f, -1);
  face.drawStringFromRight(text.data(), 100, 0, 0.0f);
  // Passes on the width just measured. Each character takes at least one input byte, so the index
  // can never exceed the input size.
  const std::int32_t at = face.getCharIndexAtF(text.data(), 0.0f, 0.0f, 0.0f, 0.0f, w, true, -1);
  if (at < 0 || at > static_cast<std::int32_t>(size)) std::abort();
  return 0;
}
