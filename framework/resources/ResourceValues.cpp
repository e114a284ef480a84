/*
 * Turns manifest texts into numbers. Both public functions rest on one integer reader that
 * saturates and reports overflow: ReadResourceInt drops that report, while the percent and pixel
 * scales treat it as a failure.
 */
#include "framework/resources/ResourceValues.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "framework/images/PlumoImage.h"
#include "framework/util/StringUtils.h"

namespace Plumo {

namespace {

constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr double kPercent = 100.0;

// The base-10 reading; outOfRange tells whether the value left the 32-bit range.
std::int32_t readInt(const std::wstring& text, bool& outOfRange) {
  std::size_t i = 0;
  while (i < text.size() && IsWhiteSpace(static_cast<std::uint32_t>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  std::int64_t value = 0;
  outOfRange = false;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + (text[i] - L'0');
    // Holding the value one above the maximum keeps long digit runs from overflowing 64 bits, and
    // still lets -2147483648 through unflagged.
    if (value > kIntMax + 1) {
      value = kIntMax + 1;
      outOfRange = true;
    }
  }
  if (negative) value = -value;
  if (value < kIntMin || value > kIntMax) outOfRange = true;
  if (value < kIntMin) return static_cast<std::int32_t>(kIntMin);
  if (value > kIntMax) return static_cast<std::int32_t>(kIntMax);
  return static_cast<std::int32_t>(value);
}

// A whole number before the marker, divided by the divisor; 0, negatives and values beyond 32
// bits do not count.
bool readCount(const std::wstring& text, std::size_t marker, double divisor, double& factor) {
  bool outOfRange = false;
  const std::int32_t count = readInt(text.substr(0, marker), outOfRange);
  // The divisor test guards "px" scales of a picture side of 0.
  if (outOfRange || count <= 0 || divisor <= 0) return false;
  factor = count / divisor;
  return true;
}

}  // namespace

std::int32_t ReadResourceInt(const std::wstring& text) {
  bool outOfRange = false;
  return readInt(text, outOfRange);
}

bool ReadScaleFactor(const std::wstring& text, std::int32_t size, double& factor) {
  factor = 1.0;
  if (text.empty()) return true;
  bool read = false;
  // "50%" gives 0.5, and "64px" on a side of 128 also gives 0.5. The percent sign is looked for
  // first.
  if (const std::size_t percent = text.find(L'%'); percent != std::wstring::npos) {
    read = readCount(text, percent, kPercent, factor);
  } else if (const std::size_t px = text.find(L"px"); px != std::wstring::npos) {
    read = readCount(text, px, static_cast<double>(size), factor);
  } else {
    float value = 0;
    read = std::swscanf(text.c_str(), L"%f", &value) == 1;
    factor = value;
  }
  if (!read || !std::isfinite(factor) || factor <= 0) return false;
  // The side the picture scaler makes of it.
  const double side = std::trunc(size * static_cast<double>(static_cast<float>(factor)));
  return side >= 1 && side <= PlumoImage::kMaxSide;
}

}  // namespace Plumo
