/*
 * Both lookups ask gApp for the properties on each call, so they also work before the application
 * exists; the caller then gets an empty string or its own fallback.
 */
#include "game/shell/DefaultText.h"

#include "framework/app/PlumoAppBase.h"
#include "framework/properties/PlumoProperties.h"

namespace Plumo {

std::wstring DefaultText(const std::wstring& key) {
  PlumoProperties* strings = gApp != nullptr ? gApp->GetDefaultProperties() : nullptr;
  return strings != nullptr ? strings->GetString(key) : std::wstring();
}

std::wstring DefaultText(const wchar_t* key, const wchar_t* fallback) {
  PlumoProperties* strings = gApp != nullptr ? gApp->GetDefaultProperties() : nullptr;
  return strings != nullptr ? strings->GetString(key, fallback) : std::wstring(fallback);
}

}  // namespace Plumo
