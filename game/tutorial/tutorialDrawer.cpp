/*
 * Animates the tutorial window and decides when it may be answered. Update picks up a new step
 * once a restart is pending and sets where the window goes, while UpdateF carries out the motion:
 * a glide between steps, a rise on "Showing" or a drop on "Closing". The three motions share
 * elapsed, progress and the start position, so each resets the clock at its end and leaves the
 * start where the next one begins. settled tells that no glide is left to do, and arrow fading and
 * the acceptance of answers depend on it.
 */
#include "game/tutorial/tutorialDrawer.h"

#include <algorithm>

#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ButtonWidget.h"
#include "framework/images/SharedImageCache.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"

namespace gameSystem {

namespace {

constexpr const char* kWindowPictures[3] = {"data/tutorial/tut_window_small",
                                            "data/tutorial/tut_window_medium",
                                            "data/tutorial/tut_window_big"};
constexpr const char* kButtonPictures[3] = {"data/tutorial/button_0", "data/tutorial/button_1",
                                            "data/tutorial/button_2"};
constexpr std::int32_t kLabelColors[2][3] = {{255, 255, 255}, {251, 194, 255}};
// Added on each UpdateF call regardless of its frames argument, so a duration of 500 would take 50
// calls.
constexpr float kPassTime = 10.0f;
constexpr float kShowDrop = 400.0f;
constexpr float kCloseDrop = 200.0f;

Plumo::SharedItemRef<Plumo::PlumoImage> Picture(Plumo::SharedImageCache& cache, const char* path) {
  return cache.GetSharedImage(path, std::string(), true);
}

float Between(float from, float to, float progress) { return from + (to - from) * progress; }

}  // namespace

tutorialDrawer::tutorialDrawer() {
  mClip = false;
  if (Plumo::SharedImageCache* cache = Plumo::gApp ? Plumo::gApp->GetSharedImageCache() : nullptr) {
    for (std::size_t i = 0; i < windowPictures.size(); ++i)
      windowPictures[i] = Picture(*cache, kWindowPictures[i]);
    for (std::size_t i = 0; i < buttonPictures.size(); ++i)
      buttonPictures[i] = Picture(*cache, kButtonPictures[i]);
    arrowPicture = Picture(*cache, "data/tutorial/direction");
    skipPicture = Picture(*cache, "data/tutorial/skip");
    if (Plumo::PlumoImage* skip = skipPicture.Get()) skip->SetNumCols(2);
    mousePicture = Picture(*cache, "data/tutorial/images/mouse2");
    if (Plumo::PlumoImage* hint = mousePicture.Get()) hint->SetNumCols(2);
  }
  textRects = {Plumo::Rect(30, 17, 239, 81), Plumo::Rect(20, 25, 241, 107),
               Plumo::Rect(26, 27, 245, 166)};
}

tutorialDrawer::~tutorialDrawer() {
  RemoveAllWidgets(true, false);
  okButton = nullptr;
  tutorial& lesson = tutorial::Instance();
  // Clears the registration only if it is still this drawer's, so one that has since replaced it
  // stays registered.
  if (lesson.GetDrawer() == this) lesson.SetDrawer(nullptr);
}

void tutorialDrawer::AddedToManager(Plumo::WidgetManager* manager) {
  Widget::AddedToManager(manager);
  // A drawer added a second time keeps the button it already has.
  if (okButton != nullptr) return;
  okButton = new Plumo::ButtonWidget(kOkButtonId, this);
  okButton->SetFont(FONT_MAIN);
  okButton->mLabel = Plumo::DefaultText(L"IDS_OK");
  okButton->SetColors(kLabelColors, 2);
  okButton->mButtonImage = buttonPictures[0].Get();
  okButton->mOverImage = okButton->mDownImage = buttonPictures[1].Get();
  okButton->SetHandCursor(true);
  AddWidget(okButton);
  okButton->SetVisible(false);
  PlaceOkButton();
}

void tutorialDrawer::RemovedFromManager(Plumo::WidgetManager* manager) {
  Widget::RemovedFromManager(manager);
  if (Plumo::gApp != nullptr) Plumo::gApp->QueueForDeletion(this);
}

void tutorialDrawer::PlaceOkButton() {
  if (okButton == nullptr) return;
  Plumo::PlumoImage* picture = buttonPictures[0].Get();
  const std::int32_t width = picture ? picture->GetWidth() : 0;
  const std::int32_t height = picture ? picture->GetHeight() : 0;
  const tutorial::StepWindow* window = step ? step->window.get() : nullptr;
  if (window == nullptr) {
    okButton->Resize(mX, mY, width, height);
    return;
  }
  // buttonX and buttonY are relative to the window's animated position, so the button has to be
  // placed again as the window moves; Update does so through ShowOkButton.
  okButton->Resize(static_cast<std::int32_t>(window->buttonX + windowX),
                   static_cast<std::int32_t>(window->buttonY + windowY), width, height);
}

void tutorialDrawer::ShowOkButton(bool show) {
  if (okButton == nullptr) return;
  if (show) PlaceOkButton();
  okButton->SetVisible(show);
}

void tutorialDrawer::Update() {
  ++mUpdateCount;
  if (step != nullptr) {
    for (tutorial::StepImage& image : step->images) {
      // Turns round only after the limit is reached, so alpha can leave 0 to 255 by up to a step:
      // with a blinkTime of 10 it goes 250, 260, 250.
      if (image.alpha >= 255 || image.alpha < 0) image.blinkDirection = -image.blinkDirection;
      image.alpha += image.blinkDirection * image.blinkTime;
    }
  }
  // Must come before the visibility test, so that a hidden drawer has its count set back to 0.
  CountStillTicks();
  if (!mVisible) return;
  tutorial& lesson = tutorial::Instance();
  bool restart = false;
  // While the tutorial is inactive the restart stays pending, and a pending restart also keeps
  // TakesAnswers false.
  if (lesson.IsActive() && restartPending) {
    step = lesson.GetCurrentStep();
    if (step != nullptr) {
      restart = true;
      if (skipChecked) EndSkipped();
    }
    restartPending = false;
  }
  if (step == nullptr) return;
  if (step->haveRightClick && mUpdateCount % kHintPeriod == 0) mouseHintCell ^= 1;
  const tutorial::StepWindow* window = step->window.get();
  if (window == nullptr) {
    // No window, no OK: the one of the step before must not stay behind.
    ShowOkButton(false);
    return;
  }
  if (restart) {
    targetX = window->posX;
    targetY = window->posY;
    // The glide starts from the previous step's window. Without one, the start already set is
    // kept, such as the one LoadState puts 200 pixels lower.
    const tutorial::Step* previous = lesson.GetPreviousStep();
    if (previous != nullptr && previous->window) {
      startX = previous->window->posX;
      startY = previous->window->posY;
    }
    // Clearing settled is what starts MoveStep; during a show, ShowStep brings the window in
    // instead.
    if (!showing) settled = false;
  }
  ShowOkButton(window->haveButton);
}

// Counts consecutive still updates up to kReadTicks, and any motion or pending restart sends it
// back to 0, so the player has time to see a window before it takes answers.
void tutorialDrawer::CountStillTicks() {
  if (mVisible && settled && !showing && !closing && !restartPending) {
    stillTicks = std::min(stillTicks + 1, kReadTicks);
  } else {
    stillTicks = 0;
  }
}

bool tutorialDrawer::TakesAnswers() const {
  // The flags are tested again because a message or a restart may have come in since the last
  // count.
  return mVisible && settled && !showing && !closing && !restartPending && stillTicks >= kReadTicks;
}

void tutorialDrawer::UpdateF(float frames) {
  (void)frames;
  if (!settled && !showing && !closing) MoveStep();
  if (++arrowFadeCounter >= arrowFadePeriod) {
    arrowFadeCounter = 0;
    // The arrow fades in once the window has settled and out while it glides, one step per
    // arrowFadePeriod calls, held within 0 to 255.
    arrowAlpha = settled ? std::min(255.0f, arrowAlpha + arrowFadeStep)
                         : std::max(0.0f, arrowAlpha - arrowFadeStep);
  }
  if (showing) ShowStep();
  if (closing) CloseStep();
}

void tutorialDrawer::MoveStep() {
  elapsed += kPassTime;
  progress = elapsed / duration;
  // A step marked dontAnimate completes on the first call and lands directly on its target.
  if (step != nullptr && step->window && step->window->dontAnimate) progress = 1.0f;
  windowX = Between(startX, targetX, progress);
  windowY = Between(startY, targetY, progress);
  // The window dips to half transparency midway.
  windowAlpha = progress <= 0.5f ? 255.0f * (1.0f - progress) : 255.0f * progress;
  if (progress < 1.0f) return;
  progress = elapsed = 0;
  inputArmed = true;
  settled = true;
  // Snaps to the target, since progress may have passed 1, and makes it the start of the next
  // motion.
  windowX = startX = targetX;
  windowY = startY = targetY;
}

void tutorialDrawer::ShowStep() {
  // Without a step the show stays pending until Update has fetched one.
  if (step == nullptr) return;
  SetVisible(true);
  elapsed += kPassTime;
  progress = elapsed / duration;
  if (const tutorial::StepWindow* window = step->window.get()) {
    windowX = window->posX;
    // Rises 400 pixels while fading in: for a posY of 100 it is at 300 when progress is 0.5.
    windowY = Between(window->posY + kShowDrop, window->posY, progress);
    windowAlpha = 255.0f * progress;
  }
  if (progress < 1.0f) return;
  inputArmed = true;
  windowAlpha = 255.0f;
  showing = false;
  startX = windowX;
  startY = windowY;
  progress = elapsed = 0;
}

void tutorialDrawer::CloseStep() {
  if (step == nullptr) {
    // Nothing was shown: the close ends at once instead of never.
    closing = false;
    SetVisible(false);
    return;
  }
  elapsed += kPassTime;
  progress = elapsed / duration;
  // A step without a window still waits out the duration before the drawer hides.
  if (step->window) {
    closeInProgress = true;
    ShowOkButton(false);
    windowX = startX;
    windowY = Between(startY, startY + kCloseDrop, progress);
    windowAlpha = 255.0f * (1.0f - progress);
  }
  if (progress < 1.0f) return;
  windowAlpha = 0;
  progress = 0;
  inputArmed = true;
  startX = windowX;
  startY = windowY;
  closeInProgress = false;
  closing = false;
  elapsed = 0;
  SetVisible(false);
  ShowOkButton(false);
}

void tutorialDrawer::HandleMessage(const std::string& message) {
  if (message == "Closing") {
    elapsed = progress = 0;
    closing = true;
    arrowAlpha = 0;
    // The close starts from wherever the window is now, even in the middle of a glide.
    startX = windowX;
    startY = windowY;
    settled = true;
  } else if (message == "Showing") {
    // A show wins over a close still under way, which would hide the drawer at its end.
    closing = false;
    closeInProgress = false;
    arrowAlpha = 0;
    showing = true;
    SetVisible(true);
    settled = true;
  }
}

void tutorialDrawer::ResetState() {
  restartPending = true;
  skipCell = 0;
  skipChecked = false;
  skipHovered = false;
}

void tutorialDrawer::RestartStep() {
  restartPending = true;
  arrowAlpha = 0;
}

void tutorialDrawer::EndSkipped() {
  restartPending = false;
  settled = true;
  HandleMessage("Closing");
  tutorial& lesson = tutorial::Instance();
  // Must be set before Skip, which on an earlier step would otherwise only store the position;
  // with it set, Skip marks the groups done and saves.
  lesson.isSkipped = true;
  lesson.Skip();
}

}  // namespace gameSystem
