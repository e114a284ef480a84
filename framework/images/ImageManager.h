// Operations on the pixels of a framework image (tint, mirrors, hue, scale, rotation) and loading
// an image with retries. Pixel bytes are R, G, B, A in memory; each operation acts on the channel
// its name says, under the image's lock.
#pragma once

#include <cstdint>
#include <string>

#include "framework/util/Color.h"

namespace Plumo {

class PlumoImage;

class ImageManager {
 public:
  static constexpr std::int32_t kLoadAttempts = 3;

  static void Colorize(PlumoImage* image, const Color& color);
  static void MirrorHorizontal(PlumoImage* image);
  static void MirrorVertical(PlumoImage* image);
  static void ShiftHue(PlumoImage* image, std::int32_t shift);
  static bool ScaleImage(PlumoImage* image, float scaleX, float scaleY);
  static bool CreateRotatedImage(PlumoImage* image, std::int32_t degrees);
  // A new image, or none after three failed loads.
  static PlumoImage* LoadImageFile(const std::string& fileName, bool lookForAlpha);
  static PlumoImage* LoadImageFile(const std::wstring& fileName, bool lookForAlpha);
};

}  // namespace Plumo
