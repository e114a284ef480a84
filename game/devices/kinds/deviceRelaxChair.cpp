/*
 * Seats a carried client in the chair, draws it there and holds its patience still. A drop claims
 * the chair by setting client, then asks the game to send the client over; StartUse marks the stay
 * as running, hides the client's own drawing and starts the sound. Update ends the stay when that
 * client is in the player's hand again, and stops the sound if client becomes null. Draw shows the
 * seated view only while both client and clientWorking are set.
 */
#include "game/devices/kinds/deviceRelaxChair.h"

#include "framework/graphics/Graphics.h"
#include "framework/util/Color.h"
#include "framework/widgets/Rect.h"
#include "game/club/Client.h"
#include "game/club/ClubPictures.h"
#include "game/club/HandObject.h"
#include "game/club/TGame.h"
#include "game/devices/bonuses/BonusPictures.h"
#include "game/devices/catalogue/DeviceSoundRegistry.h"
#include "game/devices/kinds/CarriedClient.h"

namespace gameSystem {

namespace {

constexpr float kBarDy = 118.0f;
constexpr float kSignDy = 64.0f;
constexpr std::int32_t kLandingOffset = 64;
constexpr std::int32_t kSeatedDrop = 20;

}  // namespace

deviceRelaxChair::deviceRelaxChair() {
  client = nullptr;
  notSeat = false;
}

deviceRelaxChair::~deviceRelaxChair() = default;

void deviceRelaxChair::Load(std::int32_t px, std::int32_t py, std::int32_t layer) {
  x = static_cast<float>(px);
  y = static_cast<float>(py);
  clickPriority = layer;
  chairImage = Plumo::LoadClubPicture(kChairPicture);
  chairWorkImage = Plumo::LoadClubPicture(kWorkPicture);
  offsetX = 0;
  offsetY = 0;
  width = kSize;
  height = kSize;
  // The walk point is the lower right corner, while the client lands at the middle of the lower
  // edge: a chair at (100, 100) gives (228, 228) and (164, 228).
  walkPointX = x + static_cast<float>(kSize);
  walkPointY = y + static_cast<float>(kSize);
  spot1X = spot2X = x + kSpotDx;
  spot1Y = spot2Y = y + kSpotDy;
  CentreBarAndSign(*this, x + kSpotDx, y + kBarDy, x + kSpotDx, y + kSignDy);
  plateOffsetX = kLandingOffset;
  plateOffsetY = kLandingOffset;
  workLength = kWorkLength;
  cellsB = {{2, 1}, {1, 2}};
}

std::int32_t deviceRelaxChair::PictureX() const { return Plumo::TruncFloat(x) + workOffsetX; }

std::int32_t deviceRelaxChair::PictureY() const { return Plumo::TruncFloat(y) + workOffsetY; }

void deviceRelaxChair::MouseDown() {
  if (game == nullptr || game->heldObjectId == -1) return;
  if (game->GetHandObjectKindById(game->heldObjectId) != Plumo::HAND_CLIENT) {
    game->HandOverAtDevice(this);
    return;
  }
  // A chair that is already targeted takes no second client.
  if (game->IsDeviceTargeted(this)) return;
  // An occupied chair passes the click on to its client, even though another client is in the
  // hand.
  if (client != nullptr) {
    client->HandleClick();
    return;
  }
  Plumo::Client* carried = CarriedClient(*this);
  if (carried == nullptr) return;
  // The client gives up its previous device first, so that two devices do not both point at it.
  // The last test leaves that device alone if it already holds someone else.
  if (carried->device != nullptr && carried->device != this && carried->device->client == carried)
    carried->device->client = nullptr;
  client = carried;
  game->SendClientToDevice(this);
}

void deviceRelaxChair::StartUse() {
  if (client == nullptr) return;
  clientWorking = true;
  // The chair draws its client seated.
  client->visible = false;
  client->PlayVoice(kSitVoice);
  // The flag pairs each Start with one Stop, however often StartUse or StopWorkSound is called.
  if (!workSoundOn) {
    DeviceSoundRegistry::Instance().Start(this);
    workSoundOn = true;
  }
}

void deviceRelaxChair::StopWorkSound() {
  if (!workSoundOn) return;
  DeviceSoundRegistry::Instance().Stop(this);
  workSoundOn = false;
}

void deviceRelaxChair::Update() {
  // The seated client is also the carried one, so it has been picked up: the seated drawing and
  // the sound end, while client keeps pointing at it.
  if (clientWorking && client != nullptr && client == CarriedClient(*this)) {
    clientWorking = false;
    StopWorkSound();
  }
  if (client == nullptr) StopWorkSound();
  // The chair never ends a stay on its own.
  if (client != nullptr) client->patienceRunning = false;
}

void deviceRelaxChair::Draw(Plumo::Graphics& g) {
  g.DrawImage(chairImage.Get(), PictureX(), PictureY());
  // The preview appears only over an empty chair that is not yet targeted; without a game the
  // chair counts as not targeted.
  if (client == nullptr && dropHighlight && (game == nullptr || !game->IsDeviceTargeted(this)))
    DrawClientFront(g);
  if (clientWorking && client != nullptr) DrawWithClient(g);
  DrawProgress(g, kProgressBar, 0, 1.0f);
}

void deviceRelaxChair::DrawClientFront(Plumo::Graphics& g) {
  Plumo::Client* carried = CarriedClient(*this);
  if (carried == nullptr) return;
  // The saved state keeps the additive glow on the chair alone; the client's cel below is drawn
  // after it is restored.
  g.PushState();
  g.SetColorizeImages(true);
  g.SetDrawMode(Plumo::DRAWMODE_ADDITIVE);
  g.SetColor(Plumo::Color(255, 255, 255, kPreviewAlpha));
  g.DrawImage(chairImage.Get(), PictureX(), PictureY());
  g.PopState();
  DrawCel(g, carried->GetDeviceImage(typeId), PictureX() + carried->GetDeviceOffsetX(typeId),
          PictureY() + carried->GetDeviceOffsetY(typeId), 0);
}

void deviceRelaxChair::DrawWithClient(Plumo::Graphics& g) {
  Plumo::Client* seated = client;
  if (seated == nullptr) return;
  const std::int32_t state = seated->GetAnimState();
  seated->visible = false;
  Plumo::PlumoImage* sheet = seated->GetStateImage(state);
  g.DrawImage(chairWorkImage.Get(), PictureX(), PictureY());
  // A missing sheet skips only the body; the chair, mood and order are still drawn.
  if (sheet != nullptr)
    DrawCel(g, sheet, PictureX() + seated->GetDeviceOffsetX(typeId),
            PictureY() + seated->GetDeviceOffsetY(typeId), seated->frame);
  // The mood and the order over the seated client, a little lower than over a standing one.
  float left = 0.0f, top = 0.0f;
  // FootToTopLeft fills in the corner. With top at 200 and offsetY 0, the box starts at 220.
  seated->FootToTopLeft(left, top);
  const Plumo::Rect box(Plumo::TruncFloat(left + static_cast<float>(seated->offsetX)),
                        Plumo::TruncFloat(top + static_cast<float>(seated->offsetY + kSeatedDrop)),
                        seated->width, seated->height);
  seated->DrawMood(g, box, seated->scale);
  seated->DrawOrderBubble(g, seated->order.get(), box, seated->scale);
}

}  // namespace gameSystem
