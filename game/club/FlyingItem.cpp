#include "game/club/FlyingItem.h"

#include <algorithm>
#include <cmath>

#include "game/data/TXML_params.h"
#include "game/shell/NormalizeVector2.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {

constexpr float kDefaultRadius = 50.0f;
constexpr float kDefaultFar = 10.0f;
constexpr float kDefaultNear = 0.8f;
// Below this vertical gap the drop's acceleration is 0 / 0: the item flies straight instead.
constexpr float kFlatDrop = 0.001f;

float Quartic(float v) { return v * v * v * v; }

}  // namespace

FlyingItem::FlyingItem() {
  radius = kDefaultRadius;
  farSpeed = kDefaultFar;
  nearSpeed = kDefaultNear;
  if (const TXML_params* params = TInstances::Instance().Params) {
    const auto r = static_cast<float>(params->flightR);
    const auto f = static_cast<float>(params->flightF);
    const auto n = static_cast<float>(params->flightN);
    // Settings not yet read (all zero) or without a positive slope would leave every flight,
    // and every arc that keeps this slope, short of its end: the defaults are used instead.
    if (r > 0.0f && n > 0.0f && f > n && std::isfinite(r / (f - n))) {
      radius = r;
      farSpeed = f;
      nearSpeed = n;
    }
  }
  slope = radius / (farSpeed - nearSpeed);
}

void FlyingItem::SetPath(float x0, float y0, float x1, float y1) {
  x = x0;
  y = y0;
  endX = x1;
  endY = y1;
  active = true;
}

void FlyingItem::SetArc(float n, float f, float r) {
  nearSpeed = n;
  farSpeed = f;
  radius = r;
}

void FlyingItem::SetSpeedRange(float n, float f) {
  nearSpeed = n;
  farSpeed = f;
  slope = radius / (farSpeed - nearSpeed);
}

float FlyingItem::PathLength() const {
  const float dx = endX - x;
  const float dy = endY - y;
  return std::sqrt(dx * dx + dy * dy);
}

bool FlyingItem::Update(float dt) {
  if (!active) return true;
  if (curveMode != kNoCurve) return CurveStep(dt);
  if (accelerated) return AcceleratedStep(dt);
  return StraightStep(dt);
}

bool FlyingItem::Arrive() {
  active = false;
  return true;
}

bool FlyingItem::StraightStep(float dt) {
  const Vector2f u = NormalizeVector2({endX - x, endY - y});
  const float clamped = std::min(PathLength(), radius);
  const float speed = SpeedAt(clamped);
  x += u.x * speed * dt;
  y += u.y * speed * dt;
  const bool arrived = nearSpeed >= clamped;
  if (spin) spinAngle += spinSpeed;
  return arrived ? Arrive() : false;
}

bool FlyingItem::CurveStep(float dt) {
  const bool xLeads = curveMode == kCurveXLeads;
  if (curveC == 0.0f) {
    curveStartX = x;
    curveStartY = y;
    const float dx = endX - curveStartX;
    const float dy = endY - curveStartY;
    if (xLeads) {
      curveC = dx == 0.0f ? dy : dy / Quartic(dx);
    } else {
      curveC = dy == 0.0f ? dx : dx / Quartic(dy);
    }
  }
  // With no offset along the leading axis the curve would never move: fly straight.
  if (xLeads ? endX == curveStartX : endY == curveStartY) return StraightStep(dt);
  const Vector2f u = NormalizeVector2({endX - x, endY - y});
  const float clamped = std::min(PathLength(), radius);
  const float speed = SpeedAt(clamped);
  if (xLeads) {
    x += u.x * speed * dt;
    y = curveC * Quartic(x - curveStartX) + curveStartY;
  } else {
    y += u.y * speed * dt;
    x = curveC * Quartic(y - curveStartY) + curveStartX;
  }
  return nearSpeed >= clamped ? Arrive() : false;
}

bool FlyingItem::AcceleratedStep(float dt) {
  if (accelStep == 0 && std::fabs(endY - y) < kFlatDrop) return StraightStep(dt);
  accelStep += 1;
  if (accelStep == 1) {
    const float gap = endY - y;
    incY = gap / frameCount;
    acceleration = 2.0f * incY * incY * (endX - x) / (gap * gap);
  }
  // x = a n^2 / 2 after n steps, so x and y reach the end together on step T.
  lastIncX = acceleration * (static_cast<float>(accelStep) - 0.5f);
  x += lastIncX;
  y += incY;
  if (static_cast<float>(accelStep) >= frameCount) {
    x = endX;
    y = endY;
  }
  return nearSpeed >= PathLength() ? Arrive() : false;
}

}  // namespace Plumo
