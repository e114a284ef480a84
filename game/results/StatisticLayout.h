// The positions of the level result screen and its opening page, read from statistic.json. The
// screen keeps them as its own members; the reader fills them section by section.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/widgets/Point.h"
#include "framework/widgets/Rect.h"

namespace Plumo {

struct StatisticLayout {
  static constexpr const wchar_t* kFile = L"\\data\\properties\\statistic.json";
  static constexpr const char* kFileName = "statistic.json";
  // The origin a present "coords" section gives for a missing key.
  static constexpr std::int32_t kDefaultOriginX = 140;
  static constexpr std::int32_t kDefaultOriginY = 120;

  // A rectangle of the opening page that opens the information window under the pointer.
  struct sZone {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t wid = 0;
    std::int32_t hei = 0;
    std::int32_t id = 0;
    std::int32_t wind_x = 0;
    std::int32_t wind_y = 0;
    // 1: the window shows a task's text; otherwise a fixed text.
    std::int32_t task = 0;

    // Edges summed in 64 bits: the file's values may be anything that fits 32.
    bool Contains(std::int32_t px, std::int32_t py) const {
      return px >= x && py >= y && px < std::int64_t{x} + wid && py < std::int64_t{y} + hei;
    }
  };

  std::int32_t mOriginX = 0;
  std::int32_t mOriginY = 0;
  Point mIntroPos;
  Point mIntroOkPos;
  Point mWinOkPos;
  Point mLoseOkPos;
  Point mLoseReplayPos;

  // Opening page.
  Point mTitleScoresPos;
  Point mTitleTasksPos;
  Point mTitleTextPos;
  Point mTitleNumberPos;
  Point mLevelScorePos;
  Point mSmileScorePos;
  Point mSmileScoreTextPos;
  Point mGoldTimePos;
  Point mGoldScorePos;
  Point mSilverTimePos;
  Point mSilverScorePos;
  Point mScPerSecPos;
  Point mScPerSecTextPos;
  Point mBestTimeTitlePos;
  Point mBestTimeNamePos;
  Point mBestTimeValuePos;
  Point mIntroStarPos;
  Point mIntroSmilePos;
  Point mIntroTimerPos;
  std::array<Point, 5> mIntroPlusPos{};
  Point mIntroGoldCupPos;
  Point mIntroSilverCupPos;

  // Source rectangles of the buttons in their pictures.
  Rect mBigButtonRect;
  Rect mButtonRect;

  // The row of the level's stars.
  std::int32_t mStarsStartX = 0;
  std::int32_t mStarsStartY = 0;
  std::int32_t mStarsDeltaX = 0;

  // Result page. Each row's label stands at its text position.
  Point mScoreIconPos;
  Point mScoreTextPos;
  Point mScoreValuePos;
  Point mScoreStarPos;
  Point mSmilesPos;
  Point mSmilesCountPos;
  Point mSmilesStarPos;
  Point mSmilesValuePos;
  Point mTrophyPos;
  Point mTotalPos;
  Point mTotalValuePos;
  Point mTimeBonusIconPos;
  Point mTimeBonusTextPos;
  Point mTimeBonusStarPos;
  Point mTimeBonusValuePos;
  Point mTrophyStarPos;
  Point mTrophyTextPos;
  Point mTrophyValuePos;
  Point mSurvivalPos;
  Point mSurvivalWinButtonPos;
  Point mSurvivalOkButtonPos;
  Point mSurvivalReplayButtonPos;

  // "Zone_1", "Zone_2", ... in order, as many names as "Zones" has members; missing ones skipped.
  std::vector<sZone> mZones;
};

// Fills the layout from the text's "Statistic" object. Sections that are absent (or no objects)
// leave their members as they are; values of the wrong kind give the key's default and a data
// problem. A text that is not JSON or has no "Statistic" object changes nothing.
void ReadStatisticLayout(const char* text, std::size_t size, StatisticLayout& layout);
// The same from the data folder's statistic.json; a missing file changes nothing, quietly.
void LoadStatisticLayoutFile(StatisticLayout& layout);

}  // namespace Plumo
