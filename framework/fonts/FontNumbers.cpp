/*
 * Reads integers and floats from the start of wide text and narrows numbers without overflow. Both
 * readers skip white space and a sign, ignore whatever follows the number, and return false with
 * out untouched when no digits are found. Values out of range are not errors: integers stop at the
 * nearest limit and floats become infinity or zero. The 16-bit and 32-bit helpers saturate in the
 * same way.
 */
#include "framework/fonts/FontNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "framework/util/StringUtils.h"

namespace Plumo {

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

std::int32_t clamp32(std::int64_t value) {
  if (value > kInt32Max) return static_cast<std::int32_t>(kInt32Max);
  if (value < kInt32Min) return static_cast<std::int32_t>(kInt32Min);
  return static_cast<std::int32_t>(value);
}

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Past leading white space and a sign; negative tells the sign.
std::size_t skipToNumber(const std::wstring& text, bool& negative) {
  std::size_t i = 0;
  while (i < text.size() && IsWhiteSpace(static_cast<std::uint32_t>(text[i]))) ++i;
  negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
    negative = text[i] == L'-';
    ++i;
  }
  return i;
}

// The limits are tested before the cast, since converting a float outside the target's range is
// undefined; not-a-number becomes 0.
std::int16_t saturate16(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 32767.0f) return 32767;
  if (value <= -32768.0f) return -32768;
  return static_cast<std::int16_t>(value);
}

}  // namespace

bool ReadFontInt(const std::wstring& text, std::int32_t& out) {
  bool negative = false;
  std::size_t i = skipToNumber(text, negative);
  if (i >= text.size() || !isDigit(text[i])) return false;
  // Past 2^32 the value saturates either way; stop growing there.
  std::int64_t value = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    // Growth starts from 2^31 at most, so ten times that plus a digit fits easily in 64 bits. The
    // remaining digits are still stepped over.
    if (value <= kInt32Max + 1) value = value * 10 + (text[i] - L'0');
  }
  out = clamp32(negative ? -value : value);
  return true;
}

bool ReadFontFloat(const std::wstring& text, float& out) {
  bool negative = false;
  std::size_t i = skipToNumber(text, negative);
  // The number's characters, narrowed: digits, one '.', then an exponent.
  std::string number;
  std::int64_t integerDigits = 0;
  bool digits = false;
  bool leading = true;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    digits = true;
    // Leading zeros are dropped so that integerDigits counts only those that matter: "007" counts
    // 1.
    if (leading && text[i] == L'0') continue;
    leading = false;
    ++integerDigits;
    number += static_cast<char>(text[i]);
  }
  // Gives a text such as ".5" a digit before the point, making it "0.5".
  if (number.empty()) number.push_back('0');
  // The power of ten of the first significant digit, roughly: digits before the point, or
  // minus the zeros after it.
  std::int64_t magnitude = integerDigits;
  if (i < text.size() && text[i] == L'.') {
    number += '.';
    bool significant = integerDigits > 0;
    for (++i; i < text.size() && isDigit(text[i]); ++i) {
      digits = true;
      if (!significant && text[i] == L'0') --magnitude;
      if (text[i] != L'0') significant = true;
      number += static_cast<char>(text[i]);
    }
  }
  if (!digits) return false;
  std::int64_t exponent = 0;
  if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
    bool expNegative = false;
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == L'+' || text[j] == L'-')) expNegative = text[j++] == L'-';
    // An "e" without digits after it is not an exponent, so "2em" reads as 2.
    if (j < text.size() && isDigit(text[j])) {
      for (; j < text.size() && isDigit(text[j]); ++j) {
        // Stops growing at six digits, far beyond a double's range, so a long exponent cannot
        // overflow.
        if (exponent < 100000) exponent = exponent * 10 + (text[j] - L'0');
      }
      if (expNegative) exponent = -exponent;
      number += 'e' + std::to_string(exponent);
    }
  }
  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  // from_chars leaves value unchanged here, so the size is judged from the digits: "1e400" gives 1
  // + 400, above zero, hence infinity; "0.001e-400" gives -2 - 400, hence 0.
  if (result.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double.
    value = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (result.ec != std::errc()) {
    return false;
  }
  if (negative) value = -value;
  // A double beyond the float range is turned into infinity by hand, as the plain cast would be
  // undefined.
  const double largest = std::numeric_limits<float>::max();
  if (value > largest) {
    out = std::numeric_limits<float>::infinity();
  } else if (value < -largest) {
    out = -std::numeric_limits<float>::infinity();
  } else {
    out = static_cast<float>(value);
  }
  return true;
}

// Rounds down before saturating: -1.5 gives -2, where CeilTo16 gives -1.
std::int16_t FloorTo16(float value) { return saturate16(std::floor(value)); }

std::int16_t CeilTo16(float value) { return saturate16(std::ceil(value)); }

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  // The sum is formed in 64 bits, where two 32-bit values cannot overflow: 2147483647 plus 1 stays
  // 2147483647.
  return clamp32(static_cast<std::int64_t>(a) + b);
}

std::int32_t Saturate32(std::int64_t value) { return clamp32(value); }

}  // namespace Plumo
