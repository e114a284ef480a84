// The freeze bonus: while it works, the staff walk a tenth faster under their own effect (the
// staff update reads IsWorking).
#pragma once

#include "game/devices/bonuses/bonusCharged.h"

namespace gameSystem {

class bonusFreeze : public bonusCharged {
 public:
  static constexpr const char* kSheetPicture = "data/devices/bonuses/freeze/work";

  bonusFreeze();
  ~bonusFreeze() override;

  void Load(std::int32_t px, std::int32_t py, std::int32_t layer);

  // The same sheet as the base's workPicture; nothing draws it.
  Plumo::SharedItemRef<Plumo::PlumoImage> freezeImage;
  std::int32_t sheetDx = 0;
  std::int32_t sheetDy = 0;

 protected:
  Plumo::PlumoImage* Sheet() const override { return workPicture.Get(); }
  std::int32_t SheetX() const override { return sheetDx; }
  std::int32_t SheetY() const override { return sheetDy; }
};

}  // namespace gameSystem
