// What the menus share: the colours of their button labels, the cursors they set and the
// application's default texts.
#pragma once

#include <cstdint>
#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/properties/PlumoProperties.h"

namespace Plumo::menushared {

// A button label's colour: normal, then with the pointer over it.
inline constexpr std::int32_t kLabelColors[2][3] = {{255, 255, 255}, {251, 194, 255}};

inline constexpr int kNormalCursor = 0;
inline constexpr int kPressedCursor = 4;

// The application's default text of the key; empty without an application.
inline std::wstring DefaultText(const std::wstring& key) {
  PlumoProperties* strings = gApp != nullptr ? gApp->GetDefaultProperties() : nullptr;
  return strings != nullptr ? strings->GetString(key) : std::wstring();
}

}  // namespace Plumo::menushared
