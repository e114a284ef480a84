// The main menu's quit question: yes closes with 15, no and Escape with -1.
#pragma once

#include <cstdint>

#include "game/menus/DialogMakeUp.h"

namespace Plumo {

class TMainMenu_sure : public DialogMakeUp {
 public:
  TMainMenu_sure();

 protected:
  void LoadLayout() override;
  void DrawTexts(Graphics& g, std::int32_t dy) override;
};

}  // namespace Plumo
