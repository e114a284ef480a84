// The level's task dialog: a modal dialog that slides and fades in over the stopped level, lists
// every task and closes with result 1000 through its OK button.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/controls/Dialog.h"
#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"

class TAudio;
class TweenEffect;

namespace Plumo {

class ButtonWidget;

class Task_dialog : public Dialog {
 public:
  static constexpr std::int32_t kDialogId = 237;
  static constexpr std::int32_t kOkButtonId = 0;
  static constexpr std::int32_t kDone = 1000;
  static constexpr const char* kPicture = "data/images/menu_taskslist";
  static constexpr std::int32_t kPictureX = 0;
  static constexpr std::int32_t kPictureY = -40;

  Task_dialog();
  ~Task_dialog() override;

  void AddedToManager(WidgetManager* m) override;
  void RemovedFromManager(WidgetManager* m) override;
  void Update() override;
  void UpdateF(float dt) override;
  void Draw(Graphics* g) override;
  using Dialog::Resize;
  void Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  void ButtonDepress(std::int32_t id) override;
  void ButtonMouseEnter(std::int32_t id) override;

  // The task list picture; null when it could not be loaded.
  PlumoImage* GetImage() const { return background.Get(); }

  SharedItemRef<PlumoImage> background;
  TAudio* audio = nullptr;
  std::unique_ptr<TweenEffect> tween;
  std::int32_t baseOffsetY = 0;
  std::unique_ptr<ButtonWidget> okButton;

 private:
  // The tween's vertical slide against its start, and its current alpha.
  std::int32_t SlideY() const;
  std::int32_t Alpha() const;
};

}  // namespace Plumo
