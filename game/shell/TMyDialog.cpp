/*
 * Runs a framed yes/no dialog off one tween, which is made when the dialog is added to a widget
 * manager. UpdateF advances the tween and moves the buttons with it, and Draw paints the frame and
 * then the subclass's texts with the tween's alpha and slide. A released button or Escape only
 * records the answer and stops the tween; Update hands the answer to the Stage once the tween
 * reports itself closed. Subclasses set the frame image, position and offsets before the dialog is
 * shown.
 */
#include "game/shell/TMyDialog.h"

#include "framework/app/PlumoAppBase.h"
#include "framework/controls/DialogButton.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/SharedImageCache.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/util/Color.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/DialogBodies.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TweenEffect.h"

namespace Plumo {

namespace {

// The cursor shown while the mouse is held on the dialog outside its buttons.
constexpr int kPressCursor = 4;

std::wstring text(const wchar_t* key) {
  PlumoProperties* strings = gApp ? gApp->GetDefaultProperties() : nullptr;
  return strings ? strings->GetString(key) : std::wstring();
}

bool customCursors() { return gApp && gApp->IsCustomCursorsEnabled(); }

}  // namespace

TMyDialog::TMyDialog() {
  // The buttons come first because the resize places them.
  CreateButtons();
  Resize(0, 0, gApp ? gApp->GetWidth() : 1024, gApp ? gApp->GetHeight() : 768);
}

TMyDialog::~TMyDialog() {
  RemoveAllWidgets(true, false);
  if (gApp && gApp->GetSharedImageCache()) gApp->GetSharedImageCache()->PurgeSharedImages(false);
  mTween.reset();
  mFrameImage = SharedItemRef<PlumoImage>();
}

void TMyDialog::CreateButtons() {
  mYesButton = new DialogButton(IMAGE_BUTTON_MEDIUM_0, kYesId, this);
  mYesButton->SetFont(FONT_MAIN);
  AddWidget(mYesButton);
  mNoButton = new DialogButton(IMAGE_BUTTON_MEDIUM_0, kNoId, this);
  mNoButton->SetFont(FONT_MAIN);
  AddWidget(mNoButton);
  // The faces are cut from the source fields' values at construction, so a subclass that changes
  // those fields later must set the buttons' rects as well.
  const Rect face(mButtonSourceX, mButtonSourceY, mButtonWidth, mButtonHeight);
  for (auto [button, key] : {std::pair{mYesButton, L"IDS_YES"}, std::pair{mNoButton, L"IDS_NO"}}) {
    button->mLabel = text(key);
    button->mButtonImage = IMAGE_BUTTON_MEDIUM_0;
    button->mOverImage = IMAGE_BUTTON_MEDIUM_1;
    button->mDownImage = IMAGE_BUTTON_MEDIUM_1;
    button->mNormalRect = face;
    button->mOverRect = face;
    button->mDownRect = face;
    button->SetHandCursor(true);
  }
}

// Positions are rebuilt from frame, offset and slide, so slides don't add up: with mFrameY 200,
// mNoOffsetY 150 and a slide of -30 the no button sits at y 320.
void TMyDialog::PlaceButtons(std::int32_t slide) {
  if (mYesButton)
    mYesButton->Resize(mFrameX + mYesOffsetX, mFrameY + mYesOffsetY + slide, mButtonWidth,
                       mButtonHeight);
  if (mNoButton)
    mNoButton->Resize(mFrameX + mNoOffsetX, mFrameY + mNoOffsetY + slide, mButtonWidth,
                      mButtonHeight);
}

void TMyDialog::Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  Widget::Resize(x, y, width, height);
  PlaceButtons(0);
}

void TMyDialog::AddedToManager(WidgetManager* manager) {
  WidgetContainer::AddedToManager(manager);
  if (manager) manager->SetFocus(this);
  // The tween takes the frame image and position at this moment; changing mFrameX later moves the
  // buttons but not the picture. A non-null mTween also marks the dialog as shown, which the other
  // methods test.
  mTween = std::make_unique<TweenEffect>();
  mTween->mImage = mFrameImage;
  mTween->mX = mFrameX;
  mTween->mY = mFrameY;
  mTween->SetPreset1();
}

void TMyDialog::RemovedFromManager(WidgetManager* manager) {
  RemoveThenQueueForDeletion(*this, manager);
}

void TMyDialog::UpdateF(float dt) {
  MarkDirty();
  // Not shown yet: nothing moves.
  if (!mTween) return;
  mTween->Update(dt);
  bool keysLeft = false;
  for (const TweenChannel& channel : mTween->mChannels) keysLeft = keysLeft || channel.HasKeys();
  // The component images that ButtonDepress sets stay while a channel still has keys and go once
  // none has.
  if (!keysLeft) {
    mYesButton->mComponentImage = nullptr;
    mNoButton->mComponentImage = nullptr;
  }
  mSlideOffset = mTween->ChannelValue(TweenEffect::kOffsetY);
  mFrameY = mTween->mY;
  const bool shown = mTween->ChannelValue(TweenEffect::kAlpha) >= mTween->mAlphaThreshold;
  // Below the alpha threshold both buttons are hidden. A single-button dialog keeps the no button,
  // so that button closes it with kNoClose.
  mYesButton->SetVisible(shown && !mSingleButton);
  mNoButton->SetVisible(shown);
  PlaceButtons(mSlideOffset);
  OnFrame(dt);
}

void TMyDialog::OnFrame(float) {}

void TMyDialog::Draw(Graphics* g) {
  if (!g || !mTween) return;
  g->PushState();
  mTween->Draw(g, TweenEffect::kNoAlphaCap, 0, 0);
  g->PopState();
  g->PushState();
  g->SetColorizeImages(true);
  g->SetColor(Color(255, 255, 255, mTween->ChannelValue(TweenEffect::kAlpha)));
  DrawTexts(*g, mTween->ChannelValue(TweenEffect::kOffsetY));
  g->SetColorizeImages(false);
  g->PopState();
}

void TMyDialog::DrawTexts(Graphics&, std::int32_t) {}

void TMyDialog::DrawTitle(Graphics& g, PlumoFont* font, const std::wstring& title,
                          std::int32_t dy) const {
  g.SetFont(font);
  g.WriteString(title, mFrameX + mTitleX, mFrameY + mTitleY + dy, -1, JUSTIFY_CENTER);
}

std::int32_t TMyDialog::DrawTextBox(Graphics& g, const std::wstring& text, Rect box, bool centred) {
  g.SetFont(FONT_MAIN);
  const std::int32_t height = g.GetWordWrappedHeight(text, box.width, -1, JUSTIFY_CENTER);
  // A 41-pixel text in a 100-pixel box at y 200 moves down 59 / 2 = 29, to y 229. A text higher
  // than the box starts above it: 105 in 100 gives -5 / 2 = -2.
  if (centred) box.y += (box.height - height) / 2;
  g.WriteWordWrappedFit(box, text, -1, JUSTIFY_CENTER);
  return height;
}

void TMyDialog::DrawWrappedText(Graphics& g, const std::wstring& text, std::int32_t x,
                                std::int32_t y, std::int32_t width) {
  g.SetFont(FONT_MAIN);
  g.WriteWordWrapped(text, x, y, width, -1, JUSTIFY_CENTER);
}

void TMyDialog::Update() {
  Widget::Update();
  if (!mTween || !mTween->mClosed) return;
  // Cleared first so that the Stage is asked once per closing. With mResult still -1 nothing is
  // asked.
  mTween->mClosed = false;
  if (mResult == 1)
    GameTheater::Stage::Instance().CloseTopActor(kYesClose, 0);
  else if (mResult == 2)
    GameTheater::Stage::Instance().CloseTopActor(kNoClose, 0);
}

void TMyDialog::ButtonDepress(std::int32_t id) {
  // A dialog that was never shown ignores its buttons.
  if (!mTween) return;
  screenshared::Play(SoundIds::Button_Click);
  // Other ids get the click sound and the cursor reset but close nothing. The dialog stays alive
  // here; the Stage hears of the answer only when Update sees the tween closed.
  if (id == kYesId || id == kNoId) {
    mResult = id == kYesId ? 1 : 2;
    mYesButton->mComponentImage = mYesButton->mButtonImage;
    mNoButton->mComponentImage = mNoButton->mButtonImage;
    mTween->Stop();
  }
  RestoreCursor();
}

void TMyDialog::ButtonMouseEnter(std::int32_t) {
  if (mTween) screenshared::Play(SoundIds::Button_Over);
}

void TMyDialog::RestoreCursor() {
  if (customCursors()) RestorePointerOnRelease();
}

void TMyDialog::KeyUp(std::int32_t key) {
  // Escape takes the same path as the no button, so it too does nothing before the dialog is
  // shown.
  if (key == kEscapeKey) ButtonDepress(kNoId);
}

void TMyDialog::MouseDown(std::int32_t, std::int32_t, std::int32_t) {
  if (customCursors()) gApp->SetCursor(kPressCursor);
}

void TMyDialog::MouseUp(std::int32_t, std::int32_t, std::int32_t) { RestorePointerOnRelease(); }

}  // namespace Plumo
