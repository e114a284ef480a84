// Per-level values: pending values of the level being played, committed into the Integer
// table when a level ends.
#include <string>

#include "framework/util/StringUtils.h"
#include "game/data/Profile.h"

namespace GamePlay {
namespace {

constexpr int kCommitWidth = 2;
constexpr int kTutorialBonusCount = 20;
constexpr const wchar_t* kResetNames[] = {L"Time",       L"Money",          L"Brand",
                                          L"Stars",      L"ServedStarsNum", L"ServedStars",
                                          L"ServedBran", L"SmilesNum",      L"StarsNum"};

std::wstring levelSuffix(std::int32_t level) { return L"_" + std::to_wstring(level); }

}  // namespace

std::int32_t Profile::GetLevelValue(std::wstring key, bool currentLevel) {
  const std::int64_t level = GetInteger(L"Level", 0);
  const std::int64_t n = currentLevel ? level : level - 1;
  const auto it = mPending.find(key + L"_" + std::to_wstring(n));
  if (it != mPending.end()) return it->second;
  // ResetLevelValues leaves the last level's values under their bare names.
  return GetPendingValue(std::move(key), 0);
}

void Profile::SetLevelValue(std::wstring key, std::int32_t value) {
  SetPendingValue(key + levelSuffix(GetInteger(L"Level", 1)), value);
}

void Profile::RemoveLevelValue(std::wstring key) { mPending.erase(key); }

std::int32_t Profile::GetPendingValue(std::wstring key, std::int32_t defaultValue) {
  const auto it = mPending.find(key);
  return it == mPending.end() ? defaultValue : it->second;
}

void Profile::SetPendingValue(std::wstring key, std::int32_t value) {
  mPending[std::move(key)] = value;
}

void Profile::CommitLevelValues() {
  const std::int64_t previous = static_cast<std::int64_t>(GetInteger(L"Level", 1)) - 1;
  const std::wstring suffix = Plumo::StringToWString(
      Plumo::StrFormat("_%0*lld", kCommitWidth, static_cast<long long>(previous)));
  for (const auto& [key, value] : mPending) mIntegers[key + suffix] = value;
  mPending.clear();
}

std::optional<std::pair<std::wstring, std::int32_t>> Profile::FindLastIntegerContaining(
    const std::wstring& text) {
  for (auto it = mIntegers.rbegin(); it != mIntegers.rend(); ++it)
    if (it->first.find(text) != std::wstring::npos) return *it;
  return std::nullopt;
}

void Profile::ResetLevelValues() {
  mPending.clear();
  std::vector<std::wstring> names(std::begin(kResetNames), std::end(kResetNames));
  for (int i = 1; i <= kTutorialBonusCount; ++i)
    names.push_back(L"Bonus_tutorial_" + std::to_wstring(i));
  for (const std::wstring& name : names)
    if (const auto found = FindLastIntegerContaining(name)) mPending[name] = found->second;
}

}  // namespace GamePlay
