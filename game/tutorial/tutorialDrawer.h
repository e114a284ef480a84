// The widget that shows the current tutorial step over every screen: its window with the text,
// the arrow, the OK button, the skip box, the right-button hint and the step's pictures. Clicks
// in the step's rectangle, pointer moves and the OK button become the step's messages.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Rect.h"
#include "framework/widgets/Widget.h"
#include "game/tutorial/tutorial.h"

namespace Plumo {
class ButtonWidget;
}

namespace gameSystem {

class tutorialDrawer : public Plumo::Widget, public Plumo::ButtonListener {
 public:
  static constexpr std::int32_t kOkButtonId = 0;
  static constexpr std::int32_t kHintPeriod = 60;
  // Updates a window stands shown and still before it takes an answer: a click sooner was on its
  // way before the player could see it (0.3 s, less than a player takes to react).
  static constexpr std::int32_t kReadTicks = 30;

  tutorialDrawer();
  ~tutorialDrawer() override;
  tutorialDrawer(const tutorialDrawer&) = delete;
  tutorialDrawer& operator=(const tutorialDrawer&) = delete;

  void AddedToManager(Plumo::WidgetManager* manager) override;
  void RemovedFromManager(Plumo::WidgetManager* manager) override;
  void Update() override;
  void UpdateF(float frames) override;
  void Draw(Plumo::Graphics* g) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseMove(std::int32_t x, std::int32_t y) override;
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  void ButtonDepress(std::int32_t id) override;

  // "Closing" or "Showing"; anything else does nothing.
  void HandleMessage(const std::string& message);
  // A new step: picked up by the next Update, the skip box cleared.
  void ResetState();
  void RestartStep();
  // The skip box's rectangle on the screen now.
  Plumo::Rect SkipBoxRect() const;
  // The window has stood shown and still long enough to be seen: its OK answers the step.
  bool TakesAnswers() const;

  std::array<Plumo::SharedItemRef<Plumo::PlumoImage>, 3> windowPictures;
  std::array<Plumo::SharedItemRef<Plumo::PlumoImage>, 3> buttonPictures;
  Plumo::SharedItemRef<Plumo::PlumoImage> arrowPicture;
  Plumo::SharedItemRef<Plumo::PlumoImage> skipPicture;
  Plumo::SharedItemRef<Plumo::PlumoImage> mousePicture;
  std::int32_t mouseHintCell = 0;
  std::int32_t skipCell = 0;
  bool skipHovered = false;
  bool skipChecked = false;
  bool inputArmed = true;
  bool closeInProgress = false;
  // Owned by the widget tree.
  Plumo::ButtonWidget* okButton = nullptr;
  bool restartPending = true;
  // The step shown; not owned.
  tutorial::Step* step = nullptr;
  // SMALL, MEDIUM, BIG, relative to the window.
  std::array<Plumo::Rect, 3> textRects;
  float windowX = 0, windowY = 0;
  float startX = 384.0f, startY = 0;
  float targetX = 0, targetY = 0;
  bool settled = true;
  float elapsed = 0, progress = 0, duration = 400.0f;
  float windowAlpha = 255.0f;
  float arrowAlpha = 0;
  std::int32_t arrowFadeCounter = 0;
  std::int32_t arrowFadePeriod = 3;
  float arrowFadeStep = 7.0f;
  bool showing = true;
  bool closing = false;
  // Updates the window has stood shown and still.
  std::int32_t stillTicks = 0;

 private:
  // One pass of each animation.
  void MoveStep();
  void ShowStep();
  void CloseStep();
  // Counts the updates the window stands shown and still; any move or hiding starts it anew.
  void CountStillTicks();
  // Ends the tutorial for good after the player ticked the skip box.
  void EndSkipped();
  // A click on the running level's Menu button during its lesson opens the pause menu; true
  // when the click went there.
  bool PassToLevelMenu(std::int32_t x, std::int32_t y);
  void PlaceOkButton();
  void ShowOkButton(bool show);
  void DrawWindow(Plumo::Graphics* g, const tutorial::StepWindow& window);
  void DrawArrow(Plumo::Graphics* g, const tutorial::StepWindow& window);
  void DrawStepPictures(Plumo::Graphics* g);
};

}  // namespace gameSystem
