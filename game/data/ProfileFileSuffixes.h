// The names of a profile file's companions: its checksum file, the backup of its last good pair
// and the copy of a damaged pair are the file's path with these appended.
#pragma once

#include <string>

namespace GamePlay {

inline constexpr wchar_t kCrcSuffix[] = L".crc";
inline constexpr wchar_t kBackupSuffix[] = L".bak";
inline constexpr wchar_t kDamagedSuffix[] = L".damaged";
// Earlier damaged copies are numbered from 1 (the oldest last); older ones are dropped.
inline constexpr int kEarlierDamagedCopies = 2;

// The xml name of damaged copy n of a pair, 0 the newest; its checksum file appends kCrcSuffix.
inline std::wstring DamagedCopyName(const std::wstring& xmlPath, int n) {
  std::wstring name = xmlPath + kDamagedSuffix;
  if (n > 0) name += L"." + std::to_wstring(n);
  return name;
}

}  // namespace GamePlay
