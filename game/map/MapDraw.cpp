// The map scene drawn layer by layer, its overlay, the stars flying to the counter and the start
// of the slide into the award room.
#include <cmath>
#include <cstdlib>

#include "framework/controls/ButtonWidget.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/util/StringUtils.h"
#include "game/data/Levels_Manager.h"
#include "game/data/TXML_params.h"
#include "game/data/bonusSystem.h"
#include "game/map/Map.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenRect.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/TInstances.h"
#include "game/shell/TweenEffect.h"
#include "game/shell/particles/ParticleSystem.h"
#include "game/tutorial/tutorial.h"

namespace Plumo {

namespace {

const Color kWhite(255, 255, 255, 255);
// Outside classic the stage loops run over all eight stages and skip the closed ones themselves.
constexpr std::int32_t kStageCount = 8;
// The star counter's goal when nothing is left to buy.
constexpr std::int32_t kAllStars = 320;
constexpr std::int32_t kStarEmitter = 6;
// The star counter and the relax money counter share this box; Draw shows at most the one that
// fits the mode.
const Rect kCounterText(892, 15, 114, 38);

// A missing picture draws nothing.
void Blit(Graphics* g, const MapImage& image, std::int32_t x, std::int32_t y) {
  if (image.Get() != nullptr) g->DrawImage(image.Get(), x, y);
}

void BlitF(Graphics* g, const MapImage& image, float x, float y) {
  if (image.Get() != nullptr) g->DrawImageF(image.Get(), x, y);
}

void WriteCentred(Graphics* g, const std::wstring& text, const Rect& box) {
  g->WriteWordWrapped(text, box.x, box.y, box.width, -1, JUSTIFY_CENTER, true);
}

}  // namespace

// A stage point that does not exist counts as closed, so callers may ask about any stage they loop
// over.
bool Map::StagePointOpen(std::int32_t s) const {
  const MapStagePoint* point = GetStagePoint(s);
  return point != nullptr && point->mState > 0;
}

// Centres the room picture on the map picture, shifted by mAwardRoomDeltaX. A map 2000 wide, a
// room 1024 wide, no shift and a scroll of -300 give 1000 - 512 - 300 = 188.
float Map::AwardRoomLeft() const {
  return static_cast<float>(MapPictureWidth() / 2 - screenshared::WidthOf(mAwardRoomImage) / 2 +
                            mAwardRoomDeltaX) +
         mMapOffsetX;
}

// The order of the calls is the depth of the picture: fog and people lie under the stage covers,
// points over them, and the edge covers over the points. The info window, flying stars and arrows
// belong to DrawOverlay.
void Map::Draw(Graphics* g) {
  DeferOverlay(0);
  g->SetColor(Color(0, 0, 0, 255));
  // Black goes over the whole screen first, so nothing of the last frame shows where the map
  // picture does not reach.
  g->FillRect(0, 0, 1024, 768);
  BlitF(g, mMapImage, mMapOffsetX, mMapOffsetY);
  const std::int32_t stages =
      mNotClassic
          ? kStageCount
          : Levels_Manager::Instance().GetStageOfLevel(Levels_Manager::Instance().GetLevel());
  DrawFog(g, stages);
  DrawPeople(g, stages);
  DrawAwardRoomBackground(g);
  DrawStageCovers(g, stages);
  DrawStageTitles(g, stages);
  DrawStagePoints(g);
  DrawEnvSprites(g);
  DrawEdgeCovers(g);
  DrawBonusIcons(g);
  Levels_Manager& levels = Levels_Manager::Instance();
  if (levels.IsClassic()) DrawStarCounter(g);
  if (levels.IsRelax()) DrawRelaxMoneyCounter(g);
  g->SetColor(kWhite);
  if (mParticles) mParticles->Render(g);
}

void Map::DrawFog(Graphics* g, std::int32_t stages) const {
  const bool relax = Levels_Manager::Instance().IsRelax();
  for (std::int32_t s = 0; s < stages; ++s) {
    if (relax && !StagePointOpen(s)) continue;
    for (std::int32_t k = 0; k < GetWarFogCount(s); ++k) {
      const MapWarFogPiece* fog = GetWarFogPiece(s, k);
      if (!fog->mVisible) continue;
      // Colorizing makes the colour's alpha act on the picture, which is how a lifting piece
      // fades. It is switched off again after each piece so that it does not tint later pictures.
      g->SetColorizeImages(true);
      g->SetColor(Color(255, 255, 255, screenshared::Trunc(fog->mAlpha)));
      Blit(g, fog->mImage, screenshared::Trunc(mMapOffsetX) + fog->mX,
           screenshared::Trunc(mMapOffsetY) + fog->mY);
      g->SetColorizeImages(false);
    }
  }
}

void Map::DrawPeople(Graphics* g, std::int32_t stages) const {
  const std::int32_t ox = screenshared::Trunc(mMapOffsetX);
  const std::int32_t oy = screenshared::Trunc(mMapOffsetY);
  // Both limits are needed: stages can be a fixed eight, while the list of people may be shorter.
  for (std::int32_t s = 0; s < stages && s < GetStageHumanListCount(); ++s) {
    if (mNotClassic && !StagePointOpen(s)) continue;
    for (std::int32_t h = 0; h < GetStageHumanCount(s); ++h) {
      const MapStageHuman* human = GetStageHuman(s, h);
      const std::int32_t alpha = screenshared::Trunc(human->mAlpha);
      g->SetColorizeImages(true);
      if (!human->mSettled) {
        // Sad, or turning happy: the happy picture shows through as the sad one fades.
        g->SetColor(Color(255, 255, 255, alpha));
        Blit(g, human->mSadImage, ox + human->mSadX, oy + human->mSadY);
        if (human->mHappy) {
          // The two pictures cross over on one value: at alpha 100 the sad one is drawn with 100
          // and the happy one with 155.
          g->SetColor(Color(255, 255, 255, std::abs(255 - alpha)));
          Blit(g, human->mHappyImage, ox + human->mHappyX, oy + human->mHappyY);
        }
      } else if (human->mHappy) {
        g->SetColor(kWhite);
        Blit(g, human->mHappyImage, ox + human->mHappyX, oy + human->mHappyY);
      }
      g->SetColorizeImages(false);
    }
  }
}

// The room hangs above the map and overlaps it by one row, so no gap shows between them. A picture
// 768 high at offset 0 is drawn at y -767, and its last row falls on row 0.
void Map::DrawAwardRoomBackground(Graphics* g) const {
  g->SetColor(kWhite);
  const std::int32_t x = MapPictureWidth() / 2 + mAwardRoomDeltaX +
                         screenshared::Trunc(mMapOffsetX) -
                         screenshared::WidthOf(mAwardRoomImage) / 2;
  Blit(g, mAwardRoomImage, x,
       screenshared::Trunc(mMapOffsetY) - std::abs(screenshared::HeightOf(mAwardRoomImage)) + 1);
}

void Map::DrawStageCovers(Graphics* g, std::int32_t stages) const {
  const bool relax = Levels_Manager::Instance().IsRelax();
  // Starts at 1, so the first stage is never drawn as covered.
  for (std::int32_t s = 1; s < GetStageCoverCount(); ++s) {
    // In classic the covers begin after the stages reached: with three reached, indices 0 to 2 are
    // free and index 3 is covered.
    const bool covered = mNotClassic ? !StagePointOpen(s) : s >= stages;
    if (!covered) continue;
    const MapWarFogPiece* cover = GetStageCover(s);
    // The hovered cover is drawn at alpha 150. Colour and colorizing are reset below so that the
    // blocker on top stays opaque.
    if (mHoverRelaxStage == s) {
      g->SetColorizeImages(true);
      g->SetColor(Color(255, 255, 255, 150));
    }
    Blit(g, cover->mImage, screenshared::Trunc(static_cast<float>(cover->mX) + mMapOffsetX),
         screenshared::Trunc(mMapOffsetY) + cover->mY);
    g->SetColorizeImages(false);
    g->SetColor(kWhite);
    if (relax && s < GetStageBlockerCount()) {
      const Point at = GetStageBlockerCoords(s);
      // The plain blocker appears when the stage before is open, the unavailable one when that
      // stage is closed too.
      const MapImage& blocker =
          StagePointOpen(s - 1) ? mRelaxBlockerImage : mRelaxBlockerUnavailableImage;
      Blit(g, blocker, screenshared::Trunc(static_cast<float>(at.x) + mMapOffsetX),
           screenshared::Trunc(mMapOffsetY) + at.y);
    }
  }
}

void Map::DrawStageTitles(Graphics* g, std::int32_t stages) const {
  for (std::int32_t s = 0; s < stages; ++s) {
    if (mNotClassic && !StagePointOpen(s)) continue;
    const Point at = GetStageTitleCoords(s);
    Blit(g, GetStageTitleImage(s), screenshared::Trunc(mMapOffsetX) + at.x,
         screenshared::Trunc(mMapOffsetY) + at.y);
  }
}

// Draws the points of the stages reached, eight to a stage, so stage 2 shows 16. A result of 0, or
// one beyond the list, shows them all.
void Map::DrawStagePoints(Graphics* g) {
  Levels_Manager& levels = Levels_Manager::Instance();
  const std::int32_t reached = levels.GetLevel();
  const std::int32_t level = reached == 0 ? 1 : reached;
  const std::int32_t count = GetStagePointCount();
  std::int32_t shown = 8 * levels.GetStageOfLevel(reached);
  if (shown == 0 || shown >= count) shown = count;
  if (levels.IsSurvival()) {
    shown = 0;
    // Counts the open points and then draws that many from the start, so the open ones are
    // expected to lie together at the front of the list.
    for (std::int32_t i = 0; i < count; ++i) shown += StagePointOpen(i) ? 1 : 0;
  } else if (levels.IsRelax()) {
    shown = count;
  }
  const TXML_params* params = TInstances::Instance().Params;
  const std::int32_t last = params != nullptr ? params->gameCompleteLevel : 64;
  const std::int32_t ox = screenshared::Trunc(mMapOffsetX);
  const std::int32_t oy = screenshared::Trunc(mMapOffsetY);
  for (std::int32_t i = 0; i < shown; ++i) {
    // Index last would be level last + 1, so no point past the final level is drawn.
    if (i == last) break;
    const MapStagePoint* point = GetStagePoint(i);
    if (levels.IsRelax() && point->mState < 1) continue;
    // Outside classic each point is a stage of its own.
    const std::int32_t s = mNotClassic ? i : levels.GetStageOfLevel(i + 1) - 1;
    const std::int32_t x = ox + point->mX;
    const std::int32_t y = oy + point->mY;
    if (point->mState <= 0) {
      Blit(g, GetStagePointIncompleteImage(s), x, y);
      continue;
    }
    // In classic only the point of the level reached gets the "next" look. A reached level of 0
    // was turned into 1 above, so the first point still gets it.
    const bool next = i == level - 1 || mNotClassic;
    if (i == mHoverPoint) {
      Blit(g, next ? GetStagePointNextOverImage(s) : GetStagePointOverImage(s), x, y);
    } else {
      Blit(g, next ? GetStagePointNextImage(s) : GetStagePointImage(s), x, y);
    }
    // State 1 is open without a reward; states 2, 3 and 4 pick reward pictures 0, 1 and 2.
    if (point->mState >= 2 && point->mState <= 4) {
      const Point offset = GetStageRewardOffset(s);
      Blit(g, GetStageRewardImage(point->mState - 2), x + offset.x, y + offset.y);
    }
  }
}

void Map::DrawEdgeCovers(Graphics* g) const {
  BlitF(g, mCoverImage2, mMapOffsetX, mMapOffsetY);
  // Aligned to the right edge of the map picture and pushed one pixel further, while the other
  // cover starts at the left edge.
  BlitF(g, mCoverImage1,
        mMapOffsetX + static_cast<float>(MapPictureWidth() - screenshared::WidthOf(mCoverImage1)) +
            1.0f,
        mMapOffsetY);
}

// Draws the award room's icons in room coordinates: an owned one with its shadow picture, the next
// one to buy with its own look, the rest as inactive.
void Map::DrawBonusIcons(Graphics* g) {
  gameSystem::bonusSystem& bonuses = gameSystem::bonusSystem::Instance();
  const std::int32_t next = bonuses.GetNextUid();
  g->SetFont(FONT_SILVER);
  g->SetColorizeImages(true);
  const float left = AwardRoomLeft();
  const float top = mMapOffsetY - mAwardRoomHeight;
  const bool classic = Levels_Manager::Instance().IsClassic();
  for (const auto& icon : mBonusIcons) {
    // An icon about to be awarded is held back until mAwardState reaches 6, so the room does not
    // show it early.
    if (icon->mExpected && mAwardState < 6) continue;
    g->SetColor(kWhite);
    if (icon->mOwned && icon->mUid != next) {
      BlitF(g, icon->mShadowImage, left + static_cast<float>(icon->mMapX),
            top + static_cast<float>(icon->mMapY));
      continue;
    }
    const MapImage& look = icon->mUid == next ? icon->mNextImage : icon->mInactiveImage;
    if (look.Get() == nullptr) continue;
    BlitF(g, look, left + static_cast<float>(icon->mShadowX),
          top + static_cast<float>(icon->mShadowY));
    const gameSystem::bonusSystem::BonusRecord* record = bonuses.FindByUid(icon->mUid);
    const std::int32_t cost = record != nullptr ? record->starsCost : -1;
    // Only classic has prices. A cost of 0, or a missing record, which counts as -1, gets no price
    // tag.
    if (!classic || cost == 0 || cost == -1) continue;
    const std::int32_t bx = screenshared::Trunc(left + static_cast<float>(icon->mCostX));
    const std::int32_t by = screenshared::Trunc(top + static_cast<float>(icon->mCostY));
    Blit(g, mCoinsBgImage, bx, by);
    if (icon->mUid == next) Blit(g, mCoinsBlueImage, bx, by);
    WriteCentred(g, StrFormat(L"%d", cost), Rect(bx + 30, by + 8, 36, 17));
  }
  g->SetColorizeImages(false);
}

// The goal is the highlighted icon's cost until it is reached. At 35 stars with a cost of 40 it
// shows 35/40; at 40 the cost of the next bonus takes over. With no highlight the goal starts at
// 0, so the next cost is used at once.
void Map::DrawStarCounter(Graphics* g) {
  Blit(g, mCoinsTopImage, 844, 8);
  g->SetFont(FONT_MAIN);
  std::int32_t goal = 0;
  if (mHighlightBonusIcon >= 0 &&
      mHighlightBonusIcon < static_cast<std::int32_t>(mBonusIcons.size()))
    goal = mBonusIcons[static_cast<std::size_t>(mHighlightBonusIcon)]->mStarsCost;
  if (mStarsShown >= goal) goal = gameSystem::bonusSystem::Instance().GetNextCost();
  if (goal == -1) goal = kAllStars;
  WriteCentred(g, StrFormat(L"%d/%d", mStarsShown, goal), kCounterText);
}

void Map::DrawRelaxMoneyCounter(Graphics* g) {
  Blit(g, mRelaxTopImage, 814, 8);
  g->SetFont(FONT_MAIN);
  WriteCentred(g, StrFormat(L"%d", mRelaxMoneyShown), kCounterText);
}

void Map::DrawOverlay(Graphics* g) {
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  const bool tutorialHolds = tutorial.IsActive() && tutorial.listener == this;
  // The window is held back while the tutorial reports to this map, and during award states 1 to
  // 7.
  if (!tutorialHolds && mInfoShown && (mAwardState == 0 || mAwardState >= 8)) DrawInfoWindow(g);
  DrawBonusReveal(g);
  DrawFlyingStars(g);
  DrawRoomArrows(g);
}

void Map::DrawFlyingStars(Graphics* g) const {
  PlumoImage* star = mStarImage.Get();
  if (star == nullptr) return;
  for (const auto& flying : mFlyingStars) {
    Transform transform;
    transform.Scale(flying->scale, flying->scale);
    g->DrawImageTransform(star, transform, flying->x + 12.0f, flying->y + 14.0f);
  }
}

void Map::DrawRoomArrows(Graphics* g) const {
  // No arrows in the award room, during the slide, or while an award has the buttons locked.
  if (mInAwardRoom || mRoomMoving || mNewBonusExpected) return;
  if (mArrowImages.size() < 2) return;
  BlitF(g, mArrowImages[0], mLeftArrowPos.x, mLeftArrowPos.y);
  BlitF(g, mArrowImages[1], mRightArrowPos.x, mRightArrowPos.y);
}

// Starts a star at the point of the level it was earned in, with a particle trail that follows it.
void Map::AddFlyingStar() {
  auto star = std::make_unique<FlyingStar>();
  const Point start = GetFlyingStarStart();
  star->x = static_cast<float>(start.x);
  star->y = static_cast<float>(start.y);
  star->startX = start.x;
  star->startY = start.y;
  if (mParticles)
    star->effectId = mParticles->SpawnEmitter(kStarEmitter, &star->x, &star->y, false);
  mFlyingStars.push_back(std::move(star));
}

// Moves each star one step: first the flight to the target, then the change of scale on the spot.
// Each call adds 10 to the elapsed value, so a duration of 500 takes 50 calls. Both durations must
// be above zero, since they are divisors.
void Map::StepFlyingStars() {
  for (const auto& star : mFlyingStars) {
    // An arrived star waits for its turn to leave; it does not fly again.
    if (star->done) continue;
    if (star->progress < 1.0f) {
      star->elapsed += 10.0f;
      star->progress = star->elapsed / star->duration;
      star->x = static_cast<float>(star->targetX - star->startX) * star->progress +
                static_cast<float>(star->startX);
      star->y = static_cast<float>(star->targetY - star->startY) * star->progress +
                static_cast<float>(star->startY);
    }
    // Tested again rather than joined with an else, so a star that arrives in this call is set
    // exactly on its target and starts its scaling at once.
    if (star->progress >= 1.0f) {
      star->progress = 1.0f;
      star->x = static_cast<float>(star->targetX);
      star->y = static_cast<float>(star->targetY);
      star->growElapsed += 10.0f;
      star->growProgress = std::min(star->growElapsed / star->growDuration, 1.0f);
      star->scale = (star->scaleTo - star->scaleFrom) * star->growProgress + star->scaleFrom;
    }
    if (star->progress >= 1.0f && star->growProgress >= 1.0f) {
      star->elapsed = 0.0f;
      star->progress = 0.0f;
      star->done = true;
      // Removed before the erase below can free the star, because the emitter was given pointers
      // into it.
      if (mParticles && star->effectId != -1) mParticles->RemoveEffect(star->effectId);
      star->effectId = -1;
    }
  }
  for (auto it = mFlyingStars.begin(); it != mFlyingStars.end(); ++it) {
    if ((*it)->done) {
      // At most one star leaves per call, so stars that finish together go one after another. The
      // loop must stop here, since erasing invalidates the iterator.
      mFlyingStars.erase(it);
      break;
    }
  }
}

// Gives the screen position of the requested level's point. With -1 or -10 as the request it takes
// the level before the current one, so current level 5 uses point number 4; survival uses number
// 1. A number below 1, or one without a point, gives (0, 0).
Point Map::GetFlyingStarStart() const {
  const auto pointAt = [this](std::int32_t number) {
    const MapStagePoint* point = number >= 1 ? GetStagePoint(number - 1) : nullptr;
    if (point == nullptr) return Point(0, 0);
    return Point(screenshared::Trunc(mMapOffsetX) + point->mX,
                 screenshared::Trunc(mMapOffsetY) + point->mY);
  };
  const std::int32_t requested = mRequestedLevel;
  if (requested == -1 || requested == -10) {
    Levels_Manager& levels = Levels_Manager::Instance();
    std::int32_t k = levels.GetCurrentLevel() - 1;
    if (levels.IsSurvival()) k = 1;
    if (k < 0) k = k == -1 ? 0 : 1;
    return pointAt(k);
  }
  return pointAt(requested);
}

// Only sets up the slide; the start and target stored here are for the steps that move the view. A
// second call inside the room does nothing.
void Map::EnterAwardRoom() {
  if (mInAwardRoom) return;
  // The map's window goes at once, and its kind with it: the room's hover opens only on a free
  // window, and a window still wanted would open again over the room.
  DismissPopup();
  mInfoItem = -1;
  mInfoShown = false;
  mInfoKind = 'N';
  // A point hovered before the slide is not clickable from the room.
  mSelectedPointValid = false;
  mSelectedLevel = -1;
  mRoomMoving = true;
  // The offset that brings the room's left edge to the screen's. With a map 2000 wide, a room 1024
  // wide and no shift it is -488, and AwardRoomLeft then gives 488 - 488 = 0.
  mRoomTargetX = -std::abs(MapPictureWidth() / 2 + mAwardRoomDeltaX -
                           screenshared::WidthOf(mAwardRoomImage) / 2);
  // One less than the height because of the one-row overlap: for a room 768 high, an offset of 767
  // draws it at 767 - 768 + 1 = 0.
  mRoomTargetY = screenshared::HeightOf(mAwardRoomImage) - 1;
  mRoomProgress = mRoomElapsed = 0.0f;
  mRoomStartX = mMapViewX = screenshared::Trunc(mMapOffsetX);
  mRoomStartY = mMapViewY = screenshared::Trunc(mMapOffsetY);
  mRoomXDone = mRoomYDone = false;
  for (ButtonWidget* button : {mMainMenuButton, mPlayButton, mAwardsButton}) {
    if (button != nullptr) button->SetVisible(false);
  }
  RemovePointMarker();
}

}  // namespace Plumo
