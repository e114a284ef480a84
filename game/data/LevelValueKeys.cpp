/*
 * Builds the text keys of level values and finds the latest committed one in a profile table. Keys
 * are composed from a name and padded numbers; reading goes the other way, stripping a prefix and
 * parsing the rest.
 */
#include "game/data/LevelValueKeys.h"

#include <cwchar>

namespace GamePlay {

namespace {

// Beyond this many digits a number is not one the game writes.
constexpr std::size_t kMaxDigits = 18;

}  // namespace

std::wstring LevelNumber(std::int32_t level) {
  wchar_t digits[16];
  // The width is a minimum and counts the sign, hence "05", "-1" and "123".
  std::swprintf(digits, sizeof digits / sizeof digits[0], L"%0*d", kLevelNumberWidth, level);
  return digits;
}

std::wstring LevelRecordKey(const std::wstring& name, std::int32_t level) {
  return name + L"_" + LevelNumber(level);
}

std::wstring CommittedLevelKey(const std::wstring& name, std::int32_t level) {
  return LevelRecordKey(name + L"_" + std::to_wstring(level), level);
}

std::optional<std::int64_t> NumberAfter(const std::wstring& key, const std::wstring& prefix) {
  if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0)
    return std::nullopt;
  std::size_t at = prefix.size();
  const bool negative = key[at] == L'-';
  if (negative) ++at;
  // Rejects a lone "-" and anything over 18 digits, so the sum below cannot overflow 64 bits.
  if (at == key.size() || key.size() - at > kMaxDigits) return std::nullopt;
  std::int64_t number = 0;
  for (; at < key.size(); ++at) {
    if (key[at] < L'0' || key[at] > L'9') return std::nullopt;
    number = number * 10 + (key[at] - L'0');
  }
  return negative ? -number : number;
}

std::optional<std::int32_t> CommittedLevelValue(const Profile::Table<std::int32_t>& integers,
                                                const std::wstring& name, std::int64_t level) {
  const std::wstring prefix = name + L"_" + std::to_wstring(level) + L"_";
  std::optional<std::int64_t> best;
  std::optional<std::int32_t> value;
  // Keys sharing a prefix sit together in the table's order.
  for (auto it = integers.lower_bound(prefix); it != integers.end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    const std::optional<std::int64_t> number = NumberAfter(it->first, prefix);
    // Text order puts "Stars_5_100" before "Stars_5_99", so the numbers are compared instead of
    // taking the last key.
    if (number && (!best || *number > *best)) {
      best = number;
      value = it->second;
    }
  }
  return value;
}

}  // namespace GamePlay
