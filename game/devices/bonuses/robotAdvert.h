// The advertising robot bonus: it walks back and forth along a fixed line at the top of the club,
// a leg every 4 seconds, and after every regular client arrival it brings one extra client.
#pragma once

#include <cstdint>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/club/TDevice.h"

namespace gameSystem {

class robotAdvert : public Plumo::TDevice {
 public:
  static constexpr const char* kRobotPicture = "data/devices/bonuses/advert/work";
  static constexpr std::int32_t kColumns = 5;
  static constexpr std::int32_t kRows = 4;
  static constexpr float kDrawScale = 0.7f;

  struct IntPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
  };

  robotAdvert();
  ~robotAdvert() override;

  void Load(std::int32_t px, std::int32_t py, std::int32_t layer);
  // Turns about at the end of a leg.
  void SwapLeg();

  void Draw(Plumo::Graphics& g) override { DrawBack(g); }
  void DrawBack(Plumo::Graphics& g) override;
  void AnimStep() override;
  void Update() override;
  bool IsWorking() override { return working; }

  Plumo::SharedItemRef<Plumo::PlumoImage> robotImage;
  std::int32_t robotFrameTicks = 0;
  std::int32_t robotFrameDelay = 5;
  IntPoint pointA{404, 38};
  IntPoint pointB{822, 38};
  IntPoint position{418, 38};
  IntPoint legStart{418, 38};
  IntPoint legTarget{822, 38};
  float legTravelled = 0.0f;
  float legLength = 4000.0f;
  float legFraction = 0.0f;
  bool facingLeft = false;
  // Set by the clients manager at each regular arrival.
  bool extraClientArmed = false;
};

}  // namespace gameSystem
