/*
 * Moves a body along two parallel lists of waypoint coordinates and works out which way it faces.
 * Each Walk call either takes a step toward the front waypoint or, when near enough, snaps onto it
 * and drops it. Both lists must keep equal length, since their fronts are read and erased
 * together.
 */
#include "game/club/TBody.h"

#include <cmath>

#include "game/club/TGame.h"

namespace Plumo {

TBody::TBody() { scale = 1.0f; }

// Pure virtual in the header, yet derived destructors still call it, so it needs this definition.
TBody::~TBody() = default;

bool TBody::IsNear(float tolerance, float tx, float ty) const {
  if (tx == -1.0f || ty == -1.0f) {
    if (pathX.empty() || pathY.empty()) return false;
    tx = pathX.front();
    ty = pathY.front();
  }
  return std::fabs(x - tx) <= 2.0f * tolerance && std::fabs(y - ty) <= 2.0f * tolerance;
}

void TBody::Walk(float step) {
  if (pathX.empty() || pathY.empty()) {
    moving = false;
    return;
  }
  const float ox = x;
  const float oy = y;
  const float tx = pathX.front();
  const float ty = pathY.front();
  if (IsNear(step, -1.0f, -1.0f)) {
    ReachWaypoint();
    return;
  }
  const float dx = tx - ox;
  const float dy = ty - oy;
  const float d = std::sqrt(dx * dx + dy * dy);
  // IsNear failed, so d is above zero for a step of zero or more. With speed 5, step 1 and a
  // target 30 right and 40 down, d is 50 and the move is 3 and 4.
  if (speed <= d) {
    x += step * speed * dx / d;
    y += step * speed * dy / d;
  } else {
    x = tx;
    y = ty;
  }
  direction = DirectionTo(tx, ty);
  if (direction != previousDirection) {
    frame = 0;
    frameTimer = 0;
  }
  previousDirection = direction;
}

void TBody::ReachWaypoint() {
  x = pathX.front();
  y = pathY.front();
  pathX.erase(pathX.begin());
  pathY.erase(pathY.begin());
  if (pathX.empty()) moving = false;
  if (!keepDrawOrder && game != nullptr && game->particles != nullptr) game->SortStaticObjects();
  frame = 0;
  frameTimer = 0;
}

std::int32_t TBody::DirectionTo(float tx, float ty) const {
  // Each reachable sum names one case: 40 right and 20 up gives 1 + 2 = 3, and the longer
  // horizontal side picks kRight. Ties go horizontal.
  std::int32_t code = 0;
  if (x > tx + kDeadZone) code += 4;
  if (x < tx - kDeadZone) code += 1;
  if (y < ty - kDeadZone) code += 7;
  if (y > ty + kDeadZone) code += 2;
  const float ax = std::fabs(tx - x);
  const float ay = std::fabs(ty - y);
  const bool horizontal = ay <= ax;
  switch (code) {
    case 1:
      return kRight;
    case 2:
      return kUp;
    case 4:
      return kLeft;
    case 7:
      return kDown;
    case 3:
      return horizontal ? kRight : kUp;
    case 6:
      return horizontal ? kLeft : kUp;
    case 8:
      return horizontal ? kRight : kDown;
    case 11:
      return horizontal ? kLeft : kDown;
    default:
      return direction;
  }
}

}  // namespace Plumo
