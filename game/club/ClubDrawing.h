// What the club's drawing sources share: white at an opacity and the size of a picture that may
// be missing.
#pragma once

#include <cstdint>

#include "framework/images/PlumoImage.h"
#include "framework/util/Color.h"

namespace Plumo {

inline Color WhiteAt(std::int32_t alpha = Color::kOpaque) { return Color(255, 255, 255, alpha); }

// 0 for no picture.
inline std::int32_t ImageWidth(PlumoImage* image) {
  return image != nullptr ? image->GetWidth() : 0;
}
inline std::int32_t ImageHeight(PlumoImage* image) {
  return image != nullptr ? image->GetHeight() : 0;
}

}  // namespace Plumo
