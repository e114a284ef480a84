// The screen of a running level: owns the level object and hands it every update, drawing pass
// and input event; carries the in-game menu button, opens the task dialog and picks the level
// music.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Rect.h"
#include "framework/widgets/Widget.h"
#include "game/shell/StageListener.h"

class TGame;

namespace Plumo {

class ButtonWidget;
class Task_dialog;

class TGameWidget : public Widget, public ButtonListener, public GameTheater::StageListener {
 public:
  static constexpr std::int32_t kMenuButtonId = 0;
  // The menu button's picture rectangle; on screen it stands this far from the uigame.json point.
  static inline const Rect kMenuButtonRect{4, 4, 157, 47};
  // The task dialog's result once its OK button was pressed.
  static constexpr std::int32_t kTaskDialogDone = 1000;
  static constexpr std::int32_t kTaskDialogX = 402;
  static constexpr std::int32_t kTaskDialogY = 154;

  // Builds the level (which registers itself as the running one) and the menu button.
  TGameWidget();
  // Deletes the level; clears the registry's running level only while it names this one.
  ~TGameWidget() override;

  void AddedToManager(WidgetManager* m) override;
  void RemovedFromManager(WidgetManager* m) override;
  void Update() override;
  void UpdateF(float frac) override;
  void Draw(Graphics* g) override;
  using Widget::DrawOverlay;
  void DrawOverlay(Graphics* g) override;
  // Keeps the focus mark: keys keep reaching the level.
  void LostFocus() override;
  void KeyDown(std::int32_t key) override;
  void KeyUp(std::int32_t key) override;
  void MouseMove(std::int32_t x, std::int32_t y) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  void MouseDrag(std::int32_t x, std::int32_t y) override;

  void ButtonDepress(std::int32_t id) override;
  void ButtonMouseEnter(std::int32_t id) override;
  void ButtonMouseLeave(std::int32_t id) override;

  // The level hears every actor this widget listens to (its result screen, its pause menu).
  void OnActorClosed(std::wstring name, std::int32_t result) override;

  // Fades the music out and starts one of the stage tracks.
  void PlayLevelMusic();
  // Opens the level's task dialog unless one is open.
  void OpenTaskDialog();

  TGame* GetLevel() const { return mLevel; }
  // Raised by every update; the level copies it at the start of its tick.
  std::int32_t GetTickCounter() const { return mUpdateCount; }
  ButtonWidget* GetMenuButton() const { return mMenuButton; }
  Task_dialog* GetTaskDialog() const { return mTaskDialog; }
  // The level drops the dialog when it resumes.
  void SetTaskDialog(Task_dialog* dialog) { mTaskDialog = dialog; }
  const std::vector<std::int32_t>& GetStageList() const { return mStageList; }
  // Tests: takes the level (built for this widget) in place of its own.
  void ReplaceLevelForTests(TGame* level);
  // The destructor then purges the shared images nobody holds any more.
  void PurgeImagesWhenDeleted() { mPurgeOnDelete = true; }

 private:
  void TakeFocus();
  // Takes an open task dialog out of the widget manager and deletes it.
  void CloseTaskDialog();

  Task_dialog* mTaskDialog = nullptr;   // owned while open
  ButtonWidget* mMenuButton = nullptr;  // a child
  TGame* mLevel = nullptr;              // owned
  std::vector<std::int32_t> mStageList;
  bool mPurgeOnDelete = false;
};

}  // namespace Plumo
