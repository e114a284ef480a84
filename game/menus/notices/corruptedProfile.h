// The notice that the saved profile was found damaged and has been started afresh. Building it
// clears the store's damaged flag; only its first button, labelled as a confirmation, is in reach.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/menus/DialogMakeUp.h"

namespace Plumo {

class corruptedProfile : public DialogMakeUp {
 public:
  // Where the second button goes: left of the dialog, off the screen at the shipped place.
  static constexpr std::int32_t kHiddenButtonX = -500;

  corruptedProfile();
  ~corruptedProfile() override;

  void LoadLayout() override;
  void ReadLayout();
  std::wstring GetTitle() const;
  std::wstring GetText() const;

  // The buttons' normal, then over and down picture.
  std::vector<SharedItemRef<PlumoImage>> mButtonImages;

 protected:
  void DrawTexts(Graphics& g, std::int32_t dy) override;
};

}  // namespace Plumo
