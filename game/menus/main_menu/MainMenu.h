// The main menu: an animated picture of the gym (background, clients, hero, blinking eyes,
// waving hands, turning flowers, shines, a logo and panels that slide in), carrying the six menu
// buttons. The host shows it on the Stage as "MainMenu" and deletes it.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/menus/main_menu/MainMenuSlides.h"
#include "game/menus/main_menu/MainMenuSprites.h"
#include "game/menus/main_menu/MenuItemLayout.h"
#include "game/shell/StageListener.h"

class TAudio;

namespace Plumo {
class Accounts;
class ButtonWidget;
class Graphics;
class Options;
class TMainMenu_Parent;
class TMainMenu_info;
class TMainMenu_sure;
class WidgetManager;
}  // namespace Plumo

namespace GameScreens {

class MainMenu : public Plumo::Widget,
                 public Plumo::ButtonListener,
                 public GameTheater::StageListener {
 public:
  // Results the menu's actor closes with: quit, and start play.
  static constexpr std::int32_t kQuit = 0;
  static constexpr std::int32_t kPlay = 1;
  static constexpr std::int32_t kEnterKey = 7;
  static constexpr std::int32_t kEscapeKey = 24;
  // Button ids.
  static constexpr std::int32_t kExitId = 0;
  static constexpr std::int32_t kOptionsId = 1;
  static constexpr std::int32_t kChangeAccId = 2;
  static constexpr std::int32_t kPlayId = 4;
  static constexpr std::int32_t kSurvivalId = 6;
  static constexpr std::int32_t kRelaxId = 7;
  static constexpr std::int32_t kMenuMusic = 9;
  // Dialog results the menu acts on.
  static constexpr std::int32_t kConfirmed = 15;
  static constexpr std::int32_t kCancelled = -1;
  static constexpr std::int32_t kIgnored = -2;
  static constexpr std::int32_t kOptionsRebuilt = 9;
  // Cursors: the arrow, and the game's pressed pointer.
  static constexpr std::int32_t kArrowCursor = 0;
  static constexpr std::int32_t kPressedCursor = 4;
  // Where the hint over a locked mode button is drawn.
  static constexpr std::int32_t kHintX = 68;
  static constexpr std::int32_t kHintY = 530;

  // Thrown by GetAccountPanel when no opening sprite is the account panel.
  struct accBtnNotFound : std::exception {};

  // The host is not used by the menu.
  explicit MainMenu(Plumo::TMainMenu_Parent* parent);
  ~MainMenu() override;
  MainMenu(const MainMenu&) = delete;
  MainMenu& operator=(const MainMenu&) = delete;

  void AddedToManager(Plumo::WidgetManager* m) override;
  void RemovedFromManager(Plumo::WidgetManager* m) override;
  void Update() override;
  void UpdateF(float f) override;
  void Draw(Plumo::Graphics* g) override;
  using Widget::Resize;
  void Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  void KeyDown(std::int32_t key) override;
  void KeyUp(std::int32_t key) override;
  void MouseMove(std::int32_t x, std::int32_t y) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  // The menu, its buttons, then the welcome text and the locked-mode hint over them.
  void DrawAll(Plumo::ModalFlags& f, Plumo::Graphics* g) override;
  using Widget::DrawOverlay;
  void DrawOverlay(Plumo::Graphics* g) override;
  virtual void CreateButtonWidgets();

  void ButtonDepress(std::int32_t id) override;
  void ButtonMouseEnter(std::int32_t id) override;
  void ButtonMouseLeave(std::int32_t id) override;

  void OnActorOpened(std::wstring name) override;
  void OnActorClosed(std::wstring name, std::int32_t result) override;
  void OnActorResumed(std::wstring name, std::int32_t result) override;
  void OnActorCovered(std::wstring name) override;

  void ShowInfo(char mode);
  SlideSprite& GetAccountPanel();
  Plumo::Rect GetAccountPanelRect();

  void LoadLayout();
  void CheckRelaxAndSurvivalBonuses();
  void InitStartupAnimation();
  void UpdateOpeningSprites(float f);

  Plumo::TMainMenu_Parent* GetParentHost() const { return mParentHost; }
  const MainMenuLayout& GetLayout() const { return mLayout; }

  // State read by the menu's other parts and by tests.
  bool mCanShowCorruptNotice = true;
  std::int32_t mLockInfoAlpha = 0;
  bool mRelaxHovered = false;
  bool mSurvivalHovered = false;
  bool mModeInfoPending = false;
  bool mAutoPlay = false;
  bool mIsActive = true;
  std::int32_t mNameCenterX = 0;
  std::int32_t mNameCenterY = 0;
  TAudio* mAudio = nullptr;
  MenuImageRef mMenuBackdropImage;
  MenuImageRef mStatInfoWindowImage;
  MenuImageRef mBgImage;
  MenuImageRef mClientsImage;
  MenuImageRef mLogoImage;
  std::vector<MenuImageRef> mLogoFrameRefs;
  LogoAnimation mLogo;
  std::vector<MenuImageRef> mHeroImages;
  std::int32_t mHeroIndex = 0;
  bool mPlayPressed = false;
  std::int32_t mPlayDelayTick = 0;
  std::int32_t mPlayDelay = 60;
  bool mPlayStartSent = false;
  EyesList mEyes;
  HandList mHands;
  FlowerList mFlowers;
  ShineList mShines;
  std::vector<SlideSprite> mOpeningSprites;
  float mSlowRadius = kSlowRadius;
  float mMinSlideSpeed = kMinSlideSpeed;
  Plumo::ButtonWidget* mExitButton = nullptr;
  Plumo::ButtonWidget* mOptionsButton = nullptr;
  Plumo::ButtonWidget* mChangeAccButton = nullptr;
  Plumo::ButtonWidget* mPlayButton = nullptr;
  Plumo::ButtonWidget* mSurvivalButton = nullptr;
  Plumo::ButtonWidget* mRelaxButton = nullptr;
  std::vector<MenuImageRef> mExitImages;
  std::vector<MenuImageRef> mOptionsImages;
  std::vector<MenuImageRef> mChangeAccImages;
  std::vector<MenuImageRef> mPlayImages;
  std::vector<MenuImageRef> mSurvivalImages;
  std::vector<MenuImageRef> mRelaxImages;
  MenuImageRef mUpgradeSmallImage;
  std::vector<MenuImageRef> mWelcomeImages;
  // The last dialog of each kind the menu opened, null once it has closed; each deletes itself.
  Plumo::TMainMenu_sure* mSureDialog = nullptr;
  Plumo::Options* mOptionsDialog = nullptr;
  Plumo::Accounts* mAccountsDialog = nullptr;
  Plumo::TMainMenu_info* mInfoDialog = nullptr;
  // The start chooser is up: a second press of Play waits for it.
  bool mStartChooserOpen = false;

 private:
  // The second Play press: the start chooser for a placeholder name, else the game.
  void PressPlayAgain();
  // Opens a chooser, which keeps the damaged-profile notice waiting until it closes.
  void OpenChooser(const wchar_t* actorName);
  // Mode 1 survival or 2 relax: owned, it is set and Play pressed; locked, its note opens.
  void PressModeButton(std::int32_t bonusKind, std::int32_t mode, char infoMode);
  void ShowCorruptNoticeIfDue();
  // The hint over a hovered locked mode button, faded in by the counter.
  void DrawLockHint(Plumo::Graphics* g, const wchar_t* textKey);

  void ApplyProfileVolumes();
  void PrepareSprites();
  // Draws the picture turned by angle degrees about its point (pivotX, pivotY), its unturned
  // top-left at (x, y).
  static void DrawRotated(Plumo::Graphics* g, Plumo::PlumoImage* image, std::int32_t x,
                          std::int32_t y, float angle, std::int32_t pivotX, std::int32_t pivotY);
  // Makes a button with its images, rectangles and hand cursor and adds it as a child.
  Plumo::ButtonWidget* MakeButton(std::int32_t id, std::vector<MenuImageRef>& images,
                                  std::initializer_list<const char*> names,
                                  const MenuItemLayout& layout);
  void PlaceRidingButtons();
  void LoadMenuResources();
  void UnloadMenuResources();

  Plumo::TMainMenu_Parent* mParentHost = nullptr;
  MainMenuLayout mLayout;
};

}  // namespace GameScreens
