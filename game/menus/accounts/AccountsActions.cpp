// What the chooser does: its buttons, the name rules, making, choosing and deleting profiles,
// and the keyboard.
#include <algorithm>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/controls/DialogButton.h"
#include "framework/controls/EditWidget.h"
#include "framework/controls/ListWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/FadeAnim.h"
#include "game/data/Profile.h"
#include "game/menus/accounts/Accounts.h"
#include "game/menus/accounts/AccountsNames.h"
#include "game/menus/accounts/TAccount_NewName_Error.h"
#include "game/menus/notices/readFailed.h"
#include "game/menus/notices/saveFailed.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"
#include "game/shell/TweenEffect.h"

namespace Plumo {

namespace {

struct Volume {
  const wchar_t* key;
  std::int32_t value;
};
// These values serve twice: ApplyDefaultVolumes writes them into a profile made anew, and
// ActivateUser falls back on them when a loaded profile lacks the key.
constexpr Volume kMusic{L"MUSIC_VOLUME", 25};
constexpr Volume kSound{L"SOUND_VOLUME", 100};
constexpr Volume kLocalSound{L"LOCAL_SOUND_VOLUME", 50};
constexpr Volume kVoice{L"VOICE_VOLUME", 50};
constexpr wchar_t kCursorKey[] = L"CUSTOM_CURSOR";

GameTheater::Stage& stage() { return GameTheater::Stage::Instance(); }

}  // namespace

void Accounts::ButtonMouseEnter(std::int32_t) { screenshared::Play(SoundIds::Button_Over); }

// Carries out a button's action after its click sound. ListClicked and TextEntered also press
// Select through here, so a change to that case reaches the double click and the entered name as
// well.
void Accounts::ButtonDepress(std::int32_t id) {
  screenshared::Play(SoundIds::Button_Click);
  switch (id) {
    case kCreateId:
      mMode = 'a';
      SetMode('a');
      break;
    case kDeleteId:
      mMode = 'd';
      SetMode('d');
      break;
    case kSelectId:
      if (!ActivateUser(mUserName)) break;
      // A profile named "Player" gets this flag whether it is chosen here, newly made or named
      // from the placeholder.
      if (mUserName == kDefaultName) {
        mStore.SetBool(kPlayerUsedKey, true);
        mStore.SaveUser();
      }
      SetChooserComponents();
      StartClosing();
      break;
    case kYesId:
      if (mMode == 'a' || mMode == 'A') {
        // A reserved name is passed over without a notice, and the entry stays open.
        if (GameScreens::IsReservedName(mNameEdit->mText)) break;
        if (!TryCreateUser(mNameEdit->mText)) {
          ShowNameError();
          mNameEdit->mIgnoreReturn = true;
          break;
        }
      } else if (mMode == 'd') {
        DeleteSelectedUser();
        mNameEdit->mIgnoreReturn = false;
      }
      Continue(id);
      break;
    case kNoId:
      Continue(id);
      break;
    default:
      break;
  }
}

// Finishes a Yes or No according to mMode. In 'A' a No closes the actor here, while a Yes leaves
// that to the flag set by TryCreateUser. In 'a' both answers activate mUserName and start the
// closing: after Yes it is the new profile, after No the one selected before. What remains is the
// delete confirmation, which only stops its window and keeps the chooser open.
void Accounts::Continue(std::int32_t pressedId) {
  if (mMode == 'A') {
    // Members are still used after this call, so the chooser must outlive it; RemovedFromManager
    // queues the deletion for that reason.
    if (pressedId != kYesId) stage().CloseTopActor(kClosedChosen, 0);
    SetYesNoComponents();
    mDeleteWindow->Stop();
    return;
  }
  // Deleting the last profile leads here, where there is no name left to activate.
  if (LineCount() == 0) {
    SetYesNoComponents();
    mDeleteWindow->Stop();
    return;
  }
  FocusSelf();
  if (mMode == 'a') {
    // A profile that can be neither loaded nor made leaves the chooser open on the list.
    if (!ActivateUser(mUserName)) {
      mMode = 'm';
      SetMode('m');
      return;
    }
    StartClosing();
    SetYesNoComponents();
    mNewPlayerWindow->Stop();
    return;
  }
  SetYesNoComponents();
  mDeleteWindow->Stop();
}

// Starts the closing animations only; the actor is not closed here.
void Accounts::StartClosing() {
  mProfilesWindow->Stop();
  mOverlay->StartClosing();
}

void Accounts::SetYesNoComponents() {
  mYesButton->mComponentImage = mButtonImages[0].Get();
  mNoButton->mComponentImage = mButtonImages[0].Get();
}

void Accounts::SetChooserComponents() {
  for (DialogButton* button : {mCreateButton, mDeleteButton, mSelectButton})
    button->mComponentImage = mButtonImages[0].Get();
}

void Accounts::FocusSelf() {
  if (mManager != nullptr) mManager->SetFocus(this);
}

// Checks a typed name, then makes a profile under it or gives it to the placeholder. On true,
// mUserName holds the trimmed name. On false it is what it was, and mNameError tells ShowNameError
// the reason: 'd' for a taken or refused name, 's' for a blank one, 'w' for a failed save.
bool Accounts::TryCreateUser(std::wstring text) {
  GameScreens::NormalizeFullwidth(text);
  // The placeholder's name is free: the placeholder takes the new one.
  const auto duplicate = [this](const std::wstring& name) {
    return std::any_of(mUserList->mLines.begin(), mUserList->mLines.end(),
                       [this, &name](const std::wstring& line) {
                         return line != mPlaceholder && GameScreens::SameName(line, name);
                       });
  };
  if (duplicate(text)) {
    mNameError = 'd';
    return false;
  }
  if (GameScreens::IsBlankName(text)) {
    mNameError = 's';
    return false;
  }
  // Trimming can turn a new name into a taken one, so the duplicate test runs again on the form
  // that will be stored.
  const std::wstring trimmed = GameScreens::TrimSpaces(text);
  // A name the store would refuse is reported as taken.
  if (duplicate(trimmed) || !GamePlay::Profile::IsValidUserName(trimmed)) {
    mNameError = 'd';
    return false;
  }
  const std::wstring previous = mUserName;
  // Both makers read the new name from mUserName, so it is set before the call and put back if
  // they fail.
  mUserName = trimmed;
  if (!(mPlaceholder.empty() ? accountsAddUser() : NamePlaceholder())) {
    mUserName = previous;
    // A save that failed is the reason, not the name.
    mNameError = mStore.SaveError() != 0 ? 'w' : 'd';
    return false;
  }
  if (mMode == 'A') mFirstProfileClosePending = true;
  return true;
}

// Makes the profile named in mUserName. The store switches to the list of users, which gains an
// entry from the player's name to a new file name and is saved; then the profile itself is made.
// The visible row goes in first and is taken out again when a step fails.
bool Accounts::accountsAddUser() {
  const std::int32_t line = mUserList->AddLine(mUserName, false);
  mUserList->SetSelect(line);
  mSelectedIndex = line;
  if (!mStore.LoadUser(GamePlay::Profile::kUsersName))
    mStore.RefreshUserList(GamePlay::Profile::kUsersName);
  mStore.SetUserName(GamePlay::Profile::kUsersName);
  const std::wstring fileName = mStore.MakeUserFileName();
  bool made = !fileName.empty();
  if (made) {
    mStore.SetString(mUserName, fileName);
    // The profile is made only once the list is saved, so a failed save does not leave a profile
    // that the list does not know.
    made = mStore.SaveUser() && mStore.RefreshUserList(mUserName);
  }
  if (!made) {
    engineLog("Accounts: the profile store could not make a new profile");
    mUserList->RemoveLine(line);
    // The removed row was the selected one. If it was row 3 after three others, the index drops to
    // 2; if it was the only row, min(0, -1) gives -1, the value for an empty list.
    mSelectedIndex = std::min(mSelectedIndex, LineCount() - 1);
    FillUserList();
    return false;
  }
  ApplyDefaultVolumes();
  if (mUserName == kDefaultName) {
    mStore.SetBool(kPlayerUsedKey, true);
    mStore.SaveUser();
  }
  return true;
}

bool Accounts::NamePlaceholder() {
  if (!mStore.LoadUser(mPlaceholder)) return false;
  // A placeholder confirmed under its own name, such as the proposed "Player", skips the rename.
  // The check below would otherwise fail it, because the old name is still listed.
  if (mUserName != mPlaceholder) {
    mStore.RenameUser(mPlaceholder, mUserName);
    // The outcome of the rename is read back from the saved list: the new name must be current and
    // listed, and the old one gone.
    const std::vector<std::wstring> saved = mStore.ReadSavedUserNames();
    const auto listed = [&saved](const std::wstring& name) {
      return std::find(saved.begin(), saved.end(), name) != saved.end();
    };
    if (mStore.GetUserName() != mUserName || !listed(mUserName) || listed(mPlaceholder)) {
      engineLog("Accounts: the placeholder profile could not take the new name");
      FillUserList();
      return false;
    }
  }
  if (mUserName == kDefaultName) mStore.SetBool(kPlayerUsedKey, true);
  if (!mStore.SaveUser() || !mStore.SaveLastUser(mUserName)) return false;
  // From here on the name counts as taken, since TryCreateUser exempts only the placeholder from
  // its duplicate test, and later names make new profiles.
  mPlaceholder.clear();
  FillUserList();
  mSelectedIndex = mUserList->GetLineIdx(mUserName);
  mUserList->SetSelect(mSelectedIndex);
  return true;
}

void Accounts::ApplyVolumes(std::int32_t music, std::int32_t sound, std::int32_t localSound,
                            std::int32_t voice) {
  // The audio object takes a fraction and the application a percentage: a music volume of 25 goes
  // out as 0.25 and as 25.
  if (TAudio* audio = TInstances::Instance().Audio) audio->SetMusicVolume(music / 100.0);
  if (gApp == nullptr) return;
  gApp->SetMusicVolume(music);
  gApp->SetSfxVolume(sound);
  gApp->SetLocalSoundVolume(localSound);
  gApp->SetVoiceVolume(voice);
}

// Puts the defaults into the store's current profile and applies them at once. It does not call
// SaveUser.
void Accounts::ApplyDefaultVolumes() {
  for (const Volume& volume : {kMusic, kSound, kLocalSound, kVoice})
    mStore.SetInteger(volume.key, volume.value);
  ApplyVolumes(kMusic.value, kSound.value, kLocalSound.value, kVoice.value);
}

// Makes the named profile current and applies its volumes and cursor choice. One made anew first
// gets the default volumes, then passes through the same reading as a loaded one.
bool Accounts::ActivateUser(const std::wstring& name) {
  if (!mStore.LoadUser(name)) {
    engineLog("Accounts: a chosen profile could not be loaded; it is made anew");
    if (!mStore.RefreshUserList(name)) {
      engineLog("Accounts: the chosen profile could not be made anew");
      return false;
    }
    ApplyDefaultVolumes();
  }
  // Profiles are player-editable files.
  const auto volume = [this](const Volume& v) {
    // A missing key gives the default, and a value out of range goes to the nearer limit: 250
    // becomes 100 and -5 becomes 0.
    return std::clamp(mStore.GetInteger(v.key, v.value), 0, 100);
  };
  ApplyVolumes(volume(kMusic), volume(kSound), volume(kLocalSound), volume(kVoice));
  if (gApp != nullptr) gApp->EnableCustomCursors(mStore.GetBool(kCursorKey, true));
  return true;
}

void Accounts::DeleteSelectedUser() {
  // Remembered first, because the work below loads other entries into the store. The profile to
  // delete is mUserName, which need not be the active one.
  const std::wstring active = mStore.GetUserName();
  if (mUserName != GamePlay::Profile::kUsersName) {
    // The store saves the list without the name before it removes any file; when the list
    // cannot be saved, both stay and the player is told.
    mStore.DeleteUser(mUserName);
    // Whether the deletion worked is read from the saved list: a name still in it means that the
    // profile stayed.
    const std::vector<std::wstring> saved = mStore.ReadSavedUserNames();
    if (std::find(saved.begin(), saved.end(), mUserName) != saved.end()) {
      // A held folder names the file in the way.
      const std::optional<FolderHold> hold = FolderHeld(mStore.SaveFolder());
      const std::wstring whereAndWhy =
          hold ? FolderHoldWhereAndWhy(*hold) : SaveFailureWhereAndWhy(mStore);
      mStore.TakeSaveFailureNotice();
      stage().ShowActor(
          L"Account_NewName_Error",
          new TAccount_NewName_Error(TAccount_NewName_Error::kCannotDelete, whereAndWhy), this,
          false, 0);
    }
    mStore.LoadUser(GamePlay::Profile::kUsersName);
  }
  FillUserList();
  mCanCreate = true;
  // The active profile stays active; when it was the one deleted, the first remaining one
  // takes its place.
  std::int32_t line = mUserList->GetLineIdx(active);
  if (line < 0) line = LineCount() > 0 ? 0 : -1;
  mUserName = line >= 0 ? mUserList->mLines[static_cast<std::size_t>(line)] : std::wstring();
  mUserList->SetSelect(line);
  mSelectedIndex = line;
  mStore.SaveLastUser(mUserName);
  // With no name the load fails and the store holds no one's tables.
  mStore.LoadUser(mUserName);
}

void Accounts::StartNewName() {
  // Nothing is deleted before a name is confirmed: No keeps the placeholder, or picks the first
  // profile when there is none.
  mPlaceholder = mUserList->GetLineIdx(mUserName) >= 0 ? mUserName : std::wstring();
  if (mPlaceholder.empty() && LineCount() > 0) {
    mUserName = mUserList->mLines.front();
    mSelectedIndex = 0;
    mUserList->SetSelect(0);
  }
  mMode = 'a';
  SetMode('a');
  mNameEdit->SetText(kDefaultName, true);
  // Cursor 0 and anchor 6 span the whole of "Player" as a selection.
  mNameEdit->mCursor = 0;
  mNameEdit->mAnchor = static_cast<std::int32_t>(std::wstring(kDefaultName).size());
  mStartMode = true;
}

void Accounts::ShowNameError() {
  // Stays -1 when mNameError holds none of the three reasons, as with its initial 'n', and no
  // notice is shown then.
  std::int32_t kind = -1;
  if (mNameError == 'd') kind = TAccount_NewName_Error::kDuplicateName;
  if (mNameError == 's') kind = TAccount_NewName_Error::kBlankName;
  std::wstring whereAndWhy;
  if (mNameError == 'w') {
    kind = TAccount_NewName_Error::kCannotSave;
    whereAndWhy = SaveFailureWhereAndWhy(mStore);
    // This tells of the failed saves; the menu's notice need not.
    mStore.TakeSaveFailureNotice();
  }
  if (kind < 0) return;
  // The Stage shows it; it deletes itself once taken off.
  stage().ShowActor(L"Account_NewName_Error", new TAccount_NewName_Error(kind, whereAndWhy), this,
                    false, 0);
}

void Accounts::ListClicked(std::int32_t id, std::int32_t lineIndex, std::int32_t clickCount) {
  // The range is checked here because mLines is indexed directly below.
  if (id != kListId || lineIndex < 0 || lineIndex >= LineCount()) return;
  if (clickCount > 0) {
    mUserList->SetSelect(lineIndex);
    mUserName = mUserList->mLines[static_cast<std::size_t>(lineIndex)];
    mSelectedIndex = lineIndex;
  }
  // A double click counts as choosing: Select acts on mUserName, which was just set from the
  // clicked line.
  if (clickCount == 2) {
    ActivateUser(mUserName);
    mSelectedIndex = lineIndex;
    ButtonDepress(kSelectId);
  }
}

bool Accounts::AllowChar(std::int32_t, char16_t c) {
  if (!GameScreens::IsNameChar(c)) return false;
  // Only an accepted character asks for a new layout of the field; a refused one leaves the text
  // as it was.
  mRelayoutEdit = true;
  return true;
}

// Takes a name entered in the field itself. Empty or reserved text is ignored without a notice,
// and a refused name keeps the entry open.
void Accounts::TextEntered(std::int32_t, const std::wstring& text) {
  if (text.empty() || GameScreens::IsReservedName(text)) return;
  if (!TryCreateUser(text)) {
    ShowNameError();
    mNameEdit->mIgnoreReturn = true;
    return;
  }
  mNameEdit->SetText(L"", true);
  mNameEdit->mVisible = false;
  // The mode changes only after TryCreateUser, which reads mMode to see whether this was the first
  // profile. Select is then pressed from the list mode, as if the new line had been chosen there.
  mMode = 'm';
  SetMode('m');
  FocusSelf();
  ButtonDepress(kSelectId);
  mNameEdit->mIgnoreReturn = false;
}

}  // namespace Plumo
