/*
 * Builds the menu's idle sprites from fixed tables and animates them one tick at a time. Eyes and
 * shines run on their own counters, flowers simply keep turning, and the two hands share a
 * schedule in which the end of one wave sets the start ticks of both. The steps change only
 * counters, angles, alpha and visibility; the pictures are set once, when the lists are made.
 */
#include "game/menus/main_menu/MainMenuSprites.h"

#include "framework/util/Random.h"

namespace GameScreens {

namespace {

struct EyesRow {
  const char* path;
  std::int32_t x, y;
};
constexpr EyesRow kEyes[] = {
    {"data/mainmenu/hero_eyes", 194, 178},  {"data/mainmenu/girl_eyes", 692, 424},
    {"data/mainmenu/men_eyes", 551, 426},   {"data/mainmenu/oldmen_eyes", 919, 425},
    {"data/mainmenu/robot_eyes", 832, 424},
};

struct ShineRow {
  const char* path;
  std::int32_t x, y, delay;
};
constexpr ShineRow kShines[] = {
    {"data/mainmenu/shine1", 538, 27, 400},
    {"data/mainmenu/shine2", 752, 116, 450},
    {"data/mainmenu/shine3", 867, 84, 500},
    {"data/mainmenu/shine4", 579, 100, 400},
};

struct FlowerRow {
  const char* path;
  std::int32_t x, y;
  float angleStep;
  std::int32_t pivotX, pivotY;
};
constexpr FlowerRow kFlowers[] = {
    {"data/mainmenu/flower0", -82, 97, 0.1f, 208, 215},
    {"data/mainmenu/flower1", 250, 162, -0.3f, 138, 137},
    {"data/mainmenu/flower2", 680, 523, 0.5f, 144, 141},
    {"data/mainmenu/flower3", 634, 213, -0.5f, 144, 140},
    {"data/mainmenu/flower4", 853, 343, 0.45f, 108, 105},
    {"data/mainmenu/flower5", 81, -93, 0.4f, 107, 103},
    {"data/mainmenu/flower6", 387, -73, -0.2f, 107, 99},
    {"data/mainmenu/flower7", 371, 518, -0.3f, 106, 104},
    {"data/mainmenu/flower8", 747, -163, -0.3f, 106, 104},
    {"data/mainmenu/flower9", -82, 443, 0.35f, 205, 215},
};

// Calling an empty std::function would throw, so no loader means an empty picture reference.
MenuImageRef loadOrEmpty(const MenuImageLoader& load, const char* path) {
  return load ? load(path) : MenuImageRef();
}

float absf(float v) { return v < 0.0f ? -v : v; }

}  // namespace

EyesList MakeEyes(const MenuImageLoader& load) {
  EyesList eyes;
  for (const EyesRow& row : kEyes) {
    auto sprite = std::make_unique<EyesSprite>();
    sprite->image = loadOrEmpty(load, row.path);
    sprite->x = row.x;
    sprite->y = row.y;
    // The draws are separate statements, which fixes their order; merging them into one expression
    // could change which value gets which draw.
    sprite->openTicks = 8 + Plumo::RandRange(8);
    // The first wait adds two draws, while the later ones in StepEyes add one.
    const std::int32_t wait = 150 + Plumo::RandRange(60);
    sprite->waitTicks = wait + Plumo::RandRange(30);
    eyes.push_back(std::move(sprite));
  }
  return eyes;
}

HandList MakeHands(const MenuImageLoader& load) {
  HandList hands;
  auto girl = std::make_unique<HandSprite>();
  girl->image = loadOrEmpty(load, "data/mainmenu/girl_hand");
  girl->x = 663;
  girl->y = 443;
  girl->pivotX = 20;
  girl->pivotY = 77;
  girl->startTick = 300 + Plumo::RandRange(200);
  auto men = std::make_unique<HandSprite>();
  men->image = loadOrEmpty(load, "data/mainmenu/men_hand");
  men->x = 616;
  men->y = 394;
  men->pivotX = 3;
  men->pivotY = 75;
  // Counted from the girl's start so that her hand waves first: with draws of 100 and 50 she
  // starts at tick 400 and the other hand at 750.
  men->startTick = 300 + Plumo::RandRange(200) + girl->startTick;
  hands.push_back(std::move(girl));
  hands.push_back(std::move(men));
  return hands;
}

ShineList MakeShines(const MenuImageLoader& load) {
  ShineList shines;
  for (const ShineRow& row : kShines) {
    auto sprite = std::make_unique<ShineSprite>();
    sprite->image = loadOrEmpty(load, row.path);
    sprite->x = row.x;
    sprite->y = row.y;
    sprite->delay = row.delay;
    shines.push_back(std::move(sprite));
  }
  return shines;
}

FlowerList MakeFlowers(const MenuImageLoader& load) {
  FlowerList flowers;
  for (const FlowerRow& row : kFlowers) {
    auto sprite = std::make_unique<FlowerSprite>();
    sprite->image = loadOrEmpty(load, row.path);
    sprite->x = row.x;
    sprite->y = row.y;
    sprite->angleStep = row.angleStep;
    sprite->pivotX = row.pivotX;
    sprite->pivotY = row.pivotY;
    flowers.push_back(std::move(sprite));
  }
  return flowers;
}

// One cycle is hidden, shown, then restarted with new lengths. With waitTicks 170 and openTicks 10
// the picture is hidden for ticks 1 to 169, shown for 170 to 179, and tick 180 hides it and starts
// over.
void StepEyes(EyesList& eyes) {
  for (auto& e : eyes) {
    ++e->tick;
    if (e->tick < e->waitTicks) {
      e->visible = false;
    } else if (e->tick < e->waitTicks + e->openTicks) {
      e->visible = true;
    } else {
      e->visible = false;
      e->tick = 0;
      e->openTicks = 8 + Plumo::RandRange(8);
      e->waitTicks = 150 + Plumo::RandRange(60);
    }
  }
}

void StepHands(HandList& hands) {
  for (std::size_t i = 0; i < hands.size(); ++i) {
    HandSprite& hand = *hands[i];
    ++hand.tick;
    if (hand.tick < hand.startTick) continue;
    // The limit is tested before the move, so the angle may pass maxAngle by up to one 0.8 step
    // before it turns back.
    if (absf(hand.angle) > hand.maxAngle) hand.direction = -hand.direction;
    hand.angle += static_cast<float>(hand.direction) * 0.8f;
    // A wave ends only after swingTicks and with the hand within 2 degrees of rest, so it does not
    // snap back from a wide angle. The small angle left over is where the next wave begins.
    if (hand.tick < hand.swingTicks + hand.startTick || absf(hand.angle) > 2.0f) continue;
    // The wave ends and is handed to the other hand.
    hand.direction = 1;
    hand.tick = 0;
    // A lone hand has no partner to hand over to and just draws its next start.
    if (hands.size() < 2) {
      hand.startTick = 300 + Plumo::RandRange(200);
      continue;
    }
    HandSprite& other = *hands[i == 0 ? 1 : 0];
    other.startTick = 300 + Plumo::RandRange(300);
    // Placed after the other hand's start, so that the other one is due first.
    hand.startTick = 300 + Plumo::RandRange(200) + other.startTick;
    // The other counter kept running during this wave. If it is already past this hand's new
    // start, it begins again from 0.
    if (other.tick >= hand.startTick) other.tick = 0;
  }
}

// After the delay, alpha climbs by 0.9 a tick, passes 255 after about 284 ticks and falls back as
// long, while the picture turns 1 degree a tick.
void StepShines(ShineList& shines) {
  for (auto& s : shines) {
    ++s->tick;
    if (s->tick >= s->delay) {
      s->alpha += s->alphaStep;
      s->angle += 1.0f;
    }
    if (s->alpha >= 255.0f) s->alphaStep = -s->alphaStep;
    // The sign test matters: a waiting shine also has alpha 0, but its step is positive. Without
    // the test tick would be cleared on every call and the delay would never run out.
    if (s->alpha <= 0.0f && s->alphaStep < 0.0f) {
      s->alpha = 0.0f;
      s->tick = 0;
      s->angle = 0.0f;
      s->alphaStep = absf(s->alphaStep);
    }
  }
}

// The sign of angleStep gives the direction of turning. The angle is not wrapped; at 0.1 a tick a
// full turn takes 3600 ticks.
void StepFlowers(FlowerList& flowers) {
  for (auto& f : flowers) f->angle += f->angleStep;
}

}  // namespace GameScreens
