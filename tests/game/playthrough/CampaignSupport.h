// The campaign run's expectations: how each level is to end, what its scoring made of it, the
// profile keys it is checked by, the map's state read for the checks, and the findings gathered
// over the levels.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/controls/ButtonWidget.h"
#include "framework/controls/DialogButton.h"
#include "framework/util/MTRand.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/comics/Comics.h"
#include "game/data/LevelValueKeys.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/data/levelsSystem.h"
#include "game/map/Map.h"
#include "game/map/MapProgress.h"
#include "game/menus/PauseMenu.h"
#include "game/menus/TMainMenu_Parent.h"
#include "game/menus/TMainMenu_sure.h"
#include "game/menus/TPauseMenu_sure.h"
#include "game/menus/interior/Inter_upg_Window.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/results/Statistic.h"
#include "game/shell/GameManager.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"
#include "tests/game/playthrough/PlaythroughSupport.h"
#include "tests/support/RunConditions.h"

namespace playthrough {
namespace campaign {

constexpr std::int32_t kLastLevel = 64;
constexpr std::int32_t kLevelsPerStage = 8;
// Updates to a drawn frame, on a display slow enough that the loop runs them all before it
// draws (about 25 updates to a frame).
constexpr std::int64_t kUpdatesPerFrame = 20;
constexpr int kSdlSpace = ' ';
constexpr const wchar_t* kUser = L"Ann";
// The level clock starts this far behind: a time t is within the gold time g when t - 100 <= g.
constexpr std::int32_t kGrace = 100;
// The program is left and started again after this level (and its comic 33).
constexpr std::int32_t kRestartAfter = 32;
// Survival and relax open with the bonuses of these uids.
constexpr std::int32_t kSurvivalBonus = 8;
constexpr std::int32_t kRelaxBonus = 16;
// Survival times of the two lost runs (ticks): the longer one stays the record.
constexpr std::int32_t kSurvivalLong = 123456;
constexpr std::int32_t kSurvivalShort = 45678;
// Relax money earned above the level's start money: in a completed level, in a left one.
constexpr std::int32_t kRelaxEarnedCompleted = 150;
constexpr std::int32_t kRelaxEarnedLeft = 70;

// What the level's own scoring made of a scripted end.
struct Result {
  std::int32_t elapsed = -1;
  std::int32_t score = -1;
  std::int32_t stars = -1;
  std::int32_t smiles = -1;
  char letter = 0;
};

// How a level is to end: its trophy, and whether 150 ticks faster with 3 smiles fewer than the
// plain run of that trophy (a lower time with a lower score).
struct Aim {
  char letter = 'G';
  bool fasterWithFewerSmiles = false;
};

// The trophy of a level played in order: silver and no trophy mixed into gold.
inline Aim AimFor(std::int32_t level) {
  if (level % 11 == 5) return {'N'};
  if (level % 7 == 2) return {'S'};
  return {'G'};
}

inline std::int32_t StarsOf(char letter) { return letter == 'G' ? 5 : letter == 'S' ? 4 : 2; }

// A record key of level n: "Time_05".
inline std::wstring Record(const wchar_t* name, std::int32_t level) {
  return Plumo::MapProgress::LevelKey(name, level);
}

// A level value committed at the first end of level L: "Stars_5_05".
inline std::wstring Committed(const std::wstring& name, std::int32_t level) {
  return GamePlay::CommittedLevelKey(name, level);
}

inline std::string Narrow(const std::wstring& text) {
  return std::string(text.begin(), text.end());
}

inline GamePlay::Profile& profile() { return GamePlay::Profile::Instance(); }

inline bool Owns(std::int32_t uid) { return profile().GetInteger(Record(L"Bonus_", uid), -1) == 1; }

// The map's own state, read for the checks.
struct MapState : Plumo::Map {
  static bool Counting(const Map& m) { return m.*(&MapState::mStarCounterRunning); }
  static std::int32_t StarsTotal(const Map& m) { return m.*(&MapState::mStarsTotal); }
  static std::int32_t AwardedIcon(const Map& m) { return m.*(&MapState::mHighlightBonusIcon); }
  static char InfoKind(const Map& m) { return m.*(&MapState::mInfoKind); }
  static std::int32_t InfoLevel(const Map& m) { return m.*(&MapState::mInfoPointLevel); }
  static std::int32_t InfoTime(const Map& m) { return m.*(&MapState::mInfoPointTime); }
  static std::int32_t InfoServed(const Map& m) { return m.*(&MapState::mInfoPointServed); }
  static std::int32_t InfoSmiles(const Map& m) { return m.*(&MapState::mInfoPointSmiles); }
  static std::int32_t InfoRecord(const Map& m) { return m.*(&MapState::mLevelRecord); }
  static std::int32_t RelaxMoney(const Map& m) { return m.*(&MapState::mRelaxMoneyShown); }
  static bool RelaxCounting(const Map& m) { return m.*(&MapState::mRelaxMoneyCounting); }
};

// The problems seen at one point of the run, reported as one failure.
class Findings {
 public:
  static constexpr std::size_t kLevelsShown = 4;

  template <class T>
  void Expect(const std::string& what, const T& actual, const T& expected) {
    if (actual == expected) return;
    std::ostringstream line;
    line << what << ": " << actual << ", expected " << expected;
    mLines.push_back(line.str());
  }
  // A value that every level has: the levels where it is wrong are reported on one line.
  void ExpectOfLevel(const std::string& what, std::int32_t level, std::int32_t actual,
                     std::int32_t expected) {
    if (actual != expected) mByLevel[what].push_back({level, actual, expected});
  }
  void Add(const std::string& line) { mLines.push_back(line); }
  void Report(const std::string& when) const {
    if (mByLevel.empty() && mLines.empty()) return;
    std::ostringstream text;
    text << when << ":";
    for (const auto& [what, misses] : mByLevel) {
      text << "\n  " << what << " wrong for " << misses.size() << " level(s):";
      for (std::size_t i = 0; i < misses.size() && i < kLevelsShown; ++i)
        text << " " << misses[i].level << " (" << misses[i].actual << " for " << misses[i].expected
             << ")";
      if (misses.size() > kLevelsShown) text << " ...";
    }
    for (const std::string& line : mLines) text << "\n  " << line;
    ADD_FAILURE() << text.str();
  }

 private:
  struct Miss {
    std::int32_t level, actual, expected;
  };
  std::map<std::string, std::vector<Miss>> mByLevel;
  std::vector<std::string> mLines;
};

}  // namespace campaign
}  // namespace playthrough
