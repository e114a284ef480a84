/*
 * Walks a robot between two fixed points and brings in an extra client when armed. Update calls
 * AnimStep, which moves the robot by a fraction of the current leg and calls SwapLeg at its end,
 * and then checks the clients manager's counter. The integer position is what DrawBack uses, and x
 * and y are kept equal to it for the rest of the device code.
 */
#include "game/devices/bonuses/robotAdvert.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "game/club/ClientsManager.h"
#include "game/club/ClubPictures.h"
#include "game/club/TGame.h"
#include "game/devices/bonuses/BonusPictures.h"

namespace gameSystem {

namespace {

constexpr std::int32_t kWidth = 128;
constexpr std::int32_t kHeight = 80;
constexpr std::int32_t kSheetDx = 25;
constexpr std::int32_t kSheetDy = 10;
constexpr std::int32_t kAdvertCels = robotAdvert::kColumns * robotAdvert::kRows;
constexpr std::int32_t kAdvertFrameDelay = 2;
constexpr std::int32_t kAdvertWorkLength = 1000;
constexpr float kStride = 10.0f;
// Sorted behind the other objects.
constexpr std::int32_t kDepthBias = -100;
constexpr robotAdvert::IntPoint kWalkStart{418, 38};

}  // namespace

robotAdvert::robotAdvert() = default;

robotAdvert::~robotAdvert() = default;

void robotAdvert::Load(std::int32_t px, std::int32_t py, std::int32_t layer) {
  x = static_cast<float>(px);
  y = static_cast<float>(py);
  clickPriority = layer;
  workOffsetX = kSheetDx;
  workOffsetY = kSheetDy;
  robotImage = Plumo::LoadClubSheet(kRobotPicture, kColumns, kRows);
  facingLeft = false;
  // The spots are laid out from the level's x and y, so this must run before the walk start
  // replaces them.
  PlaceBonusSpots(*this, kWidth, kHeight);
  // The walk is fixed whatever the level entry said; the spots stay where they were laid out.
  x = static_cast<float>(kWalkStart.x);
  y = static_cast<float>(kWalkStart.y);
  legFraction = 0.0f;
  legTravelled = 0.0f;
  // At a stride of 10 a leg takes 400 steps whatever its distance: 404 pixels for the first one,
  // 418 for those after it.
  legLength = 4000.0f;
  animFrame = 0;
  robotFrameTicks = 0;
  robotFrameDelay = 5;
  animDelay = kAdvertFrameDelay;
  takesClients = false;
  working = true;
  progress = 1;
  workLength = kAdvertWorkLength;
  extraClientArmed = false;
  pointA = {404, 38};
  pointB = {822, 38};
  position = legStart = kWalkStart;
  legTarget = pointB;
  depthBias = kDepthBias;
}

void robotAdvert::SwapLeg() {
  legStart = position;
  // Reads facingLeft before it flips: a robot that arrived facing right now heads for pointA, and
  // one facing left for pointB.
  legTarget = facingLeft ? pointB : pointA;
  facingLeft = !facingLeft;
}

void robotAdvert::AnimStep() {
  robotFrameTicks += 1;
  if (robotFrameTicks >= robotFrameDelay) {
    robotFrameTicks = 0;
    animFrame = (animFrame + 1) % kAdvertCels;
  }
  if (legFraction < 1.0f) {
    legTravelled += kStride;
    legFraction = legTravelled / legLength;
    // Computed from the leg's start each time, so truncation never adds up. On the first leg, step
    // 100 gives a fraction of 0.25 and x = 418 + 101 = 519.
    position.x =
        legStart.x + Plumo::TruncFloat(static_cast<float>(legTarget.x - legStart.x) * legFraction);
    position.y =
        legStart.y + Plumo::TruncFloat(static_cast<float>(legTarget.y - legStart.y) * legFraction);
    x = static_cast<float>(position.x);
    y = static_cast<float>(position.y);
  }
  if (legFraction >= 1.0f) {
    legFraction = 0.0f;
    legTravelled = 0.0f;
    // Snaps to the exact end before SwapLeg, which takes position as the start of the next leg.
    position = legTarget;
    x = static_cast<float>(position.x);
    y = static_cast<float>(position.y);
    SwapLeg();
  }
}

void robotAdvert::Update() {
  AnimStep();
  Plumo::ClientsManager* clients = game != nullptr ? game->clientsManager : nullptr;
  if (clients == nullptr || !extraClientArmed) return;
  // Held in 64 bits because the square can outgrow 32: a counter of 50000 gives 2500000000.
  const std::int64_t timer = clients->spawnCounter;
  // The extra client comes once the counter's square reaches the interval, so at 900 it waits for
  // 30.
  if (timer * timer < clients->spawnInterval) return;
  clients->SpawnClientNow(true);
  // Cleared after the spawn, so one arming brings one client even if that call should set the flag
  // again.
  extraClientArmed = false;
}

void robotAdvert::DrawBack(Plumo::Graphics& g) {
  Plumo::PlumoImage* sheet = robotImage.Get();
  if (sheet == nullptr) return;
  const std::int32_t columns = kColumns;
  const std::int32_t celWidth = sheet->GetWidth() / columns;
  const std::int32_t celHeight = sheet->GetHeight() / kRows;
  // Cels run row by row: frame 7 of 5 columns is column 2, row 1.
  const Plumo::Rect cel((animFrame % columns) * celWidth, (animFrame / columns) * celHeight,
                        celWidth, celHeight);
  Plumo::Transform transform;
  transform.Scale(scale, scale);
  // A negative x scale mirrors the one sheet for the walk to the left.
  transform.Scale(facingLeft ? -kDrawScale : kDrawScale, kDrawScale);
  g.DrawImageTransform(sheet, transform, cel, static_cast<float>(position.x),
                       static_cast<float>(position.y));
}

}  // namespace gameSystem
