// The notice that the player list was damaged and has been rebuilt from the profiles, naming the
// players the start looked for and did not find. It has the damaged-profile notice's place and
// looks; only its first button is in reach.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/menus/DialogMakeUp.h"

namespace Plumo {

class listRebuilt : public DialogMakeUp {
 public:
  explicit listRebuilt(std::vector<std::wstring> namesNotFound);
  ~listRebuilt() override;

  void LoadLayout() override;
  std::wstring GetTitle() const;
  std::wstring GetText() const;

 protected:
  void DrawTexts(Graphics& g, std::int32_t dy) override;

 private:
  std::vector<std::wstring> mNamesNotFound;
  // The buttons' normal, then over and down picture.
  std::vector<SharedItemRef<PlumoImage>> mButtonImages;
};

}  // namespace Plumo
