// The main menu's animated pictures: the idle sprites (eyes, hands, shines, flowers), the
// opening slide sprites and the logo, with their tables and their steps. Angles are in degrees.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"

namespace GameScreens {

using MenuImageRef = Plumo::SharedItemRef<Plumo::PlumoImage>;
// Loads a picture by its path without extension (an empty reference when it fails).
using MenuImageLoader = std::function<MenuImageRef(const char* path)>;

struct EyesSprite {
  MenuImageRef image;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t openTicks = 0;  // ticks the eyes picture stays shown
  std::int32_t tick = 0;
  std::int32_t waitTicks = 0;  // ticks before it shows
  bool visible = false;
};

struct HandSprite {
  MenuImageRef image;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t pivotX = 0;
  std::int32_t pivotY = 0;
  std::int32_t swingTicks = 80;  // least length of a wave
  std::int32_t tick = 0;
  std::int32_t startTick = 0;  // tick at which the next wave starts
  float angle = 0.0f;
  float maxAngle = 20.0f;
  std::int32_t direction = 1;
};

struct ShineSprite {
  MenuImageRef image;
  std::int32_t x = 0;
  std::int32_t y = 0;
  float alpha = 0.0f;  // 0..255
  float alphaStep = 0.9f;
  std::int32_t tick = 0;
  std::int32_t delay = 0;  // ticks before a flash starts
  float angle = 0.0f;
  std::int32_t pivotX = 31;
  std::int32_t pivotY = 21;
};

struct FlowerSprite {
  MenuImageRef image;
  std::int32_t x = 0;
  std::int32_t y = 0;
  float alpha = 255.0f;
  float angle = 0.0f;
  float angleStep = 0.0f;  // per tick
  std::int32_t pivotX = 0;
  std::int32_t pivotY = 0;
};

struct SlideSprite {
  float x = 0.0f;
  float y = 0.0f;
  // Waypoints still to reach, kept in step.
  std::vector<float> pathX;
  std::vector<float> pathY;
  float speed = 0.0f;
  MenuImageRef image;
  bool moving = true;
  bool isAccountPanel = false;
  bool hovered = false;
  bool handCursorShown = false;
};

using EyesList = std::vector<std::unique_ptr<EyesSprite>>;
using HandList = std::vector<std::unique_ptr<HandSprite>>;
using ShineList = std::vector<std::unique_ptr<ShineSprite>>;
using FlowerList = std::vector<std::unique_ptr<FlowerSprite>>;

// The construction tables; the random draws are made in the records' order.
EyesList MakeEyes(const MenuImageLoader& load);
HandList MakeHands(const MenuImageLoader& load);
ShineList MakeShines(const MenuImageLoader& load);
FlowerList MakeFlowers(const MenuImageLoader& load);

// One update tick of each idle list.
void StepEyes(EyesList& eyes);
void StepHands(HandList& hands);
void StepShines(ShineList& shines);
void StepFlowers(FlowerList& flowers);

}  // namespace GameScreens
