// The relax stage dialog the map opens over a locked relax stage: mode 1 offers the unlock with
// yes and no, modes 0 (not enough money) and 2 (the previous stage first) explain with one "Ok".
// Yes stores the stage under "relaxStageToUnlock" in the profile, unsaved; the map unlocks it
// when the dialog has closed with 15.
#pragma once

#include <cstdint>

#include "game/menus/DialogMakeUp.h"

namespace Plumo {

class relaxStageInfo : public DialogMakeUp {
 public:
  static constexpr std::int32_t kNoMoney = 0;
  static constexpr std::int32_t kUnlockOffer = 1;
  static constexpr std::int32_t kPreviousFirst = 2;
  // The one button of modes 0 and 2 stands this far left of the layout's Cancel place.
  static constexpr std::int32_t kSingleButtonShift = 85;

  // value: the stage index in modes 1 and 2, the stage's cost in mode 0.
  relaxStageInfo(std::int32_t mode, std::int32_t value);

  void InitDialog() override;
  // The hidden yes button of the explaining modes answers nothing.
  void ButtonDepress(std::int32_t id) override;

  std::int32_t GetMode() const { return mMode; }
  std::int32_t GetValue() const { return mValue; }

 protected:
  void LoadLayout() override;
  void DrawTexts(Graphics& g, std::int32_t dy) override;
  void OnAnswer(std::int32_t id) override;

 private:
  std::int32_t mMode;
  std::int32_t mValue;
};

}  // namespace Plumo
