// The program's identity strings and the data paths the framework and the game read. Constant
// expressions, so nothing that runs before main can see them unset.
#pragma once

namespace Plumo {

// The application's maker, title and version strings.
inline constexpr wchar_t kProgramMaker[] = L"Korvanta";
inline constexpr wchar_t kProgramTitle[] = L"Vantorel: Yolv";
inline constexpr wchar_t kProgramVersion[] = L"1.0";

inline constexpr wchar_t kDefaultPropertiesPath[] = L"data/properties/default.xml";
// The shipped settings, read before the per-user file.
inline constexpr wchar_t kSettingsPath[] = L"data/properties/settings_reg.xml";
inline constexpr wchar_t kResourceManifestPath[] = L"data/properties/resources.xml";

}  // namespace Plumo
