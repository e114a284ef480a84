// The names of a profile file's companions: its checksum file, the backup of its last good pair,
// the copy of a damaged pair and the pieces of a replacement under way are the file's path with
// these appended.
#pragma once

#include <string>

namespace GamePlay {

inline constexpr wchar_t kCrcSuffix[] = L".crc";
inline constexpr wchar_t kBackupSuffix[] = L".bak";
inline constexpr wchar_t kDamagedSuffix[] = L".damaged";
// A replacement's new pair, written whole before anything is moved: ".new" when the old pair
// becomes the backup, ".new-aside" when it does and a damaged backup goes aside, ".fresh" when a
// damaged pair goes aside, ".restore" when it is dropped. Its xml is written last, so that while
// it is there the new pair is whole and the replacement is to be finished.
inline constexpr wchar_t kNewSuffix[] = L".new";
inline constexpr wchar_t kNewAsideSuffix[] = L".new-aside";
inline constexpr wchar_t kFreshSuffix[] = L".fresh";
inline constexpr wchar_t kRestoreSuffix[] = L".restore";
// The copy a replacement drops (the old backup, the oldest damaged copy), until it ends.
inline constexpr wchar_t kDroppedSuffix[] = L".old";
// Earlier damaged copies are numbered from 1 (the oldest last); older ones are dropped.
inline constexpr int kEarlierDamagedCopies = 2;

// The xml name of damaged copy n of a pair, 0 the newest; its checksum file appends kCrcSuffix.
inline std::wstring DamagedCopyName(const std::wstring& xmlPath, int n) {
  std::wstring name = xmlPath + kDamagedSuffix;
  if (n > 0) name += L"." + std::to_wstring(n);
  return name;
}

}  // namespace GamePlay
