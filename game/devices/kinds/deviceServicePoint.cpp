/*
 * Does the placing arithmetic for service points. Place must run first, because PlaceSpot reads
 * the position and height it stores.
 */
#include "game/devices/kinds/deviceServicePoint.h"

namespace gameSystem {

std::int32_t deviceServicePoint::Half(const Plumo::SharedItemRef<Plumo::PlumoImage>& ref,
                                      bool wide) {
  Plumo::PlumoImage* picture = ref.Get();
  if (picture == nullptr) return 0;
  // Integer halving: a picture 75 wide gives 37.
  return (wide ? picture->GetWidth() : picture->GetHeight()) / 2;
}

void deviceServicePoint::Place(std::int32_t px, std::int32_t py, std::int32_t layer, std::int32_t w,
                               std::int32_t h) {
  x = static_cast<float>(px);
  y = static_cast<float>(py);
  clickPriority = layer;
  offsetX = 0;
  offsetY = 0;
  width = w;
  height = h;
  workLength = kWorkLength;
}

void deviceServicePoint::PlaceBarAndSign(float cx, float by, float cy) {
  barX = cx - static_cast<float>(Half(scaleBackImage, true));
  barY = by - static_cast<float>(Half(scaleBackImage, false));
  signX = cx - static_cast<float>(Half(brokenSign, true));
  signY = cy - static_cast<float>(Half(brokenSign, false));
}

void deviceServicePoint::PlaceSpot(float sx, float sy) {
  spot1X = sx;
  spot1Y = sy;
  plateOffsetX = Plumo::TruncFloat(sx - x);
  // Measured from mid-height: a spot 64 below y on a device 128 high gives 0, and one 90 below y
  // on a device of height 0 gives 90.
  plateOffsetY = Plumo::TruncFloat(sy - y - static_cast<float>(height / 2));
}

}  // namespace gameSystem
