// The main menu's note on a game mode that is not open yet: the mode's title and text and one
// "Ok" button (the base's no button) that closes with -1.
#pragma once

#include <cstdint>

#include "game/menus/DialogMakeUp.h"

namespace Plumo {

class TMainMenu_info : public DialogMakeUp {
 public:
  static constexpr char kRelax = 'r';
  static constexpr char kSurvival = 's';

  explicit TMainMenu_info(char mode);

  // The yes button is never shown and takes no press.
  void ButtonDepress(std::int32_t id) override;

  char GetMode() const { return mMode; }

 protected:
  void LoadLayout() override;
  void DrawTexts(Graphics& g, std::int32_t dy) override;

 private:
  char mMode;
};

}  // namespace Plumo
