// A per-user file that is there but cannot be read (permission, input/output error, not a
// regular file) holds its folder for the rest of the run: nothing in it is written, renamed,
// linked or removed, so that a later run with the file readable finds everything as it was. The
// player is told once.
#pragma once

#include <optional>
#include <string>

namespace Plumo {

struct FolderHold {
  // The folder as a native path without a trailing separator, and the file's name in it.
  std::string folder;
  std::string file;
  int error = 0;
};

// Whether the errno of a failed read means a file that is there and cannot be read; a missing
// file, a symbolic link and a file over its size limit are not.
bool IsUnreadableError(int error);
// Holds the folder of a file that could not be read (native path); the first hold of a folder
// stays.
void HoldFolderOf(const std::string& filePath, int error);
// The hold of a folder, named natively or as the engine does (backslashes, a trailing separator).
std::optional<FolderHold> FolderHeld(const std::wstring& folder);
// The hold of the folder a file is in (native path).
std::optional<FolderHold> FolderHeldFor(const std::string& filePath);
// The hold of the folder the first time it is asked for: the player is to be told.
std::optional<FolderHold> TakeFolderHoldNotice(const std::wstring& folder);
// The reason as the player reads it: the system's text, or "not a regular file".
std::string FolderHoldReason(int error);
// No folder held (tests).
void ReleaseFolderHoldsForTests();

}  // namespace Plumo
