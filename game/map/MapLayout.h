// What the map file gives the map screen: button layout, counter timing, the level points of
// the current mode, the stage pictures, fog and people, the relax costs and blockers, and the
// fixed window values. Lists are read only through the accessors, which check every index.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/widgets/Point.h"
#include "framework/widgets/Rect.h"
#include "game/map/MapRecords.h"

namespace Plumo {

struct MapLayout {
  using PointList = std::vector<std::unique_ptr<MapStagePoint>>;
  using FogList = std::vector<std::unique_ptr<MapWarFogPiece>>;
  using HumanList = std::vector<std::unique_ptr<MapStageHuman>>;
  using ImageList = std::vector<MapImage>;

  static constexpr std::size_t kInfoTextOffsetCount = 12;

  // Bounds-checked reads: an index outside gives null, an empty picture, (0, 0) or 0.
  std::int32_t GetStagePointCount() const;
  MapStagePoint* GetStagePoint(std::int32_t point) const;
  std::int32_t GetStageCount() const;  // entries of the fog list
  std::int32_t GetWarFogCount(std::int32_t stage) const;
  MapWarFogPiece* GetWarFogPiece(std::int32_t stage, std::int32_t piece) const;
  std::int32_t GetStageCoverCount() const;
  MapWarFogPiece* GetStageCover(std::int32_t stage) const;
  std::int32_t GetStageHumanListCount() const;
  std::int32_t GetStageHumanCount(std::int32_t stage) const;
  MapStageHuman* GetStageHuman(std::int32_t stage, std::int32_t human) const;
  std::int32_t GetStagePictureCount() const;
  const MapImage& GetStagePointImage(std::int32_t stage) const;
  const MapImage& GetStagePointOverImage(std::int32_t stage) const;
  const MapImage& GetStagePointNextImage(std::int32_t stage) const;
  const MapImage& GetStagePointNextOverImage(std::int32_t stage) const;
  const MapImage& GetStagePointIncompleteImage(std::int32_t stage) const;
  std::int32_t GetStageRewardCount() const;
  const MapImage& GetStageRewardImage(std::int32_t reward) const;
  Point GetStageRewardOffset(std::int32_t stage) const;
  std::int32_t GetStageTitleCount() const;
  const MapImage& GetStageTitleImage(std::int32_t stage) const;
  Point GetStageTitleCoords(std::int32_t stage) const;
  std::int32_t GetStageBlockerCount() const;
  Point GetStageBlockerCoords(std::int32_t stage) const;
  std::int32_t GetRelaxStageCostCount() const;
  std::int32_t GetRelaxStageCost(std::int32_t stage) const;
  Point GetInfoTextOffset(std::int32_t line) const;

  // Settings.
  std::int32_t mAwardRoomDeltaX = 0;
  std::int32_t mStarCounterDelay = 100;
  std::int32_t mStarCounterSteps = 100;
  Rect mAwardsButtonRect{3, 11, 123, 42};
  Rect mPlayButtonRect{3, 11, 123, 42};
  Rect mMainMenuButtonRect{3, 11, 123, 42};
  Point mBackButtonCoords;
  Point mAwardsButtonCoords;
  Point mPlayButtonCoords;
  Point mMainMenuButtonCoords;

  // Points and stages.
  PointList mStagePoints;
  std::vector<Point> mStageBlockerCoords;
  std::vector<std::int32_t> mRelaxStageCosts;
  ImageList mStagePointImages;
  ImageList mStagePointOverImages;
  ImageList mStagePointNextImages;
  ImageList mStagePointNextOverImages;
  ImageList mStagePointIncompleteImages;
  ImageList mStageRewardImages;
  std::vector<Point> mStageRewardOffsets;
  ImageList mStageTitleImages;
  std::vector<Point> mStageTitleCoords;
  std::vector<FogList> mWarFog;
  FogList mStageCovers;
  std::vector<HumanList> mStageHumans;

  // Fixed values of the information window and the intro.
  Point mInfoWindowPos;
  std::array<Point, kInfoTextOffsetCount> mInfoTextOffsets{};
  Point mDirectionOffset;
  std::int32_t mInfoHideDelay = 0;
  std::int32_t mArrowAlpha = 255;
  std::int32_t mInfoNearDistance = 0;
  std::vector<double> mIntroTimes;
};

}  // namespace Plumo
