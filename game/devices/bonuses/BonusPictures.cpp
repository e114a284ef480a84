/*
 * Works out where a device's progress bar, broken sign and surrounding spots go, turning centre
 * points into the top-left corners that are stored. A missing picture counts as size 0, so its
 * corner falls on the centre point itself.
 */
#include "game/devices/bonuses/BonusPictures.h"

#include "game/club/TDevice.h"

namespace gameSystem {

namespace {

// Where a stand spot lies below the device's top.
constexpr float kStandDepth = 90.0f;
constexpr float kBarLift = 10.0f;

}  // namespace

void CentreBarAndSign(Plumo::TDevice& device, float barX, float barY, float signX, float signY) {
  device.barX = barX - static_cast<float>(PictureWidth(device.scaleBackImage) / 2);
  device.barY = barY - static_cast<float>(PictureHeight(device.scaleBackImage) / 2);
  device.signX = signX - static_cast<float>(PictureWidth(device.brokenSign) / 2);
  device.signY = signY - static_cast<float>(PictureHeight(device.brokenSign) / 2);
}

// The device's x and y must be set beforehand, as the spots are stored as sums with them.
void PlaceBonusSpots(Plumo::TDevice& device, std::int32_t w, std::int32_t h) {
  device.offsetX = 0;
  device.offsetY = 0;
  device.width = w;
  device.height = h;
  device.walkPointX = device.x + static_cast<float>(w);
  device.walkPointY = device.y + static_cast<float>(h);
  device.spot1X = device.x + static_cast<float>(w / 2);
  device.spot1Y = device.y + kStandDepth;
  device.barX = device.x + static_cast<float>(w / 2 - PictureWidth(device.scaleBackImage) / 2);
  device.barY =
      device.y + static_cast<float>(h - PictureHeight(device.scaleBackImage) / 2) - kBarLift;
  device.signX = device.x + static_cast<float>(w / 2 - PictureWidth(device.brokenSign) / 2);
  device.signY = device.y + static_cast<float>(h / 2 - PictureHeight(device.brokenSign) / 2);
  device.plateOffsetX = w / 2;
  // Measured from the picture's middle down to the stand depth of 90: a height of 120 gives 30, a
  // height of 200 gives -10.
  device.plateOffsetY = static_cast<std::int32_t>(kStandDepth) - h / 2;
}

}  // namespace gameSystem
