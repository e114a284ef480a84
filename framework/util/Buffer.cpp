/*
 * Keeps a run of bytes in one vector, with separate bit counters for its size, its read position
 * and its write position. Integers, flags, byte runs and strings are written through WriteByte and
 * come back through ReadByte, except that ReadString decodes its characters straight from the
 * vector. Values carry no type marks, so a reader must ask for them in the order they were
 * written. GetDataLen reconciles the counted size with the bytes held, and the checksum and the
 * file writer both rely on it. The UTF-8 decoder and the CRC table above the class methods serve
 * ReadString and GetCRC32.
 */
#include "framework/util/Buffer.h"

#include <array>
#include <cstdlib>
#include <limits>

#include "engine/core/KResource.h"
#include "framework/util/PathUtils.h"
#include "platform/crt/Crt.h"

namespace Plumo {
namespace {

constexpr std::int32_t kBitsPerByte = 8;
// The positions are 32-bit bit counts.
constexpr std::int32_t kMaxBytes = std::numeric_limits<std::int32_t>::max() / kBitsPerByte - 1;
constexpr std::uint32_t kCrcPolynomial = 0x04C11DB7u;
constexpr std::uint32_t kReplacement = 0xFFFD;

// Entry i is the remainder left after shifting byte i through all eight bits. For i = 1 the set
// bit reaches the top after seven shifts, and the eighth drops it and leaves the polynomial
// itself, 0x04C11DB7.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i << 24;
    for (int bit = 0; bit < 8; ++bit) c = (c & 0x80000000u) ? (c << 1) ^ kCrcPolynomial : c << 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();
static_assert(kCrcTable[1] == 0x04C11DB7u && kCrcTable[255] == 0xB1F740B4u);

bool isSurrogate(std::uint32_t u) { return u >= 0xD800 && u <= 0xDFFF; }
bool isHighSurrogate(std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// One UTF-8 sequence: up to two UTF-16 units, or false for a malformed one.
struct Decoded {
  std::uint32_t units[2];
  int unitCount;
  std::int32_t bytesUsed;
};

// Decodes the sequence at the front of bytes without reading past remaining. The contents of out
// count only when the result is true.
bool decodeUtf8(const std::uint8_t* bytes, std::int32_t remaining, Decoded& out) {
  if (remaining <= 0) return false;
  const std::uint32_t lead = bytes[0];
  if (lead < 0x80) {
    out = {{lead, 0}, 1, 1};
    return true;
  }
  // A byte from 0x80 to 0xBF can only continue a sequence, never start one.
  if (lead < 0xC0) return false;
  int k = 0;
  std::uint32_t mask = 0;
  // Each mask covers the length bits of a lead byte plus the 0 that ends them, and k becomes the
  // number of continuation bytes. Lead 0xE2 matches 0xF0 with k = 2; five-byte leads are
  // recognised too, and 0xFC and above match nothing.
  for (const std::uint32_t m : {0xE0u, 0xF0u, 0xF8u, 0xFCu}) {
    ++k;
    if ((lead & m) == ((m << 1) & m)) {
      mask = m;
      break;
    }
  }
  if (mask == 0) return false;
  // The payload bits of the lead come first, then six from each continuation byte: E2 82 AC gives
  // 0x2, 0x82 and finally 0x20AC.
  std::uint32_t value = lead & ~mask & 0xFF;
  for (int i = 1; i <= k; ++i) {
    if (i >= remaining) return false;
    const std::uint32_t b = bytes[i];
    if ((b & 0xC0) != 0x80) return false;
    value = (value << 6) | (b & 0x3F);
  }
  const std::uint32_t first = bytes[1];
  // Refuses overlong forms, where a shorter sequence could hold the same value, such as C0 80 for
  // 0 or E0 80 80. This also ensures that a four-byte value is at least 0x10000, which the
  // subtraction below needs.
  if ((k == 1 && (lead & 0x3E) == 0) || (k == 2 && (lead & 0x0F) == 0 && (first & 0x20) == 0) ||
      (k == 3 && (lead & 0x07) == 0 && (first & 0x30) == 0) ||
      (k == 4 && (lead & 0x03) == 0 && (first & 0x38) == 0)) {
    return false;
  }
  out.bytesUsed = 1 + k;
  if (k == 3 && value <= 0x10FFFF) {
    // Splits the 20 bits above 0x10000 into a surrogate pair: 0x1F600 leaves 0xF600, which becomes
    // D83D and DE00.
    const std::uint32_t v = value - 0x10000;
    out.units[0] = 0xD800 + (v >> 10);
    out.units[1] = 0xDC00 + (v & 0x3FF);
    out.unitCount = 2;
    return true;
  }
  // Well-formed sequences above 0x10FFFF are consumed whole and give one replacement unit, so the
  // rest of the string can still be read.
  if (k >= 3) {
    out.units[0] = kReplacement;
    out.unitCount = 1;
    return true;
  }
  if (isSurrogate(value) || value == 0xFFFE || value == 0xFFFF) return false;
  out.units[0] = value;
  out.unitCount = 1;
  return true;
}

}  // namespace

void Buffer::Clear() {
  mData.clear();
  mDataBitSize = 0;
  mReadBitPos = 0;
  mWriteBitPos = 0;
}

// A null pointer or a negative count empties the data, and a longer run is cut to kMaxBytes so
// that the bit size fits in 32 bits.
void Buffer::SetData(const std::uint8_t* data, std::int32_t count) {
  if (!data || count < 0) count = 0;
  if (count > kMaxBytes) count = kMaxBytes;
  mData.assign(data, data + count);
  mDataBitSize = count * kBitsPerByte;
}

const std::uint8_t* Buffer::GetDataPtr() const { return mData.empty() ? nullptr : mData.data(); }

std::int32_t Buffer::GetDataLen() const {
  // Never more than the bytes held: a write after SetData may count past them.
  const std::int32_t length = (mDataBitSize + 7) / kBitsPerByte;
  const auto held = static_cast<std::int32_t>(mData.size());
  return length < held ? length : held;
}

// The position can lie beyond the end, not just on it, because SetData may bring in shorter data
// without moving it.
bool Buffer::AtEnd() const { return mReadBitPos >= mDataBitSize; }

void Buffer::WriteByte(std::uint8_t value) {
  // A byte that would overflow the position or exceed kMaxBytes is dropped, and the position stays
  // where it was.
  if (mWriteBitPos > std::numeric_limits<std::int32_t>::max() - kBitsPerByte ||
      mData.size() >= static_cast<std::size_t>(kMaxBytes)) {
    return;
  }
  const std::int32_t shift = mWriteBitPos % kBitsPerByte;
  const auto index = static_cast<std::size_t>(mWriteBitPos / kBitsPerByte);
  if (shift == 0 || index >= mData.size()) {
    mData.push_back(value);
  } else {
    mData[index] |= static_cast<std::uint8_t>((value << shift) & 0xFF);
    mData.push_back(static_cast<std::uint8_t>(value >> (kBitsPerByte - shift)));
  }
  mWriteBitPos += kBitsPerByte;
  if (mWriteBitPos > mDataBitSize) mDataBitSize = mWriteBitPos;
}

void Buffer::WriteBoolean(bool value) { WriteByte(value ? 1 : 0); }

void Buffer::WriteLong(std::int32_t value) {
  // Unsigned shifts keep negative values well defined: -2 is written as FE FF FF FF.
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) WriteByte(static_cast<std::uint8_t>(bits >> shift));
}

void Buffer::WriteBytes(const std::uint8_t* data, std::int32_t count) {
  if (!data) return;
  for (std::int32_t i = 0; i < count; ++i) WriteByte(data[i]);
}

// The count goes first, low byte first, and counts UTF-16 units rather than encoded bytes: U+00E9
// alone is written as 01 00 C3 A9.
bool Buffer::WriteString(const std::wstring& text) {
  if (text.size() > kMaxStringUnits) return false;
  if (mWriteBitPos % kBitsPerByte != 0) mWriteBitPos += kBitsPerByte - mWriteBitPos % kBitsPerByte;
  WriteByte(static_cast<std::uint8_t>(text.size() & 0xFF));
  WriteByte(static_cast<std::uint8_t>(text.size() >> 8));
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t u = static_cast<std::uint32_t>(text[i]);
    if (isHighSurrogate(u) && i + 1 < text.size() &&
        isLowSurrogate(static_cast<std::uint32_t>(text[i + 1]))) {
      // The increment inside the expression consumes the low surrogate. The pair still counts as
      // two units in the prefix, matching the two that decodeUtf8 returns. D83D DE00 is written as
      // F0 9F 98 80.
      const std::uint32_t c =
          0x10000 + ((u - 0xD800) << 10) + (static_cast<std::uint32_t>(text[++i]) - 0xDC00);
      WriteByte(static_cast<std::uint8_t>(0xF0 | (c >> 18)));
      WriteByte(static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F)));
      WriteByte(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
      WriteByte(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
      continue;
    }
    // A wchar_t wider than 16 bits can hold a value above 0xFFFF. Replacing it with a single unit
    // keeps the count already written correct.
    if (isSurrogate(u) || u > 0xFFFF) u = kReplacement;
    if (u < 0x80) {
      WriteByte(static_cast<std::uint8_t>(u));
    } else if (u < 0x800) {
      WriteByte(static_cast<std::uint8_t>(0xC0 | (u >> 6)));
      WriteByte(static_cast<std::uint8_t>(0x80 | (u & 0x3F)));
    } else {
      WriteByte(static_cast<std::uint8_t>(0xE0 | (u >> 12)));
      WriteByte(static_cast<std::uint8_t>(0x80 | ((u >> 6) & 0x3F)));
      WriteByte(static_cast<std::uint8_t>(0x80 | (u & 0x3F)));
    }
  }
  return true;
}

std::uint8_t Buffer::ReadByte() {
  // Rounding up gives the last byte this read touches, so one test covers both the aligned case
  // and the one that also needs index + 1.
  const auto next = static_cast<std::size_t>((mReadBitPos + 7) / kBitsPerByte);
  if (next >= mData.size()) return 0;
  const std::int32_t shift = mReadBitPos % kBitsPerByte;
  const auto index = static_cast<std::size_t>(mReadBitPos / kBitsPerByte);
  std::uint8_t value = mData[index];
  if (shift != 0)
    value = static_cast<std::uint8_t>((mData[index] >> shift) |
                                      (mData[index + 1] << (kBitsPerByte - shift)));
  mReadBitPos += kBitsPerByte;
  return value;
}

bool Buffer::ReadBoolean() { return ReadByte() != 0; }

// Bytes missing at the end count as 0, so with only 01 02 left the result is 0x0201.
std::int32_t Buffer::ReadLong() {
  std::uint32_t bits = 0;
  for (int shift = 0; shift < 32; shift += 8)
    bits |= static_cast<std::uint32_t>(ReadByte()) << shift;
  return static_cast<std::int32_t>(bits);
}

// Past the end the rest of destination is filled with zeros, since each ReadByte there returns 0.
void Buffer::ReadBytes(std::uint8_t* destination, std::int32_t count) {
  if (!destination) return;
  for (std::int32_t i = 0; i < count; ++i) destination[i] = ReadByte();
}

std::wstring Buffer::ReadString() {
  if (mReadBitPos % kBitsPerByte != 0) mReadBitPos += kBitsPerByte - mReadBitPos % kBitsPerByte;
  const std::uint8_t low = ReadByte();
  const std::uint8_t high = ReadByte();
  // A count of 0x8000 or more turns negative here and gives an empty string, with only the two
  // count bytes consumed.
  const auto count = static_cast<std::int16_t>(low | (high << 8));
  std::wstring text;
  if (count <= 0) return text;
  const std::int32_t start = mReadBitPos / kBitsPerByte;
  // Limited by both the counted size and the bytes really held, because the decoder reads the
  // vector directly without ReadByte's check. A negative result simply skips the loop.
  std::int32_t remaining = (mDataBitSize - mReadBitPos) / kBitsPerByte;
  const auto held = static_cast<std::int32_t>(mData.size()) - start;
  if (remaining > held) remaining = held;
  std::int32_t used = 0;
  while (static_cast<std::int32_t>(text.size()) < count && remaining > 0) {
    Decoded decoded{};
    if (!decodeUtf8(mData.data() + start + used, remaining, decoded)) break;
    // A surrogate pair that would exceed the count is not split; reading stops in front of it.
    if (static_cast<std::int32_t>(text.size()) + decoded.unitCount > count) break;
    for (int i = 0; i < decoded.unitCount; ++i) text += static_cast<wchar_t>(decoded.units[i]);
    used += decoded.bytesUsed;
    remaining -= decoded.bytesUsed;
  }
  mReadBitPos += used * kBitsPerByte;
  return text;
}

// Covers the data from its first byte, whatever the read position. With no final inversion,
// passing one buffer's result as the initial value for the next gives the CRC of both joined.
std::uint32_t Buffer::GetCRC32(std::uint32_t initial) const {
  std::uint32_t crc = initial;
  const std::int32_t length = GetDataLen();
  for (std::int32_t i = 0; i < length; ++i)
    crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ mData[static_cast<std::size_t>(i)]) & 0xFF];
  return crc;
}

bool ReadBufferFromFile(const std::wstring& path, Buffer& buffer) {
  unsigned char* bytes = nullptr;
  std::size_t size = 0;
  if (!KResource::loadFileWide(path.c_str(), &bytes, &size)) return false;
  // The size is checked before the narrowing cast and before the buffer is touched. The loaded
  // block is freed on both outcomes.
  const bool fits = size <= static_cast<std::size_t>(kMaxBytes);
  if (fits) {
    // SetData leaves the positions alone, so Clear has to reset them first for reading to start at
    // byte 0.
    buffer.Clear();
    buffer.SetData(bytes, static_cast<std::int32_t>(size));
  }
  std::free(bytes);
  return fits;
}

bool WriteBufferToFile(const std::wstring& path, const Buffer& buffer) {
  if (path.empty()) return false;
  const std::wstring folder = GetPathFolder(path, false);
  // A bare file name has no folder part, so there is nothing to create.
  if (!folder.empty()) MakeDirectories(folder);
  return platform::writeFileAtomically(platform::resolvePath(path.c_str()), buffer.GetDataPtr(),
                                       static_cast<std::size_t>(buffer.GetDataLen()));
}

}  // namespace Plumo
