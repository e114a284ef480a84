// What the three service points share: a loader that stores the position and layer and lays out
// the spots, bar and sign around one point, and a cycle length that nothing runs.
#pragma once

#include <cstdint>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/club/TDevice.h"

namespace gameSystem {

class deviceServicePoint : public Plumo::TDevice {
 public:
  static constexpr std::int32_t kWorkLength = 1000;

  ~deviceServicePoint() override = default;

 protected:
  // Position and layer; the hit box (0, 0, w, h).
  void Place(std::int32_t px, std::int32_t py, std::int32_t layer, std::int32_t w, std::int32_t h);
  // The bar at (cx - bar width / 2, by - bar height / 2) and the sign centred on (cx, cy).
  void PlaceBarAndSign(float cx, float by, float cy);
  // The client spot, also where items and clients land: its offset from (x, y + h / 2).
  void PlaceSpot(float sx, float sy);
  // Half the picture's width (or height), truncated; 0 without a picture.
  static std::int32_t Half(const Plumo::SharedItemRef<Plumo::PlumoImage>& ref, bool wide);
};

}  // namespace gameSystem
