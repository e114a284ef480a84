// Profiles saved before each level's results were kept under that level's own keys hold, in the
// records "Time_NN", "ServedBran_NN" …, the values of another level, and running star and brand
// totals that went wrong from level 10 on. Their first results are intact under the committed
// keys ("ServedBran_5_05"): the records and totals are rebuilt from those.
#pragma once

#include <cstdint>

#include "game/data/Profile.h"

namespace GamePlay {

// An Integer key telling the records' form; profiles without it are of the old one.
constexpr wchar_t kLevelRecordsFormKey[] = L"LevelRecordsForm";
constexpr std::int32_t kLevelRecordsForm = 2;

// Rebuilds an old-form table with finished levels in place and marks it current; true when it
// did.
// Replays' improvements of an old-form table cannot be told from the wrong values and are
// dropped: each record becomes the level's first result.
bool RepairLevelRecords(Profile::Table<std::int32_t>& integers);

}  // namespace GamePlay
