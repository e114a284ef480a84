// A keyframe animation of one picture's drawing: alpha, vertical offset, scale, rotation and a
// circular orbit, each a channel at a fixed position of the running track. Stop swaps in the
// closing track. The contents of both tracks come from fixed presets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/shell/TweenChannel.h"

namespace Plumo {
class Graphics;
}  // namespace Plumo

class TweenEffect {
 public:
  // Channel positions in the running track.
  enum Channel : std::size_t {
    kAlpha = 0,
    kOffsetY = 1,
    kScaleX = 2,
    kScaleY = 3,
    kRotation = 4,
    kUnused = 5,
    kOrbitRadius = 6,
    kOrbitAngle = 7,
  };
  static constexpr std::int32_t kNoAlphaCap = -1;

  TweenEffect() = default;
  TweenEffect(const TweenEffect&) = delete;
  TweenEffect& operator=(const TweenEffect&) = delete;

  // Each restarts from scratch: both tracks rebuilt, the flags cleared; image and position kept.
  void SetPreset1();
  void SetPreset2();
  void SetPreset3();
  void SetPreset4();
  void SetPreset6();
  void SetPreset7();
  void SetPreset9();
  void SetPreset10();
  // The level-start banner: drops in, bounces, holds and fades.
  void SetPreset11();
  void SetPreset12();
  void SetPreset14();

  // One update; dt is the frame step in 10 ms updates.
  void Update(float dt);
  // Starts the closing animation; again only once it has closed.
  void Stop();
  // The picture at the position plus (x, y), scaled and rotated about its centre; alphaCap
  // kNoAlphaCap for none. Nothing without a picture.
  void Draw(Plumo::Graphics* g, std::int32_t alphaCap, std::int32_t x, std::int32_t y);

  // No keyframe left on the drawn channels; missing channels count as finished.
  bool IsFinished() const;
  // Keyframes reached against those still to come; 100 when there are none at all.
  std::int32_t GetProgressPercent() const;
  // The current alpha, truncated; 0 without channels.
  std::int32_t GetFirstKeyTime() const;
  // A channel's current value, truncated; 0 for a channel the track lacks.
  std::int32_t ChannelValue(std::size_t channel) const;
  float GetOrbitRadius() const;
  float GetOrbitAngle() const;

  // Advanced by Update and drawn by Draw.
  std::vector<TweenChannel> mChannels;
  // Copied into mChannels by Stop.
  std::vector<TweenChannel> mClosingChannels;
  Plumo::SharedItemRef<Plumo::PlumoImage> mImage;
  // The top-left corner; the default lies off the screen.
  std::int32_t mX = 2000;
  std::int32_t mY = 2000;
  // Storage for owners that lay out buttons about the picture; drawing keeps the centre.
  std::int32_t mPivotX = 0;
  std::int32_t mPivotY = 0;
  // No running channel has a keyframe left.
  bool mFinished = false;
  // The closing animation has drained; the owner clears it.
  bool mClosed = false;
  // The alpha from which dialogs show their buttons.
  std::int32_t mAlphaThreshold = 200;
  // Stop was called and the closing animation has not drained yet.
  bool mClosing = false;
  std::int32_t mPresetId = -1;

 private:
  struct Key {
    float target;
    float speed;
  };
  struct ChannelSpec {
    float start;
    std::int32_t period;
    std::vector<Key> keys;
  };

  void BeginPreset(std::int32_t id);
  // Appends a running and a closing channel, each at the next position of its track.
  void AddPair(const ChannelSpec& running, const ChannelSpec& closing);
  // The same pair for the x and the y scale.
  void AddScales(const ChannelSpec& running, const ChannelSpec& closing);
  // Fade in at the speed, no offset, scale up to 1.3 and back; the closing holds.
  void FadeInAndPulse(std::int32_t id, float alphaSpeed);
  static void Append(std::vector<TweenChannel>& track, const ChannelSpec& plan);
  // Scale up to 1.3 and back at 0.017 a step.
  static ChannelSpec Pulse();
  // The channel's value, or the fallback when the running track has no such channel.
  float ValueOr(std::size_t channel, float fallback) const;
};
