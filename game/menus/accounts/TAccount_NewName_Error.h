// The message that a new profile name was refused: kind 0 for a name already taken, kind 1 for
// a blank name, kind 2 for a name that could not be saved (with where and why); kind 3 tells
// that a profile could not be deleted. Only its second
// button, labelled as a confirmation, lies on the screen.
#pragma once

#include <cstdint>
#include <string>

#include "game/menus/DialogMakeUp.h"

namespace Plumo {

class TAccount_NewName_Error : public DialogMakeUp {
 public:
  static constexpr std::int32_t kDuplicateName = 0;
  static constexpr std::int32_t kBlankName = 1;
  static constexpr std::int32_t kCannotSave = 2;
  // A profile whose deletion could not be saved in the player list: nothing was removed.
  static constexpr std::int32_t kCannotDelete = 3;
  // Where the first button goes: far off the screen.
  static constexpr std::int32_t kHiddenButtonX = -1564;

  explicit TAccount_NewName_Error(std::int32_t kind, std::wstring whereAndWhy = {});
  ~TAccount_NewName_Error() override;

  void LoadLayout() override;
  std::wstring GetTitle() const;
  std::wstring GetText() const;

  std::int32_t mKind = kDuplicateName;
  std::wstring mWhereAndWhy;

 protected:
  void DrawTexts(Graphics& g, std::int32_t dy) override;
};

}  // namespace Plumo
