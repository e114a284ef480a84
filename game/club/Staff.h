// A staff member of the club: a placed object with a walking body. It waits at the staff place,
// walks to the device the registry sends it to, trains the client or repairs the device there and
// walks back when nothing more is asked of it. The hero and the robots are staff members too.
#pragma once

#include <cstdint>

#include "game/club/TBody.h"
#include "game/club/TDevice.h"

namespace Plumo {

class Staff : public TDevice {
 public:
  // The walking body the staff member owns.
  class sBody : public TBody {
   public:
    ~sBody() override = default;
  };

  // Looks: the two staff folders, the hero, the robots.
  static constexpr std::int32_t kLookMan = 0;
  static constexpr std::int32_t kLookBlonde = 1;
  static constexpr std::int32_t kLookHero = 2;
  static constexpr std::int32_t kLookRobotTrainer = 3;
  static constexpr std::int32_t kLookRobotFixer = 4;
  static constexpr std::int32_t kNoDeviceType = 28;
  static constexpr std::int32_t kIdleLimit = 800;
  static constexpr std::int32_t kFreezeEmitter = 42;
  // Animation states.
  static constexpr std::int32_t kWalkDown = 0;
  static constexpr std::int32_t kWalkUp = 1;
  static constexpr std::int32_t kWalkRight = 2;
  static constexpr std::int32_t kWalkLeft = 3;
  static constexpr std::int32_t kWin = 13;
  static constexpr std::int32_t kNothing = 16;
  static constexpr std::int32_t kStand = 17;
  static constexpr std::int32_t kTrain = 18;
  static constexpr std::int32_t kFix = 19;
  static constexpr const char* kHeroFolder = "data/hero/";

  Staff();
  ~Staff() override;

  void Draw(Graphics& g) override;
  // (trunc(x), trunc(y), width, height), without the offsets.
  Rect GetRect() override;
  void Update() override;
  void UpdateF(float step) override;

  // Standing at the place: the flags, speed, scale, look, pictures, rectangle and home spot.
  void Init(std::int32_t id, TDevice* place);
  // Clickable again and standing at its place as after Init.
  void ResetToPlace();
  void LoadLook(std::int32_t lookSet);
  // Walks along the graph's route from one device to the other.
  void GoTo(TDevice* from, TDevice* to);
  // Walks back to the registry's staff place.
  void ReturnToPlace();
  // A robot's rest timer restarts when it is made available.
  void SetAvailable(bool value);
  void ResetAnimation();
  std::int32_t GetAnimState() const;
  void SetAnimation(std::int32_t state);
  // Forgets the dispatch: sent, dispatched and the idle count.
  void ClearStaffLinks() {
    sent = false;
    dispatched = false;
    idleTicks = 0;
  }

  bool available = true;
  bool sent = false;
  std::int32_t freezeEffectId = -1;
  bool isRobotTrainer = false;
  bool isRobotFixer = false;
  bool isRobot = false;
  float effectX = 0.0f, effectY = 0.0f;
  SharedItemRef<PlumoImage> standPicture, walkDownPicture, walkUpPicture, walkSidePicture,
      winPicture, trainPicture, fixPicture;
  std::int32_t standDelay = 0;
  float homeX = 0.0f, homeY = 0.0f;
  std::int32_t celRows = 1, celColumns = 1;
  bool atDevice = false;
  bool animPause = false;
  std::int32_t animCounter = 0;
  bool nearEnd = false;
  bool isHero = false;
  bool visible = true;
  bool mirrored = false;
  sBody body;
  bool dispatched = false;
  TDevice* targetDevice = nullptr;
  // Updates spent standing at a device that asks nothing of it.
  std::int32_t idleTicks = 0;
  std::int32_t idleLimit = kIdleLimit;
  // The picture of the current animation.
  PlumoImage* currentPicture = nullptr;

 private:
  // The look's row in the staff tables; a look outside them reads look 0.
  std::size_t TableLook() const;
  void SetLookRect(std::int32_t anim);
  void PlaceAtHome(TDevice* place);
  void ArriveAtDevice();
  void UpdateFreeze();
  float BaseSpeed() const;
  // One frame step of the animation; false while it holds.
  void StepFrame(std::int32_t state);
  std::int32_t CelCount() const { return celRows * celColumns; }
};

}  // namespace Plumo
