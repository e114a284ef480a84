/*
 * Decodes, encodes and counts characters in six text encodings, and picks an encoding from a byte
 * order mark. The caller holds the position, which counts storage units: bytes for 8-bit and
 * UTF-8, 16-bit units for the UTF-16 forms, 32-bit units for UTF-32. decodeChar and encodeChar
 * move it, so repeated calls walk through a text. No lengths are passed for these, so texts need a
 * terminator and buffers need enough room.
 */
#include "engine/text/KTextFace.h"

namespace {

constexpr std::uint32_t kQuestionMark = 0x3F;
constexpr std::uint32_t kHighSurrogateFirst = 0xD800;
constexpr std::uint32_t kLowSurrogateFirst = 0xDC00;
constexpr std::uint32_t kSurrogateEnd = 0xE000;
constexpr std::uint32_t kFirstSupplementary = 0x10000;
constexpr std::uint32_t kLastCodePoint = 0x10FFFF;

bool isHighSurrogate(std::uint32_t u) { return u >= kHighSurrogateFirst && u < kLowSurrogateFirst; }
bool isLowSurrogate(std::uint32_t u) { return u >= kLowSurrogateFirst && u < kSurrogateEnd; }
bool isContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
std::uint32_t combine(std::uint32_t high, std::uint32_t low) {
  return kFirstSupplementary + ((high - kHighSurrogateFirst) << 10) + (low - kLowSurrogateFirst);
}

// One 16-bit unit at an index, in the encoding's storage.
std::uint32_t unit16(std::int32_t encoding, const void* text, std::int32_t index) {
  if (encoding == K_TEXT_UTF16) {
    // wchar_t is wider than 16 bits on some platforms, so only the low 16 bits are kept.
    return static_cast<std::uint32_t>(static_cast<const wchar_t*>(text)[index]) & 0xFFFF;
  }
  // Going byte by byte makes the result independent of the machine's byte order and of the text's
  // alignment.
  const auto* bytes = static_cast<const std::uint8_t*>(text) + 2 * index;
  return encoding == K_TEXT_UTF16LE ? (bytes[0] | (bytes[1] << 8)) : ((bytes[0] << 8) | bytes[1]);
}

void putUnit16(std::int32_t encoding, void* buffer, std::int32_t& position, std::uint32_t unit) {
  if (encoding == K_TEXT_UTF16) {
    static_cast<wchar_t*>(buffer)[position++] = static_cast<wchar_t>(unit);
    return;
  }
  auto* bytes = static_cast<std::uint8_t*>(buffer) + 2 * position++;
  const auto low = static_cast<std::uint8_t>(unit & 0xFF);
  const auto high = static_cast<std::uint8_t>(unit >> 8);
  bytes[0] = encoding == K_TEXT_UTF16LE ? low : high;
  bytes[1] = encoding == K_TEXT_UTF16LE ? high : low;
}

// The lead byte's high bits tell how many bytes follow, and each adds six bits: E2 82 AC builds
// 0x2, 0x82, then 0x20AC. A byte that cannot lead a sequence is returned as its own value, so the
// position still advances.
std::uint32_t decodeUtf8Forward(const std::uint8_t* text, std::int32_t& position) {
  const std::uint32_t lead = text[position++];
  int continuation = 0;
  std::uint32_t value = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    continuation = 1;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    continuation = 2;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    continuation = 3;
    value = lead & 0x07;
  } else {
    return lead;
  }
  for (int i = 0; i < continuation; ++i) {
    const std::uint8_t b = text[position];
    if (b == 0) return 0;  // the terminator cuts the sequence; the caller stops here
    ++position;
    value = (value << 6) | (b & 0x3F);
  }
  return value;
}

}  // namespace

// The result tells whether the arguments were usable, not whether a mark was found: with no mark
// it is true and the encoding is 8-bit. A UTF-16 mark counts only from 3 bytes up and a UTF-8 mark
// from 4, so a mark with nothing after it reads as 8-bit.
bool KTextFace::detectBom(const unsigned char* bytes, std::int32_t length, std::int32_t* encoding) {
  if (!bytes || length <= 0 || !encoding) return false;
  *encoding = K_TEXT_8BIT;
  if (length >= 3) {
    if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
      *encoding = K_TEXT_UTF16LE;
      return true;
    }
    if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
      *encoding = K_TEXT_UTF16BE;
      return true;
    }
  }
  if (length >= 4 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    *encoding = K_TEXT_UTF8;
  return true;
}

// Forward reads at the position and then moves past the character; backward moves first, so the
// position must start just after the character wanted. Only UTF-8 checks for the start of the text
// when going backward; in the other encodings the caller must stop at 0.
std::uint32_t KTextFace::decodeChar(std::int32_t encoding, const void* text, std::int32_t* position,
                                    bool forward) {
  if (!text || !position) return 0;
  std::int32_t& pos = *position;
  switch (encoding) {
    case K_TEXT_8BIT: {
      const auto* bytes = static_cast<const std::uint8_t*>(text);
      return forward ? bytes[pos++] : bytes[--pos];
    }
    case K_TEXT_UTF32: {
      const auto* units = static_cast<const std::uint32_t*>(text);
      return forward ? units[pos++] : units[--pos];
    }
    case K_TEXT_UTF8: {
      const auto* bytes = static_cast<const std::uint8_t*>(text);
      if (forward) return decodeUtf8Forward(bytes, pos);
      if (pos <= 0) return 0;
      --pos;
      while (pos > 0 && isContinuation(bytes[pos])) --pos;
      // Decoding advances a copy, so the caller's position stays on the lead byte, ready for the
      // next backward step.
      std::int32_t start = pos;
      const std::uint32_t value = decodeUtf8Forward(bytes, start);
      return value;
    }
    case K_TEXT_UTF16:
    case K_TEXT_UTF16LE:
    case K_TEXT_UTF16BE: {
      if (forward) {
        const std::uint32_t u = unit16(encoding, text, pos++);
        if (isHighSurrogate(u)) {
          // The next unit is only peeked at. Unless it completes the pair, it stays unread for the
          // next call, which matters when it is the terminator.
          const std::uint32_t v = unit16(encoding, text, pos);
          if (isLowSurrogate(v)) {
            ++pos;
            return combine(u, v);
          }
        }
        return u;
      }
      const std::uint32_t v = unit16(encoding, text, --pos);
      // The position test keeps a low surrogate at the very start from reading before the text; it
      // is returned alone.
      if (isLowSurrogate(v) && pos > 0) {
        const std::uint32_t u = unit16(encoding, text, pos - 1);
        if (isHighSurrogate(u)) {
          --pos;
          return combine(u, v);
        }
      }
      return v;
    }
    default:
      // The position does not move here, so a loop that waits for the terminator must rule out
      // unknown encodings first.
      return static_cast<std::uint32_t>(encoding);
  }
}

// Writes one character and no terminator, unless c is 0. One call takes at most 4 bytes in UTF-8
// or two units in UTF-16, and an unknown encoding writes nothing.
void KTextFace::encodeChar(std::int32_t encoding, void* buffer, std::int32_t* position,
                           std::uint32_t c) {
  if (!buffer || !position) return;
  std::int32_t& pos = *position;
  switch (encoding) {
    case K_TEXT_8BIT:
      static_cast<std::uint8_t*>(buffer)[pos++] =
          static_cast<std::uint8_t>(c < 256 ? c : kQuestionMark);
      return;
    case K_TEXT_UTF8: {
      auto* out = static_cast<std::uint8_t*>(buffer);
      auto put = [&](std::uint32_t b) { out[pos++] = static_cast<std::uint8_t>(b); };
      if (c < 0x80) {
        put(c);
      } else if (c <= 0x7FF) {
        // U+00E9 becomes C3 A9: the top bits 3 go into the lead byte and the low six bits, 0x29,
        // into the second.
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
      } else if (c <= 0xFFFF) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
      } else if (c <= kLastCodePoint) {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
      } else {
        put(kQuestionMark);
      }
      return;
    }
    case K_TEXT_UTF16:
    case K_TEXT_UTF16LE:
    case K_TEXT_UTF16BE:
      if (c < kFirstSupplementary) {
        putUnit16(encoding, buffer, pos, c);
      } else if (c > kLastCodePoint) {
        putUnit16(encoding, buffer, pos, kQuestionMark);
      } else {
        putUnit16(encoding, buffer, pos, kHighSurrogateFirst + ((c - kFirstSupplementary) >> 10));
        // The offset 0x10000 has its low ten bits clear, so they can be taken from c without
        // subtracting it: 0x1F600 gives D83D, then DE00.
        putUnit16(encoding, buffer, pos, kLowSurrogateFirst + (c & 0x3FF));
      }
      return;
    case K_TEXT_UTF32:
      static_cast<std::uint32_t*>(buffer)[pos++] = c;
      return;
    default:
      return;
  }
}

std::int32_t KTextFace::countChars(std::int32_t encoding, const void* text) {
  if (!text) return 0;
  std::int32_t count = 0;
  switch (encoding) {
    case K_TEXT_8BIT:
    case K_TEXT_UTF8: {
      const auto* bytes = static_cast<const std::uint8_t*>(text);
      for (; *bytes; ++bytes) {
        // Each UTF-8 character is counted at its first byte, so E2 82 AC adds one.
        if (encoding == K_TEXT_8BIT || !isContinuation(*bytes)) ++count;
      }
      return count;
    }
    case K_TEXT_UTF16:
    case K_TEXT_UTF16LE:
    case K_TEXT_UTF16BE:
      for (std::int32_t i = 0;; ++i) {
        const std::uint32_t u = unit16(encoding, text, i);
        if (u == 0) return count;
        // A surrogate pair is counted once, at its low half.
        if (!isHighSurrogate(u)) ++count;
      }
    case K_TEXT_UTF32: {
      const auto* units = static_cast<const std::uint32_t*>(text);
      while (units[count]) ++count;
      return count;
    }
    default:
      return 0;
  }
}
