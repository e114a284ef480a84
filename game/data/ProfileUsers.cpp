// The user list ("Users") and the numbered profile files of the users.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "engine/core/KMiscTools.h"
#include "framework/util/FolderHold.h"
#include "framework/util/PathUtils.h"
#include "framework/util/StringUtils.h"
#include "game/data/LevelRecordRepair.h"
#include "game/data/Profile.h"
#include "game/data/ProfileFileSuffixes.h"
#include "game/data/ProfilePairSwap.h"
#include "platform/crt/Crt.h"

namespace GamePlay {
namespace {

constexpr int kFirstFileNames = 20;
constexpr std::size_t kMaxNumberDigits = 10;
constexpr std::size_t kTemporaryTailLength = 6;

// A decimal 1..INT_MAX without a leading zero; 0 for anything else.
std::int64_t fileNumber(const std::wstring& text) {
  if (text.empty() || text.size() > kMaxNumberDigits || text[0] < L'1' || text[0] > L'9') return 0;
  std::int64_t value = 0;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') return 0;
    value = value * 10 + (c - L'0');
  }
  return value <= INT_MAX ? value : 0;
}

// The name's file name in the list when it is a usable number that no name before it holds.
std::wstring usableFileName(const Profile::Table<std::wstring>& list, const std::wstring& name) {
  const auto it = list.find(name);
  if (it == list.end() || name == Profile::kLastUserKey || fileNumber(it->second) == 0) return {};
  for (auto other = list.begin(); other != it; ++other)
    if (other->first != Profile::kLastUserKey && other->second == it->second) return {};
  return it->second;
}

std::filesystem::path fsPath(const std::wstring& path) {
  return std::filesystem::path(platform::resolvePath(path.c_str()));
}

bool fileExists(const std::wstring& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(fsPath(path), error));
}

// Nothing is removed from a folder held for a file that cannot be read.
bool removeFile(const std::wstring& path) {
  const std::string native = fsPath(path).string();
  if (Plumo::FolderHeldFor(native)) return false;
  // A file only: a folder in a file's place is the player's, never ours to remove.
  return unlink(native.c_str()) == 0;
}

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The xml name of the pair a per-user file belongs to ("Users.xml", "<number>.xml"), the file's
// own name followed by nothing or by companion suffixes; empty for any other name.
std::string pairOf(const std::string& name) {
  const std::size_t xml = name.find(".xml");
  if (xml == std::string::npos || (name.size() > xml + 4 && name[xml + 4] != '.')) return {};
  const std::string stem = name.substr(0, xml);
  if (stem != "Users" && fileNumber(std::wstring(stem.begin(), stem.end())) == 0) return {};
  return stem + ".xml";
}

// Names writeFileAtomically gives the temporary files of our own per-user files.
bool isOurTemporary(const std::string& name) {
  const std::size_t tmp = name.rfind(".tmp");
  if (tmp == std::string::npos || name.size() - tmp != 4 + kTemporaryTailLength) return false;
  for (std::size_t i = tmp + 4; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return !pairOf(name.substr(0, tmp)).empty();
}

}  // namespace

std::wstring Profile::FilePath(const std::wstring& fileName) const {
  return mSaveFolder + fileName + L".xml";
}

std::wstring Profile::ListedFileName(const std::wstring& name) const {
  return usableFileName(mUserName_filenames, name);
}

std::wstring Profile::GetUserFileName(std::wstring name) {
  const std::wstring file = ListedFileName(name);
  return file.empty() ? std::wstring(kNoInList) : file;
}

void Profile::RemoveStaleTemporaries() const {
  if (Plumo::FolderHeld(mSaveFolder)) return;
  std::error_code error;
  for (std::filesystem::directory_iterator it(fsPath(mSaveFolder), error), end; !error && it != end;
       it.increment(error)) {
    if (isOurTemporary(it->path().filename().string())) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

void Profile::ReadEveryFile() const {
  std::error_code error;
  for (std::filesystem::directory_iterator it(fsPath(mSaveFolder), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (pairOf(name).empty() || isOurTemporary(name)) continue;
    std::vector<std::uint8_t> bytes;
    if (platform::readFileNoFollow(it->path().string(), bytes, kMaxFileBytes)) continue;
    if (const int reason = errno; Plumo::IsUnreadableError(reason))
      Plumo::HoldFolderOf(it->path().string(), reason);
  }
}

void Profile::SettlePairs() {
  if (Plumo::FolderHeld(mSaveFolder)) return;
  std::set<std::string> pairs;
  std::error_code error;
  for (std::filesystem::directory_iterator it(fsPath(mSaveFolder), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!isOurTemporary(name) && !pairOf(name).empty()) pairs.insert(pairOf(name));
  }
  for (const std::string& pair : pairs) {
    std::optional<PairSwap> finished;
    Settle(mSaveFolder + std::wstring(pair.begin(), pair.end()), &finished);
    // A profile started afresh by a run that ended before it could tell the player.
    if (finished == PairSwap::SetDamagedAside && pair != "Users.xml") mCorrupted = true;
  }
}

Profile::PairState Profile::LoadList(bool* foundUnlisted) {
  ClearTables();
  const PairState state = LoadPair(FilePath(kUsersName));
  // The backup is the list before its last save: a player added since is found by the file, as
  // every player is when the list is lost.
  const bool lost = state == PairState::Damaged || state == PairState::Missing;
  std::size_t found = 0;
  if (lost || state == PairState::FromBackup) {
    mMadeUpNames.clear();
    found = AddUnlistedUsers();
  }
  if (found != 0)
    engineLog(lost
                  ? "Profile: the user list was lost; %zu users found in their profile files"
                  : "Profile: %zu users the user list's backup lacked found in their profile files",
              found);
  if (foundUnlisted) *foundUnlisted = found != 0;
  return state;
}

std::size_t Profile::AddUnlistedUsers() {
  std::set<std::int64_t> listed;
  for (const auto& [name, file] : mStrings)
    if (name != kLastUserKey) listed.insert(fileNumber(file));
  // By number, so that a name two files claim goes to the older one.
  std::map<std::int64_t, std::wstring> files;
  std::error_code error;
  for (std::filesystem::directory_iterator it(fsPath(mSaveFolder), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    // A profile whose file is gone may live on in its backup.
    std::size_t tail = 0;
    if (endsWith(name, ".xml"))
      tail = 4;
    else if (endsWith(name, ".xml.bak"))
      tail = 8;
    else
      continue;
    const std::wstring stem(name.begin(), name.end() - static_cast<std::ptrdiff_t>(tail));
    if (const std::int64_t number = fileNumber(stem); number != 0 && listed.count(number) == 0)
      files[number] = stem;
  }
  std::size_t added = 0;
  for (const auto& [number, file] : files) {
    Profile reader(mSaveFolder);
    const PairState state = reader.LoadPair(FilePath(file));
    if (state != PairState::Good && state != PairState::FromBackup) {
      engineLog("Profile: %s.xml is damaged and left out of the user list",
                Plumo::WStringToString(file).c_str());
      continue;
    }
    std::wstring name = reader.GetString(kOwnerNameKey, L"");
    const bool nameless = !IsValidUserName(name);
    if (nameless || mStrings.count(name) != 0) name = L"Player " + file;
    for (int n = 2; mStrings.count(name) != 0; ++n)
      name = L"Player " + file + L"-" + std::to_wstring(n);
    mStrings[name] = file;
    ++added;
    if (nameless) mMadeUpNames.push_back(name);
  }
  return added;
}

void Profile::LoadUsersList() {
  if (!mUsersListLoaded) {
    // Every per-user file is read before anything in the folder is changed: in a folder held for
    // one of them, nothing is.
    ReadEveryFile();
    SettlePairs();
    RemoveStaleTemporaries();
  }
  const bool listMissing = !fileExists(FilePath(kUsersName));
  bool foundUnlisted = false;
  const PairState state = LoadList(&foundUnlisted);
  if (!mUsersListLoaded) {
    for (const auto& [name, file] : mStrings)
      if (name != kLastUserKey && fileNumber(file) != 0) PairVerifies(FilePath(file));
    const bool held = Plumo::FolderHeld(mSaveFolder).has_value();
    // A list taken from its backup that had to find a player is rebuilt too.
    const bool rebuilt = state == PairState::Damaged ||
                         (state == PairState::Missing && !mStrings.empty()) || foundUnlisted;
    // Progress is kept where the rebuilt list found players, lost where it found none. A held
    // folder keeps its files: its notice tells the player, and nothing is rebuilt on disk.
    mListRebuilt = rebuilt && !mStrings.empty();
    mListRebuiltUntold = mListRebuilt && !held;
    mListWasMissing = listMissing;
    // A rebuilt list, or a damaged list's good backup, is written at once: the files it names
    // are never orphaned again, and the damaged list is read no more.
    if (!held && (rebuilt || state == PairState::FromBackup)) {
      const bool saved = SaveList();
      if (state == PairState::Damaged && mStrings.empty() && saved) mCorrupted = true;
    }
  }
  mUserName_filenames = mStrings;
  if (!mUsersListLoaded) {
    // A repair saves as its own user; the current user stays who it was.
    const std::wstring current = mUserName;
    const std::optional<std::wstring> owner = mTablesOwner;
    const Table<std::wstring> users = mUserName_filenames;
    for (const auto& [name, file] : users)
      if (name != kLastUserKey) CheckUserFile(name, file);
    mUserName = current;
    mTablesOwner = owner;
    // A repair leaves its user's tables behind.
    LoadList();
  }
  mUsersListLoaded = true;
}

void Profile::CheckUserFile(std::wstring name, std::wstring fileName) {
  if (fileNumber(fileName) == 0 || ListedFileName(name) != fileName) return;
  const std::wstring path = FilePath(fileName);
  if (PairVerifies(path) || Plumo::FolderHeld(mSaveFolder)) return;
  // A damaged or lost pair whose backup verifies comes back from it.
  if (PairVerifies(path + kBackupSuffix)) {
    RestoreFromBackupLogged(path);
    return;
  }
  if (!fileExists(path)) return;
  ClearTables();
  mPending.clear();
  mUserName = name;
  mTablesOwner = name;
  // Told only when the empty profile really took the damaged one's place.
  if (SaveUser())
    mCorrupted = true;
  else
    mUnreplaced.insert(path);
}

bool Profile::HoldsSavedProfile(const std::wstring& name) const {
  const std::wstring file = ListedFileName(name);
  if (file.empty()) return false;
  const std::wstring path = FilePath(file);
  return PairVerifies(path) || PairVerifies(path + kBackupSuffix);
}

bool Profile::UserExists(std::wstring name) {
  LoadUsersList();
  mTablesOwner.reset();
  return !ListedFileName(name).empty();
}

bool Profile::LoadUser(std::wstring name) {
  std::wstring file;
  if (name == kUsersName) {
    LoadUsersList();
    file = kUsersName;
  } else {
    if (mUserName_filenames.empty()) LoadUsersList();
    LoadList();
    file = usableFileName(mStrings, name);
  }
  mUserName = file;
  mTablesOwner = mUserName;
  // A failed load leaves no list entries to reach another profile's save.
  if (file.empty()) {
    ClearTables();
    return false;
  }
  const std::wstring path = FilePath(file);
  if (!fileExists(path)) {
    if (!PairVerifies(path + kBackupSuffix)) {
      mUserName = kFileNoExist;
      mTablesOwner = mUserName;
      ClearTables();
      return false;
    }
    // A user whose file went during the run comes back from its backup; in a held folder, or
    // when the restore fails, the backup is read as it is.
    if (!Plumo::FolderHeld(mSaveFolder)) RestoreFromBackupLogged(path);
  }
  const bool loaded = Load(path);
  if (name != kUsersName) RepairLevelRecords(mIntegers);
  mUserName = name;
  mTablesOwner = mUserName;
  if (name != kUsersName && Hooks().writeSettings) Hooks().writeSettings();
  return loaded;
}

bool Profile::SaveList() {
  const std::wstring usersPath = FilePath(kUsersName);
  Plumo::MakeDirectories(Plumo::GetPathFolder(usersPath, true));
  return Save(usersPath);
}

bool Profile::SaveUser() {
  if (mUserName.empty()) return false;
  if (mTablesOwner != mUserName) {
    engineLog("Profile: the tables held are not the current user's; nothing saved");
    return false;
  }
  if (mUserName == kUsersName) {
    const bool saved = SaveList();
    LoadUsersList();
    return saved;
  }
  const std::wstring file = ListedFileName(mUserName);
  if (file.empty()) {
    engineLog("Profile: the current user has no file in the user list; nothing saved");
    return false;
  }
  const std::wstring path = FilePath(file);
  Plumo::MakeDirectories(Plumo::GetPathFolder(path, true));
  SetString(kOwnerNameKey, mUserName);
  Tables unsaved = TakeTables();
  const bool saved = Save(path);
  if (mUsersListLoaded) LoadUsersList();
  // After a failed save the values stay in memory for the next try.
  if (saved)
    Load(path);
  else
    PutTables(std::move(unsaved));
  return saved;
}

bool Profile::SaveLastUser(std::wstring name) {
  LoadList();
  // No name: the list records no last user.
  if (name.empty())
    RemoveString(kLastUserKey);
  else
    SetString(kLastUserKey, std::move(name));
  const bool saved = SaveList();
  ClearTables();
  mTablesOwner.reset();
  return saved;
}

std::wstring Profile::GetLastUserName() {
  LoadList();
  std::wstring name = GetString(kLastUserKey, L"");
  ClearTables();
  mTablesOwner.reset();
  return name;
}

bool Profile::AddUser(std::wstring name) {
  const std::wstring usersPath = FilePath(kUsersName);
  if (name == kUsersName) {
    // Only the first start writes an empty list; an existing list is never emptied.
    if (PairVerifies(usersPath) || PairVerifies(usersPath + kBackupSuffix)) return true;
    mUserName = kUsersName;
    return Clear();
  }
  if (!IsValidUserName(name)) {
    engineLog("Profile: refused to add a user with an unusable name");
    return false;
  }
  mUserName = name;
  bool ok = SaveLastUser(name);
  const bool listed = UserExists(name);
  if (listed && HoldsSavedProfile(name)) {
    // A saved profile is never emptied to make its user anew: it is loaded instead.
    engineLog("Profile: the user to add has a saved profile; it is loaded, not emptied");
    return LoadUser(name) && ok;
  }
  if (!listed) {
    const std::wstring file = MakeUserFileName();
    if (file.empty()) {
      engineLog("Profile: no file name left for a new user");
      return false;
    }
    LoadUsersList();
    SetString(name, file);
    ok = SaveList() && ok;
    LoadUsersList();
    mStrings.clear();
  }
  ok = Clear() && ok;
  return SaveUser() && ok;
}

void Profile::RenameUser(std::wstring oldName, std::wstring newName) {
  if (!IsValidUserName(newName) || oldName == newName) {
    engineLog("Profile: refused to rename a user to an unusable name");
    return;
  }
  // Taking a listed name would orphan that user's file.
  Tables current = TakeTables();
  LoadUsersList();
  PutTables(std::move(current));
  if (mUserName_filenames.count(newName) != 0) {
    engineLog("Profile: refused to rename a user to a name already in the list");
    return;
  }
  mUserName = newName;
  if (mTablesOwner == oldName) mTablesOwner = newName;
  if (const auto it = mUserName_filenames.find(oldName); it != mUserName_filenames.end()) {
    std::wstring file = it->second;
    mUserName_filenames.erase(it);
    mUserName_filenames[newName] = std::move(file);
  }
  if (Hooks().setLastUser) Hooks().setLastUser(newName);
  SaveUser();
  LoadUser(kUsersName);
  if (const auto it = mStrings.find(oldName); it != mStrings.end()) {
    std::wstring file = it->second;
    mStrings.erase(it);
    mStrings[newName] = std::move(file);
  }
  SaveUser();
  LoadUser(newName);
}

bool Profile::DeleteUser(std::wstring name) {
  if (name.empty()) return false;
  const std::wstring file = ListedFileName(name);
  if (file.empty()) return false;
  // The list stops naming the player before the player's files go; a list that cannot be saved
  // keeps both.
  Tables held = TakeTables();
  LoadList();
  RemoveString(name);
  const bool listSaved = SaveList();
  PutTables(std::move(held));
  if (!listSaved) {
    engineLog("Profile: the user list could not be saved; the user's files are kept");
    return false;
  }
  mUserName_filenames.erase(name);
  const std::wstring path = FilePath(file);
  bool removed = false;
  for (const std::wstring& companion : PairFileNames(path)) {
    const bool gone = removeFile(companion);
    if (companion == path) removed = gone;
  }
  return removed;
}

std::vector<std::wstring> Profile::GetUserNames() {
  std::vector<std::wstring> names;
  for (const auto& entry : mStrings)
    if (entry.first != kLastUserKey && entry.first != kOwnerNameKey) names.push_back(entry.first);
  return names;
}

std::vector<std::wstring> Profile::ReadSavedUserNames() const {
  Profile reader(mSaveFolder);
  reader.LoadList();
  return reader.GetUserNames();
}

Profile::Table<std::int32_t> Profile::ReadSavedIntegers(const std::wstring& name) const {
  Profile reader(mSaveFolder);
  // The list in memory when there is one; else the saved list.
  if (!mUsersListLoaded) reader.LoadList();
  const std::wstring file =
      usableFileName(mUsersListLoaded ? mUserName_filenames : reader.mStrings, name);
  if (file.empty()) return {};
  reader.ClearTables();
  if (reader.LoadPair(FilePath(file)) == PairState::Damaged) return {};
  RepairLevelRecords(reader.mIntegers);
  return reader.mIntegers;
}

std::wstring Profile::MakeUserFileName() {
  std::vector<bool> taken(kFirstFileNames + 1, false);
  std::int64_t largest = 0;
  for (const std::wstring& user : GetUserNames()) {
    const std::int64_t number = fileNumber(mStrings[user]);
    if (number >= 1 && number <= kFirstFileNames) taken[static_cast<std::size_t>(number)] = true;
    largest = std::max(largest, number);
  }
  // A number any file of a pair still holds (a backup, a damaged copy) is not free: a new
  // player's damaged file would be replaced by another's backup.
  const auto unused = [this](const std::wstring& candidate) {
    for (const std::wstring& name : PairFileNames(FilePath(candidate)))
      if (fileExists(name)) return false;
    return true;
  };
  for (int n = 1; n <= kFirstFileNames; ++n) {
    const std::wstring candidate = std::to_wstring(n);
    if (!taken[static_cast<std::size_t>(n)] && unused(candidate)) return candidate;
  }
  // Past the first twenty: above the largest number in use, never over an existing file.
  for (std::int64_t n = largest + 1; n <= INT_MAX; ++n) {
    const std::wstring candidate = std::to_wstring(n);
    if (unused(candidate)) return candidate;
  }
  return {};
}

}  // namespace GamePlay
