// The menu a running level opens when paused: the club dimmed, a panel that slides and fades in
// with a title, Resume, Options, Restart and Exit, and two shines. It closes with 10 to resume or
// 11 to restart; Exit asks first and then closes every actor above "GameManager" with 8. Once a
// result is under way, every press and Escape is ignored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/menus/MenuShine.h"
#include "game/menus/PauseMenuLayout.h"
#include "game/shell/StageListener.h"

class TweenEffect;

namespace Plumo {

class ButtonWidget;
class DialogButton;
class FadeAnim;
class Options;
class TPauseMenu_sure;
class TRelax_restart_sure;

class PauseMenu : public Widget, public ButtonListener, public GameTheater::StageListener {
 public:
  static constexpr char kResume = 'R';
  static constexpr char kExit = 'E';
  static constexpr std::int32_t kResumed = 10;
  static constexpr std::int32_t kRestart = 11;
  static constexpr std::int32_t kBackToMap = 8;
  static constexpr std::int32_t kEscapeKey = 24;
  enum Id : std::int32_t {
    kResumeId = 0,
    kOptionsId = 1,
    kHelpId = 2,
    kRestartId = 3,
    kExitId = 6
  };

  PauseMenu();
  ~PauseMenu() override;
  PauseMenu(const PauseMenu&) = delete;
  PauseMenu& operator=(const PauseMenu&) = delete;

  void AddedToManager(WidgetManager* manager) override;
  void RemovedFromManager(WidgetManager* manager) override;
  void Update() override;
  void UpdateF(float frames) override;
  void Draw(Graphics* g) override;
  using Widget::Resize;
  void Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  void KeyDown(std::int32_t key) override;
  void KeyUp(std::int32_t key) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;

  void ButtonDepress(std::int32_t id) override;
  void ButtonMouseEnter(std::int32_t id) override;
  void OnActorClosed(std::wstring name, std::int32_t result) override;

  // The level lost the focus: a menu that is closing after Resume closes at once.
  void Resume();
  // Acts on the result: 'R' closes with 10, 'E' closes everything above "GameManager" with 8.
  void Finish();
  // A confirmed exit: the closing run, then Finish.
  void StartExit();
  void LoadLayout();
  void CreateWidgets();

  const PauseMenuLayout& GetLayout() const { return mLayout; }
  TweenEffect* GetTween() const { return mTween.get(); }
  const FadeAnim& GetFade() const { return *mFade; }
  const std::vector<MenuShine>& GetShines() const { return mShines; }
  // A result is under way; presses and Escape are ignored.
  bool IsLocked() const { return mEscapeLock; }

  bool mLeaving = false;
  bool mDrawerHidden = false;
  DialogButton* mResumeButton = nullptr;  // children
  ButtonWidget* mHelpButton = nullptr;
  ButtonWidget* mOptionsButton = nullptr;
  ButtonWidget* mRestartButton = nullptr;
  DialogButton* mExitButton = nullptr;
  Options* mOptionsDialog = nullptr;  // the Stage's actors; not owned
  TRelax_restart_sure* mRelaxRestartDialog = nullptr;
  TPauseMenu_sure* mExitDialog = nullptr;
  char mResult = 0;
  std::int32_t mRestOffset = 0;
  bool mRestartRequested = false;
  bool mEscapeLock = false;
  bool mNotResuming = true;

 private:
  void ShowDialog(const wchar_t* name, Widget* dialog);
  void RestoreButtonFrames();
  // Starts a restart, or holds it for the next update while the menu is not on top.
  void Restart();
  PlumoImage* Picture(std::size_t index) const;

  PauseMenuLayout mLayout;
  std::vector<MenuShine> mShines;
  std::vector<SharedItemRef<PlumoImage>> mPictures;
  std::unique_ptr<TweenEffect> mTween;
  std::unique_ptr<FadeAnim> mFade;
  // Finish waits for the menu to be on top.
  bool mFinishPending = false;
};

}  // namespace Plumo
