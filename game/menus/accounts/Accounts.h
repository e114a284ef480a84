// The profile chooser: a full-screen widget over the main menu that lists the player profiles,
// selects one, makes a new one under a typed name or deletes one after a confirmation, and
// applies the chosen profile's volumes and cursors. Three animated windows carry its controls:
// the list, the name entry and the delete confirmation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/EditListener.h"
#include "framework/widgets/ListListener.h"
#include "framework/widgets/Widget.h"
#include "game/menus/accounts/AccountsLayout.h"
#include "game/menus/accounts/AccountsShine.h"
#include "game/shell/StageListener.h"

class TweenEffect;

namespace GamePlay {
class Profile;
}

namespace Plumo {

class DialogButton;
class EditWidget;
class FadeAnim;
class ListWidget;

class Accounts : public Widget,
                 public EditListener,
                 public ListListener,
                 public ButtonListener,
                 public GameTheater::StageListener {
 public:
  using ImageRef = SharedItemRef<PlumoImage>;

  // Widget ids.
  static constexpr std::int32_t kCreateId = 0;
  static constexpr std::int32_t kDeleteId = 1;
  static constexpr std::int32_t kSelectId = 2;
  static constexpr std::int32_t kYesId = 3;
  static constexpr std::int32_t kNoId = 4;
  static constexpr std::int32_t kEditId = 6;
  static constexpr std::int32_t kListId = 7;
  // What the chooser's actor closes with: a profile chosen, or the first profile made.
  static constexpr std::int32_t kClosedChosen = 0;
  static constexpr std::int32_t kClosedFirstProfile = 2;
  // Create is offered below this many profiles.
  static constexpr std::int32_t kMaxProfiles = 6;
  // The name field keeps this much room round its text.
  static constexpr std::int32_t kNameInset = 10;
  // The first profile's name and the proposal of the start entry.
  static constexpr wchar_t kDefaultName[] = L"Player";
  static constexpr wchar_t kPlayerUsedKey[] = L"PlayerAccoundUsed";

  // On the program's profile store.
  Accounts();
  // On the given store, which outlives the chooser.
  explicit Accounts(GamePlay::Profile& store);
  ~Accounts() override;
  Accounts(const Accounts&) = delete;
  Accounts& operator=(const Accounts&) = delete;

  void AddedToManager(WidgetManager* manager) override;
  void RemovedFromManager(WidgetManager* manager) override;
  void Update() override;
  void UpdateF(float dt) override;
  void Draw(Graphics* g) override;
  using Widget::Resize;
  void Resize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;
  void MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCount) override;

  void TextEntered(std::int32_t id, const std::wstring& text) override;
  bool AllowChar(std::int32_t id, char16_t c) override;
  void ListClicked(std::int32_t id, std::int32_t lineIndex, std::int32_t clickCount) override;
  using ButtonListener::ButtonPress;
  void ButtonDepress(std::int32_t id) override;
  void ButtonMouseEnter(std::int32_t id) override;

  // The start entry: the name entry opens with "Player" proposed. The placeholder profile (the
  // current one) stays until a name is confirmed, then takes that name with its file.
  void StartNewName();
  void LoadLayout();
  void CreateWidgets();
  void FillUserList();
  void SetMode(char mode);
  bool TryCreateUser(std::wstring text);
  // False when the store could not make the profile.
  bool accountsAddUser();
  // The start entry's placeholder takes the name in mUserName; false when it could not.
  bool NamePlaceholder();
  // False when the profile could neither be loaded nor made anew.
  bool ActivateUser(const std::wstring& name);
  void ApplyDefaultVolumes();
  void DeleteSelectedUser();
  void ShowNameError();

  GamePlay::Profile& GetStore() const { return mStore; }
  std::int32_t LineCount() const;

  DialogButton* mCreateButton = nullptr;  // children, owned through the widget tree
  DialogButton* mDeleteButton = nullptr;
  DialogButton* mSelectButton = nullptr;
  DialogButton* mYesButton = nullptr;
  DialogButton* mNoButton = nullptr;
  EditWidget* mNameEdit = nullptr;
  ListWidget* mUserList = nullptr;
  std::wstring mUserName;
  char mMode = 'm';
  GameScreens::AccountsLayout mLayout;
  ImageRef mTickImage;
  ImageRef mTickBgImage;
  std::unique_ptr<TweenEffect> mProfilesWindow;
  std::unique_ptr<TweenEffect> mNewPlayerWindow;
  std::unique_ptr<TweenEffect> mDeleteWindow;
  std::vector<GameScreens::AccountsShine> mShines;
  // -1 while the list is empty.
  std::int32_t mSelectedIndex = 0;
  bool mCanCreate = true;
  std::unique_ptr<FadeAnim> mOverlay;
  char mNameError = 'n';
  bool mStartMode = false;
  // The start entry's placeholder profile, listed; empty when there is none.
  std::wstring mPlaceholder;
  std::vector<ImageRef> mButtonImages;
  bool mRelayoutEdit = true;
  // The first profile was made in 'A': the next tick closes the chooser.
  bool mFirstProfileClosePending = false;

 private:
  void Continue(std::int32_t pressedId);
  void StartClosing();
  void SetYesNoComponents();
  void SetChooserComponents();
  void FocusSelf();
  void StepWindows();
  void PlaceButtons(std::int32_t dx, std::int32_t grow);
  void DrawList(Graphics* g);
  void RelayoutEdit();
  void ApplyVolumes(std::int32_t music, std::int32_t sound, std::int32_t localSound,
                    std::int32_t voice);

  GamePlay::Profile& mStore;
};

}  // namespace Plumo
