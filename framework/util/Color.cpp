/*
 * Converts colours between four separate components and one packed 0xAARRGGBB integer, and
 * compares them component by component.
 */
#include "framework/util/Color.h"

namespace Plumo {
namespace {

std::int32_t byteAt(std::int32_t packed, int shift) {
  // The unsigned cast avoids sign extension when the alpha byte is 0x80 or more.
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(packed) >> shift) & 0xFF);
}

}  // namespace

const Color Color::Black(0, 0, 0, 255);
const Color Color::White(255, 255, 255, 255);

Color::Color(std::int32_t packed)
    : mRed(byteAt(packed, 16)),
      mGreen(byteAt(packed, 8)),
      mBlue(byteAt(packed, 0)),
      mAlpha(byteAt(packed, 24)) {
  // So 0x00FF0000 becomes opaque red; a fully transparent colour needs the constructor that takes
  // alpha separately.
  if (mAlpha == 0) mAlpha = kOpaque;
}

Color::Color(std::int32_t packed, std::int32_t alpha)
    : mRed(byteAt(packed, 16)),
      mGreen(byteAt(packed, 8)),
      mBlue(byteAt(packed, 0)),
      mAlpha(alpha) {}

std::uint32_t Color::ToInt() const {
  return (static_cast<std::uint32_t>(mAlpha) << 24) | (static_cast<std::uint32_t>(mRed) << 16) |
         (static_cast<std::uint32_t>(mGreen) << 8) | static_cast<std::uint32_t>(mBlue);
}

bool Color::operator!=(const Color& other) const {
  return mRed != other.mRed || mGreen != other.mGreen || mBlue != other.mBlue ||
         mAlpha != other.mAlpha;
}

}  // namespace Plumo
