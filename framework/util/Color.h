// A colour as four integers red, green, blue, alpha, each meant to lie in 0..255 (not clamped).
#pragma once

#include <cstdint>

namespace Plumo {

class Color {
 public:
  static constexpr std::int32_t kOpaque = 255;

  Color() = default;
  Color(std::int32_t red, std::int32_t green, std::int32_t blue)
      : mRed(red), mGreen(green), mBlue(blue) {}
  Color(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha)
      : mRed(red), mGreen(green), mBlue(blue), mAlpha(alpha) {}
  // 0xAARRGGBB; an alpha byte of 0 means opaque.
  explicit Color(std::int32_t packed);
  // 0x..RRGGBB with the alpha given apart, as it is.
  Color(std::int32_t packed, std::int32_t alpha);
  // A copy keeps all four components: colour tables and drawing states copy colours freely.
  Color(const Color& other) = default;
  Color& operator=(const Color& other) = default;

  std::int32_t GetRed() const { return mRed; }
  std::int32_t GetGreen() const { return mGreen; }
  std::int32_t GetBlue() const { return mBlue; }
  std::int32_t GetAlpha() const { return mAlpha; }
  // alpha << 24 | red << 16 | green << 8 | blue, components not masked.
  std::uint32_t ToInt() const;

  bool operator!=(const Color& other) const;
  bool operator==(const Color& other) const { return !(*this != other); }

  static const Color Black;
  static const Color White;

  std::int32_t mRed = 0;
  std::int32_t mGreen = 0;
  std::int32_t mBlue = 0;
  std::int32_t mAlpha = kOpaque;
};

}  // namespace Plumo
