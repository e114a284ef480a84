/*
 * Runs a settings screen whose controls are child widgets placed over an animated panel. The
 * constructor reads the layout, creates and places the controls, then sets up the panel tween and
 * the fade. From then on UpdateF advances the tween and moves the controls with it, Update steps
 * the fade and shines and decides when to close, and Draw paints backdrop, panel, texts and
 * shines. The destructor writes the slider positions and cursor choice to the profile.
 */
#include "game/menus/Options.h"

#include <cmath>
#include <cstdlib>

#include "engine/window/KWindow.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/controls/Checkbox.h"
#include "framework/controls/DialogButton.h"
#include "framework/controls/Slider.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/SharedImageCache.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/ClubPictures.h"
#include "game/club/FadeAnim.h"
#include "game/data/DataLog.h"
#include "game/data/Profile.h"
#include "game/menus/MenuShared.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/TweenEffect.h"

namespace Plumo {

namespace {

// Loaded in this order and indexed by the Picture enum, so both lists must change together; entry
// 5, line_a, is kLineFill.
constexpr const char* kPictures[Options::kPictureCount] = {
    "data/images/scroll",         "data/images/slider",           "data/images/ticks",
    "data/images/ticks_no",       "data/images/ticks_yes",        "data/images/line_a",
    "data/images/button_options", "data/images/button_options_a", "data/images/ticks_bg"};
constexpr std::int32_t kButtonWidth = 157;
constexpr std::int32_t kButtonHeight = 47;

std::wstring text(const wchar_t* key, const wchar_t* fallback) {
  PlumoProperties* strings = gApp != nullptr ? gApp->GetDefaultProperties() : nullptr;
  if (strings == nullptr) return fallback;
  return strings->GetString(key, fallback);
}

// A slider position as a volume: rounded, so that a stored volume comes back unchanged.
std::int32_t volumeOf(const Slider* slider) {
  // 0.29 * 100.0 comes out just under 29, which a bare cast would cut to 28. A missing slider
  // counts as 0.
  return slider != nullptr ? static_cast<std::int32_t>(std::lround(slider->mValue * 100.0)) : 0;
}

}  // namespace

Options::Options() {
  LoadLayout();
  CreateWidgets();
  // The controls must exist by now, since Resize skips those that are null. The size goes to the
  // base widget alone; the controls are placed from mLayout.
  Resize(0, 0, gApp != nullptr ? gApp->GetWidth() : 1024,
         gApp != nullptr ? gApp->GetHeight() : 768);
  mBackgroundTween = std::make_unique<TweenEffect>();
  mBackgroundTween->mImage = LoadClubPicture("data/images/bg");
  mBackgroundTween->mX = mLayout.origin.x;
  mBackgroundTween->mY = mLayout.origin.y;
  mBackgroundTween->SetPreset1();
  mDimFade = std::make_unique<FadeAnim>(0, 0, 0, 255, 15, 100);
}

Options::~Options() {
  mShines.clear();
  // Read before RemoveAllWidgets below, because the sliders are child widgets.
  const std::int32_t music = volumeOf(mMusicSlider);
  const std::int32_t local = volumeOf(mSoundSlider);
  const std::int32_t voice = volumeOf(mVoiceSlider);
  const bool cursor = gApp != nullptr && gApp->IsCustomCursorsEnabled();
  if (gApp != nullptr && gApp->GetSoundManager() != nullptr)
    gApp->GetSoundManager()->SetSampleVolumesByKind(local, voice);
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  profile.SetInteger(L"MUSIC_VOLUME", music);
  // The sound slider is stored as LOCAL_SOUND_VOLUME; this key is written as a fixed 100.
  profile.SetInteger(L"SOUND_VOLUME", 100);
  profile.SetInteger(L"LOCAL_SOUND_VOLUME", local);
  profile.SetInteger(L"VOICE_VOLUME", voice);
  profile.SetBool(L"CUSTOM_CURSOR", cursor);
  if (!profile.SaveUser()) GameLog("options: the profile could not be saved");
  RemoveAllWidgets(true, false);
  if (gApp != nullptr && gApp->GetSharedImageCache() != nullptr)
    gApp->GetSharedImageCache()->PurgeSharedImages(false);
}

void Options::LoadLayout() {
  OptionsLayout read;
  // Reading into a separate record keeps mLayout untouched when the load fails.
  if (LoadOptionsLayout(kOptionsLayoutPath, read)) mLayout = read;
}

// The enum keyword is needed because this method's name hides the type's. Before the pictures are
// loaded the result is null, which the size calculations here take as 0.
PlumoImage* Options::Picture(enum Picture which) const {
  return which < mImages.size() ? mImages[which].Get() : nullptr;
}

void Options::CreateWidgets() {
  mApplyingMute = false;
  for (const char* path : kPictures) mImages.push_back(LoadClubPicture(path));
  const auto makeSlider = [this](std::int32_t id, std::int32_t volume) {
    auto* slider = new Slider(Picture(kScroll), Picture(kSliderThumb), id, this);
    slider->SetExtraImage(Picture(kLineFill));
    // A volume of 25 becomes position 0.25, which volumeOf turns back into 25.
    slider->SetValue(volume / 100.0);
    AddWidget(slider);
    return slider;
  };
  MusicManager* musicManager = gApp != nullptr ? gApp->GetMusicManager() : nullptr;
  // The music manager's figure comes first, then the application's, then a fixed 25 when there is
  // neither.
  const std::int32_t music = musicManager != nullptr ? musicManager->GetMusicVolume()
                             : gApp != nullptr       ? gApp->GetMusicVolume()
                                                     : 25;
  const std::int32_t local = gApp != nullptr ? gApp->GetLocalSoundVolume() : 50;
  const std::int32_t voice = gApp != nullptr ? gApp->GetVoiceVolume() : 50;
  mMusicSlider = makeSlider(kMusicId, music);
  mSoundSlider = makeSlider(kSoundId, local);
  mVoiceSlider = makeSlider(kVoiceId, voice);

  PlumoImage* cells = Picture(kTicksBg);
  mFullScreenBox = new Checkbox(cells, cells, Picture(kTicksYes), kFullScreenId, this);
  mWideScreenBox = new Checkbox(cells, cells, Picture(kTicksNo), kWideScreenId, this);
  mCustomCursorBox = new Checkbox(cells, cells, cells, kCursorId, this);
  mMuteAllBox = new Checkbox(cells, cells, cells, kMuteId, this);
  // The boxes' starting states are written straight to mChecked, so setting them up here sends no
  // CheckboxChecked call.
  mFullScreenBox->mChecked = gApp != nullptr && !gApp->IsWindowed();
  mMuteAllBox->mChecked = music == 0 && local == 0;
  KWindow* window = gApp != nullptr ? gApp->GetWindow() : nullptr;
  mWideScreenBox->SetShowDisabled(gApp == nullptr || gApp->mAspectCorrectionUnfit);
  mWideScreenBox->mChecked = window != nullptr && window->getAspectCorrection();
  // While muted, the volumes remembered earlier are left alone, as storing now would replace them
  // with 0. With music 40 and sound 0 the box is clear, and 40 and 0 are stored.
  if (!mMuteAllBox->mChecked) {
    GamePlay::Profile::Instance().SetInteger(L"PREV_MUSIC_VOLUME", music);
    GamePlay::Profile::Instance().SetInteger(L"PREV_LOCAL_SOUND_VOLUME", local);
  }
  mCustomCursorBox->mChecked = gApp != nullptr && gApp->IsCustomCursorsEnabled();
  for (Checkbox* box : {mFullScreenBox, mCustomCursorBox, mMuteAllBox, mWideScreenBox})
    AddWidget(box);

  const auto makeButton = [this](std::int32_t id, const wchar_t* key) {
    auto* button = new DialogButton(Picture(kButton), id, this);
    button->SetFont(FONT_MAIN);
    PlumoProperties* strings = gApp != nullptr ? gApp->GetDefaultProperties() : nullptr;
    button->mLabel = strings != nullptr ? strings->GetString(key) : std::wstring();
    AddWidget(button);
    return button;
  };
  mOkButton = makeButton(kOkId, L"IDS_OK");
  mCreditsButton = makeButton(kCreditsId, L"IDS_OPTIONS_CREDITS");
  // These positions are used as they stand, without the layout origin. The waits of 400 and 450
  // ticks start the first pulses 50 ticks apart.
  mShines.emplace_back("data/images/shine1", 405, 106, 400);
  mShines.emplace_back("data/images/shine1", 545, 113, 450);
  const Rect face(4, 4, kButtonWidth, kButtonHeight);
  for (DialogButton* button : {mOkButton, mCreditsButton}) {
    button->SetColors(menushared::kLabelColors, 2);
    button->mButtonImage = Picture(kButton);
    button->mOverImage = Picture(kButtonOver);
    button->mDownImage = Picture(kButtonOver);
    button->mNormalRect = button->mOverRect = button->mDownRect = face;
    button->SetHandCursor(true);
  }
}

void Options::Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  Widget::Resize(x, y, width, height);
  const LayoutPoint o = mLayout.origin;
  const auto placeSlider = [&o](Slider* slider, const LayoutBox& b) {
    if (slider != nullptr) slider->Resize(o.x + b.x, o.y + b.y, b.width, b.height);
  };
  placeSlider(mMusicSlider, mLayout.music);
  placeSlider(mSoundSlider, mLayout.sound);
  placeSlider(mVoiceSlider, mLayout.voice);
  PlumoImage* cells = Picture(kTicksBg);
  const std::int32_t cellsWidth = cells != nullptr ? cells->GetWidth() : 0;
  const std::int32_t cellsHeight = cells != nullptr ? cells->GetHeight() : 0;
  const std::int32_t half = static_cast<std::int32_t>(cellsWidth * 0.5);
  const LayoutBox& cut = mLayout.boxPicture;
  const auto placeBox = [&](Checkbox* box, const LayoutPoint& p) {
    if (box == nullptr) return;
    box->Resize(o.x + p.x, o.y + p.y, cellsWidth / 2, cellsHeight);
    box->mUncheckedRect = Rect(cut.x, cut.y, cut.width, cut.height);
    // The picture holds two cells side by side, so the checked cut lies half a width further on:
    // at 60 wide with cut.x 2, unchecked starts at 2 and checked at 32.
    box->mCheckedRect = Rect(cut.x + half, cut.y, cut.width, cut.height);
  };
  placeBox(mFullScreenBox, mLayout.fullScreenBox);
  placeBox(mWideScreenBox, mLayout.wideScreenBox);
  placeBox(mMuteAllBox, mLayout.muteBox);
  placeBox(mCustomCursorBox, mLayout.cursorBox);
  if (mOkButton != nullptr)
    mOkButton->Resize(o.x + mLayout.ok.x, o.y + mLayout.ok.y, kButtonWidth, kButtonHeight);
  if (mCreditsButton != nullptr)
    mCreditsButton->Resize(o.x + mLayout.credits.x, o.y + mLayout.credits.y, kButtonWidth,
                           kButtonHeight);
}

// Called from UpdateF with the tween's current values. It works from mLayout rather than the
// controls' present places, so shifts do not pile up over frames. It tests no control for null, so
// CreateWidgets must have run.
void Options::PlaceControls(std::int32_t stretch, std::int32_t dy) {
  const LayoutPoint o = mLayout.origin;
  // Growing by twice the shift keeps a control centred when stretch is negative: at -50 it starts
  // 50 further left and is 100 wider.
  const std::int32_t grow = 2 * std::abs(stretch);
  const auto placeSlider = [&](Slider* slider, const LayoutBox& b) {
    slider->Resize(o.x + b.x + stretch, o.y + b.y + dy, b.width + grow, b.height);
  };
  placeSlider(mMusicSlider, mLayout.music);
  placeSlider(mSoundSlider, mLayout.sound);
  placeSlider(mVoiceSlider, mLayout.voice);
  mOkButton->Resize(o.x + mLayout.ok.x + stretch, o.y + mLayout.ok.y + dy, kButtonWidth + grow,
                    kButtonHeight);
  mCreditsButton->Resize(o.x + mLayout.credits.x + stretch, o.y + mLayout.credits.y + dy,
                         kButtonWidth + grow, kButtonHeight);
  PlumoImage* cells = Picture(kTicksBg);
  PlumoImage* ticks = Picture(kTicks);
  const std::int32_t width = cells != nullptr ? cells->GetWidth() / 2 : 0;
  // Replaces the height Resize gave the boxes: a ticks picture 60 high gives 36, a missing one 6.
  // The cut rectangles from Resize stay in use.
  const std::int32_t height = (ticks != nullptr ? ticks->GetHeight() / 2 : 0) + 6;
  const auto placeBox = [&](Checkbox* box, const LayoutPoint& p) {
    box->Resize(o.x + p.x + stretch, o.y + p.y + 2, width, height);
  };
  placeBox(mFullScreenBox, mLayout.fullScreenBox);
  placeBox(mWideScreenBox, mLayout.wideScreenBox);
  placeBox(mMuteAllBox, mLayout.muteBox);
  placeBox(mCustomCursorBox, mLayout.cursorBox);
}

void Options::UpdateF(float frames) {
  MarkDirty();
  TweenEffect& tween = *mBackgroundTween;
  tween.Update(frames);
  // The buttons keep their component picture while any channel still has keys.
  bool keysLeft = false;
  for (const TweenChannel& channel : tween.mChannels) keysLeft = keysLeft || channel.HasKeys();
  if (!keysLeft) {
    mOkButton->mComponentImage = nullptr;
    mCreditsButton->mComponentImage = nullptr;
  }
  const std::int32_t alpha = tween.ChannelValue(TweenEffect::kAlpha);
  const std::int32_t dy = tween.ChannelValue(TweenEffect::kOffsetY);
  const float scale = TweenEffect::kScaleX < tween.mChannels.size()
                          ? tween.mChannels[TweenEffect::kScaleX].mValue
                          : 1.0f;
  PlumoImage* panel = tween.mImage.Get();
  const std::int32_t width = panel != nullptr ? panel->GetWidth() : 0;
  // The cast truncates before the integer division by 3: a 600 wide panel at scale 1.25 gives
  // -150, then -50.
  const std::int32_t stretch = static_cast<std::int32_t>((1.0f - scale) * width) / 3;
  PlaceControls(stretch, dy);
  // The controls are switched on and off together as the panel's alpha crosses the threshold.
  const bool shown = alpha >= tween.mAlphaThreshold;
  for (Widget* control : std::initializer_list<Widget*>{
           mMusicSlider, mSoundSlider, mVoiceSlider, mFullScreenBox, mWideScreenBox, mMuteAllBox,
           mCustomCursorBox, mOkButton, mCreditsButton})
    control->SetVisible(shown);
  const bool fullScreen = gApp != nullptr && !gApp->IsWindowed();
  // Worked out anew at each call, since the screen mode can change while the dialog is open.
  const bool wideUsable = fullScreen && gApp != nullptr && !gApp->mAspectCorrectionUnfit;
  mWideScreenBox->SetShowDisabled(!wideUsable);
  mWideScreenBox->SetDisabled(!wideUsable);
  KWindow* window = gApp != nullptr ? gApp->GetWindow() : nullptr;
  const bool stuck = window != nullptr && window->isWindowedUnavailable();
  mFullScreenBox->SetShowDisabled(stuck);
  mFullScreenBox->SetDisabled(stuck);
  // The box is kept in step with the screen mode by Update, which rebuilds the dialog.
}

void Options::Update() {
  Widget::Update();
  mDimFade->Update();
  for (MenuShine& shine : mShines) shine.Step();
  // The screen mode changed outside the dialog (Alt+Enter): rebuild.
  const bool fullScreen = gApp != nullptr && !gApp->IsWindowed();
  if (!fullScreen && mFullScreenBox->mChecked) mFullScreenBox->SetChecked(false, true);
  if (fullScreen && !mFullScreenBox->mChecked) mFullScreenBox->SetChecked(true, true);
  // A rebuild that could not go through yet is asked for again at each update, ahead of the
  // ordinary close below.
  if (mRebuildPending) RequestRebuild();
  // An ordinary close waits for both the panel and the fade to finish, and for this dialog to be
  // on top with the credits shut.
  if (mBackgroundTween->mClosed && mDimFade->IsIdle() && !mCreditsOpen &&
      menushared::IsTopActor(*this)) {
    // Cleared first so that the next update does not ask to close again.
    mBackgroundTween->mClosed = false;
    Close(kClosed);
  }
}

void Options::Draw(Graphics* g) {
  if (g == nullptr) return;
  mDimFade->Draw(*g);
  g->PushState();
  mBackgroundTween->Draw(g, TweenEffect::kNoAlphaCap, 0, 0);
  const std::int32_t alpha = mBackgroundTween->ChannelValue(TweenEffect::kAlpha);
  const std::int32_t dy = mBackgroundTween->ChannelValue(TweenEffect::kOffsetY);
  g->SetColorizeImages(true);
  // The texts take the panel's alpha from this colour and so fade with it; the shines set a colour
  // with their own alpha.
  g->SetColor(Color(255, 255, 255, alpha));
  DrawTexts(*g, dy);
  for (const MenuShine& shine : mShines) shine.Draw(*g, dy);
  g->SetColorizeImages(false);
  g->PopState();
}

void Options::DrawTexts(Graphics& g, std::int32_t dy) const {
  const LayoutPoint o = mLayout.origin;
  g.SetFont(FONT_TITLE);
  g.WriteString(text(L"IDS_OPTIONS_TOP", L"Options"), o.x + mLayout.title.x,
                o.y + mLayout.title.y + dy, -1, JUSTIFY_LEFT);
  g.SetFont(FONT_MAIN);
  const struct {
    const LayoutPoint& at;
    const wchar_t* key;
    const wchar_t* fallback;
  } labels[] = {{mLayout.musicText, L"IDS_OPTIONS_MUSIC", L"Music"},
                {mLayout.soundText, L"IDS_OPTIONS_SOUND", L"Sound"},
                {mLayout.voiceText, L"IDS_OPTIONS_VOICE", L"Voice"},
                {mLayout.cursorText, L"IDS_OPTIONS_CC", L"Custom cursor"},
                {mLayout.fullScreenText, L"IDS_OPTIONS_FS", L"Full Screen"},
                {mLayout.muteText, L"IDS_OPTIONS_AM", L"Mute all"},
                {mLayout.wideScreenText, L"IDS_OPTIONS_WS", L"Widescreen"}};
  // Texts slide with dy but ignore the sideways stretch that PlaceControls gives the controls.
  for (const auto& label : labels)
    g.DrawStringPlain(text(label.key, label.fallback), o.x + label.at.x, o.y + label.at.y + dy);
}

}  // namespace Plumo
