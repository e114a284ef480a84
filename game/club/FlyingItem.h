// A point flying from a start to an end: an eased straight line, a quartic curve (one
// coordinate leading, the other on the curve) or an accelerated drop of a fixed number of steps.
#pragma once

#include <cstdint>

namespace Plumo {

class FlyingItem {
 public:
  struct PointF {
    float x = 0.0f;
    float y = 0.0f;
  };

  // Curve modes: none, y leading, x leading.
  static constexpr std::int32_t kNoCurve = 0;
  static constexpr std::int32_t kCurveXLeads = 1;
  static constexpr std::int32_t kCurveYLeads = 2;

  // The speeds and the slow-down radius come from the flight settings (the defaults when those
  // give no positive slope).
  FlyingItem();

  void SetPath(float x0, float y0, float x1, float y1);
  // N, F and R; the slope k is kept.
  void SetArc(float nearSpeed, float farSpeed, float radius);
  // Both speeds; the slope k is recomputed.
  void SetSpeedRange(float nearSpeed, float farSpeed);
  // From the current position to the end.
  float PathLength() const;
  float& PositionX() { return x; }
  float& PositionY() { return y; }
  void GetPosition(PointF& out) const { out = {x, y}; }
  // One step; true once arrived or when not active.
  bool Update(float dt);

  bool active = true;
  std::int32_t reserved1 = 0, reserved2 = 0;
  float x = 0.0f, y = 0.0f;
  float endX = 0.0f, endY = 0.0f;
  float radius = 0.0f;     // R
  float farSpeed = 0.0f;   // F
  float nearSpeed = 0.0f;  // N
  float slope = 0.0f;      // k = R / (F - N)
  float curveC = 0.0f;
  std::int32_t curveMode = kNoCurve;
  float curveStartX = 0.0f, curveStartY = 0.0f;
  bool accelerated = false;
  float acceleration = 0.0f;
  float frameCount = 100.0f;  // T: steps of the accelerated drop
  std::int32_t accelStep = 0;
  float lastIncX = 0.0f, incY = 0.0f;
  float startX = 0.0f, startY = 0.0f;  // written by some callers
  std::int32_t id = -1;
  bool spin = false;
  float spinAngle = 0.0f;
  float spinSpeed = 0.0f;

 private:
  // The speed at the clamped distance d' to the end.
  float SpeedAt(float clampedDistance) const { return clampedDistance / slope + nearSpeed; }
  bool StraightStep(float dt);
  bool CurveStep(float dt);
  bool AcceleratedStep(float dt);
  bool Arrive();
};

}  // namespace Plumo
