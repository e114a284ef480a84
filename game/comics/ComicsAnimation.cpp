// The comics animation kinds (move, fade, image swap, scale, walk, rotate) and the zooms of the
// scene view.
#include <algorithm>
#include <cmath>

#include "game/comics/Comics.h"
#include "game/shell/NormalizeVector2.h"

namespace Plumo {
namespace {

constexpr float kTwoPi = 6.28f;
constexpr float kZoomRate = 100.0f;
constexpr float kNoZoom = 1.0f;

// When an animation record starts and ends: objects on the scene clock, layers on the run clock
// behind the scene-clock gate, which pushes each start forward while the gate is shut.
struct Clock {
  bool layers;
  float sceneTime;
  float runTime;
  std::int32_t ticks;

  template <class Record>
  void Gate(Record& r) const {
    if (layers && sceneTime < r.mLayerStartTime) r.mStartTime += 0.1f * static_cast<float>(ticks);
  }
  template <class Record>
  bool Started(const Record& r) const {
    return layers ? sceneTime >= r.mLayerStartTime && runTime >= r.mStartTime
                  : r.mStartTime <= sceneTime;
  }
  template <class Record>
  bool Ended(const Record& r) const {
    return r.mEndTime <= (layers ? runTime : sceneTime);
  }
};

// The step applies after the end test; done records leave the list.
template <class Record, class Step>
void StepList(std::vector<Record>& list, const Clock& clock, bool endsByTime, Step step) {
  for (Record& r : list) {
    clock.Gate(r);
    if (endsByTime && clock.Ended(r)) r.mDone = true;
    if (!r.mDone && clock.Started(r)) step(r);
  }
  std::erase_if(list, [](const Record& r) { return r.mDone; });
}

// Toward the target by at most the step, along the straight line; done once within the step.
void MoveStep(ComicsObject& o, ComicsMove& m, float dt) {
  const Vector2f d{static_cast<float>(m.mTargetX) - o.mX, static_cast<float>(m.mTargetY) - o.mY};
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  const Vector2f u = NormalizeVector2(d);
  const float s = std::max(m.mSpeed * dt, 0.0f);
  const float travel = std::min(s, len);
  o.mX += u.x * travel;
  o.mY += u.y * travel;
  if (len <= s) m.mDone = true;
}

// The step is a share of the current alpha, so a fade from 0 never moves.
void FadeStep(ComicsObject& o, ComicsFade& f, float dt) {
  const float step = f.mSpeed * dt * o.mAlpha;
  const auto target = static_cast<float>(f.mTargetAlpha);
  if (target >= o.mAlpha) {
    o.mAlpha += step;
    if (o.mAlpha >= target) {
      o.mAlpha = target;
      f.mDone = true;
    }
  } else {
    o.mAlpha -= step;
    if (o.mAlpha <= target) {
      o.mAlpha = target;
      f.mDone = true;
    }
  }
  if (o.mAlpha <= 0.0f) o.mVisible = false;
}

void SwapImageStep(ComicsObject& o, ComicsImageSwap& s) {
  o.mImage = s.mImage;
  if (!s.mDontChangeCoords) {
    o.mX = static_cast<float>(s.mX);
    o.mY = static_cast<float>(s.mY);
  }
  s.mDone = true;
}

void ScaleStep(ComicsObject& o, ComicsScale& s, float dt) {
  const float step = s.mSpeed * dt;
  if (s.mTargetScale >= o.mScale) {
    o.mScale += step;
    if (o.mScale >= s.mTargetScale) s.mDone = true;
  } else {
    o.mScale -= step;
    if (o.mScale <= s.mTargetScale) s.mDone = true;
  }
  if (s.mDone) o.mScale = s.mTargetScale;
}

// A bob above the walk's base line; ignores dt. Without a wave length there is no bob.
void WalkStep(ComicsObject& o, ComicsWalk& w) {
  if (w.mBaseY == -1.0f) w.mBaseY = o.mY;
  o.mY = w.mWaveLength > 0.0f
             ? w.mBaseY + std::abs(w.mAmplitude * std::sin(o.mX * kTwoPi / w.mWaveLength))
             : w.mBaseY;
}

void RotateStep(ComicsObject& o, const ComicsRotate& r, float dt) {
  o.mRotated = true;
  o.mAngle += r.mIncreasing ? r.mSpeed * dt : -r.mSpeed * dt;
}

}  // namespace

void Comics::StepAnimations(ComicsObject& o, bool layers, std::int32_t ticks, float dt) {
  const Clock clock{layers, mSceneTime, mRunTime, ticks};
  StepList(o.mMoves, clock, false, [&](ComicsMove& m) { MoveStep(o, m, dt); });
  StepList(o.mFades, clock, false, [&](ComicsFade& f) { FadeStep(o, f, dt); });
  StepList(o.mImageSwaps, clock, false, [&](ComicsImageSwap& s) { SwapImageStep(o, s); });
  StepList(o.mScales, clock, false, [&](ComicsScale& s) { ScaleStep(o, s, dt); });
  const std::int32_t count = mUpdateCount;
  StepList(o.mWalks, clock, true, [&](ComicsWalk& w) {
    if (w.mSpeed <= 0 || count % w.mSpeed == 0) WalkStep(o, w);
  });
  StepList(o.mRotates, clock, true, [&](ComicsRotate& r) { RotateStep(o, r, dt); });
}

float Comics::ViewWidth() const {
  const ComicsScene* scene = CurrentScene();
  const float fit = scene != nullptr ? scene->mFitScaleX : 1.0f;
  return static_cast<float>(mAssets->GetScreenWidth()) / (mZoom + fit - 1.0f);
}

float Comics::ViewHeight() const {
  const ComicsScene* scene = CurrentScene();
  const float fit = scene != nullptr ? scene->mFitScaleY : 1.0f;
  return static_cast<float>(mAssets->GetScreenHeight()) / (mZoom + fit - 1.0f);
}

void Comics::ZoomViewOrigin(std::size_t zoom, double& x, double& y) const {
  const ComicsZoom& z = CurrentScene()->mZooms[zoom];
  x = z.mX - ViewWidth() / 2.0;
  y = z.mY - ViewHeight() / 2.0;
}

void Comics::ClampView(double& x, double& y) const {
  x = std::max(x, 0.0);
  y = std::max(y, 0.0);
  PlumoImage* background = CurrentScene()->mBackground.Get();
  const double width = background != nullptr ? background->GetWidth() : 0;
  const double height = background != nullptr ? background->GetHeight() : 0;
  if (width < x + ViewWidth()) x = width - ViewWidth();
  if (height < y + ViewHeight()) y = height - ViewHeight();
}

void Comics::StepZooms(float dt) {
  std::vector<ComicsZoom>& zooms = CurrentScene()->mZooms;
  for (std::size_t i = 0; i < zooms.size();) {
    ComicsZoom& z = zooms[i];
    if (z.mStartTime <= mSceneTime && !z.mZoomingIn && !z.mZoomInDone) {
      z.mZoomingIn = true;
      z.mZoomingOut = false;
      mZoomTarget = z.mZoom;
    }
    const bool ending = z.mEndTime <= mSceneTime && !z.mZoomingOut && !z.mZoomDone;
    if (ending || (z.mZoomInDone && !z.mZoomDone && !z.mZoomingOut)) {
      z.mZoomingIn = false;
      z.mZoomingOut = true;
      mZoomTarget = kNoZoom;
    }
    if (z.mZoomingIn) ZoomInStep(i, dt);
    if (z.mZoomingOut) ZoomOutStep(i, dt);
    if (i < zooms.size() && zooms[i].mZoomDone)
      zooms.erase(zooms.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

// A zoom that cannot grow the factor (no speed, a target of 1 or less) has arrived at once.
void Comics::ZoomInStep(std::size_t zoom, float dt) {
  ComicsZoom& z = CurrentScene()->mZooms[zoom];
  if (mZoom < mZoomTarget && z.mSpeed > 0.0f) {
    mZoom += z.mSpeed / kZoomRate * dt;
    ZoomViewOrigin(zoom, mViewX, mViewY);
    ClampView(mViewX, mViewY);
  } else {
    z.mZoomInDone = true;
    z.mZoomingIn = false;
  }
}

// Never below 1; without a zoom-out speed the factor is back at 1 at once.
void Comics::ZoomOutStep(std::size_t zoom, float dt) {
  ComicsZoom& z = CurrentScene()->mZooms[zoom];
  if (mZoomTarget < mZoom) {
    mZoom = z.mZoomOutSpeed > 0.0f ? mZoom - z.mZoomOutSpeed / kZoomRate * dt : kNoZoom;
    mZoom = std::max(mZoom, kNoZoom);
  }
  ZoomViewOrigin(zoom, mViewX, mViewY);
  ClampView(mViewX, mViewY);
  mViewX = std::max(mViewX, 0.0);
  mViewY = std::max(mViewY, 0.0);
  if (mViewX == 0.0 && mViewY == 0.0 && mZoom <= mZoomTarget) z.mZoomDone = true;
}

}  // namespace Plumo
