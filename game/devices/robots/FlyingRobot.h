// What the training and repair robots share: a staff member that flies. It wakes up on its
// landing pad when sent, flies to the device in 20 ticks, works there (each robot its own way),
// flies home, plays its landing animation and recharges before it may be sent again.
#pragma once

#include <array>
#include <cstdint>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/club/Staff.h"

namespace Plumo {

class FlyingRobot : public Staff {
 public:
  enum RobotState : std::int32_t { kWake = 0, kRest = 1, kFlight = 2, kWork = 3 };
  static constexpr std::int32_t kStates = 4;
  static constexpr std::int32_t kTypeId = 26;
  static constexpr std::int32_t kRechargeDuration = 2000;
  static constexpr float kFlightLength = 200.0f;
  static constexpr float kFlightStep = 10.0f;
  static constexpr float kDefaultSpeed = 6.0f;
  // Ticks per cel of the work animations.
  static constexpr std::int32_t kWorkCelTicks = 5;
  // The recharge bar sits this far below the pad's centre.
  static constexpr std::int32_t kBarDrop = 20;

  // A robot's pictures, sounds, sheet grids and cel offsets, by state.
  struct Look {
    const char* pictureFolder;
    const char* soundFolder;
    std::array<const char*, kStates> sheetNames;
    std::array<std::int32_t, kStates> columns;
    std::array<std::int32_t, kStates> rows;
    std::array<Point, kStates> offsets;
  };

  ~FlyingRobot() override;

  // Loads pictures and sounds and rests on the pad, charged (the look number is not used).
  void LoadAnimations(std::int32_t look);
  // The state machine, once per tick.
  void Update() override;
  // The pad, the current cel and, while recharging, the bar.
  void Draw(Graphics& g) override;
  void SetDefaultSpeed() { body.speed = kDefaultSpeed; }
  // Cels of a state's sheet (its grid, at least 1).
  std::int32_t CelsOf(std::int32_t which) const;

  bool charged = true;
  std::int32_t rechargeTicks = 1;
  std::int32_t rechargeDuration = kRechargeDuration;
  std::int32_t celTicks = 0;
  std::int32_t celDelay = 1;
  std::int32_t state = kRest;
  TDevice* target = nullptr;
  std::array<SharedItemRef<PlumoImage>, kStates> sheets;
  std::int32_t wakeSound = -1, restSound = -1, flightSound = -1, workSound = -1;
  SharedItemRef<PlumoImage> landingImage;
  Point position;
  Point flightFrom, flightTo;
  float flightFraction = 0.0f;
  float flightTravelled = 0.0f;
  float flightLength = kFlightLength;

 protected:
  explicit FlyingRobot(const Look& look);
  // Sent to a device: wakes up and will fly to its corner point; a null device is ignored.
  void SendTo(TDevice* device);
  // Reached the target: the robot's own start of work.
  virtual void OnArrived() {}
  // One tick at the target.
  virtual void WorkTick() = 0;
  // Stops the work sound and flies home, free again and recharging.
  void ReturnHome();
  void Play(std::int32_t sample);

 private:
  void StepCel();
  void FlightTick();
  // The recharge bar on the pad.
  void DrawRechargeBar(Graphics& g);

  const Look& mLook;
};

}  // namespace Plumo
