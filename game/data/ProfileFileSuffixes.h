// The names of a profile file's companions: its checksum file, the backup of its last good pair
// and the copy of a damaged pair are the file's path with these appended.
#pragma once

namespace GamePlay {

inline constexpr wchar_t kCrcSuffix[] = L".crc";
inline constexpr wchar_t kBackupSuffix[] = L".bak";
inline constexpr wchar_t kDamagedSuffix[] = L".damaged";

}  // namespace GamePlay
