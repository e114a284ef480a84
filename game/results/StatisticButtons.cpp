// The result screen's two buttons and their first places.
#include "framework/app/PlumoAppBase.h"
#include "framework/controls/DialogButton.h"
#include "framework/properties/PlumoProperties.h"
#include "game/results/Statistic.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenShared.h"

namespace Plumo {

namespace {

constexpr std::int32_t kButtonColors[2][3] = {{255, 255, 255}, {251, 194, 255}};

// The size of a resource picture; 0 x 0 once its group has gone.
Rect ImageRectAt(PlumoImage* image, Point at) {
  return image ? Rect(at.x, at.y, image->GetWidth(), image->GetHeight()) : Rect(at.x, at.y, 0, 0);
}

// The down state reuses the over picture, and all three states share one cel, so a pressed button
// looks just like a hovered one. Both pictures must therefore have the same cel layout.
void SetLook(DialogButton& button, PlumoImage* face, PlumoImage* over, const Rect& cel) {
  button.mButtonImage = face;
  button.mOverImage = over;
  button.mDownImage = over;
  button.mNormalRect = cel;
  button.mOverRect = cel;
  button.mDownRect = cel;
  button.SetHandCursor(true);
}

DialogButton* MakeButton(PlumoImage* component, std::int32_t id, ButtonListener* listener,
                         const wchar_t* label) {
  auto* button = new DialogButton(component, id, listener);
  button->SetFont(FONT_MAIN);
  button->mLabel = DefaultText(label);
  button->SetColors(kButtonColors, 2);
  return button;
}

}  // namespace

// Resets the animation state and builds both buttons. The cels come from mButtonRect and
// mBigButtonRect as they stand, so the layout has to be filled in before this runs.
void Statistic::CreateButtons() {
  if (gApp) gApp->SetCursor(screenshared::kNormalCursor);
  mCupAnim.fill(0.0f);
  mSkipRequested = false;
  mReturnCount = 0;

  mOkButton = MakeButton(IMAGE_BUTTON_MEDIUM_0, kOkId, this, L"IDS_OK");
  SetLook(*mOkButton, IMAGE_BUTTON_MEDIUM_0, IMAGE_BUTTON_MEDIUM_1, mButtonRect);
  // Only the opening page keeps the medium button. For the other letters mButtonRect itself is
  // overwritten with the big cel, so code that reads it later sees the big one.
  if (mResult != 'i') {
    mButtonRect = mBigButtonRect;
    mOkButton->mComponentImage = IMAGE_BUTTON_BIG_0;
    SetLook(*mOkButton, IMAGE_BUTTON_BIG_0, IMAGE_BUTTON_BIG_1, mButtonRect);
  }
  AddWidget(mOkButton);

  mReplayButton = MakeButton(IMAGE_BUTTON_BIG_0, kReplayId, this, L"IDS_STATISTIC_BTTN_REPLAY");
  SetLook(*mReplayButton, IMAGE_BUTTON_BIG_0, IMAGE_BUTTON_BIG_1, mBigButtonRect);
  AddWidget(mReplayButton);
}

void Statistic::Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  Widget::Resize(x, y, width, height);
  // A resize may come before CreateButtons has run; the widget's own bounds are still stored then.
  if (!mOkButton || !mReplayButton) return;
  const Point origin(mOriginX, mOriginY);
  const auto at = [&origin](Point offset) {
    return Point(offset.x + origin.x, offset.y + origin.y);
  };
  // Offsets count from the page origin: origin 100, 50 and offset 20, 30 give 120, 80. The opening
  // page also adds the cel's own x and y. 'U' and 'l' leave the buttons where they are.
  switch (mResult) {
    case 'i': {
      const Point p = at(mIntroOkPos);
      mOkButton->Resize(p.x + mButtonRect.x, p.y + mButtonRect.y, mButtonRect.width,
                        mButtonRect.height);
      break;
    }
    case 'G':
      mOkButton->Resize(ImageRectAt(IMAGE_BUTTON_BIG_0, at(mWinOkPos)));
      break;
    case 'S':
    case 'N':
      mOkButton->Resize(ImageRectAt(IMAGE_BUTTON_MEDIUM_0, at(mLoseOkPos)));
      mReplayButton->Resize(ImageRectAt(IMAGE_BUTTON_BIG_0, at(mLoseReplayPos)));
      break;
    default:
      break;
  }
}

}  // namespace Plumo
