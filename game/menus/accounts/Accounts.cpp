// The chooser's construction, its widgets and its modes.
#include "game/menus/accounts/Accounts.h"

#include "framework/app/PlumoAppBase.h"
#include "framework/controls/DialogButton.h"
#include "framework/controls/EditWidget.h"
#include "framework/controls/ListWidget.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/ClubPictures.h"
#include "game/club/FadeAnim.h"
#include "game/data/Profile.h"
#include "game/menus/MenuShared.h"
#include "game/menus/accounts/AccountsNames.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/TweenEffect.h"

namespace Plumo {

namespace {

constexpr int kPressCursor = 4;
constexpr int kArrowCursor = 0;
constexpr std::int32_t kOverlayStep = 15;
constexpr std::int32_t kOverlayMax = 100;
constexpr std::int32_t kCentred = 1;

// Indexed by the widget's colour numbers 0 to 5. The loops in CreateWidgets read exactly six
// entries from this table and from the one below.
const Color kListColors[] = {
    Color(216, 203, 142, 0),   Color(216, 203, 142, 0), Color(255, 255, 255, 255),
    Color(255, 255, 255, 255), Color(255, 154, 53, 0),  Color(255, 255, 255, 255),
};
// A cream field with a blue frame and dark text, so that the player sees where to type.
const Color kEditColors[] = {
    Color(255, 250, 235, 255), Color(59, 91, 138, 255), Color(40, 30, 60, 255),
    Color(120, 170, 255, 160), Color(20, 20, 40, 255),  Color(0, 0, 0, 255),
};
const Color kLabelColors[] = {Color(255, 255, 255, 255), Color(251, 194, 255, 255)};

struct ShineSpot {
  std::int32_t x, y, period;
};
constexpr ShineSpot kShineSpots[] = {{406, 107, 400}, {542, 114, 450}};

std::unique_ptr<TweenEffect> makeWindow(const char* picture, std::int32_t x, std::int32_t y) {
  auto window = std::make_unique<TweenEffect>();
  window->mImage = LoadClubPicture(picture);
  window->mX = x;
  window->mY = y;
  window->SetPreset1();
  return window;
}

}  // namespace

Accounts::Accounts() : Accounts(GamePlay::Profile::Instance()) {}

// The order matters. CreateWidgets takes the row height and the buttons' source rectangle from the
// layout, and SetMode works on the widgets that CreateWidgets makes. The three windows and the
// overlay come last, so Resize and SetMode run here before the constructor has made them.
Accounts::Accounts(GamePlay::Profile& store) : mStore(store) {
  LoadLayout();
  mRelayoutEdit = true;
  CreateWidgets();
  Resize(0, 0, gApp != nullptr ? gApp->GetWidth() : 1024,
         gApp != nullptr ? gApp->GetHeight() : 768);
  SetMode(mMode);
  mProfilesWindow =
      makeWindow("data/accounts/window_profiles", mLayout.profilesX, mLayout.profilesY);
  mNewPlayerWindow =
      makeWindow("data/accounts/window_newplayer", mLayout.newPlayerX, mLayout.newPlayerY);
  mDeleteWindow =
      makeWindow("data/accounts/window_delete", mLayout.deleteWindowX, mLayout.deleteWindowY);
  mTickImage = LoadClubPicture("data/accounts/tick");
  mTickBgImage = LoadClubPicture("data/accounts/tick_bg");
  mOverlay = std::make_unique<FadeAnim>(0, 0, 0, 0, kOverlayStep, kOverlayMax);
  mNameError = 'n';
}

Accounts::~Accounts() {
  RemoveAllWidgets(true, false);
  // The children are owned through the widget tree, so these are plain pointers to clear. Nothing
  // that runs later in the teardown can then follow them.
  mCreateButton = mDeleteButton = mSelectButton = mYesButton = mNoButton = nullptr;
  mNameEdit = nullptr;
  mUserList = nullptr;
}

void Accounts::LoadLayout() {
  GameScreens::LoadAccountsLayout(GameScreens::kAccountsLayoutPath, mLayout);
}

void Accounts::CreateWidgets() {
  // The references stay in mButtonImages as long as the chooser lives, because the buttons are
  // given raw pointers to these pictures.
  mButtonImages = {LoadClubPicture("data/accounts/button"),
                   LoadClubPicture("data/accounts/button_a")};
  mStartMode = false;
  PlumoImage* normal = mButtonImages[0].Get();
  PlumoImage* lit = mButtonImages[1].Get();

  mUserList = new ListWidget(kListId, FONT_MAIN, this);
  mUserList->mJustify = kCentred;
  mUserList->mDrawOutline = true;
  mUserList->mItemHandCursor = true;
  mUserList->mItemHeight = mLayout.rowStep;
  for (std::int32_t i = 0; i < 6; ++i) mUserList->SetColor(i, kListColors[i]);
  AddWidget(mUserList);

  mNameEdit = new EditWidget(kEditId, this);
  mNameEdit->SetFont(FONT_MAIN);
  mNameEdit->mMaxPixels = GameScreens::kMaxNamePixels;
  mNameEdit->mTextInset = kNameInset;
  mNameEdit->mMaxChars = static_cast<std::int32_t>(GameScreens::kMaxNameUnits);
  for (std::int32_t i = 0; i < 6; ++i) mNameEdit->SetColor(i, kEditColors[i]);
  mNameEdit->mVisible = false;
  // The proposal from the Windows user name lasts only while there is no profile: SetMode('m')
  // empties the field as soon as the list has a line.
  mNameEdit->SetText(GameScreens::ProposedName(mStore.GetWindowsUserName(), FONT_MAIN), true);
  AddWidget(mNameEdit);

  const Rect source(mLayout.sourceX, mLayout.sourceY, mLayout.sourceWidth, mLayout.sourceHeight);
  // Each entry's field points at the member that receives the new button, so one loop builds them
  // all. Yes and No carry no label here because SetMode words them for the question being asked.
  const struct {
    DialogButton** field;
    std::int32_t id;
    const wchar_t* label;
  } buttons[] = {
      {&mSelectButton, kSelectId, L"IDS_ACCOUNT_BTTN_SELECT"},
      {&mCreateButton, kCreateId, L"IDS_ACCOUNT_BTTN_CREATE"},
      {&mDeleteButton, kDeleteId, L"IDS_ACCOUNT_BTTN_DELETE"},
      {&mYesButton, kYesId, nullptr},
      {&mNoButton, kNoId, nullptr},
  };
  for (const auto& b : buttons) {
    auto* button = new DialogButton(normal, b.id, this);
    button->SetFont(FONT_MAIN);
    if (b.label != nullptr) button->mLabel = DefaultText(b.label);
    for (std::int32_t i = 0; i < 2; ++i) button->SetColor(i, kLabelColors[i]);
    // Yes is lit at rest and dims when pressed.
    button->mButtonImage = b.id == kYesId ? lit : normal;
    button->mOverImage = lit;
    button->mDownImage = b.id == kYesId ? normal : lit;
    // The three states cut the same rectangle; only the picture they cut it from differs.
    button->mNormalRect = button->mOverRect = button->mDownRect = source;
    button->mHandCursor = true;
    AddWidget(button);
    *b.field = button;
  }

  mShines.clear();
  for (const ShineSpot& spot : kShineSpots) {
    GameScreens::AccountsShine shine;
    shine.image = LoadClubPicture("data/accounts/shine1");
    shine.x = spot.x;
    shine.y = spot.y;
    shine.period = spot.period;
    mShines.push_back(std::move(shine));
  }

  mUserName = mStore.GetUserName();
  FillUserList();
  const std::int32_t line = mUserList->GetLineIdx(mUserName);
  // The current user's line, or the first line when that user is not listed, or -1 for an empty
  // list. With the lines "Guest" and "Player", the current user "Player" gives 1 and an unlisted
  // one gives 0.
  mSelectedIndex = line >= 0 ? line : (LineCount() > 0 ? 0 : -1);
}

std::int32_t Accounts::LineCount() const {
  return mUserList != nullptr ? static_cast<std::int32_t>(mUserList->mLines.size()) : 0;
}

// The player names are keys in the store's kUsersName entry, which has to be loaded like a profile
// to be read. That replaces the current profile until the last line loads it again, so an early
// return in between would leave the store on the list.
void Accounts::FillUserList() {
  const std::wstring remembered = mStore.GetUserName();
  mStore.LoadUser(GamePlay::Profile::kUsersName);
  const std::vector<std::wstring> names = mStore.GetUserNames();
  mUserList->RemoveAll();
  // The last-user key sits among the names but is no player, so it gets no line.
  for (const std::wstring& name : names)
    if (name != GamePlay::Profile::kLastUserKey) mUserList->AddLine(name, false);
  // The store holds the remembered profile again, never the list under a player's name.
  mStore.LoadUser(remembered);
}

void Accounts::AddedToManager(WidgetManager* manager) {
  Widget::AddedToManager(manager);
  if (manager != nullptr) manager->SetFocus(this);
  FillUserList();
  if (LineCount() > 0) {
    mUserName = mStore.GetUserName();
    const std::int32_t line = mUserList->GetLineIdx(mUserName);
    if (line >= 0) {
      mUserList->SetSelect(line);
      mSelectedIndex = line;
    }
    // Five profiles leave Create on offer; the sixth clears the flag that SetMode reads for 'm'.
    if (LineCount() >= kMaxProfiles) mCanCreate = false;
  } else {
    // The mode has to be 'A' before the call, because TryCreateUser asks for the closing tick only
    // in that mode. With no profile at all, "Player" is made without asking.
    mMode = 'A';
    TryCreateUser(kDefaultName);
  }
}

void Accounts::RemovedFromManager(WidgetManager* manager) {
  Widget::RemovedFromManager(manager);
  // Leaving the manager ends the chooser's life. It is queued because a direct delete would
  // destroy the object while its own method is still running.
  if (gApp != nullptr) gApp->QueueForDeletion(this);
}

// Shows the controls of one mode and hides the rest: 'm' is the list, 'a' and 'A' the name entry,
// 'd' the delete confirmation. It does not write mMode, which ButtonDepress and Continue decide
// by, so a caller has to change both together. An unknown character changes nothing.
void Accounts::SetMode(char mode) {
  const auto show = [](Widget* widget, bool visible) {
    if (widget != nullptr) widget->mVisible = visible;
  };
  const auto labels = [this](const wchar_t* confirm, const wchar_t* cancel) {
    mYesButton->mLabel = DefaultText(confirm);
    mNoButton->mLabel = DefaultText(cancel);
  };
  switch (mode) {
    case 'a':
    case 'A':
      show(mCreateButton, false);
      show(mSelectButton, false);
      show(mDeleteButton, false);
      show(mYesButton, true);
      show(mNoButton, true);
      show(mNameEdit, true);
      show(mUserList, false);
      // The name entry takes a name: OK and Cancel; the delete confirmation asks: Yes and No.
      labels(L"IDS_OK", L"IDS_CANCEL");
      // Typing should go to the field at once. During construction there is no manager yet, and
      // the focus is left for later.
      if (mManager != nullptr) mManager->SetFocus(mNameEdit);
      break;
    case 'm':
      show(mCreateButton, mCanCreate);
      show(mSelectButton, true);
      show(mDeleteButton, true);
      show(mYesButton, false);
      show(mNoButton, false);
      show(mNameEdit, false);
      show(mUserList, true);
      // With an empty list the proposed name stays in the field for the first entry.
      if (LineCount() > 0) mNameEdit->SetText(L"", true);
      break;
    case 'd':
      show(mCreateButton, false);
      show(mSelectButton, false);
      show(mDeleteButton, false);
      show(mYesButton, true);
      show(mNoButton, true);
      show(mNameEdit, false);
      show(mUserList, false);
      mNameEdit->SetText(L"", true);
      labels(L"IDS_YES", L"IDS_NO");
      break;
    default:
      break;
  }
}

void Accounts::MouseDown(std::int32_t, std::int32_t, std::int32_t) {
  if (gApp != nullptr) gApp->SetCursor(kPressCursor);
}

void Accounts::MouseUp(std::int32_t, std::int32_t, std::int32_t) {
  if (gApp != nullptr) gApp->SetCursor(kArrowCursor);
}

}  // namespace Plumo
