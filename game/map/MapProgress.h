// The player's progress as the map shows it: the best brand score of each level among every
// player of this computer and its holder, the states of the level points, and which relax
// stages are open. Other players are read from their saved files without touching the profile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/map/MapLayout.h"

namespace GamePlay {
class Profile;
}

namespace Plumo {

struct MapLevelRecords {
  std::vector<std::wstring> mUserNames;
  // One per level from 1: the best score, -1 none, and the holder's position in mUserNames.
  std::vector<std::int32_t> mLevelRecords;
  std::vector<std::int32_t> mLevelRecordHolders;
  // One per level from 1: the fastest recorded time, -1 none, and the holder's position.
  std::vector<std::int32_t> mBestTimes;
  std::vector<std::int32_t> mBestTimeHolders;
};

namespace MapProgress {

// Level keys take two digits at least ("Time_03"), relax keys plain numbers ("relax_3").
std::wstring LevelKey(const wchar_t* prefix, std::int32_t level);
std::wstring NumberKey(const wchar_t* prefix, std::int32_t number);

// Records and best times for the levels 1 .. L + 1, L the reached level kept within
// 0..pointCount. The current player's values come from memory, the others' from their saved
// files. A best time is held by the first player in the list with it.
MapLevelRecords LoadLevelRecords(GamePlay::Profile& profile, std::int32_t reachedLevel,
                                 std::int32_t pointCount);

// States, records, holders and smile limits of the points below the reached level, from the
// times, the records and the current mode's level list. A level's built-in record and its holder
// from the map file stay until a player's record is greater.
void ApplyPointsValues(GamePlay::Profile& profile, std::int32_t reachedLevel,
                       const MapLevelRecords& records, MapLayout& layout);

// Relax points open by their "relax_%d" flags; the first always.
void LoadRelaxStageStates(GamePlay::Profile& profile, MapLayout& layout);

}  // namespace MapProgress

}  // namespace Plumo
