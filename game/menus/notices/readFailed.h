// The notice that the saved games cannot be read, naming the folder, the file and the reason:
// the players' profiles and list are neither saved nor changed in this run, so that they are
// found as they were once they can be read.
#pragma once

#include <string>

#include "framework/util/FolderHold.h"
#include "game/menus/notices/FolderNotice.h"

namespace Plumo {

// "<folder> (<file>): <reason>".
std::wstring FolderHoldWhereAndWhy(const FolderHold& hold);

class readFailed : public FolderNotice {
 public:
  explicit readFailed(const FolderHold& hold);

  std::wstring GetTitle() const override;
  std::wstring GetText() const override;

 private:
  std::wstring mWhereAndWhy;
};

}  // namespace Plumo
