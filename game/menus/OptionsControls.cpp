// The options dialog's answers to its sliders, boxes, buttons and keys, and its closing.
#include <cmath>

#include "engine/window/KWindow.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/controls/Checkbox.h"
#include "framework/controls/DialogButton.h"
#include "framework/controls/Slider.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/FadeAnim.h"
#include "game/data/Profile.h"
#include "game/menus/HelpWidget.h"
#include "game/menus/MenuShared.h"
#include "game/menus/Options.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TweenEffect.h"

namespace Plumo {

namespace {

// Rounds to the nearest whole percent instead of truncating: 0.29 * 100.0 comes out just under 29
// in binary floating point, and a plain cast would store 28.
std::int32_t volume(double value) { return static_cast<std::int32_t>(std::lround(value * 100.0)); }

}  // namespace

// The dialog takes the focus itself so that KeyDown can hear Escape.
void Options::AddedToManager(WidgetManager* manager) {
  Widget::AddedToManager(manager);
  if (manager != nullptr) manager->SetFocus(this);
}

// Deletion is queued, not immediate, because methods here go on using members after asking for a
// close: CheckboxChecked still reads mFullScreenBox after ButtonDepress(kRebuildId) returns.
void Options::RemovedFromManager(WidgetManager* manager) {
  Widget::RemovedFromManager(manager);
  if (gApp != nullptr) gApp->QueueForDeletion(this);
}

// CloseTopActor takes no name, so a second call could close whatever actor is on top by then.
// mCloseSent lets one request through and drops the rest.
void Options::Close(std::int32_t result) {
  if (mCloseSent) return;
  mCloseSent = true;
  GameTheater::Stage::Instance().CloseTopActor(result, GameTheater::Stage::kNoTransition);
}

// Closes with kRebuild, on which the pause menu's OnActorClosed opens a fresh Options. While the
// credits or another actor are on top, closing the top actor would hit the wrong one, so the
// request is only noted in mRebuildPending.
void Options::RequestRebuild() {
  if (mCloseSent) return;
  if (mCreditsOpen || !menushared::IsTopActor(*this)) {
    mRebuildPending = true;
    return;
  }
  mRebuildPending = false;
  Close(kRebuild);
}

void Options::PlayClick() const { screenshared::Play(SoundIds::Button_Click); }

// Keeps the mute box in step with the sliders. The value is the moved slider's new volume, from 0
// to 1, and the other two are stored percentages. It goes through kMuteQuietId, which changes only
// the mark; kMuteId would run MuteAll and come back here through SliderValueChanged.
void Options::ApplyMuteRule(double value, std::int32_t otherA, std::int32_t otherB) {
  if (otherA == 0 && otherB == 0 && value == 0.0) {
    CheckboxChecked(kMuteQuietId, true);
  } else if (mMuteAllBox->mChecked) {
    CheckboxChecked(kMuteQuietId, false);
  }
}

void Options::SliderValueChanged(std::int32_t id, double value) {
  if (gApp == nullptr) return;
  if (id == kMusicId) {
    // The rule gets the new value directly, since the app still holds the old music volume at this
    // point.
    ApplyMuteRule(value, gApp->GetLocalSoundVolume(), gApp->GetVoiceVolume());
    if (TAudio* a = screenshared::Audio()) a->SetMusicVolume(value);
    gApp->SetMusicVolume(volume(value));
  } else if (id == kSoundId) {
    ApplyMuteRule(value, gApp->GetMusicVolume(), gApp->GetVoiceVolume());
    gApp->SetLocalSoundVolume(volume(value));
    // No click while the thumb is being dragged, nor while MuteAll is restoring the volumes.
    if (!mSoundSlider->mDragging && !mApplyingMute) PlayClick();
  } else if (id == kVoiceId) {
    ApplyMuteRule(value, gApp->GetLocalSoundVolume(), gApp->GetMusicVolume());
    gApp->SetVoiceVolume(volume(value));
    if (!mVoiceSlider->mDragging && !mApplyingMute) {
      if (TAudio* a = screenshared::Audio()) a->PlaySampleEx(SoundIds::Button_Click, true);
    }
  }
}

// Toggles between silence and the remembered volumes. With music 40, sound 0 and voice 60 it saves
// those three and sets all to 0; the next call finds three zeros and restores 0.4, 0.0 and 0.6.
// The caller must have checked gApp, as CheckboxChecked does.
void Options::MuteAll() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  const std::int32_t music = gApp->GetMusicVolume();
  const std::int32_t local = gApp->GetLocalSoundVolume();
  const std::int32_t voice = gApp->GetVoiceVolume();
  if (music == 0 && local == 0 && voice == 0) {
    // The defaults 25, 50 and 50 apply when the profile holds no saved volume.
    const double pm = profile.GetInteger(L"PREV_MUSIC_VOLUME", 25) / 100.0;
    const double pl = profile.GetInteger(L"PREV_LOCAL_SOUND_VOLUME", 50) / 100.0;
    const double pv = profile.GetInteger(L"PREV_VOICE_VOLUME", 50) / 100.0;
    mApplyingMute = true;
    SliderValueChanged(kMusicId, pm);
    SliderValueChanged(kSoundId, pl);
    SliderValueChanged(kVoiceId, pv);
    mApplyingMute = false;
    for (Slider* slider : {mMusicSlider, mSoundSlider, mVoiceSlider}) slider->mDragging = false;
    mMusicSlider->SetValue(pm);
    mSoundSlider->SetValue(pl);
    mVoiceSlider->SetValue(pv);
  } else {
    profile.SetInteger(L"PREV_MUSIC_VOLUME", music);
    profile.SetInteger(L"PREV_LOCAL_SOUND_VOLUME", local);
    profile.SetInteger(L"PREV_VOICE_VOLUME", voice);
    // The first calls may untick the mute box while another volume is still above zero. The voice
    // call comes last, finds all three at zero and ticks it.
    SliderValueChanged(kMusicId, 0.0);
    SliderValueChanged(kSoundId, 0.0);
    SliderValueChanged(kVoiceId, 0.0);
    for (Slider* slider : {mMusicSlider, mSoundSlider, mVoiceSlider}) slider->SetValue(0.0);
  }
}

void Options::CheckboxChecked(std::int32_t id, bool checked) {
  if (gApp == nullptr) return;
  const bool fromFullScreen = id == kFullScreenId;
  if (id == kMuteQuietId) {
    mMuteAllBox->mChecked = checked;
  } else if (id == kCursorId) {
    gApp->EnableCustomCursors(checked);
  } else if (id == kMuteId) {
    MuteAll();
  } else if (id == kWideScreenId) {
    KWindow* window = gApp->GetWindow();
    // The windowed-unavailable mark is lifted for the trip out of full screen and back, then put
    // back as it was.
    const bool stuck = window != nullptr && window->isWindowedUnavailable();
    if (stuck) window->setWindowedUnavailable(false);
    if (window != nullptr) window->setAspectCorrection(checked);
    // Leaving full screen and entering it again rebuilds the display.
    gApp->SetWindowed(true);
    gApp->SetWindowed(false);
    if (stuck) window->setWindowedUnavailable(true);
    ButtonDepress(kRebuildId);
  }
  // Reached for every id, so it reads the full screen box itself; checked may belong to another
  // box.
  gApp->SwitchScreenMode(!mFullScreenBox->mChecked, 0, 0);
  if (fromFullScreen) {
    RequestRebuild();
  } else if (!mApplyingMute) {
    PlayClick();
  }
}

void Options::ButtonPress(std::int32_t id) {
  (void)id;
  menushared::SetCursorIfCustom(menushared::kPressedCursor);
}

void Options::ButtonMouseEnter(std::int32_t id) {
  (void)id;
  screenshared::Play(SoundIds::Button_Over);
}

// A rebuild passes this guard because RequestRebuild does its own waiting. OK does not close the
// dialog here: it sets mClosing and starts the closing run of the background and the dimming.
void Options::ButtonDepress(std::int32_t id) {
  // After OK or Escape, and while the credits are up, the buttons wait.
  if ((mClosing || mCreditsOpen || mCloseSent) && id != kRebuildId) return;
  PlayClick();
  if (id == kOkId) {
    mClosing = true;
    mOkButton->mComponentImage = Picture(kButton);
    mCreditsButton->mComponentImage = Picture(kButton);
    mBackgroundTween->Stop();
    mDimFade->StartClosing();
  } else if (id == kRebuildId) {
    RequestRebuild();
  } else if (id == kCreditsId) {
    mCreditsOpen = true;
    mCreditsScreen = new HelpWidget('c');
    GameTheater::Stage::Instance().ShowActor(L"Help", mCreditsScreen, this, false,
                                             GameTheater::Stage::kFade);
    // The dialog gives up the focus while the credits are up; OnActorClosed takes it back.
    if (mManager != nullptr) mManager->SetFocus(nullptr);
  }
  menushared::SetCursorIfCustom(menushared::kNormalCursor);
}

// Escape follows the OK path. Nothing is undone, since sliders and boxes take effect as they
// change.
void Options::KeyDown(std::int32_t key) {
  if (key == kEscapeKey) ButtonDepress(kOkId);
}

void Options::MouseDown(std::int32_t, std::int32_t, std::int32_t) {
  menushared::SetCursorIfCustom(menushared::kPressedCursor);
}

void Options::MouseUp(std::int32_t, std::int32_t, std::int32_t) {
  if (gApp != nullptr) gApp->SetCursor(menushared::kNormalCursor);
}

void Options::OnActorClosed(std::wstring name, std::int32_t result) {
  (void)result;
  // The name must match the one given to ShowActor, or mCreditsOpen stays set and the buttons stay
  // blocked.
  if (name == L"Help") {
    mCreditsOpen = false;
    mCreditsScreen = nullptr;
  }
  if (mManager != nullptr) mManager->SetFocus(this);
}

}  // namespace Plumo
