/*
 * Turns an integer into decimal digits and encodes them one by one; an unknown encoding leaves the
 * zero-filled buffer as empty text.
 */
#include "engine/text/KTextLine.h"

#include <cstdio>

#include "engine/text/KTextFace.h"

KTextNumber::KTextNumber(std::int32_t value, std::int32_t encoding) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(value));
  if (!KTextFace::isKnownEncoding(encoding)) return;
  std::int32_t position = 0;
  for (const char* d = digits; *d; ++d) {
    KTextFace::encodeChar(encoding, mUnits, &position, static_cast<unsigned char>(*d));
  }
}
