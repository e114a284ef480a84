// The key forms of committed level values ("Stars_12_12": name, level, commit number) and of
// per-level records ("Stars_12"), read with their numbers compared as numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/data/Profile.h"

namespace GamePlay {

// Digits at least in the commit number and the record's level number.
constexpr int kLevelNumberWidth = 2;

// "05" for 5, "-1" for -1, "123" for 123.
std::wstring LevelNumber(std::int32_t level);
// "Time_05" for ("Time", 5).
std::wstring LevelRecordKey(const std::wstring& name, std::int32_t level);
// "Time_5_05" for ("Time", 5): the value committed at the end of level 5 played in order.
std::wstring CommittedLevelKey(const std::wstring& name, std::int32_t level);

// The value committed for `name` of `level`: the key name_level_NN with the greatest NN.
std::optional<std::int32_t> CommittedLevelValue(const Profile::Table<std::int32_t>& integers,
                                                const std::wstring& name, std::int64_t level);

// The number a key continues with after `prefix` when all that follows is one decimal number
// ("-" and digits); none otherwise.
std::optional<std::int64_t> NumberAfter(const std::wstring& key, const std::wstring& prefix);

}  // namespace GamePlay
