// The fixed contents of the tween presets. Within a preset the running and closing channels are
// appended alternately; each channel's role is its position in its track.
#include <utility>

#include "game/shell/TweenEffect.h"

namespace {

// Step periods: alpha, offset, the unused channel and the orbit step every second update, scale
// and rotation on every update.
constexpr std::int32_t kSlow = 2;
constexpr std::int32_t kFast = 0;

// Single-precision values of -pi/2, -pi/4, pi and -pi.
constexpr float kMinusHalfPi = -1.5707964f;
constexpr float kMinusQuarterPi = -0.7853982f;
constexpr float kPi = 3.1415927f;

}  // namespace

TweenEffect::ChannelSpec TweenEffect::Pulse() { return {1, kFast, {{1.3f, 0.017f}, {1, 0.017f}}}; }

void TweenEffect::BeginPreset(std::int32_t id) {
  mPresetId = id;
  mFinished = false;
  mClosed = false;
  mClosing = false;
  mChannels.clear();
  mClosingChannels.clear();
}

void TweenEffect::Append(std::vector<TweenChannel>& track, const ChannelSpec& plan) {
  TweenChannel channel(static_cast<std::int32_t>(track.size()), plan.start, plan.period);
  for (const Key& key : plan.keys) channel.AddKey(key.target, key.speed);
  track.push_back(std::move(channel));
}

void TweenEffect::AddPair(const ChannelSpec& running, const ChannelSpec& closing) {
  Append(mChannels, running);
  Append(mClosingChannels, closing);
}

void TweenEffect::AddScales(const ChannelSpec& running, const ChannelSpec& closing) {
  AddPair(running, closing);  // x
  AddPair(running, closing);  // y
}

void TweenEffect::FadeInAndPulse(std::int32_t id, float alphaSpeed) {
  BeginPreset(id);
  AddPair({0, kSlow, {{255, alphaSpeed}}}, {255, kSlow, {{255, 0}}});
  AddPair({0, kSlow, {{0, 0}}}, {0, kSlow, {{0, 0}}});
  AddScales(Pulse(), {1, kFast, {{1, 0}}});
}

void TweenEffect::SetPreset1() {
  BeginPreset(1);
  AddPair({0, kSlow, {{255, 18}}}, {255, kSlow, {{0, 18}}});
  AddPair({120, kSlow, {{10, 10}, {34, 5}}}, {34, kSlow, {{10, 5}, {120, 10}}});
  AddPair({1, kFast, {{1, 0}}}, {1, kFast, {{1, 0}}});
}

void TweenEffect::SetPreset2() {
  BeginPreset(2);
  AddPair({0, kSlow, {{255, 18}}}, {255, kSlow, {{0, 18}}});
  AddPair({25, kSlow, {{34, 0.6f}}}, {34, kSlow, {{25, 0.6f}}});
  AddScales({0.4f, kFast, {{1.15f, 0.035f}, {1, 0.025f}}},
            {0.6f, kFast, {{1.15f, 0.025f}, {0.4f, 0.035f}}});
}

void TweenEffect::SetPreset3() {
  BeginPreset(3);
  AddPair({0, kSlow, {{255, 18}}}, {255, kSlow, {{0, 18}}});
  AddPair({25, kSlow, {{34, 0.6f}}}, {34, kSlow, {{25, 0.6f}}});
  AddScales({1, kFast, {{1.3f, 0.015f}, {1, 0.025f}}},
            {1, kFast, {{1.15f, 0.025f}, {0.4f, 0.035f}}});
}

void TweenEffect::SetPreset4() {
  BeginPreset(4);
  AddPair({255, kSlow, {{0, 4.5f}}}, {255, kSlow, {{255, 0}}});
  AddPair({0, kSlow, {{-20, 3}, {100, 2}}}, {0, kSlow, {{0, 0}}});
  AddScales({1, kFast, {{1.4f, 0.025f}, {0.8f, 0.015f}}},
            {0.4f, kFast, {{1.4f, 0.035f}, {1, 0.025f}}});
  AddPair({0, kFast, {{kMinusHalfPi, 0.014f}}}, {1, kFast, {{1, 0}}});
}

void TweenEffect::SetPreset6() {
  BeginPreset(6);
  AddPair({255, kSlow, {{0, 10.5f}}}, {255, kSlow, {{255, 0}}});
  AddPair({0, kSlow, {{100, 2}}}, {0, kSlow, {{0, 0}}});
  AddScales({1, kFast, {{1, 0}}}, {1, kFast, {{1, 0}}});
  AddPair({0, kFast, {{kMinusQuarterPi, 0.02f}}}, {1, kFast, {{1, 0}}});
}

void TweenEffect::SetPreset7() { FadeInAndPulse(7, 18); }

void TweenEffect::SetPreset9() { FadeInAndPulse(9, 25); }

void TweenEffect::SetPreset10() {
  BeginPreset(10);
  // Starts above 255: the picture stays opaque until the alpha falls below it.
  AddPair({800, kSlow, {{0, 10}}}, {255, kSlow, {{0, 10}}});
  AddPair({0, kSlow, {{380, 4}, {360, 3}, {380, 3}}}, {380, kSlow, {{380, 0}}});
  AddScales({1, kFast, {{1, 0}}}, {1, kFast, {{1, 0}}});
  // Only the closing track has a rotation channel.
  Append(mClosingChannels, {0, kFast, {{0, 0}}});
}

void TweenEffect::SetPreset11() {
  BeginPreset(11);
  // The closing alpha climbs above 255 first: the banner holds opaque, then fades.
  AddPair({0, kSlow, {{255, 25}}}, {255, kSlow, {{455, 2}, {0, 12}}});
  AddPair({0, kSlow, {{380, 6}, {360, 3}, {380, 3}}}, {380, kSlow, {{380, 0}}});
  AddScales({1, kFast, {{1, 0}}}, {1, kFast, {{1, 0}}});
}

void TweenEffect::SetPreset12() {
  BeginPreset(12);
  AddPair({0, kSlow, {{255, 12}}}, {255, kSlow, {{0, 6}}});
  AddPair({0, kSlow, {{0, 0}}}, {0, kSlow, {{-30, 1}}});
  AddScales(Pulse(), {1, kFast, {}});
}

void TweenEffect::SetPreset14() {
  BeginPreset(14);
  AddPair({0, kSlow, {{255, 24}}}, {255, kSlow, {{0, 24}}});
  AddPair({0, kSlow, {{0, 0}}}, {0, kSlow, {{0, 0}}});
  AddScales(Pulse(), {1, kFast, {}});
  AddPair({-0.7f, kFast, {{0, 0.04f}, {0.012f, 0.0002f}, {-0.1f, 0.02f}, {0, 0.02f}}},
          {0, kFast, {{0, 0}}});
  AddPair({0, kSlow, {{0, 0}}}, {0, kSlow, {{0, 0}}});
  AddPair({40, kSlow, {{20, 1}, {40, 2}, {0, 4}}}, {10, kSlow, {{10, 0}}});
  AddPair({kPi, kSlow, {{-kPi, 0.22f}}}, {0, kSlow, {{0, 0}}});
}
