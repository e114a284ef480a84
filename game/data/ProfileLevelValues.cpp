// Per-level values: pending values of the level being played, committed into the Integer
// table when a level ends, and read back by their level's own keys.
#include <string>

#include "framework/util/StringUtils.h"
#include "game/data/LevelValueKeys.h"
#include "game/data/Profile.h"

namespace GamePlay {
namespace {

std::wstring levelSuffix(std::int64_t level) { return L"_" + std::to_wstring(level); }

}  // namespace

std::int32_t Profile::GetLevelValue(std::wstring key, bool currentLevel) {
  const std::int64_t level = GetInteger(L"Level", 0);
  const std::int64_t n = currentLevel ? level : level - 1;
  const auto it = mPending.find(key + levelSuffix(n));
  if (it != mPending.end()) return it->second;
  return CommittedLevelValue(mIntegers, key, n).value_or(0);
}

void Profile::SetLevelValue(std::wstring key, std::int32_t value) {
  SetPendingValue(key + levelSuffix(GetInteger(L"Level", 1)), value);
}

void Profile::SetLevelValueOf(std::int32_t level, std::wstring key, std::int32_t value) {
  SetPendingValue(key + levelSuffix(level), value);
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
      Plumo::StrFormat("_%0*lld", kLevelNumberWidth, static_cast<long long>(previous)));
  for (const auto& [key, value] : mPending) mIntegers[key + suffix] = value;
  mPending.clear();
}

// A finished level's values stay in the Integer table under their level's own keys, where
// GetLevelValue finds them; nothing is carried over under a bare name.
void Profile::ResetLevelValues() { mPending.clear(); }

}  // namespace GamePlay
