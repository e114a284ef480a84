// The waiting seat near the entrance: an arriving client stands on it until the player picks the
// client up; it counts as taken only while its client stands there.
#pragma once

#include <cstdint>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/devices/kinds/deviceServicePoint.h"

namespace gameSystem {

class deviceClientArticle : public deviceServicePoint {
 public:
  static constexpr const char* kPicture = "data/devices/deviceClientArticle/image";
  static constexpr std::int32_t kDepthBias = -50;
  // The stand spot lies this far above the seat's bottom edge.
  static constexpr float kSpotRise = 34.0f;

  deviceClientArticle();
  ~deviceClientArticle() override = default;

  // The picture's size is the hit box; without the picture every size is 0.
  void Load(std::int32_t px, std::int32_t py, std::int32_t layer);
  // Lays the seat out at (px, py) from the size of articleImage.
  void LayOut(std::int32_t px, std::int32_t py, std::int32_t layer);
  // The outline of the carried client over its spot, then the seat.
  void Draw(Plumo::Graphics& g) override;
  void StartUse() override;
  void DrawBack(Plumo::Graphics& g) override;
  // The seat is free again once its client has left or been picked up.
  void Update() override;

  Plumo::SharedItemRef<Plumo::PlumoImage> articleImage;
};

}  // namespace gameSystem
