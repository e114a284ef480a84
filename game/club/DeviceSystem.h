// The level's registry of everything placed on the club floor that does not walk: the devices it
// owns, the free places for bonuses, the work-speed bonus, the placed types, the staff-call queue
// with its marker picture, and the per-tick dispatch of staff and robots to the queued devices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "framework/widgets/Point.h"
#include "framework/widgets/Rect.h"

namespace Plumo {

class Client;
class Staff;
class TDevice;

class DeviceSystem {
 public:
  static constexpr const char* kTickPicture = "data/objects/tick";
  // Type ids the registry asks about.
  static constexpr std::int32_t kTypeArticle = 0;
  static constexpr std::int32_t kTypeRelaxChair = 7;
  static constexpr std::int32_t kTypeShower = 11;
  static constexpr std::int32_t kTypeTowel = 22;
  static constexpr std::int32_t kTypeStaffPlace = 23;
  static constexpr std::int32_t kTypePseudoExit = 24;
  static constexpr std::int32_t kTypeNone = 28;
  // Where a nearest search starts, and what TakeFreePlace answers with no place left.
  static constexpr float kFarAway = 1024.0f;
  // The search start of FindLeftmostShower.
  static constexpr std::int32_t kNoShower = 9999;

  struct FreePlace {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool taken = false;
  };

  // An empty registry with the queue marker picture.
  DeviceSystem();
  // Deletes every device in list order, then stops and clears the looping work sounds.
  ~DeviceSystem();
  DeviceSystem(const DeviceSystem&) = delete;
  DeviceSystem& operator=(const DeviceSystem&) = delete;

  // Builds the kind the name stands for at (x, y) and appends it; FREE_PLACE_1..3 add a free
  // place instead, and the staff place hires the level's starting staff. value is stored, flag is
  // not used. Returns the device built, or none.
  TDevice* CreateDevice(const std::string& name, std::int32_t x, std::int32_t y, std::int32_t sale,
                        std::int32_t value, bool flag);

  // Look-ups: the first in list order, or none.
  TDevice* FindDeviceOfKind(std::int32_t typeId) const;
  TDevice* FindStaffPlace() const;
  TDevice* FindFreeShower() const;
  // Skips the device the clients manager's selected client is heading to.
  TDevice* FindFreeArticle() const;
  bool HasUsableDeviceOfKind(std::int32_t typeId) const;
  // Integer position of the rightmost article, (0, 0) with none.
  Point FindRightmostArticle() const;
  // Integer position of the leftmost shower, (kNoShower, kNoShower) with none.
  Point FindLeftmostShower() const;

  bool HasFreePlace() const;
  // Claims the first untaken place; (0, 0) and no change when none is left.
  Point TakeFreePlace();

  std::vector<std::int32_t> GetPlacedTypes() const { return placedTypes; }
  void CollectDevices(std::vector<TDevice*>& out) const;
  void ClearHighlights();

  void UpdateF(float dt);
  // The staff-call dispatch around every device's tick.
  void Update();
  void AssignRobot(TDevice* device, Staff* robot);

  // The device a carried client would land on, or none.
  TDevice* FindDropTarget(Client* client, std::int32_t dx, std::int32_t dy);
  // A random usable exercise type on the floor; kTypeNone with none.
  std::int32_t PickRandomExerciseType() const;
  // The same without type t; falls back to PickRandomExerciseType.
  std::int32_t PickRandomExerciseTypeExcept(std::int32_t t) const;

  void AddToStaffQueue(TDevice* device);
  // The device's place in the staff-call queue, -1 when absent.
  std::int32_t FindInStaffQueue(const TDevice* device) const;
  void RemoveFromStaffQueue(TDevice* device);

  // Survival and relax: the next rung of the level's price ladder for every device still for
  // sale.
  void RaiseSalePrices();

  std::vector<FreePlace> freePlaces;
  bool workSpeedBonusOn = false;
  std::int32_t workSpeedBonus = 0;
  std::vector<std::int32_t> placedTypes;
  SharedItemRef<PlumoImage> tickImage;
  std::vector<TDevice*> staffQueue;  // not owned
  std::vector<TDevice*> devices;     // owned: deleted by the destructor

 private:
  // A queued device that asks for staff now.
  bool WantsDispatch(const TDevice* device) const;
  void DispatchTo(TDevice* device);
  // The device the clients manager's selected client is heading to, or none.
  const TDevice* SelectedClientTarget() const;
  // Exercise devices usable by clients, in list order, without type `except` (-1: none).
  std::vector<const TDevice*> ExerciseDevices(std::int32_t except) const;
};

// a and b overlap (the registry's drop test).
bool RectsOverlap(const Rect& a, const Rect& b);

}  // namespace Plumo
