// The notice that the player list was damaged or missing and has been rebuilt from the
// profiles, naming the players the start looked for and did not find.
#pragma once

#include <string>
#include <vector>

#include "game/menus/notices/FolderNotice.h"

namespace Plumo {

class listRebuilt : public FolderNotice {
 public:
  listRebuilt(bool listMissing, std::vector<std::wstring> namesNotFound);

  std::wstring GetTitle() const override;
  std::wstring GetText() const override;

 private:
  bool mListMissing;
  std::vector<std::wstring> mNamesNotFound;
};

}  // namespace Plumo
