// The pause menu's leave-level question, with a text of its own in relax mode: yes fades the
// music out at once and closes with 15, no and Escape close with -1.
#pragma once

#include <cstdint>

#include "game/menus/DialogMakeUp.h"

namespace Plumo {

class TPauseMenu_sure : public DialogMakeUp {
 public:
  TPauseMenu_sure();

 protected:
  // pausemenusure.json; a file that cannot be used keeps the base's places.
  void LoadLayout() override;
  void DrawTexts(Graphics& g, std::int32_t dy) override;
  void OnAnswer(std::int32_t id) override;
};

}  // namespace Plumo
