/*
 * Moves the picture, title, task list and OK button together from a single tween. UpdateF advances
 * the tween by the elapsed time, Update places the button from its current values, and Draw paints
 * picture and texts with the same slide. The OK button is a widget of its own beside the dialog in
 * the manager, so the dialog adds, moves, hides and removes it by hand. The result becomes 1000
 * either on the OK click or once the tween reports itself closed.
 */
#include "game/club/Task_dialog.h"

#include <cstdlib>

#include "framework/controls/ButtonWidget.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/Color.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/ClubDrawing.h"
#include "game/club/ClubPictures.h"
#include "game/club/Object.h"
#include "game/club/TGame.h"
#include "game/club/UI_button.h"
#include "game/data/TXML_params.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/SoundIds.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"
#include "game/shell/TweenEffect.h"

namespace Plumo {

namespace {

constexpr std::int32_t kLabelColors[2][3] = {{255, 255, 255}, {251, 194, 255}};

// The fallback stands in for a channel the tween does not have: scale 1 leaves the button its
// width, offset 0 means no slide, alpha 0 counts as invisible.
float Channel(const TweenEffect& tween, std::size_t channel, float fallback) {
  return channel < tween.mChannels.size() ? tween.mChannels[channel].mValue : fallback;
}

TXML_params::Point ButtonOffset() {
  const TXML_params* p = TInstances::Instance().Params;
  return p != nullptr ? p->tabloBttn : TXML_params::Point{};
}

}  // namespace

Task_dialog::Task_dialog()
    : Dialog(nullptr, IMAGE_BUTTON_MEDIUM_0, kDialogId, true, L"TASKS", L"", L"", BUTTONS_NONE) {
  SetButtonFont(FONT_MAIN);
  // The picture slides in from below the dialog's rectangle and rests just above it.
  mClip = false;
  okButton = std::make_unique<ButtonWidget>(kOkButtonId, this);
  okButton->mButtonImage = IMAGE_BUTTON_MEDIUM_0;
  okButton->mOverImage = IMAGE_BUTTON_MEDIUM_1;
  okButton->mDownImage = IMAGE_BUTTON_MEDIUM_1;
  okButton->SetFont(FONT_MAIN);
  okButton->SetColors(kLabelColors, 2);
  okButton->SetHandCursor(true);
  okButton->mLabel = DefaultText(L"IDS_GAME_TASK_TABLO_BTTN_OK");

  tween = std::make_unique<TweenEffect>();
  tween->mImage = LoadClubPicture(kPicture);
  tween->mX = kPictureX;
  tween->mY = kPictureY;
  tween->mPivotX = ImageWidth(tween->mImage.Get()) / 2;
  tween->mPivotY = ImageHeight(tween->mImage.Get()) / 2;
  tween->SetPreset1();

  audio = TInstances::Instance().Audio;
  // Read after SetPreset1, since SlideY measures from here: with a start of 500 and a current
  // offset of 200 the slide is -300. The table positions of button and title therefore hold for
  // the start of the slide, not for its end.
  baseOffsetY = TruncFloat(Channel(*tween, TweenEffect::kOffsetY, 0.0f));
  background = LoadClubPicture(kPicture);
}

Task_dialog::~Task_dialog() = default;

std::int32_t Task_dialog::SlideY() const {
  return TruncFloat(Channel(*tween, TweenEffect::kOffsetY, 0.0f) - static_cast<float>(baseOffsetY));
}

std::int32_t Task_dialog::Alpha() const {
  return TruncFloat(Channel(*tween, TweenEffect::kAlpha, 0.0f));
}

void Task_dialog::Resize(std::int32_t px, std::int32_t py, std::int32_t w, std::int32_t h) {
  Dialog::Resize(px, py, w, h);
  const TXML_params::Point at = ButtonOffset();
  okButton->Resize(px + at.x, py + at.y, ImageWidth(IMAGE_BUTTON_MEDIUM_0),
                   ImageHeight(IMAGE_BUTTON_MEDIUM_0));
}

void Task_dialog::AddedToManager(WidgetManager* m) {
  Dialog::AddedToManager(m);
  // The button goes in after the dialog and in front of it, or the dialog would cover it. The
  // dialog keeps ownership, so RemovedFromManager has to take the button out again before it is
  // destroyed.
  m->AddWidget(okButton.get());
  m->PutInFront(okButton.get(), this);
}

void Task_dialog::RemovedFromManager(WidgetManager* m) {
  Dialog::RemovedFromManager(m);
  m->RemoveWidget(okButton.get());
}

void Task_dialog::ButtonDepress(std::int32_t id) {
  if (audio != nullptr) audio->PlaySample(SoundIds::Button_Click, true);
  if (id != kOkButtonId) return;
  tween->Stop();
  mResult = kDone;
}

void Task_dialog::ButtonMouseEnter(std::int32_t) {
  if (audio != nullptr) audio->PlaySample(SoundIds::Button_Over, true);
}

void Task_dialog::Update() {
  Dialog::Update();
  if (tween->mClosed) mResult = kDone;
  // With pivot 300 and scale 1.25, s is -75 / 3 = -25: the button starts 25 further left and is 50
  // wider, so it grows around its middle.
  const std::int32_t s = TruncFloat((1.0f - Channel(*tween, TweenEffect::kScaleX, 1.0f)) *
                                    static_cast<float>(tween->mPivotX)) /
                         3;
  const TXML_params::Point at = ButtonOffset();
  okButton->Resize(mX + at.x + s, mY + at.y + SlideY(),
                   ImageWidth(IMAGE_BUTTON_MEDIUM_0) + 2 * std::abs(s),
                   ImageHeight(IMAGE_BUTTON_MEDIUM_0));
}

void Task_dialog::UpdateF(float dt) {
  tween->Update(dt);
  okButton->SetVisible(Alpha() >= tween->mAlphaThreshold);
  MarkDirty();
}

void Task_dialog::Draw(Graphics* g) {
  const std::int32_t dy = SlideY();
  const std::int32_t a = Alpha();
  tween->Draw(g, TweenEffect::kNoAlphaCap, 0, 0);
  g->PushState();
  g->SetColorizeImages(true);
  g->SetColor(Color(255, 255, 255, a));
  g->SetFont(FONT_MAIN);
  const TXML_params* p = TInstances::Instance().Params;
  const TXML_params::Point title = p != nullptr ? p->taskDialogTitleText : TXML_params::Point{};
  g->WriteString(DefaultText(L"IDS_STATISTIC_TITLE_TASKS"), title.x, title.y + dy, -1,
                 JUSTIFY_CENTER);
  if (TGame* level = TInstances::Instance().Game) level->DrawTaskList(*g, 0, dy, 'T');
  g->PopState();
}

}  // namespace Plumo
