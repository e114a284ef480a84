#include "game/menus/notices/listRebuilt.h"

#include "game/shell/DefaultText.h"

namespace Plumo {

listRebuilt::listRebuilt(std::vector<std::wstring> namesNotFound)
    : saveFailed(std::wstring()), mNamesNotFound(std::move(namesNotFound)) {}

std::wstring listRebuilt::GetTitle() const {
  return DefaultText(L"IDS_LIST_REBUILT_TITLE", L"Player list");
}

std::wstring listRebuilt::GetText() const {
  if (mNamesNotFound.empty())
    return DefaultText(L"IDS_LIST_REBUILT_BODY",
                       L"The player list was damaged and has been rebuilt. Your progress is kept.");
  std::wstring names;
  for (const std::wstring& name : mNamesNotFound) names += (names.empty() ? L"" : L", ") + name;
  return DefaultText(L"IDS_LIST_REBUILT_NOT_FOUND",
                     L"The player list was damaged and has been rebuilt. Not found by name:") +
         L" " + names + L".";
}

}  // namespace Plumo
