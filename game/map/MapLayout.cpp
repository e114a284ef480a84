/*
 * Answers index-based reads of the map layout's lists, so that callers need no range checks of
 * their own. The accessors pass through a few small helpers: one tests the index, one turns a size
 * into a 32-bit count, and the others pick a picture, a point or a record or give the fallback.
 * Nothing here changes the layout. The lists have separate lengths, so a stage number that fits
 * one may be outside another.
 */
#include "game/map/MapLayout.h"

namespace Plumo {

namespace {

// One shared empty picture that lives until the program ends, so accessors returning a reference
// have something lasting to refer to.
const MapImage& EmptyImage() {
  static const MapImage empty;
  return empty;
}

// Needs just size(), so it serves vectors and the fixed array alike. With 12 entries, 11 is the
// last index accepted.
template <typename List>
bool Inside(const List& list, std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

template <typename List>
std::int32_t CountOf(const List& list) {
  return static_cast<std::int32_t>(list.size());
}

// Refers to the stored picture without copying it; the reference lasts until the list is changed
// or destroyed.
const MapImage& ImageAt(const MapLayout::ImageList& list, std::int32_t index) {
  return Inside(list, index) ? list[static_cast<std::size_t>(index)] : EmptyImage();
}

Point PointAt(const std::vector<Point>& list, std::int32_t index) {
  return Inside(list, index) ? list[static_cast<std::size_t>(index)] : Point();
}

// The list keeps ownership; callers borrow the pointer. The record stays writable even from a
// const layout, which is how MapProgress sets the states of the points.
template <typename Record>
Record* RecordAt(const std::vector<std::unique_ptr<Record>>& list, std::int32_t index) {
  return Inside(list, index) ? list[static_cast<std::size_t>(index)].get() : nullptr;
}

}  // namespace

std::int32_t MapLayout::GetStagePointCount() const { return CountOf(mStagePoints); }

MapStagePoint* MapLayout::GetStagePoint(std::int32_t point) const {
  return RecordAt(mStagePoints, point);
}

std::int32_t MapLayout::GetStageCount() const { return CountOf(mWarFog); }

std::int32_t MapLayout::GetWarFogCount(std::int32_t stage) const {
  return Inside(mWarFog, stage) ? CountOf(mWarFog[static_cast<std::size_t>(stage)]) : 0;
}

// The stage is tested before its inner list is touched, then the piece is tested against that
// stage's own list.
MapWarFogPiece* MapLayout::GetWarFogPiece(std::int32_t stage, std::int32_t piece) const {
  return Inside(mWarFog, stage) ? RecordAt(mWarFog[static_cast<std::size_t>(stage)], piece)
                                : nullptr;
}

std::int32_t MapLayout::GetStageCoverCount() const { return CountOf(mStageCovers); }

MapWarFogPiece* MapLayout::GetStageCover(std::int32_t stage) const {
  return RecordAt(mStageCovers, stage);
}

std::int32_t MapLayout::GetStageHumanListCount() const { return CountOf(mStageHumans); }

std::int32_t MapLayout::GetStageHumanCount(std::int32_t stage) const {
  return Inside(mStageHumans, stage) ? CountOf(mStageHumans[static_cast<std::size_t>(stage)]) : 0;
}

MapStageHuman* MapLayout::GetStageHuman(std::int32_t stage, std::int32_t human) const {
  return Inside(mStageHumans, stage)
             ? RecordAt(mStageHumans[static_cast<std::size_t>(stage)], human)
             : nullptr;
}

// Counts the plain point pictures; the over, next and incomplete lists are checked by their own
// sizes.
std::int32_t MapLayout::GetStagePictureCount() const { return CountOf(mStagePointImages); }

const MapImage& MapLayout::GetStagePointImage(std::int32_t stage) const {
  return ImageAt(mStagePointImages, stage);
}

const MapImage& MapLayout::GetStagePointOverImage(std::int32_t stage) const {
  return ImageAt(mStagePointOverImages, stage);
}

const MapImage& MapLayout::GetStagePointNextImage(std::int32_t stage) const {
  return ImageAt(mStagePointNextImages, stage);
}

const MapImage& MapLayout::GetStagePointNextOverImage(std::int32_t stage) const {
  return ImageAt(mStagePointNextOverImages, stage);
}

const MapImage& MapLayout::GetStagePointIncompleteImage(std::int32_t stage) const {
  return ImageAt(mStagePointIncompleteImages, stage);
}

std::int32_t MapLayout::GetStageRewardCount() const { return CountOf(mStageRewardImages); }

const MapImage& MapLayout::GetStageRewardImage(std::int32_t reward) const {
  return ImageAt(mStageRewardImages, reward);
}

Point MapLayout::GetStageRewardOffset(std::int32_t stage) const {
  return PointAt(mStageRewardOffsets, stage);
}

std::int32_t MapLayout::GetStageTitleCount() const { return CountOf(mStageTitleImages); }

const MapImage& MapLayout::GetStageTitleImage(std::int32_t stage) const {
  return ImageAt(mStageTitleImages, stage);
}

Point MapLayout::GetStageTitleCoords(std::int32_t stage) const {
  return PointAt(mStageTitleCoords, stage);
}

std::int32_t MapLayout::GetStageBlockerCount() const { return CountOf(mStageBlockerCoords); }

Point MapLayout::GetStageBlockerCoords(std::int32_t stage) const {
  return PointAt(mStageBlockerCoords, stage);
}

std::int32_t MapLayout::GetRelaxStageCostCount() const { return CountOf(mRelaxStageCosts); }

// A result of 0 may be a stored cost or a missing entry; the count tells them apart.
std::int32_t MapLayout::GetRelaxStageCost(std::int32_t stage) const {
  return Inside(mRelaxStageCosts, stage) ? mRelaxStageCosts[static_cast<std::size_t>(stage)] : 0;
}

// The offsets are a std::array, which PointAt does not take, so the test is written out.
Point MapLayout::GetInfoTextOffset(std::int32_t line) const {
  return Inside(mInfoTextOffsets, line) ? mInfoTextOffsets[static_cast<std::size_t>(line)]
                                        : Point();
}

}  // namespace Plumo
