// The notice that the saved games cannot be read, naming the folder, the file and the reason:
// nothing is saved in this run, so that they are found as they were once they can be read. It
// looks like the notice of a failed save.
#pragma once

#include <string>

#include "framework/util/FolderHold.h"
#include "game/menus/notices/saveFailed.h"

namespace Plumo {

// "<folder> (<file>): <reason>".
std::wstring FolderHoldWhereAndWhy(const FolderHold& hold);

class readFailed : public saveFailed {
 public:
  explicit readFailed(const FolderHold& hold);

  std::wstring GetTitle() const override;
  std::wstring GetText() const override;
};

}  // namespace Plumo
