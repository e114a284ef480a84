// The exercise devices' drawing: rest or broken picture, the client on the sheet, the glow,
// particles, signs and progress bar.
#include "framework/graphics/Graphics.h"
#include "framework/util/Color.h"
#include "game/club/Client.h"
#include "game/club/HandObject.h"
#include "game/devices/kinds/CarriedClient.h"
#include "game/devices/kinds/deviceExercise.h"

namespace gameSystem {

// Draws from back to front: the carried client's preview, the rest picture or the training client,
// then particles, signs and the bar. While a client is dragged over a free device, the rest
// picture is added as a glow on top of the preview.
void deviceExercise::Draw(Plumo::Graphics& g) {
  if (dropHighlight && Carries(*this, Plumo::HAND_CLIENT)) DrawClientFront(g);
  if (!clientWorking) {
    if (dropHighlight) {
      g.PushState();
      g.SetColorizeImages(true);
      g.SetDrawMode(Plumo::DRAWMODE_ADDITIVE);
      g.SetColor(Plumo::Color(255, 255, 255, kHighlightAlpha));
    }
    DrawRest(g);
    // Must pair with the PushState above, or the additive mode and colour would spill into
    // everything drawn after it.
    if (dropHighlight) g.PopState();
  }
  DrawBlink(g, brokenPicture.Get());
  if (clientWorking) DrawWithClient(g);
  DrawParticles(g);
  DrawSigns(g, Plumo::TruncFloat(signX), Plumo::TruncFloat(signY));
  DrawProgress(g, kProgressBar, 0, 1.0f);
}

void deviceExercise::DrawRest(Plumo::Graphics& g) {
  // Tested here as well as in DrawBack, because a kind without a rest picture would otherwise show
  // cel 0 of its work sheet while broken.
  if (IsBroken()) {
    g.DrawImage(brokenPicture.Get(), PictureX(), PictureY());
  } else {
    DrawBack(g);
  }
}

void deviceExercise::DrawBack(Plumo::Graphics& g) {
  if (!hasRestPicture) {
    DrawCel(g, workPicture.Get(), PictureX(), PictureY(), 0);
  } else if (IsBroken()) {
    g.DrawImage(brokenPicture.Get(), PictureX(), PictureY());
  } else {
    g.DrawImage(idlePicture.Get(), PictureX(), PictureY());
  }
}

Plumo::PlumoImage* deviceExercise::ClientPose(const Plumo::Client* who) const {
  if (who == nullptr) return nullptr;
  // The client's own image for this type wins; the animation images are searched only when there
  // is none, and null is returned if both lack it.
  if (Plumo::PlumoImage* pose = who->GetDeviceImage(typeId)) return pose;
  const auto found = who->deviceAnimImages.find(typeId);
  return found == who->deviceAnimImages.end() ? nullptr : found->second.Get();
}

Plumo::PlumoImage* deviceExercise::TrainingPose(Plumo::Client& who) {
  who.visible = false;
  return who.GetStateImage(who.GetAnimState());
}

void deviceExercise::DrawWithClient(Plumo::Graphics& g) {
  Plumo::Client* who = client;
  if (who == nullptr) return;
  // Fetched before the frame is used, since this call also hides the client and sets the grid its
  // frame wraps at.
  Plumo::PlumoImage* pose = TrainingPose(*who);
  // Sheet and pose take the same frame number, which keeps them in step: at frame 7 both show cel
  // 7. A client without a pose still gets the moving sheet.
  DrawCel(g, workPicture.Get(), PictureX(), PictureY(), who->frame);
  if (pose == nullptr) return;
  DrawCel(g, pose, PictureX() + who->GetDeviceOffsetX(typeId),
          PictureY() + who->GetDeviceOffsetY(typeId), who->frame);
}

void deviceExercise::DrawClientFront(Plumo::Graphics& g) {
  Plumo::Client* held = CarriedClient(*this);
  if (held == nullptr) return;
  // The preview stands still on cel 0, because a carried client has not started to train. Its
  // offsets are added to the picture's position: with the picture at 124 and an offset of 5, the
  // pose is drawn at 129.
  DrawCel(g, workPicture.Get(), PictureX(), PictureY(), 0);
  DrawCel(g, ClientPose(held), PictureX() + held->GetDeviceOffsetX(typeId),
          PictureY() + held->GetDeviceOffsetY(typeId), 0);
}

}  // namespace gameSystem
