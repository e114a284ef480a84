/*
 * Advances the channels of the running track and turns their current values into one faded,
 * transformed draw of a picture. A preset fills the tracks first; Update then steps the channels,
 * Draw and the getters read their values, and Stop replaces the running track with the closing
 * one. Channels are found by position and a track may be shorter than the full set, so reads by
 * position check the track's length and use a default when the channel is absent.
 */
#include "game/shell/TweenEffect.h"

#include <cmath>
#include <cstdlib>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/images/PlumoImage.h"
#include "framework/util/Color.h"

namespace {

constexpr std::int32_t kOpaqueComponent = 255;
// A keyframe that slow counts as this many steps (the count stays an integer).
constexpr std::int64_t kStepsLimit = 1000000000;
// The channels IsFinished looks at; the unused channel 5 is not among them.
constexpr std::size_t kWatchedChannels[] = {TweenEffect::kAlpha,     TweenEffect::kOffsetY,
                                            TweenEffect::kScaleX,    TweenEffect::kScaleY,
                                            TweenEffect::kRotation,  TweenEffect::kOrbitRadius,
                                            TweenEffect::kOrbitAngle};

}  // namespace

void TweenEffect::Update(float dt) {
  // Sampled before the channels move, so mClosed is set one Update after the closing track's last
  // keyframe is reached.
  bool anyQueued = false;
  std::size_t keysLeft = 0;
  for (TweenChannel& channel : mChannels) {
    if (channel.HasKeys()) anyQueued = true;
    channel.Update(dt);
    keysLeft += channel.KeyCount();
  }
  if (!anyQueued && mClosing) {
    mClosing = false;
    mClosed = true;
  }
  if (keysLeft == 0) mFinished = true;
}

void TweenEffect::Stop() {
  if (mClosing) return;
  mClosing = true;
  // A copy, so the closing track stays whole for a later Stop; the drawn values jump to its start
  // values.
  mChannels = mClosingChannels;
}

float TweenEffect::ValueOr(std::size_t channel, float fallback) const {
  return channel < mChannels.size() ? mChannels[channel].mValue : fallback;
}

void TweenEffect::Draw(Plumo::Graphics* g, std::int32_t alphaCap, std::int32_t x, std::int32_t y) {
  Plumo::PlumoImage* image = mImage.Get();
  if (image == nullptr || g == nullptr) return;
  g->PushState();
  g->SetColorizeImages(true);
  // Not clamped: the renderer clamps, so an alpha above 255 draws opaque.
  std::int32_t alpha = static_cast<std::int32_t>(ValueOr(kAlpha, 0.0f));
  // The cap can just lower the alpha: with a cap of 120, 800 becomes 120 and 50 stays 50.
  if (alphaCap != kNoAlphaCap && alphaCap < alpha) alpha = alphaCap;
  g->SetColor(Plumo::Color(kOpaqueComponent, kOpaqueComponent, kOpaqueComponent, alpha));

  const std::int32_t offsetY = static_cast<std::int32_t>(ValueOr(kOffsetY, 0.0f));
  // Scaled and rotated about the centre; the unscaled top-left corner stays at the position.
  Plumo::Transform transform;
  transform.Scale(ValueOr(kScaleX, 1.0f), ValueOr(kScaleY, 1.0f));
  if (mChannels.size() > kRotation) transform.RotateRad(mChannels[kRotation].mValue);
  transform.Translate(static_cast<float>(image->GetWidth()) * 0.5f,
                      static_cast<float>(image->GetHeight()) * 0.5f);

  float dx = 0.0f;
  float dy = 0.0f;
  // A track that has position 7 also has the radius at 6. Angle 0 shifts by the full radius in y,
  // since the sine drives x.
  if (mChannels.size() > kOrbitAngle) {
    dx = std::sin(GetOrbitAngle()) * GetOrbitRadius();
    dy = std::cos(GetOrbitAngle()) * GetOrbitRadius();
  }
  const float drawX = static_cast<float>(mX + x) + dx;
  const float drawY = static_cast<float>(mY + offsetY + y) + dy;
  g->DrawImageTransform(image, transform, drawX, drawY);
  g->PopState();
}

bool TweenEffect::IsFinished() const {
  for (std::size_t channel : kWatchedChannels) {
    if (channel < mChannels.size() && mChannels[channel].HasKeys()) return false;
  }
  return true;
}

// Reached keyframes count one each, pending ones by their whole steps at dt 1: one reached and 255
// still to go at speed 18 gives 1 / (1 + 14), so 6.
std::int32_t TweenEffect::GetProgressPercent() const {
  std::int64_t done = 0;
  std::int64_t remaining = 0;
  for (const TweenChannel& channel : mChannels) {
    done += channel.mReachedCount;
    float previous = channel.mValue;
    for (std::size_t i = 0; i < channel.mTargets.size(); ++i) {
      const float target = channel.mTargets[i];
      const float speed = channel.mSpeeds[i];
      // A hold at speed 0 adds no steps, which also avoids dividing by zero.
      if (speed > 0.0f) {
        const double steps = std::fabs(previous - target) / speed;
        remaining += steps < kStepsLimit ? static_cast<std::int64_t>(steps) : kStepsLimit;
      }
      // Later distances start at the earlier target: 1 to 1.3 and back at 0.017 gives 17 + 17
      // steps.
      previous = target;
    }
  }
  // Nothing reached and nothing to come: there is nothing left to do.
  if (done + remaining == 0) return 100;
  const float total = static_cast<float>(done + remaining);
  return static_cast<std::int32_t>(static_cast<double>(done) / total * 100.0);
}

std::int32_t TweenEffect::ChannelValue(std::size_t channel) const {
  return channel < mChannels.size() ? static_cast<std::int32_t>(mChannels[channel].mValue) : 0;
}

std::int32_t TweenEffect::GetFirstKeyTime() const {
  return static_cast<std::int32_t>(ValueOr(kAlpha, 0.0f));
}

float TweenEffect::GetOrbitRadius() const { return ValueOr(kOrbitRadius, 0.0f); }

float TweenEffect::GetOrbitAngle() const { return ValueOr(kOrbitAngle, 0.0f); }
