/*
 * Remembers, for the rest of the run, which folders contain a file that could not be read.
 * HoldFolderOf records a folder in a map keyed by its native path, and the lookups return a copy
 * of the record to callers, who must themselves refrain from writing. One mutex guards the map and
 * the flag that makes the player's notice a one-time matter.
 */
#include "framework/util/FolderHold.h"

#include <cerrno>
#include <map>
#include <mutex>

#include "engine/core/KMiscTools.h"
#include "framework/util/StringUtils.h"
#include "platform/crt/Crt.h"

namespace Plumo {
namespace {

struct HeldFolder {
  FolderHold hold;
  // Set once TakeFolderHoldNotice has handed out this hold.
  bool told = false;
};

std::mutex gHoldMutex;
std::map<std::string, HeldFolder> gHeldFolders;

// Both sides of a lookup pass through here, so "/a/b/" and "/a/b" share one key. A lone "/" is
// kept.
std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string folderKey(const std::wstring& folder) {
  return withoutTrailingSlashes(platform::resolvePath(folder.c_str()));
}

// "/a/b.txt" gives "/a", "/b.txt" gives "/" and a bare "b.txt" gives ".".
std::string folderOfFile(const std::string& filePath) {
  const std::string path = withoutTrailingSlashes(filePath);
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// Returns a copy, so the caller keeps nothing that points into the map once the lock is released.
std::optional<FolderHold> heldByKey(const std::string& key) {
  std::lock_guard lock(gHoldMutex);
  const auto it = gHeldFolders.find(key);
  if (it == gHeldFolders.end()) return std::nullopt;
  return it->second.hold;
}

}  // namespace

bool IsUnreadableError(int error) {
  return error != 0 && error != ENOENT && error != ENOTDIR && error != EFBIG && error != ELOOP;
}

void HoldFolderOf(const std::string& filePath, int error) {
  const std::string path = withoutTrailingSlashes(filePath);
  FolderHold hold;
  hold.folder = folderOfFile(path);
  const std::size_t slash = path.find_last_of('/');
  hold.file = slash == std::string::npos ? path : path.substr(slash + 1);
  hold.error = error;
  std::lock_guard lock(gHoldMutex);
  // emplace refuses a key already present, so a second unreadable file in the folder neither
  // replaces the first nor logs again.
  if (!gHeldFolders.emplace(hold.folder, HeldFolder{hold}).second) return;
  // Also in the log file, which the player can send.
  const std::string line =
      StrFormat("%s cannot be read (%s): nothing in %s is written in this run", path.c_str(),
                FolderHoldReason(error).c_str(), hold.folder.c_str());
  engineLog("%s", line.c_str());
  KMiscTools::logLine(line.c_str());
}

std::optional<FolderHold> FolderHeld(const std::wstring& folder) {
  return heldByKey(folderKey(folder));
}

std::optional<FolderHold> FolderHeldFor(const std::string& filePath) {
  return heldByKey(folderOfFile(filePath));
}

std::optional<FolderHold> TakeFolderHoldNotice(const std::wstring& folder) {
  const std::string key = folderKey(folder);
  // The flag is tested and set under one lock, so two threads asking together cannot both receive
  // the notice.
  std::lock_guard lock(gHoldMutex);
  const auto it = gHeldFolders.find(key);
  if (it == gHeldFolders.end() || it->second.told) return std::nullopt;
  it->second.told = true;
  return it->second.hold;
}

std::string FolderHoldReason(int error) { return platform::fileErrorText(error); }

void ReleaseFolderHoldsForTests() {
  std::lock_guard lock(gHoldMutex);
  gHeldFolders.clear();
}

}  // namespace Plumo
