/*
 * Builds the chooser window around one list widget and ties everything that moves to a single
 * TweenEffect. UpdateF steps the effect and copies its opacity for the list to draw with, Update
 * shifts the OK button and slider by its vertical offset, and the list asks GetContentOffsetY for
 * the same shift. OK merely stops the effect; a later Update sees mClosed, has the panel save its
 * slots and closes the window. Layout and pictures must be loaded first, since the effect and the
 * controls are placed and sized from them.
 */
#include "game/devices/bonus_ui/bonusSelector.h"

#include "engine/window/KKeys.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ButtonWidget.h"
#include "framework/controls/Slider.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/DataLog.h"
#include "game/devices/bonus_ui/bonusDrawer.h"
#include "game/devices/bonus_ui/bonusSelectorItemView.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenRect.h"
#include "game/shell/Stage.h"
#include "game/shell/TweenEffect.h"
#include "game/tutorial/tutorial.h"

namespace gameSystem {

namespace {

// The slider's box reaches this far left of the track picture.
constexpr std::int32_t kSliderMargin = 4;

}  // namespace

bonusSelector::bonusSelector() {
  LoadJSON();
  LoadImages();
  Resize(0, 0, 0, 0);
  // The list's constructor runs while its selector is still null and may throw. The tutorial gets
  // the pointer afterwards, so a failed construction leaves it no address of a list that does not
  // exist.
  itemView = new bonusSelectorItemView();
  itemView->selector = this;
  tutorial::Instance().activeBonusItemView = itemView;
  fewItems = itemView->items.size() <= kVisibleTabs;
  effect = std::make_unique<TweenEffect>();
  effect->mImage = LoadBonusPicture(kBackgroundPicture);
  effect->mX = layout.position_x;
  effect->mY = layout.position_y - kEffectRise;
  effect->SetPreset1();
  // finalOffset is where the vertical offset comes to rest: the last keyframe's target, or the
  // plain value of a channel without keyframes. With a last target of 34 and a current value of
  // -166, GetContentOffsetY gives -200 and the content stands 200 above its layout place.
  if (effect->mChannels.size() > TweenEffect::kOffsetY) {
    const TweenChannel& offset = effect->mChannels[TweenEffect::kOffsetY];
    finalOffset =
        static_cast<std::int32_t>(offset.HasKeys() ? offset.mTargets.back() : offset.mValue);
  }
}

bonusSelector::~bonusSelector() {
  tutorial& lesson = tutorial::Instance();
  if (itemView != nullptr && lesson.activeBonusItemView == itemView)
    lesson.activeBonusItemView = nullptr;
  // A window never added still owns its list outside the tree.
  const bool viewIsChild = itemView != nullptr && HasWidget(itemView);
  // Whether the list is a child has to be asked before this call empties the tree. Asked
  // afterwards, the answer would be no and the list would be deleted twice.
  RemoveAllWidgets(true, false);
  if (!viewIsChild) delete itemView;
  itemView = nullptr;
  okButton = nullptr;
  slider = nullptr;
}

void bonusSelector::LoadJSON() {
  std::string text;
  if (!ReadBonusLayoutFile(kBonusSelectorFile, text)) {
    Plumo::ReportDataProblem("bonusSelector.json: missing or unreadable");
    throw cantLoadFile();
  }
  LoadJSON(text.data(), text.size());
}

void bonusSelector::LoadJSON(const char* text, std::size_t size) {
  if (!ReadBonusSelectorLayout(text, size, layout)) throw cantLoadFile();
}

void bonusSelector::LoadImages() {
  images.clear();
  for (const char* path : kPictures) images.push_back(LoadBonusPicture(path));
}

void bonusSelector::Resize(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  const Plumo::Rect screen = GameTheater::ScreenRect();
  Widget::Resize(0, 0, screen.width, screen.height);
}

void bonusSelector::AddedToManager(Plumo::WidgetManager* m) {
  CreateOkButton();
  if (m != nullptr) m->SetFocus(this);
  if (itemView != nullptr) AddWidget(itemView);
  // The slider gets no rectangle here; Update gives it one that includes the effect's offset. Its
  // start value of 0.0 matches the list's initial scrollOffset of 0.
  slider =
      new Plumo::Slider(images[kScrollLine].Get(), images[kScrollThumb].Get(), kSliderId, this);
  slider->mHorizontal = false;
  slider->SetValue(0.0);
  AddWidget(slider);
  if (fewItems) slider->mVisible = false;
}

void bonusSelector::CreateOkButton() {
  auto* button = new Plumo::ButtonWidget(kOkButtonId, this);
  button->SetFont(FONT_MAIN);
  button->mLabel = BonusText(kOkTextKey);
  button->SetColors(kBonusLabelColors, 2);
  button->mButtonImage = images[kOk].Get();
  button->mOverImage = images[kOkOver].Get();
  button->mDownImage = images[kOkOver].Get();
  button->mHandCursor = true;
  okButton = button;
  AddWidget(button);
  button->Resize(layout.position_x + layout.okButton_x, layout.position_y + layout.okButton_y,
                 PictureWidth(images[kOk]), PictureHeight(images[kOk]));
}

void bonusSelector::RemovedFromManager(Plumo::WidgetManager* m) {
  Widget::RemovedFromManager(m);
  // Deletion is queued because this method is still running on the object. The tutorial's pointer
  // is cleared right away, without waiting for the destructor.
  if (Plumo::gApp != nullptr) Plumo::gApp->QueueForDeletion(this);
  tutorial& lesson = tutorial::Instance();
  if (lesson.activeBonusItemView == itemView) lesson.activeBonusItemView = nullptr;
}

void bonusSelector::Update() {
  if (effect->mClosed) {
    if (drawer != nullptr) drawer->SaveSlots();
    GameTheater::Stage& stage = GameTheater::Stage::Instance();
    // Only this window: another actor above it is not closed in its place.
    if (!stage.GetActors().empty() && stage.GetActors().back().GetWidget() == this)
      stage.CloseTopActor(0, GameTheater::Stage::kNoTransition);
    // Cleared so that one closing saves and closes once. The effect is still touched here after
    // CloseTopActor, so the window has to outlive that call.
    effect->mClosed = false;
  }
  const std::int32_t dy = GetContentOffsetY();
  if (slider != nullptr)
    slider->Resize(
        layout.position_x + layout.sliderX - kSliderMargin, layout.position_y + layout.sliderY + dy,
        PictureWidth(images[kScrollLine]) + kSliderMargin, PictureHeight(images[kScrollLine]));
  if (okButton != nullptr)
    okButton->Resize(layout.position_x + layout.okButton_x,
                     layout.position_y + layout.okButton_y + dy, PictureWidth(images[kOk]),
                     PictureHeight(images[kOk]));
}

void bonusSelector::UpdateF(float dt) {
  // Taken while the opacity had a keyframe before this step, so that the step that reaches the
  // last one (and drops it) still hands its value on.
  const bool fading =
      !effect->mChannels.empty() && effect->mChannels[TweenEffect::kAlpha].HasKeys();
  effect->Update(dt);
  // GetFirstKeyTime supplies the opacity here, whatever its name suggests. Once the keyframes are
  // used up effectAlpha keeps its last value, so the list stays at the opacity the opening ended
  // on.
  if (fading) effectAlpha = effect->GetFirstKeyTime();
}

void bonusSelector::Draw(Plumo::Graphics* g) { effect->Draw(g, TweenEffect::kNoAlphaCap, 0, 0); }

std::int32_t bonusSelector::GetContentOffsetY() const {
  if (effect->mChannels.size() <= TweenEffect::kOffsetY) return 0;
  return static_cast<std::int32_t>(effect->mChannels[TweenEffect::kOffsetY].mValue) - finalOffset;
}

void bonusSelector::KeyDown(std::int32_t key) {
  if (key != kBonusReloadKey) return;
  try {
    LoadJSON();
  } catch (const cantLoadFile&) {
    Plumo::GameLog(
        "bonusSelector: bonusSelector.json could not be read again; the window keeps its layout");
    return;
  }
  // This sets just the window's full-screen rectangle. The OK button and slider take their new
  // places in the next Update, which computes them from the layout each time.
  Resize(0, 0, 0, 0);
}

void bonusSelector::MouseDown(std::int32_t, std::int32_t, std::int32_t) {}

void bonusSelector::MouseUp(std::int32_t, std::int32_t, std::int32_t) {}

void bonusSelector::ButtonDepress(std::int32_t id) {
  if (id != kOkButtonId) return;
  effect->Stop();
  if (okButton != nullptr) okButton->mVisible = false;
  if (slider != nullptr) slider->mVisible = false;
}

// The id is not checked, as the window has one slider. The list's wheel handler calls this
// directly too.
void bonusSelector::SliderValueChanged(std::int32_t, double value) {
  if (itemView != nullptr) itemView->SetScrollFromSlider(value);
}

}  // namespace gameSystem
