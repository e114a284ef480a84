#include "game/data/LevelRecordRepair.h"

#include <algorithm>
#include <optional>
#include <string>

#include "game/data/LevelValueKeys.h"

namespace GamePlay {

namespace {

// More levels than any campaign has; bounds the walk over a damaged "Level".
constexpr std::int32_t kMaxLevels = 1000;

std::optional<std::int32_t> find(const Profile::Table<std::int32_t>& integers,
                                 const std::wstring& key) {
  const auto it = integers.find(key);
  if (it == integers.end()) return std::nullopt;
  return it->second;
}

// The value of a level's first completion: committed while "Level" was one above it.
std::optional<std::int32_t> firstResult(const Profile::Table<std::int32_t>& integers,
                                        const std::wstring& name, std::int32_t level) {
  return find(integers, CommittedLevelKey(name, level));
}

}  // namespace

bool RepairLevelRecords(Profile::Table<std::int32_t>& integers) {
  if (find(integers, kLevelRecordsFormKey).value_or(0) >= kLevelRecordsForm) return false;
  const std::int32_t reached = std::clamp(find(integers, L"Level").value_or(1), 1, kMaxLevels);
  std::int64_t brandTotal = 0;
  std::int64_t starsTotal = 0;
  bool anyLevel = false;
  for (std::int32_t level = 1; level < reached; ++level) {
    const std::optional<std::int32_t> served = firstResult(integers, L"ServedBran", level);
    const std::optional<std::int32_t> stars = firstResult(integers, L"ServedStars", level);
    if (!served || !stars) continue;
    anyLevel = true;
    for (const wchar_t* name : {L"Time", L"SmilesNum"}) {
      const std::optional<std::int32_t> value = firstResult(integers, name, level);
      if (value)
        integers[LevelRecordKey(name, level)] = *value;
      else
        integers.erase(LevelRecordKey(name, level));
    }
    integers[LevelRecordKey(L"ServedBran", level)] = *served;
    integers[LevelRecordKey(L"ServedStars", level)] = *stars;
    integers[LevelRecordKey(L"Brand", level)] = *served;
    integers[LevelRecordKey(L"Stars", level)] = *stars;
    brandTotal += *served;
    starsTotal += *stars;
    integers[CommittedLevelKey(L"Brand", level)] = static_cast<std::int32_t>(brandTotal);
    integers[CommittedLevelKey(L"Stars", level)] = static_cast<std::int32_t>(starsTotal);
  }
  // A table with no finished level has nothing of the old form; the level end marks it.
  if (!anyLevel) return false;
  integers[L"CurrentMoney"] = static_cast<std::int32_t>(brandTotal);
  integers[kLevelRecordsFormKey] = kLevelRecordsForm;
  return true;
}

}  // namespace GamePlay
