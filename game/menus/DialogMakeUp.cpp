/*
 * Handles what the message dialogs have in common: reading places, dressing up to two buttons,
 * dimming the screen behind and taking an answer. InitDialog fills the layout fields and
 * mPictures. After that Update and Draw carry the fade along with the base dialog, and
 * ButtonDepress starts closing the fade when Yes or No is pressed.
 */
#include "game/menus/DialogMakeUp.h"

#include "framework/controls/DialogButton.h"
#include "framework/graphics/Graphics.h"
#include "game/club/ClubPictures.h"
#include "game/club/FadeAnim.h"
#include "game/menus/main_menu/MenuItemLayout.h"
#include "game/menus/notices/DialogLayout.h"
#include "game/shell/DefaultText.h"

namespace Plumo {

namespace {

constexpr std::int32_t kFadeStep = 15;
constexpr std::int32_t kFadeMaximum = 100;

}  // namespace

DialogMakeUp::DialogMakeUp(Answers answers)
    : mFade(std::make_unique<FadeAnim>(0, 0, 0, 255, kFadeStep, kFadeMaximum)), mAnswers(answers) {}

// Defined here because the header only declares FadeAnim, and unique_ptr needs the complete type
// to delete it.
DialogMakeUp::~DialogMakeUp() = default;

std::wstring DialogMakeUp::OkLabel() { return DefaultText(L"IDS_OK"); }

void DialogMakeUp::LoadFrame() { mFrameImage = LoadClubPicture(kFramePicture); }

// LoadLayout is pure virtual in this class, so its constructor cannot make this call; run it once
// a derived object exists.
void DialogMakeUp::InitDialog() {
  LoadLayout();
  LoadFrame();
  // DressButtons builds its face rectangle from these four fields, so they must be set before it;
  // values LoadLayout may have given them are overwritten.
  mButtonSourceX = 4;
  mButtonSourceY = 4;
  mButtonWidth = 157;
  mButtonHeight = 47;
  DressButtons(mPictures);
  for (DialogButton* button : {mYesButton, mNoButton}) {
    if (button != nullptr) button->mComponentImage = mPictures[0].Get();
  }
  // The buttons follow the frame just read.
  Resize(mX, mY, mWidth, mHeight);
}

void DialogMakeUp::DressButtons(std::vector<SharedItemRef<PlumoImage>>& pictures) {
  pictures.push_back(LoadClubPicture(kButtonPicture));
  pictures.push_back(LoadClubPicture(kButtonOverPicture));
  const Rect face(mButtonSourceX, mButtonSourceY, mButtonWidth, mButtonHeight);
  for (DialogButton* button : {mYesButton, mNoButton}) {
    if (button == nullptr) continue;
    // Indexes 0 and 1 are the two pictures just added only if the vector came in empty; a second
    // call on the same vector would dress the buttons with the earlier pair.
    button->mButtonImage = pictures[0].Get();
    button->mOverImage = pictures[1].Get();
    button->mDownImage = pictures[1].Get();
    button->mNormalRect = face;
    button->mOverRect = face;
    button->mDownRect = face;
  }
}

GameScreens::DialogLayout DialogMakeUp::GetLayout() const {
  GameScreens::DialogLayout layout;
  layout.x = mFrameX;
  layout.y = mFrameY;
  layout.titleX = mTitleX;
  layout.titleY = mTitleY;
  layout.textX = mTextX;
  layout.textY = mTextY;
  layout.okX = mYesOffsetX;
  layout.okY = mYesOffsetY;
  layout.cancelX = mNoOffsetX;
  layout.cancelY = mNoOffsetY;
  return layout;
}

void DialogMakeUp::SetLayout(const GameScreens::DialogLayout& layout) {
  mFrameX = layout.x;
  mFrameY = layout.y;
  mTitleX = layout.titleX;
  mTitleY = layout.titleY;
  mTextX = layout.textX;
  mTextY = layout.textY;
  mYesOffsetX = layout.okX;
  mYesOffsetY = layout.okY;
  mNoOffsetX = layout.cancelX;
  mNoOffsetY = layout.cancelY;
}

void DialogMakeUp::LoadMainMenuSection(const std::wstring& element) {
  // Starting from the current fields means that whatever the loader leaves alone is written back
  // unchanged.
  GameScreens::DialogLayout layout = GetLayout();
  GameScreens::LoadDialogLayout(GameScreens::kMainMenuLayoutPath, element, false, layout);
  SetLayout(layout);
}

void DialogMakeUp::Update() {
  TMyDialog::Update();
  mFade->Update();
}

void DialogMakeUp::Draw(Graphics* g) {
  if (g == nullptr || GetTween() == nullptr) return;
  mFade->Draw(*g);
  TMyDialog::Draw(g);
}

void DialogMakeUp::ButtonDepress(std::int32_t id) {
  // Not shown yet, or answered already where the first answer stands.
  if (GetTween() == nullptr || (mAnswered && mAnswers == Answers::kFirstStands)) return;
  if (id == kYesId || id == kNoId) {
    // Set before OnAnswer, so a press made from inside it is already refused under kFirstStands.
    // Other ids skip this block and reach the base without counting as an answer.
    mAnswered = true;
    mFade->StartClosing();
    OnAnswer(id);
  }
  TMyDialog::ButtonDepress(id);
}

std::wstring DialogMakeUp::Text(const wchar_t* key, const wchar_t* fallback) {
  return DefaultText(key, fallback);
}

}  // namespace Plumo
