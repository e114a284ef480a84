// The fan bonus: while it works, every device that takes clients runs its cycle one step faster
// and shows the fan effect. In the second tutorial it charges to half and waits for the
// tutorial's charge step, which it shows once full.
#pragma once

#include "game/devices/bonuses/bonusCharged.h"

namespace gameSystem {

class bonusFan : public bonusCharged {
 public:
  static constexpr const char* kSheetPicture = "data/devices/bonuses/fan/work";
  static constexpr const char* kChargeStep = "GAME_SECOND_TUTORIAL_FAN_CHARGE_COMPLETE_POPUP";
  static constexpr const char* kSecondTutorial = "GAME_SECOND_TUTORIAL";

  bonusFan();
  ~bonusFan() override;

  void Load(std::int32_t px, std::int32_t py, std::int32_t layer);

  Plumo::SharedItemRef<Plumo::PlumoImage> fanImage;

 protected:
  Plumo::PlumoImage* Sheet() const override { return fanImage.Get(); }
  std::int32_t SheetX() const override { return workOffsetX; }
  std::int32_t SheetY() const override { return workOffsetY; }
  void OnCharged() override;
  void AfterUpdate() override;

 private:
  // Drops what the pointer carries and shows the lesson's charge step.
  void ShowChargeStep();
};

}  // namespace gameSystem
