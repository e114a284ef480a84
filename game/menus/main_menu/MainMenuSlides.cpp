/*
 * Builds the opening slides from a fixed table and moves them along their waypoints, and steps the
 * logo's cels. The front of a sprite's path is its current target: the step erases it when
 * reached, the ride offsets measure the distance to it, and an empty path means arrival. The
 * table's row order must match SlideIndex, since other code finds sprites by position.
 */
#include "game/menus/main_menu/MainMenuSlides.h"

#include <cmath>

namespace GameScreens {

namespace {

struct Waypoint {
  float x, y;
};

// waypointCount tells how many of the three waypoints are used; the rest are zero filler and must
// not be read.
struct SlideRow {
  const char* image;
  Waypoint start;
  std::size_t waypointCount;
  Waypoint waypoints[3];
  float speed;
};

constexpr const char* kButtons = "data/mainmenu/bg_buttons";
constexpr const char* kTitle = "data/mainmenu/title";

// Sprite 4's speed stays just above the least speed: the profile divides by their difference.
const SlideRow kSlides[] = {
    {kButtons, {1024, 275}, 1, {{639, 275}}, 5.0f},
    {kButtons, {1024, 275}, 1, {{639, 275}}, 5.0f},
    {"data/mainmenu/title_bg", {1369, -242}, 3, {{438, 85}, {588, 32}, {543, 44}}, 8.0f},
    {kTitle, {-400, -400}, 1, {{-500, -500}}, 5.0f},
    {kTitle, {-500, -600}, 2, {{-500, -500}, {-600, -600}}, 0.80001f},
    {kButtons, {1024, 680}, 1, {{670, 680}}, 5.0f},
    {kButtons, {1024, 594}, 1, {{703, 594}}, 4.0f},
    {kButtons, {-306, 672}, 1, {{54, 672}}, 5.0f},
    {kButtons, {-305, 586}, 1, {{22, 586}}, 4.0f},
    {kButtons, {382, 768}, 1, {{382, 578}}, 4.0f},
    {kTitle, {1378, -251}, 3, {{447, 79}, {597, 26}, {552, 38}}, 8.0f},
};

}  // namespace

std::vector<SlideSprite> MakeOpeningSprites(const MenuImageLoader& load) {
  std::vector<SlideSprite> sprites;
  sprites.reserve(kSlideCount);
  for (const SlideRow& row : kSlides) {
    SlideSprite sprite;
    sprite.x = row.start.x;
    sprite.y = row.start.y;
    for (std::size_t i = 0; i < row.waypointCount; ++i) {
      sprite.pathX.push_back(row.waypoints[i].x);
      sprite.pathY.push_back(row.waypoints[i].y);
    }
    sprite.speed = row.speed;
    // An empty loader leaves the picture empty, and the sprite still moves.
    if (load) sprite.image = load(row.image);
    // The size before the push is this row's index, so the second row becomes the panel. The first
    // row has the same picture and path but no flag.
    sprite.isAccountPanel = sprites.size() == kSlideAccountPanel;
    sprites.push_back(std::move(sprite));
  }
  return sprites;
}

SlideCursor StepOpeningSprites(std::vector<SlideSprite>& sprites, float f, float slowRadius,
                               float minSpeed) {
  for (SlideSprite& s : sprites) {
    if (!s.moving) continue;
    if (s.pathX.empty() || s.pathY.empty()) {
      s.moving = false;
      continue;
    }
    const float dx = s.pathX.front() - s.x;
    const float dy = s.pathY.front() - s.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    // A sprite exactly on its waypoint gets direction 0 instead of a division by zero.
    const float dirX = dist > 0.0f ? dx / dist : 0.0f;
    const float dirY = dist > 0.0f ? dy / dist : 0.0f;
    const float c = dist < slowRadius ? dist : slowRadius;
    // Speed falls linearly inside slowRadius. With speed 5, least speed 0.8 and radius 50 it is 5
    // at 50 pixels or more, 2.9 at 25, and nears 0.8 at the waypoint. speed must differ from
    // minSpeed.
    const float v = c / (slowRadius / (s.speed - minSpeed)) + minSpeed;
    s.x += dirX * v * f;
    s.y += dirY * v * f;
    // Tests the distance from before this move. Both coordinates are erased together to keep the
    // paths in step.
    if (c <= minSpeed) {
      s.pathX.erase(s.pathX.begin());
      s.pathY.erase(s.pathY.begin());
      if (s.pathX.empty() && s.pathY.empty()) s.moving = false;
    }
  }
  // While hovered the panel asks for the hand on every step; after the pointer leaves it asks for
  // the arrow once, then for nothing.
  for (SlideSprite& s : sprites) {
    if (!s.isAccountPanel) continue;
    if (s.hovered) {
      s.handCursorShown = true;
      return SlideCursor::kHand;
    }
    if (s.handCursorShown) {
      s.handCursorShown = false;
      return SlideCursor::kArrow;
    }
    return SlideCursor::kNone;
  }
  return SlideCursor::kNone;
}

// Signed, sprite minus waypoint: the Survival slide starts at -306 and heads for 54, giving -360.
std::int32_t RideOffsetX(const SlideSprite& sprite) {
  return sprite.pathX.empty() ? 0 : static_cast<std::int32_t>(sprite.x - sprite.pathX.front());
}

std::int32_t RideOffsetY(const SlideSprite& sprite) {
  return sprite.pathY.empty() ? 0 : static_cast<std::int32_t>(sprite.y - sprite.pathY.front());
}

bool SlideArrived(const std::vector<SlideSprite>& sprites, std::size_t index) {
  return index < sprites.size() && sprites[index].pathX.empty();
}

// The intro advances a cel every 2nd call, so its 40 advances take 80 calls. The loop then counts
// every 3rd call.
void LogoAnimation::Step(bool hasImage) {
  if (!looping && started) {
    if (++tick >= frameDelay) {
      tick = 0;
      if (hasImage) {
        alpha = 255;
        if (++frame >= kCels) {
          looping = true;
          tick = 0;
          frame = kLoopCel;
          frameDelay = 3;
        }
      }
    }
  }
  if (looping && ++tick >= frameDelay) {
    tick = 0;
    // pauseTick stays at or above kPause while the cels run, so they advance every 3rd call until
    // the wrap to kLoopCel clears it. The rest takes about 250 * 3 = 750 calls.
    if (hasImage && ++pauseTick >= kPause) {
      if (++frame >= kCels) {
        frame = kLoopCel;
        pauseTick = 0;
      }
    }
  }
}

}  // namespace GameScreens
