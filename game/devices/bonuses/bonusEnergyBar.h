// The energy bar table: the player picks its plate up, carries it and clicks waiting clients;
// each click gives one bar that takes 500 off the client's wait. After the last bar the plate
// flies back and the table stays empty for the rest of the level. With staff it also serves the
// orders for its own type as a staffed cycle.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/club/TDevice.h"

namespace gameSystem {

class bonusEnergyBar : public Plumo::TDevice {
 public:
  static constexpr std::int32_t kTypeId = 14;
  static constexpr const char* kTablePicture = "data/devices/bonuses/energyBar/table";
  static constexpr const char* kPlatePicture = "data/devices/bonuses/energyBar/plate";
  static constexpr const char* kBarPicture = "data/devices/bonuses/energyBar/energyBar";
  static constexpr std::int32_t kClassicBars = 6;
  static constexpr std::int32_t kOtherBars = 8;
  // What one bar takes off the client's wait.
  static constexpr std::int32_t kWaitRelief = 500;
  static constexpr std::int32_t kThankfulVoice = 6;

  bonusEnergyBar();
  ~bonusEnergyBar() override;

  void Load(std::int32_t px, std::int32_t py, std::int32_t layer);
  // One bar for the client; the last one sends the plate back.
  void ServeClient(Plumo::Client* who);
  // The plate with the bars left at (px, py).
  void DrawBars(Plumo::Graphics& g, std::int32_t px, std::int32_t py);
  // The plate goes onto the cursor.
  void PickUpPlate();

  void Draw(Plumo::Graphics& g) override;
  void Update() override;
  void MouseDown() override;
  // The plate is back on the table.
  void Reserve(std::int32_t id) override;

  Plumo::SharedItemRef<Plumo::PlumoImage> tableImage;
  Plumo::SharedItemRef<Plumo::PlumoImage> plateImage;
  Plumo::SharedItemRef<Plumo::PlumoImage> energyBarImage;
  std::int32_t barStackDx = 30;
  std::int32_t barStackDy = 27;
  std::int32_t charges = 0;
  std::int32_t chargesAtStart = 0;
  bool plateOnTable = true;
  bool empty = false;
  std::vector<std::pair<std::int32_t, std::int32_t>> barOffsets;

 private:
  void EndCycle();
};

}  // namespace gameSystem
