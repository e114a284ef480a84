// The notice that the player's progress cannot be saved, naming the folder and the reason. It
// has the damaged-profile notice's place and looks; only its first button is in reach.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/menus/DialogMakeUp.h"

namespace GamePlay {
class Profile;
}

namespace Plumo {

class PlumoFont;

// "<folder>: <reason>" for the store's last failed save.
std::wstring SaveFailureWhereAndWhy(const GamePlay::Profile& profile);
// The text with every word wider than the width cut after path separators into pieces that fit,
// so that word wrapping can break it.
std::wstring BreakLongWords(PlumoFont& font, const std::wstring& text, std::int32_t width);

class saveFailed : public DialogMakeUp {
 public:
  explicit saveFailed(std::wstring whereAndWhy);
  ~saveFailed() override;

  void LoadLayout() override;
  virtual std::wstring GetTitle() const;
  virtual std::wstring GetText() const;

 protected:
  void DrawTexts(Graphics& g, std::int32_t dy) override;
  const std::wstring& WhereAndWhy() const { return mWhereAndWhy; }

 private:
  std::wstring mWhereAndWhy;
  // The buttons' normal, then over and down picture.
  std::vector<SharedItemRef<PlumoImage>> mButtonImages;
};

}  // namespace Plumo
