// What the screens share (the map, the comics, the result screen and the menus): the map's button
// ids and the comics' skip button offset, the cursors they set, the application's sounds and
// pictures, the game's audio, and small readers of sizes and tweens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/images/PlumoImage.h"
#include "framework/images/SharedImageCache.h"
#include "framework/util/SharedItem.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"
#include "game/shell/TweenEffect.h"

namespace Plumo::screenshared {

// The map's buttons besides the main menu's.
inline constexpr std::int32_t kPlayButtonId = 1;
inline constexpr std::int32_t kAwardsButtonId = 3;
inline constexpr std::int32_t kBackButtonId = 5;

inline constexpr std::int32_t kNormalCursor = 0;
inline constexpr std::int32_t kHandCursor = 1;
inline constexpr std::int32_t kPressedCursor = 4;

// The comics' skip button lies this far right of and below its place.
inline constexpr std::int32_t kSkipButtonOffset = 4;

// The application's shared picture of the file; empty without an application.
inline SharedItemRef<PlumoImage> SharedPicture(const std::string& name) {
  SharedImageCache* cache = gApp != nullptr ? gApp->GetSharedImageCache() : nullptr;
  return cache != nullptr ? cache->GetSharedImage(name, std::string(), true)
                          : SharedItemRef<PlumoImage>();
}

// The application's sounds and cursor; nothing without an application.
inline SoundManager* Sounds() { return gApp != nullptr ? gApp->GetSoundManager() : nullptr; }
inline void SetCursor(std::int32_t cursor) {
  if (gApp != nullptr) gApp->SetCursor(cursor);
}

// The game's audio; null before it exists.
inline TAudio* Audio() { return TInstances::Instance().Audio; }

// A sample of the sound table; nothing without the game's audio.
inline void Play(std::int32_t sound) {
  if (TAudio* audio = Audio()) audio->PlaySample(sound, true);
}

// Toward zero.
inline std::int32_t Trunc(float value) { return static_cast<std::int32_t>(value); }

// 0 for no picture.
inline std::int32_t WidthOf(const SharedItemRef<PlumoImage>& image) {
  return image.Get() ? image.Get()->GetWidth() : 0;
}
inline std::int32_t HeightOf(const SharedItemRef<PlumoImage>& image) {
  return image.Get() ? image.Get()->GetHeight() : 0;
}

// The channel's current value; 0 when the tween has no such channel.
inline float Channel(const TweenEffect& tween, std::size_t channel) {
  return channel < tween.mChannels.size() ? tween.mChannels[channel].mValue : 0.0f;
}

}  // namespace Plumo::screenshared
