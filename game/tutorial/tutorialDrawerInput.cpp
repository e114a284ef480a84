// The drawer's mouse: the step's rectangle messages, the skip box and the OK button.
#include <array>
#include <cstring>

#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ButtonWidget.h"
#include "game/club/TGame.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"
#include "game/tutorial/tutorialDrawer.h"

namespace gameSystem {

namespace {

constexpr int kNormalCursor = 0;
constexpr int kHandCursor = 1;
// Steps that take the right button only.
constexpr std::array<const char*, 2> kRightButtonSteps = {
    "GAME_FIRST_TUTORIAL_SEND_CLIENT_TO_SHOWER",
    "GAME_THIRD_TUTORIAL_CLICK_ON_JUICE_TO_SEND_IT_TO_CLIENT"};

template <std::size_t N>
bool IsOneOf(const std::string& text, const std::array<const char*, N>& names) {
  for (const char* name : names)
    if (text == name) return true;
  return false;
}

}  // namespace

// Worked out from the window's present position, so the area follows a gliding window. With skipX
// 20 and windowX 100.7 the left edge is 20 + 100 + 4 = 124; the 4 and 2 set the area in from the
// picture's corner.
Plumo::Rect tutorialDrawer::SkipBoxRect() const {
  const tutorial::StepWindow* window = step ? step->window.get() : nullptr;
  if (window == nullptr) return Plumo::Rect();
  return Plumo::Rect(
      static_cast<std::int32_t>(window->skipX) + static_cast<std::int32_t>(windowX) + 4,
      static_cast<std::int32_t>(window->skipY) + static_cast<std::int32_t>(windowY) + 2, 33, 34);
}

void tutorialDrawer::MouseMove(std::int32_t x, std::int32_t y) {
  if (!mVisible || step == nullptr) return;
  tutorial& lesson = tutorial::Instance();
  // Hover messages go out only when the window is at rest, and on every such move, not just when
  // the pointer crosses the edge. The listener must bear repeats.
  if (step->haveRect && step->haveMouseMoveOrOut && lesson.listener != nullptr && settled &&
      !showing && !closing) {
    lesson.listener->OnTutorialMessage(step->clickingRect.Contains(x, y) ? step->OnMouseMoveMessage
                                                                         : step->OnMouseOutMessage);
  }
  const tutorial::StepWindow* window = step->window.get();
  // The cursor is set only for steps with a skip box; other steps leave it as it is.
  if (window != nullptr && window->haveSkip) {
    skipHovered = SkipBoxRect().Contains(x, y);
    if (Plumo::gApp != nullptr) Plumo::gApp->SetCursor(skipHovered ? kHandCursor : kNormalCursor);
  }
  // The drawer lies over the level, so during a level's lesson it hands the move on. The cast
  // gives null when the listener is not a TGame, and then nothing is passed.
  if (lesson.IsActive() && tutorial::LessonLevel(lesson.GetCurrentStepGroup()) != 0) {
    if (auto* level = dynamic_cast<TGame*>(lesson.listener)) level->MouseMove(x, y);
  }
}

bool tutorialDrawer::PassToLevelMenu(std::int32_t x, std::int32_t y) {
  if (tutorial::LessonLevel(tutorial::Instance().GetCurrentStepGroup()) == 0) return false;
  TGame* level = Plumo::TInstances::Instance().Game;
  Plumo::TGameWidget* screen = level != nullptr ? level->GetOwner() : nullptr;
  Plumo::ButtonWidget* menu = screen != nullptr ? screen->GetMenuButton() : nullptr;
  if (menu == nullptr || !menu->mVisible) return false;
  // The click is compared in screen coordinates, so the button's absolute position is needed, not
  // its place within its parent.
  const Plumo::Point at = menu->GetAbsPos();
  if (!Plumo::Rect(at.x, at.y, menu->mWidth, menu->mHeight).Contains(x, y)) return false;
  screen->ButtonDepress(Plumo::TGameWidget::kMenuButtonId);
  return true;
}

void tutorialDrawer::MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCount) {
  if (!mVisible || step == nullptr) return;
  // Asked before the animation checks, so the pause menu can be opened even while the window
  // slides in or closes.
  if (PassToLevelMenu(x, y)) return;
  if (closing || showing || !settled || restartPending) return;
  tutorial& lesson = tutorial::Instance();
  bool taken = false;
  if (step->haveRect && step->clickingRect.Contains(x, y) && lesson.listener != nullptr) {
    // A left or middle click on a right-button step does nothing at all.
    if (IsOneOf(lesson.GetCurrentStepName(), kRightButtonSteps) && clickCount >= 0) return;
    // Sent before the window is looked at; `taken` then keeps the same click from also pressing OK
    // and answering twice.
    lesson.listener->OnTutorialMessage(step->OnClickMessage);
    taken = true;
    if (skipChecked) EndSkipped();
  }
  const tutorial::StepWindow* window = step->window.get();
  if (window == nullptr) return;
  // Without a skip box, a click anywhere that the step's rectangle did not take counts as the OK
  // button.
  if (!window->haveSkip) {
    if (window->haveButton && !taken) ButtonDepress(kOkButtonId);
    return;
  }
  // Not guarded by `taken`: where the box overlaps the step's rectangle, one click both sends the
  // message and flips the tick.
  if (SkipBoxRect().Contains(x, y)) {
    skipChecked = !skipChecked;
    skipCell = skipChecked ? 1 : 0;
  } else if (window->haveButton && !taken) {
    ButtonDepress(kOkButtonId);
  }
}

// Clicks are acted on when the button goes down, so the release has nothing to do.
void tutorialDrawer::MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCount) {
  (void)x;
  (void)y;
  (void)clickCount;
}

void tutorialDrawer::ButtonDepress(std::int32_t id) {
  // Reached from the real button and from MouseDown alike. Once an answer is accepted, inputArmed
  // stays false until it is set again, so a second press sends nothing.
  if (!inputArmed || id != kOkButtonId) return;
  // The OK answers only the step of a window the player has seen standing still: not one sliding
  // in, gliding on, sinking away or hidden, nor a step the drawer has not taken up yet, nor one
  // that has only just come to rest.
  if (!TakesAnswers()) return;
  tutorial& lesson = tutorial::Instance();
  if (lesson.IsActive() && lesson.listener != nullptr) {
    if (skipChecked) EndSkipped();
    // A copy of the text, so it stays valid even if the listener moves on to another step while
    // handling it.
    const std::string message =
        step != nullptr && step->window ? step->window->buttonMessage : std::string();
    lesson.listener->OnTutorialMessage(message);
  }
  // Disarmed even when no lesson was active or no listener was there to get the message.
  inputArmed = false;
}

}  // namespace gameSystem
