/*
 * Runs the pause menu from its opening slide to the result it hands the Stage. The constructor
 * builds the buttons from the layout and starts a tween, and UpdateF moves and shows the buttons
 * along with it. Presses mostly just record a result or a request; Update carries it out once the
 * closing run is over and the menu is on top. Dialogs opened from here report back through
 * OnActorClosed, and mEscapeLock shuts out further presses once a choice is final.
 */
#include "game/menus/PauseMenu.h"

#include <cstdlib>

#include "engine/window/KWindow.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ButtonWidget.h"
#include "framework/controls/DialogButton.h"
#include "framework/graphics/Graphics.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/ClubPictures.h"
#include "game/club/FadeAnim.h"
#include "game/club/TGame.h"
#include "game/data/Levels_Manager.h"
#include "game/menus/MenuShared.h"
#include "game/menus/Options.h"
#include "game/menus/TPauseMenu_sure.h"
#include "game/results/TRelax_restart_sure.h"
#include "game/shell/DefaultText.h"
#include "game/shell/DialogBodies.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TweenEffect.h"
#include "game/tutorial/tutorial.h"

namespace Plumo {

namespace {

enum PictureIndex : std::size_t {
  kFrame,
  kFrameOver,
  kOptions0,
  kOptions1,
  kHelp0,
  kHelp1,
  kRestart0,
  kRestart1,
  kPictureCount
};
// The order must match PictureIndex, and each highlighted icon must directly follow its normal
// one, because makeIcon takes the highlight from normal + 1.
constexpr const char* kPausePictures[kPictureCount] = {
    "data/pausemenu/b_button",          "data/pausemenu/b_button_a",
    "data/pausemenu/b_options_pause_0", "data/pausemenu/b_options_pause_1",
    "data/pausemenu/b_help_pause_0",    "data/pausemenu/b_help_pause_1",
    "data/pausemenu/b_restart_pause_0", "data/pausemenu/b_restart_pause_1"};
Rect rectOf(const LayoutBox& b) { return Rect(b.x, b.y, b.width, b.height); }

}  // namespace

// The layout comes first because CreateWidgets copies its picture cuts into the buttons, and
// Resize then needs both the layout and the buttons.
PauseMenu::PauseMenu() {
  LoadLayout();
  CreateWidgets();
  Resize(0, 0, gApp != nullptr ? gApp->GetWidth() : 1024,
         gApp != nullptr ? gApp->GetHeight() : 768);
  mTween = std::make_unique<TweenEffect>();
  mTween->mImage = LoadClubPicture("data/pausemenu/bg");
  mTween->mX = mLayout.origin.x;
  mTween->mY = mLayout.origin.y;
  mTween->SetPreset1();
  if (TweenEffect::kOffsetY < mTween->mChannels.size()) {
    const TweenChannel& offset = mTween->mChannels[TweenEffect::kOffsetY];
    // The last key's target is where the panel comes to rest; without keys the current value
    // serves. Draw subtracts it, so text sits exactly at its layout place when the slide ends.
    mRestOffset =
        static_cast<std::int32_t>(offset.HasKeys() ? offset.mTargets.back() : offset.mValue);
  }
  mFade = std::make_unique<FadeAnim>(0, 0, 0, 255, 15, 100);
}

PauseMenu::~PauseMenu() {
  mTween.reset();
  mShines.clear();
  RemoveAllWidgets(true, false);
  mFade.reset();
}

// Reads into a temporary, so a failed load leaves mLayout at its defaults.
void PauseMenu::LoadLayout() {
  PauseMenuLayout read;
  if (LoadPauseMenuLayout(kPauseMenuLayoutPath, read)) mLayout = read;
}

PlumoImage* PauseMenu::Picture(std::size_t index) const {
  return index < mPictures.size() ? mPictures[index].Get() : nullptr;
}

void PauseMenu::CreateWidgets() {
  // Pictures must be loaded before any button is made, since Picture returns null for an index not
  // yet filled.
  for (const char* path : kPausePictures) mPictures.push_back(LoadClubPicture(path));
  const Rect big = rectOf(mLayout.big);
  const auto makeBig = [&](std::int32_t id, const std::wstring& label) {
    auto* button = new DialogButton(Picture(kFrame), id, this);
    button->SetFont(FONT_MAIN);
    button->mLabel = label;
    button->SetColors(menushared::kLabelColors, 2);
    button->mButtonImage = Picture(kFrame);
    button->mOverImage = button->mDownImage = Picture(kFrameOver);
    button->mNormalRect = button->mOverRect = button->mDownRect = big;
    button->SetHandCursor(true);
    // Buttons start hidden; UpdateF shows them once the panel is opaque enough.
    button->SetVisible(false);
    AddWidget(button);
    return button;
  };
  const auto makeIcon = [&](std::int32_t id, std::size_t normal, const LayoutBox& cut) {
    auto* button = new ButtonWidget(id, this);
    button->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
    button->SetColors(menushared::kLabelColors, 2);
    button->mButtonImage = Picture(normal);
    button->mOverImage = button->mDownImage = Picture(normal + 1);
    button->mNormalRect = button->mOverRect = button->mDownRect = rectOf(cut);
    button->SetHandCursor(true);
    button->SetVisible(false);
    AddWidget(button);
    return button;
  };
  mResumeButton = makeBig(kResumeId, DefaultText(L"IDS_TOP_PAUSE_MENU_Resume"));
  mOptionsButton = makeIcon(kOptionsId, kOptions0, mLayout.optionsPicture);
  mLeaving = false;
  mHelpButton = makeIcon(kHelpId, kHelp0, mLayout.helpPicture);
  mRestartButton = makeIcon(kRestartId, kRestart0, mLayout.restartPicture);
  mExitButton = makeBig(kExitId, DefaultText(L"IDS_MAIN_MENU_BTTN_EXIT"));
  mShines.emplace_back("data/pausemenu/shine1", mLayout.shine1.x, mLayout.shine1.y, 400);
  mShines.emplace_back("data/pausemenu/shine1", mLayout.shine2.x, mLayout.shine2.y, 450);
}

// A button's corner is the origin plus its place plus the offset of its picture cut: 100, 10 and 5
// give 115. Resume is not placed here, because UpdateF sets its whole rectangle on each call.
void PauseMenu::Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  Widget::Resize(x, y, width, height);
  const LayoutPoint o = mLayout.origin;
  const auto place = [&o](Widget* button, const LayoutPoint& at, const LayoutBox& cut) {
    if (button != nullptr)
      button->Resize(at.x + o.x + cut.x, at.y + o.y + cut.y, cut.width, cut.height);
  };
  place(mHelpButton, mLayout.helpButton, mLayout.helpPicture);
  place(mOptionsButton, mLayout.optionsButton, mLayout.optionsPicture);
  place(mRestartButton, mLayout.restartButton, mLayout.restartPicture);
  place(mExitButton, mLayout.exit, mLayout.big);
}

void PauseMenu::UpdateF(float frames) {
  MarkDirty();
  TweenEffect& tween = *mTween;
  tween.Update(frames);
  bool keysLeft = false;
  for (const TweenChannel& channel : tween.mChannels) keysLeft = keysLeft || channel.HasKeys();
  // With no keys left on any channel the panel is at rest, and the two big buttons drop their
  // component image. RestoreButtonFrames puts it back before a closing run.
  if (!keysLeft) {
    mResumeButton->mComponentImage = nullptr;
    mExitButton->mComponentImage = nullptr;
  }
  // Shown once the panel is opaque enough. Set once a frame, not hidden and shown again: a button
  // hidden for a moment loses the press a player is holding on it.
  const bool shown = tween.ChannelValue(TweenEffect::kAlpha) >= tween.mAlphaThreshold;
  mHelpButton->SetVisible(false);
  for (Widget* button :
       std::initializer_list<Widget*>{mResumeButton, mOptionsButton, mRestartButton, mExitButton})
    button->SetVisible(shown);
  const float scale = TweenEffect::kScaleX < tween.mChannels.size()
                          ? tween.mChannels[TweenEffect::kScaleX].mValue
                          : 1.0f;
  PlumoImage* panel = tween.mImage.Get();
  const std::int32_t width = panel != nullptr ? panel->GetWidth() : 0;
  const std::int32_t dy = tween.ChannelValue(TweenEffect::kOffsetY);
  // Widens the big buttons with the panel. For a panel 600 wide at scale 1.25, d is -150 / 3 =
  // -50, so a button starts 50 further left and is 100 wider, keeping its centre. Without a panel
  // picture d is 0.
  const std::int32_t d = static_cast<std::int32_t>((1.0f - scale) * width) / 3;
  const LayoutPoint o = mLayout.origin;
  // The icons only move vertically; their x and size stay as Resize left them. They use the raw
  // tween offset, whereas Draw takes mRestOffset off for the text.
  mOptionsButton->mY = mLayout.optionsButton.y + o.y + mLayout.optionsPicture.y + dy;
  mHelpButton->mY = mLayout.helpButton.y + o.y + mLayout.helpPicture.y + dy;
  mRestartButton->mY = mLayout.restartButton.y + o.y + mLayout.restartPicture.y + dy;
  const LayoutBox& big = mLayout.big;
  const auto stretch = [&](Widget* button, const LayoutPoint& at) {
    button->Resize(at.x + o.x + big.x + d, at.y + o.y + big.y + dy, big.width + 2 * std::abs(d),
                   big.height);
  };
  stretch(mResumeButton, mLayout.resume);
  stretch(mExitButton, mLayout.exit);
}

void PauseMenu::Update() {
  Widget::Update();
  for (MenuShine& shine : mShines) shine.Step();
  mFade->Update();
  // Both the panel and the dimming must have finished. mClosed is cleared so that Finish runs once
  // per closing run; if Finish has to wait for a dialog, mFinishPending brings it back on later
  // updates.
  if ((mTween->mClosed && mFade->IsIdle()) || mFinishPending) {
    mTween->mClosed = false;
    Finish();
  }
  if (mRestartRequested) Restart();
}

void PauseMenu::Finish() {
  if (mResult != kResume && mResult != kExit) return;
  // A dialog above the menu would be closed instead: wait until the menu is on top.
  if (!menushared::IsTopActor(*this)) {
    mFinishPending = true;
    return;
  }
  mFinishPending = false;
  // The result is copied and cleared before the Stage is called, so a repeated Finish returns at
  // the top.
  const char result = mResult;
  mResult = 0;
  if (result == kResume) {
    GameTheater::Stage::Instance().CloseTopActor(kResumed, GameTheater::Stage::kNoTransition);
  } else {
    GameTheater::Stage::Instance().CloseActorsAbove(L"GameManager", kBackToMap,
                                                    GameTheater::Stage::kFade);
  }
}

// mNotResuming starts true and is cleared when Resume is pressed, so this does nothing for a menu
// that is still open. Otherwise it finishes without waiting for the tween and fade.
void PauseMenu::Resume() {
  if (mNotResuming) return;
  mResult = kResume;
  Finish();
}

void PauseMenu::RestoreButtonFrames() {
  mResumeButton->mComponentImage = Picture(kFrame);
  mExitButton->mComponentImage = Picture(kFrame);
}

// Only starts the closing run; Update calls Finish when the tween reports closed.
void PauseMenu::StartExit() {
  mResult = kExit;
  RestoreButtonFrames();
  mTween->Stop();
}

// Returning early leaves mRestartRequested set, so Update tries again until the menu is on top.
void PauseMenu::Restart() {
  if (!menushared::IsTopActor(*this)) return;
  mRestartRequested = false;
  // Set before the close, so that RemovedFromManager does not bring the tutorial drawer back.
  mLeaving = true;
  gameSystem::tutorial::Instance().LoadState();
  if (TAudio* audio = screenshared::Audio()) audio->FadeOutMusic();
  GameTheater::Stage::Instance().CloseTopActor(kRestart, GameTheater::Stage::kFade);
}

// Passes this menu as the listener; OnActorClosed tells the dialogs apart by the name given here.
void PauseMenu::ShowDialog(const wchar_t* name, Widget* dialog) {
  GameTheater::Stage::Instance().ShowActor(name, dialog, this, false,
                                           GameTheater::Stage::kNoTransition);
}

// Resume and a restart outside relax mode are final at once and set the lock. Exit and a relax
// restart only open a question, so the lock waits for the answer in OnActorClosed and a refusal
// leaves the menu usable.
void PauseMenu::ButtonDepress(std::int32_t id) {
  if (mEscapeLock) return;
  screenshared::Play(SoundIds::Button_Click);
  if (id == kResumeId) {
    mEscapeLock = true;
    mResult = kResume;
    RestoreButtonFrames();
    mTween->Stop();
    mFade->StartClosing();
    mNotResuming = false;
  } else if (id == kOptionsId) {
    // Options waits until the opening run has finished; an earlier press only clicks.
    if (!mTween->mFinished) return;
    mOptionsDialog = new Options();
    ShowDialog(L"Options", mOptionsDialog);
  } else if (id == kRestartId) {
    if (Levels_Manager::Instance().IsRelax()) {
      mRelaxRestartDialog = new TRelax_restart_sure();
      ShowDialog(L"Relax_sure", mRelaxRestartDialog);
    } else {
      mEscapeLock = true;
      mRestartRequested = true;
    }
  } else if (id == kExitId) {
    mExitDialog = new TPauseMenu_sure();
    ShowDialog(L"PauseMenu_Sure", mExitDialog);
  }
}

void PauseMenu::ButtonMouseEnter(std::int32_t id) {
  (void)id;
  screenshared::Play(SoundIds::Button_Over);
}

void PauseMenu::OnActorClosed(std::wstring name, std::int32_t result) {
  // Any result other than 15 from the two questions changes nothing. The restart is only requested
  // here, because Restart needs the menu on top.
  if (name == L"Relax_sure" && result == 15) {
    mEscapeLock = true;
    mLeaving = true;
    gameSystem::tutorial::Instance().LoadState();
    mRestartRequested = true;
  } else if (name == L"PauseMenu_Sure" && result == 15) {
    mEscapeLock = true;
    mLeaving = true;
    gameSystem::tutorial::Instance().LoadState();
    StartExit();
  } else if (name == L"Options") {
    if (result == Options::kClosed) {
      if (mManager != nullptr) mManager->SetFocus(this);
    } else if (result == Options::kRebuild) {
      // The old dialog closed itself to be rebuilt, so a new one takes its place under the same
      // name.
      mOptionsDialog = new Options();
      ShowDialog(L"Options", mOptionsDialog);
    }
  }
}

void PauseMenu::AddedToManager(WidgetManager* manager) {
  Widget::AddedToManager(manager);
  if (manager != nullptr) manager->SetFocus(this);
  mDrawerHidden = false;
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  gameSystem::tutorialDrawer* drawer = tutorial.GetDrawer();
  // Hides the drawer only if it is showing and not already closing. mDrawerHidden records that
  // this menu did it, so that RemovedFromManager does not reveal a drawer that was hidden for
  // another reason.
  if (tutorial.IsActive() && drawer != nullptr && drawer->mVisible && !drawer->closing) {
    drawer->SetVisible(false);
    mDrawerHidden = true;
  }
}

void PauseMenu::RemovedFromManager(WidgetManager* manager) {
  // The menu is queued for deletion, not deleted, so its members can still be read below.
  RemoveThenQueueForDeletion(*this, manager);
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  gameSystem::tutorialDrawer* drawer = tutorial.GetDrawer();
  if (mDrawerHidden && !mLeaving && tutorial.IsActive() && drawer != nullptr && !drawer->mVisible)
    drawer->SetVisible(true);
}

void PauseMenu::KeyDown(std::int32_t key) { (void)key; }

void PauseMenu::KeyUp(std::int32_t key) {
  if (key != kEscapeKey) return;
  // The lock has to be set after this call: ButtonDepress returns at once when mEscapeLock is
  // already true.
  ButtonDepress(kResumeId);
  mEscapeLock = true;
}

void PauseMenu::MouseDown(std::int32_t, std::int32_t, std::int32_t) {
  menushared::SetCursorIfCustom(menushared::kPressedCursor);
}

void PauseMenu::MouseUp(std::int32_t, std::int32_t, std::int32_t) { RestorePointerOnRelease(); }

void PauseMenu::Draw(Graphics* g) {
  if (g == nullptr) return;
  KWindow* window = gApp != nullptr ? gApp->GetWindow() : nullptr;
  // A full screen window that is not in the foreground draws nothing.
  if (window != nullptr && window->isFullScreen() && !window->isForegroundWindow()) return;
  mFade->Draw(*g);
  g->PushState();
  mTween->Draw(g, TweenEffect::kNoAlphaCap, 0, 0);
  const std::int32_t alpha = mTween->ChannelValue(TweenEffect::kAlpha);
  // Distance still to go to the resting place. With a rest offset of 50 and a current offset of
  // 20, the text is drawn 30 higher than its layout place.
  const std::int32_t dy = mTween->ChannelValue(TweenEffect::kOffsetY) - mRestOffset;
  const LayoutPoint o = mLayout.origin;
  g->SetFont(FONT_TITLE);
  // Text and shines are drawn under the panel's alpha, so they fade along with it.
  g->SetColor(Color(255, 255, 255, alpha));
  g->SetColorizeImages(true);
  g->WriteString(DefaultText(L"IDS_TOP_PAUSE_MENU"), mLayout.title.x + o.x,
                 mLayout.title.y + dy + o.y, -1, JUSTIFY_CENTER);
  g->SetFont(FONT_MAIN);
  g->WriteString(DefaultText(L"IDS_TOP_PAUSE_MENU_Options"), mLayout.optionsLabel.x + o.x,
                 mLayout.optionsLabel.y + dy + o.y, -1, JUSTIFY_CENTER);
  g->WriteString(DefaultText(L"IDS_TOP_PAUSE_MENU_Restart"), mLayout.restartLabel.x + o.x,
                 mLayout.restartLabel.y + dy + o.y, -1, JUSTIFY_CENTER);
  for (const MenuShine& shine : mShines) shine.Draw(*g, dy);
  g->SetColorizeImages(false);
  g->PopState();
}

}  // namespace Plumo
