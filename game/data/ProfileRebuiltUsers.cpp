// The start over a user list rebuilt from the profile files: the player it looks for may be
// there under a made-up name, and the player is told what was rebuilt and who was not found.
#include <algorithm>
#include <utility>

#include "game/data/Profile.h"

namespace GamePlay {

bool Profile::LoadRebuiltUserFor(const std::wstring& name) {
  LoadUsersList();
  mTablesOwner.reset();
  if (!mListRebuilt || !ListedFileName(name).empty()) return false;
  std::vector<std::wstring> users;
  for (const auto& entry : mUserName_filenames)
    if (entry.first != kLastUserKey && !ListedFileName(entry.first).empty())
      users.push_back(entry.first);
  // By file number: the oldest nameless profile first.
  std::vector<std::wstring> nameless;
  for (const std::wstring& user : mMadeUpNames)
    if (std::find(users.begin(), users.end(), user) != users.end()) nameless.push_back(user);
  if (users.empty()) return false;
  const bool valid = IsValidUserName(name);
  // The only profile found held no name: it is the one the start looks for.
  if (valid && users.size() == 1 && nameless.size() == 1) {
    if (!LoadUser(users.front())) return false;
    RenameUser(users.front(), name);
    return GetUserName() == name && !ListedFileName(name).empty();
  }
  if (valid) mNamesNotFound.push_back(name);
  return LoadUser(nameless.empty() ? users.front() : nameless.front());
}

std::optional<Profile::ListRebuiltNotice> Profile::TakeListRebuiltNotice() {
  if (!mListRebuiltUntold) return std::nullopt;
  mListRebuiltUntold = false;
  return ListRebuiltNotice{mListWasMissing, std::exchange(mNamesNotFound, {})};
}

}  // namespace GamePlay
