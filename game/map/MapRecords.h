// The records the map screen holds: its level points, the fog over its stages, the people of
// each stage, the award-room bonus icons, the animated scenery, the stars flying to the counter,
// and the error of a map file that cannot be read.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"

namespace Plumo {

class Graphics;

using MapImage = SharedItemRef<PlumoImage>;

// The map file is missing or is not JSON.
class MapCantLoadFile : public std::exception {
 public:
  const char* what() const noexcept override { return "cantLoadFile"; }
};

// One level point of the current game mode.
struct MapStagePoint {
  // Relax and survival points carry no name number.
  static constexpr std::int32_t kNoName = 999999;

  std::int32_t mIndex = 0;
  std::int32_t mX = 0;
  std::int32_t mY = 0;
  // Story: 0 not reached, 1 reached, 2 completed, 3 silver time, 4 gold time; else above 0 open.
  std::int32_t mState = 0;
  std::int32_t mRecord = 0;
  std::wstring mRecordHolder;
  std::int32_t mSmilesLimit = 0;
  std::int32_t mNameIndex = 0;
};

// One fog picture over a stage, or the cover of a locked stage.
struct MapWarFogPiece {
  MapImage mImage;
  bool mVisible = true;
  bool mLifting = false;
  float mAlpha = 255.0f;
  std::int32_t mX = 0;
  std::int32_t mY = 0;
  std::int32_t mLevelOpened = 0;
};

// A person of a stage, sad while the stage is closed and happy once it opens.
struct MapStageHuman {
  MapImage mSadImage;
  MapImage mHappyImage;
  std::int32_t mSadX = 0;
  std::int32_t mSadY = 0;
  std::int32_t mHappyX = 0;
  std::int32_t mHappyY = 0;
  bool mHappy = false;
  float mAlpha = 0.0f;
  bool mSettled = false;
  std::int32_t mWarFogIndex = 0;
  bool mTurning = false;
};

// One bonus of the catalogue as the award room shows it.
struct MapBonusIcon {
  bool mOwned = false;
  bool mExpected = false;
  std::int32_t mUid = 0;
  MapImage mInactiveImage;
  MapImage mImage;
  MapImage mNextImage;
  MapImage mBigImage;
  MapImage mShadowImage;
  bool mAffordable = false;
  std::int32_t mMapX = 0;
  std::int32_t mMapY = 0;
  std::int32_t mStarsCost = 0;
  std::int32_t mPyroX = 0;
  std::int32_t mPyroY = 0;
  std::int32_t mOffsetX = 0;
  std::int32_t mOffsetY = 0;
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
  bool mNextToBuy = false;
  bool mAdditional = false;
  std::int32_t mRefX = 0;
  std::int32_t mRefY = 0;
  std::vector<std::int32_t> mEffectIds;
  std::int32_t mShadowX = 0;
  std::int32_t mShadowY = 0;
  std::int32_t mShadowOffsetX = 0;
  std::int32_t mShadowOffsetY = 0;
  std::int32_t mInactiveWidth = 0;
  std::int32_t mInactiveHeight = 0;
  std::int32_t mCostX = 0;
  std::int32_t mCostY = 0;
};

// One animated piece of scenery: a one-row sheet shown cell by cell, in place or going back and
// forth along its path. Positions are map coordinates of the cell's top-left corner.
struct MapEnvSprite {
  struct PathPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
  };

  // One tick of 10 ms.
  void Step();
  // The current cell, mirrored about its centre when the direction is -1.
  void Draw(Graphics* g, float offsetX, float offsetY) const;
  // The sheet's cells: its columns, at least 1, also without a picture.
  std::int32_t Cells() const;

  MapImage image;
  std::int32_t frame = 0;
  bool flipAtEnd = false;
  bool followsPath = false;
  std::vector<PathPoint> path;
  std::int32_t pathIndex = 0;
  std::int32_t frameDelay = 0;
  std::int32_t frameTimer = 0;
  bool pauses = false;
  bool pausing = false;
  std::int32_t pauseTimer = 0;
  std::int32_t pauseLength = 0;
  std::int32_t direction = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t segStartX = 0;
  std::int32_t segStartY = 0;
  std::int32_t segEndX = 0;
  std::int32_t segEndY = 0;
  float elapsed = 0.0f;
  float progress = 0.0f;
  float duration = 0.0f;
  // The cell count the sheet was built with.
  std::int32_t cells = 1;
};

// A star flying from a level point to the star counter, growing once it is there.
struct MapFlyingStar {
  float x = 0.0f;
  float y = 0.0f;
  std::int32_t targetX = 862;
  std::int32_t targetY = 20;
  std::int32_t startX = 0;
  std::int32_t startY = 0;
  float elapsed = 0.0f;
  float progress = 0.0f;
  float duration = 400.0f;
  float scale = 1.0f;
  float scaleFrom = 1.0f;
  float scaleTo = 1.3f;
  float growElapsed = 0.0f;
  float growProgress = 0.0f;
  float growDuration = 100.0f;
  bool done = false;
  std::int32_t effectId = -1;
};

}  // namespace Plumo
