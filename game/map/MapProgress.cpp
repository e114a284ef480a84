/*
 * Turns the players' stored values into what the level points show. For story points,
 * LoadLevelRecords first gathers scores and times by level across the players, and
 * ApplyPointsValues then writes records, holders and states into the layout. LoadRelaxStageStates
 * works alone and sets the relax points from their flags. The layout's points must exist before
 * either of the last two runs, since they change points and add none.
 */
#include "game/map/MapProgress.h"

#include <algorithm>

#include "game/data/LevelValueKeys.h"
#include "game/data/Profile.h"
#include "game/data/levelsSystem.h"

namespace Plumo {
namespace MapProgress {

namespace {

// Marks both a value that was not stored and a record without a holder; as a holder it must never
// be used as an index.
constexpr std::int32_t kNone = -1;
// The level clock starts this many ticks behind the recorded time.
constexpr std::int64_t kClockLead = 100;

enum PointState : std::int32_t { kReached = 1, kCompleted = 2, kSilver = 3, kGold = 4 };

// Turns the exception for an unknown level into null, so a short level list does not stop the loop
// over the points. The number is counted from 0.
const gameSystem::levelsSystem::LevelRecord* FindLevelRecord(std::int32_t number) {
  try {
    return &gameSystem::levelsSystem::Instance().GetLevel(number);
  } catch (const gameSystem::levelsSystem::levelNotFound&) {
    return nullptr;
  }
}

}  // namespace

std::wstring LevelKey(const wchar_t* prefix, std::int32_t level) {
  return prefix + GamePlay::LevelNumber(level);
}

std::wstring NumberKey(const wchar_t* prefix, std::int32_t number) {
  return prefix + std::to_wstring(number);
}

MapLevelRecords LoadLevelRecords(GamePlay::Profile& profile, std::int32_t reachedLevel,
                                 std::int32_t pointCount) {
  MapLevelRecords records;
  const std::wstring current = profile.GetUserName();
  records.mUserNames = profile.ReadSavedUserNames();
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires. Reached
  // level 5 with 20 points gives 5, so levels 1 to 6 are read; a negative reached level still
  // reads level 1.
  const std::int32_t last = std::clamp(reachedLevel, 0, std::max(pointCount, 0));
  const std::size_t levels = static_cast<std::size_t>(last) + 1;

  // One column per player of the named value of each level.
  const auto columns = [&](const wchar_t* prefix) {
    std::vector<std::wstring> keys;
    for (std::size_t j = 0; j < levels; ++j)
      keys.push_back(LevelKey(prefix, static_cast<std::int32_t>(j + 1)));
    std::vector<std::vector<std::int32_t>> values;
    for (const std::wstring& name : records.mUserNames) {
      // Starts as all -1, so a key the player lacks stays marked as missing.
      std::vector<std::int32_t> column(levels, kNone);
      if (name == current) {
        for (std::size_t j = 0; j < levels; ++j) column[j] = profile.GetInteger(keys[j], kNone);
      } else {
        // The saved table is fetched once per player and call, then searched for each key.
        const GamePlay::Profile::Table<std::int32_t> saved = profile.ReadSavedIntegers(name);
        for (std::size_t j = 0; j < levels; ++j) {
          const auto found = saved.find(keys[j]);
          if (found != saved.end()) column[j] = found->second;
        }
      }
      values.push_back(std::move(column));
    }
    return values;
  };
  const auto scores = columns(L"ServedBran_");
  const auto times = columns(L"Time_");

  for (std::size_t j = 0; j < levels; ++j) {
    std::int32_t best = kNone;
    std::int32_t holder = kNone;
    std::int32_t fastest = kNone;
    std::int32_t fastestHolder = kNone;
    for (std::size_t p = 0; p < scores.size(); ++p) {
      const std::int32_t score = scores[p][j];
      // The first score leads; later an equal or greater one takes over.
      const bool takes = best == kNone ? score != kNone : score >= best;
      // Scores 50, -1, 50 give the third player: the missing score fails the comparison, the equal
      // one passes.
      if (takes) {
        best = score;
        holder = static_cast<std::int32_t>(p);
      }
      const std::int32_t time = times[p][j];
      // The strict comparison keeps the earlier player on a tie: times 900, 700, 700 go to the
      // second.
      if (time >= 0 && (fastest == kNone || time < fastest)) {
        fastest = time;
        fastestHolder = static_cast<std::int32_t>(p);
      }
    }
    // The four lists grow together, so one index, the level less 1, fits them all.
    records.mLevelRecords.push_back(best);
    records.mLevelRecordHolders.push_back(holder);
    records.mBestTimes.push_back(fastest);
    records.mBestTimeHolders.push_back(fastestHolder);
  }
  return records;
}

void ApplyPointsValues(GamePlay::Profile& profile, std::int32_t reachedLevel,
                       const MapLevelRecords& records, MapLayout& layout) {
  const std::int32_t count = std::min(reachedLevel, layout.GetStagePointCount());
  for (std::int32_t i = 0; i < count; ++i) {
    MapStagePoint& point = *layout.GetStagePoint(i);
    // Keys count levels from 1, while the level list and the records are indexed from 0: point 2
    // reads "Time_03" but level 2.
    const std::int32_t time = profile.GetInteger(LevelKey(L"Time_", i + 1), kNone);
    // A level list shorter than the points gives record 0 and limit 0.
    const gameSystem::levelsSystem::LevelRecord* level = FindLevelRecord(i);
    const std::size_t at = static_cast<std::size_t>(i);
    const std::int32_t best = at < records.mLevelRecords.size() ? records.mLevelRecords[at] : kNone;
    // The level's own record stands, with the name from the map file, until a player beats it.
    const std::int32_t builtIn =
        level ? (level->smilesLimit / 2) * level->smileScore + level->levelScore : 0;
    // With a limit of 8, a smile score of 10 and a level score of 200, the built-in record is 4 *
    // 10 + 200 = 240. A best of 240 leaves it standing; 241 replaces it.
    if (best == kNone || best <= builtIn) {
      point.mRecord = builtIn;
    } else {
      point.mRecord = best;
      // Read without its own check: the holders list must be as long as the records list, as
      // LoadLevelRecords builds it.
      const std::int32_t holder = records.mLevelRecordHolders[at];
      if (holder >= 0 && static_cast<std::size_t>(holder) < records.mUserNames.size()) {
        point.mRecordHolder = records.mUserNames[static_cast<std::size_t>(holder)];
      }
    }
    point.mSmilesLimit = level ? level->smilesLimit : 0;
    // No stored time means the level was reached but not finished.
    if (time == kNone) {
      point.mState = kReached;
    } else if (level == nullptr) {
      point.mState = kCompleted;
    } else {
      // Widened before subtracting, so the lead cannot overflow. A time of 3100 counts as 3000 and
      // earns gold at a gold limit of 3000; 3101 goes on to the silver test.
      const std::int64_t played = std::int64_t{time} - kClockLead;
      point.mState = played <= level->goldTime     ? kGold
                     : played <= level->silverTime ? kSilver
                                                   : kCompleted;
    }
  }
}

void LoadRelaxStageStates(GamePlay::Profile& profile, MapLayout& layout) {
  const std::int32_t count = layout.GetStagePointCount();
  // Without this return the last line would write through a null pointer.
  if (count == 0) return;
  for (std::int32_t i = 0; i < count; ++i) {
    // These keys count from 0, unlike the level keys: point 3 reads "relax_3".
    layout.GetStagePoint(i)->mState = profile.GetBool(NumberKey(L"relax_", i), false) ? 1 : 0;
  }
  // Comes after the loop so that it overrides a missing or false flag.
  layout.GetStagePoint(0)->mState = 1;
}

}  // namespace MapProgress
}  // namespace Plumo
