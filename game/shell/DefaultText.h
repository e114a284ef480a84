// The application's texts by key.
#pragma once

#include <string>

namespace Plumo {

// The text of the key in the application's default properties; empty without them.
std::wstring DefaultText(const std::wstring& key);
// The same, or the fallback when they have no such key or there are none.
std::wstring DefaultText(const wchar_t* key, const wchar_t* fallback);

}  // namespace Plumo
