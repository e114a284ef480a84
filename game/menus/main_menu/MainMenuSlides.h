// The main menu's opening: the eleven slide sprites with their speed profile, the offsets of the
// things that ride on them, and the logo that plays once both title pieces have arrived.
#pragma once

#include <cstdint>
#include <vector>

#include "game/menus/main_menu/MainMenuSprites.h"

namespace GameScreens {

// Indices of the slide sprites that something rides on or waits for.
enum SlideIndex : std::size_t {
  kSlideAccounts = 0,
  kSlideAccountPanel = 1,
  kSlideTitleBack = 2,
  kSlideExit = 5,
  kSlideOptions = 6,
  kSlideSurvival = 7,
  kSlideRelax = 8,
  kSlidePlay = 9,
  kSlideTitle = 10,
  kSlideCount = 11,
};

constexpr float kSlowRadius = 50.0f;
constexpr float kMinSlideSpeed = 0.8f;

// The cursor the account panel asks for after a step.
enum class SlideCursor { kNone, kArrow, kHand };

std::vector<SlideSprite> MakeOpeningSprites(const MenuImageLoader& load);

// One pass at frame factor f: each moving sprite heads for its first waypoint at full speed
// until slowRadius before it, then slower down to minSpeed; a waypoint within minSpeed is done
// (the position is not snapped). Then the account panel's cursor.
SlideCursor StepOpeningSprites(std::vector<SlideSprite>& sprites, float f,
                               float slowRadius = kSlowRadius, float minSpeed = kMinSlideSpeed);

// How far a sprite still is from its current waypoint, truncated; 0 once it has arrived.
std::int32_t RideOffsetX(const SlideSprite& sprite);
std::int32_t RideOffsetY(const SlideSprite& sprite);
// True when the sprite exists and has no waypoint left.
bool SlideArrived(const std::vector<SlideSprite>& sprites, std::size_t index);

// The logo: 4 columns x 10 rows of cels; the intro runs every cel once, then the loop rests on
// cel 32, runs 33..39 and comes back to 32.
struct LogoAnimation {
  static constexpr std::int32_t kColumns = 4;
  static constexpr std::int32_t kRows = 10;
  static constexpr std::int32_t kCels = kColumns * kRows;
  static constexpr std::int32_t kLoopCel = 32;
  static constexpr std::int32_t kPause = 250;

  float x = 494.0f;
  float y = 105.0f;
  std::int32_t alpha = 0;
  std::int32_t frame = 0;
  std::int32_t frameDelay = 2;
  std::int32_t tick = 0;
  bool looping = false;
  bool started = false;
  std::int32_t pauseTick = 0;

  // One UpdateF call; without a picture the counters run but no cel advances.
  void Step(bool hasImage);
};

}  // namespace GameScreens
