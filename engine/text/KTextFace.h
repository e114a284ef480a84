// The text-face interface of the bitmap and TrueType fonts, and the engine's text encodings:
// byte-order-mark detection and one-character decoding and encoding, shared with the
// framework's XML reader and writer.
#pragma once

#include <cstdint>

#include "engine/core/KObjectBase.h"

// Text encoding ids. Machine-order UTF-16 is the program's own wide text, one wchar_t per
// 16-bit unit; the little- and big-endian forms are 16-bit units stored as bytes (file data).
enum KTextEncoding : std::int32_t {
  K_TEXT_8BIT = 0,
  K_TEXT_UTF8 = 1,
  K_TEXT_UTF16 = 2,
  K_TEXT_UTF16LE = 3,
  K_TEXT_UTF16BE = 4,
  K_TEXT_UTF32 = 5,
};

class KTextFace : public KObjectBase {
 public:
  // False for no bytes or length <= 0 (encoding untouched); else the encoding the mark names,
  // 0 without one. The mark itself is not skipped.
  static bool detectBom(const unsigned char* bytes, std::int32_t length, std::int32_t* encoding);

  // One character at (forward) or just before (backward) the position, in units of the
  // encoding; the position moves past it. Malformed UTF-8 decodes byte by byte; a 0 byte inside
  // a sequence stops there and gives 0. Another id reads nothing and returns the id.
  static std::uint32_t decodeChar(std::int32_t encoding, const void* text, std::int32_t* position,
                                  bool forward);

  // Writes one code point at the position and moves past it; room for 4 bytes (UTF-8), 2 units
  // (UTF-16) or 1 unit is the caller's. What an encoding cannot hold becomes "?".
  static void encodeChar(std::int32_t encoding, void* buffer, std::int32_t* position,
                         std::uint32_t codePoint);
};
