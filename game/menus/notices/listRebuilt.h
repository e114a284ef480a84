// The notice that the player list was damaged and has been rebuilt from the profiles, naming the
// players the start looked for and did not find. It looks like the notice of a failed save.
#pragma once

#include <string>
#include <vector>

#include "game/menus/notices/saveFailed.h"

namespace Plumo {

class listRebuilt : public saveFailed {
 public:
  explicit listRebuilt(std::vector<std::wstring> namesNotFound);

  std::wstring GetTitle() const override;
  std::wstring GetText() const override;

 private:
  std::vector<std::wstring> mNamesNotFound;
};

}  // namespace Plumo
