/*
 * Composes the rebuilt-list message from separately translated sentences; the base class draws it.
 * The two constructor arguments choose the wording: one picks missing or damaged, the other
 * decides how the message ends.
 */
#include "game/menus/notices/listRebuilt.h"

#include "game/shell/DefaultText.h"

namespace Plumo {

listRebuilt::listRebuilt(bool listMissing, std::vector<std::wstring> namesNotFound)
    : mListMissing(listMissing), mNamesNotFound(std::move(namesNotFound)) {}

std::wstring listRebuilt::GetTitle() const {
  return DefaultText(L"IDS_LIST_REBUILT_TITLE", L"Player list");
}

std::wstring listRebuilt::GetText() const {
  const std::wstring rebuilt =
      mListMissing ? DefaultText(L"IDS_LIST_MISSING_REBUILT",
                                 L"The player list was missing and has been rebuilt.")
                   : DefaultText(L"IDS_LIST_DAMAGED_REBUILT",
                                 L"The player list was damaged and has been rebuilt.");
  // Progress is called kept only when no name is left over; otherwise the names take that
  // sentence's place.
  if (mNamesNotFound.empty())
    return rebuilt + L" " + DefaultText(L"IDS_LIST_REBUILT_KEPT", L"Your progress is kept.");
  std::wstring names;
  // The separator is chosen before each name, so "Ann" and "Bob" give "Ann, Bob" with no trailing
  // comma.
  for (const std::wstring& name : mNamesNotFound) names += (names.empty() ? L"" : L", ") + name;
  return rebuilt + L" " + DefaultText(L"IDS_LIST_REBUILT_NOT_FOUND", L"Not found by name:") + L" " +
         names + L".";
}

}  // namespace Plumo
