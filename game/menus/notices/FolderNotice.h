// The look of the notices about the per-user folder (a failed save, saved games that cannot be
// read, a rebuilt player list): the damaged-profile notice's place and frame, a title and a
// wrapped text in which a long folder breaks after its separators; only the first button is in
// reach.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/menus/DialogMakeUp.h"

namespace Plumo {

class PlumoFont;

// The text with every word wider than the width cut after path separators into pieces that fit,
// so that word wrapping can break it.
std::wstring BreakLongWords(PlumoFont& font, const std::wstring& text, std::int32_t width);

class FolderNotice : public DialogMakeUp {
 public:
  ~FolderNotice() override;

  void LoadLayout() override;
  virtual std::wstring GetTitle() const = 0;
  virtual std::wstring GetText() const = 0;

 protected:
  FolderNotice();
  void DrawTexts(Graphics& g, std::int32_t dy) override;

 private:
  // The buttons' normal, then over and down picture.
  std::vector<SharedItemRef<PlumoImage>> mButtonImages;
};

}  // namespace Plumo
