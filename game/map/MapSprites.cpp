// The map's animated scenery: the fourteen sprites, their tick and their drawing.
#include <algorithm>
#include <cmath>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/util/Color.h"
#include "game/club/ClubPictures.h"
#include "game/map/Map.h"

namespace Plumo {

namespace {

// Builds the map's moving scenery from a constant table, ticks it and draws it.
// CreateEnviromentSprites turns each row into a sprite and appends it to mEnvSprites, whose order
// is also the order of ticking and drawing. Map::Update reaches the sprites through
// StepEnvSprites, which advances position, cell, facing and rest. Drawing leaves that state alone
// and adds the map's offset, so the sprites stay fixed to the map while it scrolls.
struct SpriteRow {
  const char* picture;
  std::int32_t cells;
  MapEnvSprite::PathPoint first;
  MapEnvSprite::PathPoint second;
  bool hasPath;
  // Step waits until its timer exceeds this value, so 20 keeps a cell for 21 ticks.
  std::int32_t frameDelay;
  bool flipAtEnd;
  std::int32_t pauseLength;  // 0: no rest
  // Length of one run between the two points, used up at 10 per tick: 1500 takes 150 ticks. Rests
  // are counted in ticks instead.
  float duration;
  // Draw uses this as the horizontal scale, so -1 mirrors the picture.
  std::int32_t direction;
};

// The sprites in their drawing order; a sprite without a path stands at its first point.
constexpr SpriteRow kSprites[] = {
    {"yacht/yacht_anim", 8, {177, 137}, {}, false, 20, false, 0, 0.0f, 1},
    {"boat/boat_anim", 7, {1408, 611}, {}, false, 20, false, 0, 0.0f, 1},
    {"cutter/cutter_anim", 7, {144, 210}, {}, false, 20, false, 0, 0.0f, 1},
    {"whale/whale_anim", 7, {229, 44}, {}, false, 20, false, 0, 0.0f, 1},
    {"tornado/tornado_anim", 6, {1220, 628}, {1384, 600}, true, 20, true, 0, 1500.0f, 1},
    {"sea_mayak/sea_mayak_anim", 9, {1951, 543}, {}, false, 20, false, 0, 0.0f, 1},
    {"periscop/periscop_anim", 8, {291, 663}, {}, false, 20, false, 0, 0.0f, 1},
    {"liner/liner_anim", 8, {1710, 632}, {}, false, 20, false, 0, 0.0f, 1},
    {"delphin/delphin_anim", 9, {1752, 429}, {}, false, 10, true, 400, 0.0f, 1},
    {"shark/shark", 1, {1844, 375}, {1934, 375}, true, 20, true, 0, 1300.0f, -1},
    {"shark/shark", 1, {1534, 694}, {1434, 694}, true, 20, true, 0, 1300.0f, 1},
    {"shark/shark", 1, {400, 666}, {350, 666}, true, 20, true, 0, 1400.0f, 1},
    {"shark/shark", 1, {220, 260}, {90, 260}, true, 20, true, 0, 1500.0f, 1},
    {"airplan/airplan", 1, {2091, 283}, {-300, 583}, true, 20, true, 4000, 5200.0f, -1},
};

}  // namespace

// At least 1, because Draw divides by it.
std::int32_t MapEnvSprite::Cells() const { return std::max(cells, 1); }

// Runs one tick in a fixed order: rest, movement, animation, arrival. A rest holds back all the
// others, the animation too.
void MapEnvSprite::Step() {
  if (pauses && pausing) {
    // With a pauseLength of 400, the first 399 ticks end here and the 400th already moves on.
    if (++pauseTimer >= pauseLength) {
      pausing = false;
      pauseTimer = 0;
    }
    if (pausing) return;
  }
  if (progress < 1.0f) {
    elapsed += 10.0f;
    progress = duration > 0.0f ? elapsed / duration : 1.0f;
    if (followsPath) {
      // The distance covered is cut to whole pixels: halfway from 1384 to 1220 it is -82, which
      // gives 1302.
      x = static_cast<std::int32_t>(static_cast<float>(segEndX - segStartX) * progress) + segStartX;
      y = static_cast<std::int32_t>(static_cast<float>(segEndY - segStartY) * progress) + segStartY;
    }
  }
  if (++frameTimer > frameDelay) {
    // The last cell repeats the first, so it is never shown.
    if (++frame >= Cells() - 1) {
      // With a single cell the limit above is 0, so the frame simply stays at 0.
      frame = 0;
      // A sprite with a path turns and rests on arrival, further down; one without a path does
      // both here, when its cells start over.
      if (!followsPath) {
        if (flipAtEnd) direction = -direction;
        if (pauses) pausing = true;
      }
    }
    frameTimer = 0;
  }
  if (progress >= 1.0f) {
    elapsed = 0.0f;
    progress = 0.0f;
    if (!followsPath) return;
    if (flipAtEnd) direction = -direction;
    segStartX = segEndX;
    segStartY = segEndY;
    // Lands exactly on the end point, even if the last step went past it.
    x = segEndX;
    y = segEndY;
    if (path.size() > 1) {
      // Index 0 goes to 1 and 1 goes back to 0, so a two-point path is run back and forth.
      pathIndex = pathIndex > 0 ? pathIndex - 1 : pathIndex + 1;
      const PathPoint& end = path[static_cast<std::size_t>(pathIndex)];
      segEndX = end.x;
      segEndY = end.y;
      if (pauses) pausing = true;
    }
  }
}

void MapEnvSprite::Draw(Graphics* g, float offsetX, float offsetY) const {
  PlumoImage* sheet = image.Get();
  // Without a picture the sprite keeps ticking but is not drawn.
  if (sheet == nullptr) return;
  const std::int32_t columns = Cells();
  const std::int32_t rows = std::max(sheet->GetNumRows(), 1);
  const std::int32_t column = frame % columns;
  const std::int32_t row = frame / columns;
  if (column < 0 || row < 0 || row >= rows) return;
  const std::int32_t cw = sheet->GetWidth() / columns;
  const std::int32_t ch = sheet->GetHeight() / rows;
  g->SetColorizeImages(true);
  g->SetColor(Color(255, 255, 255, 255));
  Transform transform;
  transform.Scale(static_cast<float>(direction), 1.0f);
  g->DrawImageTransform(sheet, transform, Rect(column * cw, row * ch, cw, ch),
                        static_cast<float>(x) + offsetX + static_cast<float>(cw) * 0.5f,
                        static_cast<float>(y) + offsetY + static_cast<float>(ch) * 0.5f);
  g->SetColorizeImages(false);
}

void Map::CreateEnviromentSprites() {
  for (const SpriteRow& row : kSprites) {
    auto sprite = std::make_unique<EnvSprite>();
    sprite->frameDelay = row.frameDelay;
    sprite->flipAtEnd = row.flipAtEnd;
    sprite->pauses = row.pauseLength > 0;
    sprite->pauseLength = row.pauseLength;
    sprite->duration = row.duration;
    if (row.hasPath) {
      sprite->followsPath = true;
      sprite->path = {row.first, row.second};
      sprite->x = row.first.x;
      sprite->y = row.first.y;
      // The first run goes from the second point to the first, so the position set above lasts
      // only until the first moving tick: the airplane starts at -300, 583 and heads for 2091,
      // 283.
      sprite->segStartX = row.second.x;
      sprite->segStartY = row.second.y;
      sprite->segEndX = row.first.x;
      sprite->segEndY = row.first.y;
    } else {
      sprite->x = row.first.x;
      sprite->y = row.first.y;
    }
    sprite->image = LoadClubPicture(std::string("data/map/gui/map/anim/") + row.picture);
    sprite->cells = std::max(row.cells, 1);
    if (PlumoImage* sheet = sprite->image.Get()) {
      sheet->SetNumCols(sprite->cells);
      sheet->SetNumRows(1);
    }
    sprite->direction = row.direction;
    mEnvSprites.push_back(std::move(sprite));
  }
}

void Map::StepEnvSprites() {
  for (const auto& sprite : mEnvSprites) sprite->Step();
}

void Map::DrawEnvSprites(Graphics* g) const {
  for (const auto& sprite : mEnvSprites) sprite->Draw(g, mMapOffsetX, mMapOffsetY);
}

}  // namespace Plumo
