// Stand-in for the relax stage dialog: mode 1 offers the unlock with yes and no, modes 0 and 2
// show one "Ok". Yes stores the stage under "relaxStageToUnlock" in memory.
#pragma once

#include <cstdint>

#include "framework/controls/DialogButton.h"
#include "game/data/Profile.h"
#include "game/shell/TMyDialog.h"

namespace Plumo {

class relaxStageInfo : public TMyDialog {
 public:
  static constexpr std::int32_t kNoMoney = 0;
  static constexpr std::int32_t kUnlockOffer = 1;
  static constexpr std::int32_t kPreviousFirst = 2;

  relaxStageInfo(std::int32_t mode, std::int32_t value) : mMode(mode), mValue(value) {
    mFrameX = 306;
    mFrameY = 234;
    mYesOffsetX = 48;
    mYesOffsetY = 248;
    mNoOffsetX = mode == kUnlockOffer ? 221 : 134;
    mNoOffsetY = 248;
    mSingleButton = mode != kUnlockOffer;
    if (mSingleButton && mNoButton != nullptr) mNoButton->mLabel = L"Ok";
    Resize(mX, mY, mWidth, mHeight);
  }

  void ButtonDepress(std::int32_t id) override {
    if (GetTween() != nullptr && id == kYesId && mMode == kUnlockOffer)
      GamePlay::Profile::Instance().SetInteger(L"relaxStageToUnlock", mValue);
    TMyDialog::ButtonDepress(id);
  }

  std::int32_t GetMode() const { return mMode; }
  std::int32_t GetValue() const { return mValue; }

 private:
  std::int32_t mMode;
  std::int32_t mValue;
};

}  // namespace Plumo
