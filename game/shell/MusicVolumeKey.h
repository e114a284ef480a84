// The profile's entry of the music volume, in percent.
#pragma once

namespace Plumo {

inline constexpr wchar_t kMusicVolumeKey[] = L"MUSIC_VOLUME";

}  // namespace Plumo
