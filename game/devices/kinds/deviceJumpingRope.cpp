/*
 * Draws the rope and its client as two layers sharing the device's picture position, with the
 * client shifted by its own offset for this device type. The order matters: the rope has to come
 * last to pass in front of the body.
 */
#include "game/devices/kinds/deviceJumpingRope.h"

#include "game/club/Client.h"
#include "game/devices/kinds/CarriedClient.h"

namespace gameSystem {

void deviceJumpingRope::DrawWithClient(Plumo::Graphics& g) {
  Plumo::Client* who = client;
  if (who == nullptr) return;
  Plumo::PlumoImage* pose = TrainingPose(*who);
  // Without a training pose the rope is left out too.
  if (pose == nullptr) return;
  DrawCel(g, pose, PictureX() + who->GetDeviceOffsetX(typeId),
          PictureY() + who->GetDeviceOffsetY(typeId), who->frame);
  DrawCel(g, workPicture.Get(), PictureX(), PictureY(), animFrame);
}

void deviceJumpingRope::DrawClientFront(Plumo::Graphics& g) {
  Plumo::Client* held = CarriedClient(*this);
  if (held == nullptr) return;
  DrawCel(g, ClientPose(held), PictureX() + held->GetDeviceOffsetX(typeId),
          PictureY() + held->GetDeviceOffsetY(typeId), 0);
  DrawCel(g, workPicture.Get(), PictureX(), PictureY(), 0);
}

}  // namespace gameSystem
