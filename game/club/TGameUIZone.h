// The HUD zone: a device standing for the panel at the side of the club floor, drawn as the first
// cel of its picture and never working; its second picture is the smile bar's star.
#pragma once

#include "game/club/TDevice.h"
#include "game/club/TGame.h"

class TGame::sUI_zone : public Plumo::TDevice {
 public:
  static constexpr const char* kPicture = "data/ingame/ui";
  // Picture 1: a star of the smile bar's star row.
  static constexpr const char* kStarPicture = "data/statistic/star_mini";
  static constexpr std::int32_t kClickPriority = 100;

  // The first cel of the first picture, with the drawing state kept.
  void Draw(Plumo::Graphics& g) override;
  bool IsWorking() override { return false; }
  bool QueryTrue() override { return false; }
};
