// The notice that the player's progress cannot be saved, naming the folder and the reason.
#pragma once

#include <string>

#include "game/menus/notices/FolderNotice.h"

namespace GamePlay {
class Profile;
}

namespace Plumo {

// "<folder>: <reason>" for the store's last failed save.
std::wstring SaveFailureWhereAndWhy(const GamePlay::Profile& profile);

class saveFailed : public FolderNotice {
 public:
  explicit saveFailed(std::wstring whereAndWhy);

  std::wstring GetTitle() const override;
  std::wstring GetText() const override;

 private:
  std::wstring mWhereAndWhy;
};

}  // namespace Plumo
