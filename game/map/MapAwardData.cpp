// The award room's icons, one per bonus of the catalogue.
#include <algorithm>

#include "framework/app/PlumoAppBase.h"
#include "framework/images/SharedImageCache.h"
#include "game/data/bonusSystem.h"
#include "game/map/Map.h"

namespace Plumo {

namespace {

// Joins the uid and the suffix, so uid 13 with "_next" gives data/bonuses/icons/awardRoom/13_next.
// Without an application or an image cache the result is an empty MapImage, so LoadBonuses needs
// no check of its own.
MapImage IconPicture(std::int32_t uid, const char* suffix) {
  SharedImageCache* cache = gApp ? gApp->GetSharedImageCache() : nullptr;
  if (cache == nullptr) return MapImage();
  const std::wstring path = L"data/bonuses/icons/awardRoom/" + std::to_wstring(uid) +
                            std::wstring(suffix, suffix + std::char_traits<char>::length(suffix));
  return cache->GetSharedImage(path, std::wstring(), true);
}

// A missing picture counts as 0 by 0, so both outputs are set either way.
void SizeOf(const MapImage& image, std::int32_t& width, std::int32_t& height) {
  PlumoImage* picture = image.Get();
  width = picture ? picture->GetWidth() : 0;
  height = picture ? picture->GetHeight() : 0;
}

}  // namespace

// Appends to mBonusIcons without clearing it, so the list must be empty beforehand.
void Map::LoadBonuses() {
  for (const gameSystem::bonusSystem::BonusRecord& record :
       gameSystem::bonusSystem::Instance().GetBonuses()) {
    auto icon = std::make_unique<BonusIcon>();
    icon->mOwned = record.owned;
    icon->mUid = record.uid;
    icon->mInactiveImage = IconPicture(record.uid, "_inactive");
    icon->mImage = IconPicture(record.uid, "");
    icon->mNextImage = IconPicture(record.uid, "_next");
    icon->mBigImage = IconPicture(record.uid, "_big");
    icon->mShadowImage = IconPicture(record.uid, "_shadow");
    SizeOf(icon->mInactiveImage, icon->mInactiveWidth, icon->mInactiveHeight);
    // The icon's main size comes from its shadow picture; IconCentre halves it to aim flights and
    // lights.
    SizeOf(icon->mShadowImage, icon->mWidth, icon->mHeight);
    icon->mNextToBuy = record.nextToBuy;
    icon->mMapX = record.mapX;
    icon->mMapY = record.mapY;
    icon->mStarsCost = record.starsCost;
    icon->mAdditional = record.additional;
    icon->mPyroX = record.pyroX;
    icon->mPyroY = record.pyroY;
    icon->mShadowX = record.shadowX;
    icon->mShadowY = record.shadowY;
    icon->mCostX = record.costX;
    icon->mCostY = record.costY;
    mBonusIcons.push_back(std::move(icon));
  }
  // Positions in this order serve as icon indexes and flight tags, so the sort has to come before
  // an award. Being stable, it keeps bonuses of equal cost in catalogue order.
  std::stable_sort(mBonusIcons.begin(), mBonusIcons.end(),
                   [](const auto& a, const auto& b) { return a->mStarsCost < b->mStarsCost; });
}

// The map keeps ownership; the pointers last only as long as its icons.
std::vector<Map::BonusIcon*> Map::GetBonusIcons() const {
  std::vector<BonusIcon*> icons;
  for (const auto& icon : mBonusIcons) icons.push_back(icon.get());
  return icons;
}

}  // namespace Plumo
