// The room of a level: the floor, the walls with the entrance door and the street behind them,
// each a placed object in three looks (the street in one). It animates the door when clients
// pass it, carries the survival counter on the walls and tells the clients whether the floor and
// the walls were upgraded when the level started.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/club/TDevice.h"

namespace Plumo {

class Graphics;
class Object;

class interierManager {
 public:
  static constexpr std::int32_t kDoorCels = 5;
  // Parts of the records.
  static constexpr std::int32_t kFloorPart = 0;
  static constexpr std::int32_t kWallsPart = 1;
  static constexpr std::int32_t kStreetPart = 3;
  // Looks of the floor and the walls: 0 basic, 1 and 2 the upgrades.
  static constexpr std::int32_t kTopLevel = 2;

  // One piece of the room; `level` picks the picture drawn, `part` says which piece it is.
  class sUpgrade : public TDevice {
   public:
    explicit sUpgrade(interierManager* owner) : owner(owner) {}
    ~sUpgrade() override;
    // The picture of `level`; the walls add the door and, in survival, the angry counter.
    void Draw(Graphics& g) override;
    // Keeps a look (clamped to 0..2) and plays the upgrade chime.
    void SetLevel(std::int32_t value);

    // The stored look was above 0 when the level started.
    bool isOn = false;
    interierManager* owner = nullptr;
  };

  interierManager() = default;
  ~interierManager();
  interierManager(const interierManager&) = delete;
  interierManager& operator=(const interierManager&) = delete;

  // Builds the current stage's room from the stored looks and arms the door.
  void LoadStageDecor();
  // Appends the floor, the street and the walls, in this order.
  void AddObjects(std::vector<Object*>& list);
  // Floor upgraded: clients wait more patiently.
  bool IsFirstUpgradeOn() const;
  // Walls upgraded: clients pay more.
  bool IsSecondUpgradeOn() const;
  // One tick of the entrance door: a request opens it, holds it and lets it close again.
  void UpdateDoor();
  // Cels of the door's grid.
  std::int32_t DoorCelCount() const { return kDoorCels; }

  std::unique_ptr<sUpgrade> floorRecord;
  std::unique_ptr<sUpgrade> wallsRecord;
  std::unique_ptr<sUpgrade> streetRecord;
  // The floor and the walls records, in this order (not owned).
  std::vector<sUpgrade*> upgrades;
  SharedItemRef<PlumoImage> survivalIcon;
  SharedItemRef<PlumoImage> smileDownIcon;
  // How often the decor was loaded.
  std::int32_t decorLoads = 0;

  std::vector<SharedItemRef<PlumoImage>> doorImage;
  // The stage has a door point; without one no door is drawn.
  bool doorPlaced = false;
  std::int32_t doorX = 0;
  std::int32_t doorY = 0;
  bool doorAnimating = false;
  std::int32_t doorStep = 1;
  std::int32_t doorFrame = 0;
  std::int32_t doorTimer = 0;
  std::vector<std::int32_t> doorFrameDelays{5, 10};
  bool doorFrameDue = false;
  // Set by clients passing the entrance.
  bool doorOpenRequest = false;
  std::int32_t doorHoldTicks = 0;
  std::int32_t doorHoldLimit = 100;

 private:
  std::unique_ptr<sUpgrade> MakeRecord(std::int32_t part, const char* pattern,
                                       std::int32_t pictures, std::int32_t stage);
  void LoadDoor(std::int32_t stage);
  // The walls' extras: the door cel and the survival counter.
  void DrawWallExtras(Graphics& g);
};

// A stored look as the room can show it: 0..2.
std::int32_t ClampInteriorLevel(std::int32_t value);
// The profile key of a stage's floor (part 0) or walls (any other part) look.
std::wstring InteriorKey(std::int32_t part, std::int32_t stage);

}  // namespace Plumo
