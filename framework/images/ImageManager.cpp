/*
 * Edits an image's 32-bit pixels and loads images from files. The pixel operations take the
 * image's lock, fetch its bits and stop if there are none. Tint, mirrors and hue then write in
 * place and report with BitsChanged, while scaling and rotation build a separate buffer and hand
 * it over with SetBits because the size can change. The loader creates the image itself and passes
 * ownership to the caller.
 */
#include "framework/images/ImageManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/images/KImage.h"
#include "framework/images/PixelChannels.h"
#include "framework/images/PlumoImage.h"
#include "framework/util/ScopedLock.h"
#include "framework/util/StringUtils.h"

namespace Plumo {

namespace {

constexpr std::int64_t kByteMax = 255;
constexpr std::int32_t kHueSteps = 256;

std::uint32_t channelByte(std::uint32_t pixel, int shift) { return pixel >> shift & 0xFFu; }

std::uint32_t clampByte(std::int64_t value) {
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, kByteMax));
}

// The pixels and size of an image whose copy exists; lock held by the caller.
struct Pixels {
  std::uint32_t* bits = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::size_t count() const { return static_cast<std::size_t>(width) * height; }
};

// An empty size also yields null bits, so callers need a single test.
Pixels pixelsOf(PlumoImage* image) {
  Pixels p;
  p.bits = image->GetBits();
  p.width = image->GetWidth();
  p.height = image->GetHeight();
  if (p.width <= 0 || p.height <= 0) p.bits = nullptr;
  return p;
}

// Integer HSL: hue on a circle of 256 steps; each triple is (r, g, b).
std::uint32_t shiftPixelHue(std::uint32_t pixel, std::int64_t shift) {
  // Signed values, because differences such as g - max below go negative.
  const std::int64_t r = channelByte(pixel, kRedShift);
  const std::int64_t g = channelByte(pixel, kGreenShift);
  const std::int64_t b = channelByte(pixel, kBlueShift);
  const std::int64_t max = std::max({r, g, b});
  const std::int64_t min = std::min({r, g, b});
  const std::int64_t d = max - min;
  const std::int64_t l = (max + min) / 2;
  std::int64_t hue = 0;
  std::int64_t s = 0;
  if (d != 0) {
    // Neither divisor can be 0 here: both sums reach their extremes only for black or white, where
    // d is 0. Saturation runs up to 256, not 255.
    s = l <= 128 ? (d * 256) / (max + min) : (d * 256) / (512 - max - min);
    // The circle has six parts of 256 units, 1536 in all, and the division by 6 brings it to
    // 0..256. Which channel is largest and which smallest picks the part. Pure red gives 1280 +
    // 256 = 1536, so hue 256.
    if (r == max)
      hue = g == min ? 1280 + ((max - b) * 256) / d : 256 + ((g - max) * 256) / d;
    else if (g == max)
      hue = b == min ? 256 + ((max - r) * 256) / d : 768 + ((b - max) * 256) / d;
    else
      hue = r == min ? 768 + ((max - g) * 256) / d : 1280 + ((r - max) * 256) / d;
    hue /= 6;
  }
  hue += shift;
  // Needed even for a shift of 0, since pure red arrives as 256, the same point as 0.
  if (hue >= kHueSteps) hue -= kHueSteps;
  // m2 becomes the largest output channel and m1 the smallest. For grey s is 0, so both equal l
  // and a shift changes nothing. Pure red has l 127 and s 256, which gives m2 254 and m1 0;
  // integer rounding costs one level.
  const std::int64_t m2 = l < 128 ? ((s + 255) * l) / 255 : l + s - (l * s) / 255;
  const std::int64_t m1 = 2 * l - m2;
  const std::int64_t sector = (hue * 6) >> 8;
  // The position within the sector, scaled to about 0..255. Pure red shifted by 85 has hue 85,
  // sector 1 and f = (85 - 42) * 6 = 258.
  const std::int64_t f = (hue - (sector * 256) / 6) * 6;
  const double delta = static_cast<double>(m2 - m1) * static_cast<double>(f) / 255.0;
  // As f can pass 255, delta can overshoot m2 - m1, hence the limits. In the red example falling
  // would be -2 and becomes 0, so the pixel turns into (0, 254, 0).
  const std::int64_t rising = std::min<std::int64_t>(static_cast<std::int64_t>(m1 + delta), 255);
  const std::int64_t falling = std::max<std::int64_t>(static_cast<std::int64_t>(m2 - delta), 0);
  std::int64_t out[3];
  switch (sector) {
    case 1:
      out[0] = falling, out[1] = m2, out[2] = m1;
      break;
    case 2:
      out[0] = m1, out[1] = m2, out[2] = rising;
      break;
    case 3:
      out[0] = m1, out[1] = falling, out[2] = m2;
      break;
    case 4:
      out[0] = rising, out[1] = m1, out[2] = m2;
      break;
    case 5:
      out[0] = m2, out[1] = m1, out[2] = falling;
      break;
    default:
      out[0] = m2, out[1] = rising, out[2] = m1;
      break;
  }
  // Alpha is copied from the source pixel untouched.
  return (pixel & 0xFFu << kAlphaShift) | clampByte(out[0]) << kRedShift |
         clampByte(out[1]) << kGreenShift | clampByte(out[2]) << kBlueShift;
}

}  // namespace

void ImageManager::Colorize(PlumoImage* image, const Color& color) {
  if (!image) return;
  ScopedLock hold(image->GetLock());
  const Pixels p = pixelsOf(image);
  if (!p.bits) return;
  const std::int64_t factors[4] = {color.mRed, color.mGreen, color.mBlue, color.mAlpha};
  const int shifts[4] = {kRedShift, kGreenShift, kBlueShift, kAlphaShift};
  // One factor above 255 moves all four channels from the shift to the exact division. With the
  // shift, a factor of 255 turns 200 into 199; with the division, a factor of 510 turns 100 into
  // 200, and clampByte stops larger results at 255.
  const bool small = std::all_of(std::begin(factors), std::end(factors),
                                 [](std::int64_t f) { return f <= kByteMax; });
  for (std::size_t i = 0; i < p.count(); ++i) {
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
      const std::int64_t product =
          static_cast<std::int64_t>(channelByte(p.bits[i], shifts[c])) * factors[c];
      out |= clampByte(small ? product >> 8 : product / kByteMax) << shifts[c];
    }
    p.bits[i] = out;
  }
  image->BitsChanged();
}

void ImageManager::MirrorHorizontal(PlumoImage* image) {
  if (!image) return;
  ScopedLock hold(image->GetLock());
  const Pixels p = pixelsOf(image);
  if (!p.bits) return;
  for (std::int32_t y = 0; y < p.height; ++y) {
    std::uint32_t* row = p.bits + static_cast<std::size_t>(y) * p.width;
    std::reverse(row, row + p.width);
  }
  image->BitsChanged();
}

void ImageManager::MirrorVertical(PlumoImage* image) {
  if (!image) return;
  ScopedLock hold(image->GetLock());
  const Pixels p = pixelsOf(image);
  if (!p.bits) return;
  // The rows meet in the middle, so the centre row of an odd height stays put: height 5 swaps 0
  // with 4 and 1 with 3.
  for (std::int32_t top = 0, bottom = p.height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(p.bits + static_cast<std::size_t>(top) * p.width,
                     p.bits + static_cast<std::size_t>(top + 1) * p.width,
                     p.bits + static_cast<std::size_t>(bottom) * p.width);
  image->BitsChanged();
}

void ImageManager::ShiftHue(PlumoImage* image, std::int32_t shift) {
  if (!image) return;
  ScopedLock hold(image->GetLock());
  const Pixels p = pixelsOf(image);
  if (!p.bits) return;
  std::int64_t amount = shift;
  // The remainder of a negative number is negative in C++, so a turn is added: -300 gives -44,
  // then 212.
  if (amount < 0) amount = (amount % kHueSteps + kHueSteps) % kHueSteps;
  for (std::size_t i = 0; i < p.count(); ++i) p.bits[i] = shiftPixelHue(p.bits[i], amount);
  image->BitsChanged();
}

// Resamples a copy and replaces the image's pixels only at the end, so a false return leaves the
// image as it was.
bool ImageManager::ScaleImage(PlumoImage* image, float scaleX, float scaleY) {
  if (!image) {
    engineLog("Plumo::ImageManager::ScaleImage :ERROR: Attempting to pass NULL Pointer");
    return false;
  }
  ScopedLock hold(image->GetLock());
  const Pixels p = pixelsOf(image);
  const auto side = [](std::int32_t size, float scale) -> double {
    // Fractions are cut off: 15 pixels at 0.5 give 7. A scale that is zero, negative, infinite or
    // not a number gives 0, which the size test refuses.
    return std::isfinite(scale) && scale > 0.0f ? std::trunc(size * static_cast<double>(scale))
                                                : 0.0;
  };
  const double width = side(p.width, scaleX);
  const double height = side(p.height, scaleY);
  // Tested while still double, because converting an out-of-range value to int32 is undefined.
  const bool fits =
      width >= 1 && height >= 1 && width <= PlumoImage::kMaxSide && height <= PlumoImage::kMaxSide;
  if (!p.bits || !fits) {
    engineLog(
        "Plumo::ImageManager::ScaleImage :ERROR: ScaleX: %f ScaleY: %f ImageWidth: %d "
        "ImageHeight: %d Bits %p",
        static_cast<double>(scaleX), static_cast<double>(scaleY), p.width, p.height,
        static_cast<void*>(p.bits));
    return false;
  }
  const std::size_t bytes = p.count() * sizeof(std::uint32_t);
  auto* copy = static_cast<std::uint32_t*>(std::malloc(bytes));
  if (!copy) return false;
  std::memcpy(copy, p.bits, bytes);
  KImage picture;
  picture.setPixels(p.width, p.height, true, copy);
  picture.resample(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  if (!picture.getPixels()) return false;
  image->SetBits(picture.getPixels(), picture.getWidth(), picture.getHeight());
  return true;
}

// Accepts 90, 180 and 270 only. 90 turns the picture counter-clockwise and 270 clockwise; both
// exchange width and height.
bool ImageManager::CreateRotatedImage(PlumoImage* image, std::int32_t degrees) {
  if (!image) {
    engineLog("Plumo::ImageManager::RotateImage :ERROR: NULL Pointer Passed ");
    return false;
  }
  if (degrees != 90 && degrees != 180 && degrees != 270) {
    engineLog(
        "Plumo::ImageManager::CreateRotatedImage :Warning: Attempt to call  with invalid "
        "rotation: %d",
        degrees);
    return false;
  }
  ScopedLock hold(image->GetLock());
  const Pixels p = pixelsOf(image);
  if (!p.bits) return false;
  const std::int32_t w = p.width;
  const std::int32_t h = p.height;
  const std::int32_t outWidth = degrees == 180 ? w : h;
  const std::int32_t outHeight = degrees == 180 ? h : w;
  // A separate buffer, since writing in place would overwrite pixels not yet read.
  std::vector<std::uint32_t> out(p.count());
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) {
      std::int32_t toX = 0;
      std::int32_t toY = 0;
      // In a 3 x 2 image at 90 degrees the top right pixel (2, 0) goes to (0, 0), the top left of
      // the 2 x 3 result.
      if (degrees == 90)
        toX = y, toY = w - 1 - x;
      else if (degrees == 180)
        toX = w - 1 - x, toY = h - 1 - y;
      else
        toX = h - 1 - y, toY = x;
      out[static_cast<std::size_t>(toY) * outWidth + toX] =
          p.bits[static_cast<std::size_t>(y) * w + x];
    }
  image->SetBits(out.data(), outWidth, outHeight);
  return true;
}

PlumoImage* ImageManager::LoadImageFile(const std::string& fileName, bool lookForAlpha) {
  return LoadImageFile(StringToWString(fileName), lookForAlpha);
}

// The attempts reuse one image object. Success releases it to the caller, who must delete it;
// after the last failure the unique_ptr frees it.
PlumoImage* ImageManager::LoadImageFile(const std::wstring& fileName, bool lookForAlpha) {
  auto image = std::make_unique<PlumoImage>();
  for (std::int32_t attempt = 0; attempt < kLoadAttempts; ++attempt)
    if (image->LoadFromFile(fileName, lookForAlpha)) return image.release();
  return nullptr;
}

}  // namespace Plumo
