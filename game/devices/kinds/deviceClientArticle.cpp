/*
 * Lays out a seat from the size of its picture, marks it taken when StartUse is called and frees
 * it again in Update. There is no work cycle: clientWorking alone says whether the seat is in use.
 * While the player drags a client over it, Draw puts an outline where that client would stand,
 * underneath the seat's own picture.
 */
#include "game/devices/kinds/deviceClientArticle.h"

#include "framework/graphics/Graphics.h"
#include "game/club/Client.h"
#include "game/club/ClubPictures.h"
#include "game/club/HandObject.h"
#include "game/club/TGame.h"
#include "game/devices/kinds/CarriedClient.h"

namespace gameSystem {

namespace {

constexpr float kBarRise = 10.0f;

}  // namespace

deviceClientArticle::deviceClientArticle() {
  client = nullptr;
  notSeat = false;
}

void deviceClientArticle::Load(std::int32_t px, std::int32_t py, std::int32_t layer) {
  articleImage = Plumo::LoadClubPicture(kPicture);
  LayOut(px, py, layer);
}

void deviceClientArticle::LayOut(std::int32_t px, std::int32_t py, std::int32_t layer) {
  // The picture must be set before this runs, since every size below comes from it; Load does so
  // first.
  images.assign(1, articleImage);
  Plumo::PlumoImage* picture = articleImage.Get();
  const std::int32_t w = picture ? picture->GetWidth() : 0;
  const std::int32_t h = picture ? picture->GetHeight() : 0;
  Place(px, py, layer, w, h);
  // The half width is an integer: a picture 101 wide has its centre 50 to the right of x.
  const float centreX = x + static_cast<float>(w / 2);
  walkPointX = x + static_cast<float>(w);
  walkPointY = y + static_cast<float>(h);
  // With y = 200 and h = 100 the spot lies at 266 and the bar's line at 290. Both spots must
  // coincide, so the second is copied only after PlaceSpot has run.
  PlaceSpot(centreX, y + static_cast<float>(h) - kSpotRise);
  spot2X = spot1X;
  spot2Y = spot1Y;
  PlaceBarAndSign(centreX, y + static_cast<float>(h) - kBarRise, y + static_cast<float>(h / 2));
  depthBias = kDepthBias;
  cellsA.assign(1, {1, 2});
}

void deviceClientArticle::StartUse() { clientWorking = true; }

void deviceClientArticle::Update() {
  if (!clientWorking) return;
  // A picked-up client may still be linked to the seat, so being in the player's hand counts as
  // gone too.
  if (client == nullptr || client == CarriedClient(*this)) clientWorking = false;
}

void deviceClientArticle::DrawBack(Plumo::Graphics& g) {
  g.DrawImage(articleImage.Get(), Plumo::TruncFloat(x) + workOffsetX,
              Plumo::TruncFloat(y) + workOffsetY);
}

void deviceClientArticle::Draw(Plumo::Graphics& g) {
  const Plumo::Client* carried = CarriedClient(*this);
  // Carries has already proved that game is set, so it is used below without a test.
  if (dropHighlight && carried != nullptr && Carries(*this, Plumo::HAND_CLIENT)) {
    Plumo::HandObject* item = game->FindHandObjectById(game->heldObjectId);
    Plumo::PlumoImage* outline =
        item != nullptr && !item->images.empty() ? item->images.front().Get() : nullptr;
    // Puts the bottom centre of the client's box on the spot: with the spot at (300, 400), offsets
    // (10, 5) and a size of 64 x 120, the outline starts at (258, 275).
    const std::int32_t left = Plumo::TruncFloat(spot1X) - (carried->offsetX + carried->width / 2);
    const std::int32_t top = Plumo::TruncFloat(spot1Y) - (carried->offsetY + carried->height);
    DrawCel(g, outline, left, top, 0);
  }
  DrawBack(g);
}

}  // namespace gameSystem
