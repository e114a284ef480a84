/*
 * Maps a device's type number to the function that builds it, its work sound and two yes-or-no
 * traits. The four lookups are independent of one another, so a new type has to be entered in each
 * one that concerns it. Unlisted numbers are not an error: they give null or false.
 */
#include "game/devices/catalogue/DeviceCatalogue.h"

#include <map>

#include "game/devices/bonuses/bonusEnergyBar.h"
#include "game/devices/bonuses/bonusFan.h"
#include "game/devices/bonuses/bonusFreeze.h"
#include "game/devices/bonuses/bonusShop.h"
#include "game/devices/bonuses/robotAdvert.h"
#include "game/devices/kinds/deviceBike.h"
#include "game/devices/kinds/deviceClientArticle.h"
#include "game/devices/kinds/deviceJumpingRope.h"
#include "game/devices/kinds/deviceKinds.h"
#include "game/devices/kinds/devicePseudoExit.h"
#include "game/devices/kinds/deviceRelaxChair.h"
#include "game/devices/kinds/deviceShower.h"
#include "game/devices/kinds/deviceStaffPlace.h"
#include "game/devices/kinds/deviceTable.h"
#include "game/devices/kinds/deviceTracks.h"

namespace gameSystem {

namespace {

// A kind with its own class, laid out by its loader.
template <class Kind>
Plumo::TDevice* Create(std::int32_t, std::int32_t x, std::int32_t y, std::int32_t layer) {
  // The type number is ignored, as the template argument already fixes the class; the parameter
  // only keeps one signature for the whole table. The device is returned as a bare pointer from
  // new, already loaded, and nothing here keeps it, so releasing it falls to the caller.
  auto* device = new Kind();
  device->Load(x, y, layer);
  return device;
}

const std::map<std::int32_t, DeviceCreator>& Creators() {
  // Built on the first call and kept for the program's life. Numbers 16 to 18, 25 and 26 have no
  // entry, and key 14 has to agree with bonusEnergyBar::kTypeId, which that class uses for its
  // orders.
  static const std::map<std::int32_t, DeviceCreator> creators = {
      {0, Create<deviceClientArticle>}, {1, Create<deviceArmWeight>},
      {2, Create<deviceBike>},          {3, Create<deviceBoxingRobot>},
      {4, Create<deviceHammer>},        {5, Create<deviceJumpingRope>},
      {6, Create<deviceLegsWeight>},    {7, Create<deviceRelaxChair>},
      {8, Create<deviceRockClimber>},   {9, Create<deviceRunningTrack>},
      {10, Create<deviceWalkingTrack>}, {11, Create<deviceShower>},
      {12, Create<bonusFan>},           {13, Create<bonusFreeze>},
      {14, Create<bonusEnergyBar>},     {15, Create<bonusShop>},
      {19, Create<deviceBallsBath>},    {20, Create<deviceDanceCentral>},
      {21, Create<deviceJuice>},        {22, Create<deviceTowel>},
      {23, Create<deviceStaffPlace>},   {24, Create<devicePseudoExit>},
      {27, Create<robotAdvert>},
  };
  return creators;
}

}  // namespace

DeviceCreator FindDeviceCreator(std::int32_t type) {
  const auto found = Creators().find(type);
  // Type 12 gives the fan's creator, while 16 gives null, so test the result before calling it.
  return found == Creators().end() ? nullptr : found->second;
}

const char* DeviceWorkSound(std::int32_t type) {
  static const std::map<std::int32_t, const char*> sounds = {
      {1, "data/devices/sounds/armsWeight/work"},
      {2, "data/devices/sounds/bike/work"},
      {3, "data/devices/sounds/boxingRobot/work"},
      {4, "data/devices/sounds/hammer/work"},
      {5, "data/devices/sounds/jumpingRope/work"},
      {6, "data/devices/sounds/legsWeight/work"},
      {7, "data/devices/sounds/relaxChair/work"},
      {8, "data/devices/sounds/rockClimber/work"},
      {9, "data/devices/sounds/runningTrack/work"},
      {10, "data/devices/sounds/walkingTrack/work"},
      {11, "data/devices/sounds/shower/work"},
      {12, "data/devices/sounds/bonuses/fan/work"},
      {13, "data/devices/sounds/bonuses/freeze/work"},
      {19, "data/devices/sounds/ballsBath/work"},
      {20, "data/devices/sounds/danceCentral/work"},
      {21, "data/devices/sounds/juice/work"},
      {22, "data/devices/sounds/towel/work"},
  };
  const auto found = sounds.find(type);
  // Null means no work sound, as for 14, 15 and 27, which do have creators. The paths are string
  // literals, so the pointer stays valid and must not be freed.
  return found == sounds.end() ? nullptr : found->second;
}

bool DeviceShowsSigns(std::int32_t type) {
  // Types 7 and 11 fall between the ranges and show none; 21 is left out too, the one difference
  // from DeviceMayBeForSale.
  return (type >= 1 && type <= 6) || (type >= 8 && type <= 10) || type == 19 || type == 20 ||
         type == 22;
}

bool DeviceMayBeForSale(std::int32_t type) {
  // Takes 19 to 22 as a whole, so 21 may be for sale although it shows no signs.
  return (type >= 1 && type <= 6) || (type >= 8 && type <= 10) || (type >= 19 && type <= 22);
}

}  // namespace gameSystem
