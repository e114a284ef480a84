// The base of every body that walks a list of waypoints (clients, passers-by, staff bodies): it
// moves toward the next waypoint at its speed, snaps onto it when close, keeps a facing
// direction for the walk animations and asks the level to re-sort its drawing at each waypoint.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/club/Object.h"

namespace Plumo {

class TBody : public Object {
 public:
  // Facing codes.
  static constexpr std::int32_t kDown = 0;
  static constexpr std::int32_t kUp = 1;
  static constexpr std::int32_t kRight = 2;
  static constexpr std::int32_t kLeft = 3;
  static constexpr std::int32_t kNotWalked = 11;
  // Distance from a waypoint inside which the facing does not change.
  static constexpr float kDeadZone = 15.0f;

  TBody();
  ~TBody() override = 0;

  std::int32_t GetDirection() const { return direction; }
  void SetDirection(std::int32_t value) { direction = value; }
  // Within 2 x tolerance of (tx, ty) on both axes; a -1 coordinate means the first waypoint.
  bool IsNear(float tolerance, float tx, float ty) const;
  // One walk step with the frame's step factor.
  void Walk(float step);

  std::int32_t direction = kNotWalked;
  std::int32_t previousDirection = kNotWalked;
  std::vector<float> pathX;
  std::vector<float> pathY;
  bool moving = false;
  char stateLetter = 'n';
  std::int32_t targetId = -1;
  float speed = 0.0f;
  std::array<SharedItemRef<PlumoImage>, 5> animImages;
  std::int32_t frame = 0;
  std::int32_t frameTimer = 0;
  std::int32_t animCounter = 0;
  // Reaching a waypoint leaves the level's drawing order alone.
  bool keepDrawOrder = false;

 private:
  // The facing toward (tx, ty) from the current position; current when inside the dead zone.
  std::int32_t DirectionTo(float tx, float ty) const;
  void ReachWaypoint();
};

}  // namespace Plumo
